// Runs inside the game's module, before main(). The saved game's folder (the
// game's default data folder, under the page's HOME) is the browser's
// IndexedDB: it is read back in before the game opens it, and the game copies
// it out again after each save (engine/platform/web/Browser.cpp).
Module.preRun = Module.preRun || [];
//
// One tab at a time plays a saved game: a second tab would read the saved
// game as it stood when it opened and later store it over the first tab's
// progress. The tab that holds the lock keeps it until it closes; a tab that
// has to wait for it says why, and starts by itself once the other closes
// (the desktop game refuses a second copy on one data folder the same way).
var savedGameFolder = '/home/web_user/.local/share/pinwheel';
Module.preRun.push(function () {
  FS.mkdirTree(savedGameFolder);
  FS.mount(IDBFS, {}, savedGameFolder);
  addRunDependency('pinwheel-saved-game');
  function readSavedGame() {
    FS.syncfs(true, function (error) {
      if (error) {
        // Storing over it would replace it with this game: it is left as
        // it is, nothing is stored this time, and the game says so.
        Module.pinwheelSavedGameUnreadable = true;
        console.warn('pinwheel: the stored saved game could not be read (' + error + '); it is left as it is ' +
                     'and this game is not stored');
      } else {
        storedFiles = localFiles();  // what was read is what the storage holds
      }
      removeRunDependency('pinwheel-saved-game');
    });
  }
  if (!navigator.locks) {  // an older browser: no way to tell tabs apart
    readSavedGame();
    return;
  }
  // A reload passes the lock from the old page to the new one at once; only
  // a real wait is shown.
  var waiting = setTimeout(function () { if (Module.onOpenElsewhere) Module.onOpenElsewhere(true); }, 1000);
  navigator.locks.request('pinwheel-saved-game', function () {
    clearTimeout(waiting);
    if (Module.onOpenElsewhere) Module.onOpenElsewhere(false);
    readSavedGame();
    return new Promise(function () {});  // held while the page lives
  });
});

// Storing the saved game. The storage's own copy (FS.syncfs) first reads
// what the storage holds and only then writes: a page closed or reloaded in
// between (a player leaving right after a level) never writes, and the next
// page, or a tab waiting for the lock, reads the save before. This page
// knows what it last stored, so the write starts at once, in one
// transaction begun before the page can go: the browser finishes it, and a
// page that opens the storage after it reads what it wrote.
var storedFiles = null;  // path -> time of the file as last stored; null: not known
function localFiles() {
  var files = null;
  IDBFS.getLocalSet(FS.lookupPath(savedGameFolder).node.mount, function (error, local) {
    if (!error) files = local.entries;
  });
  return files;
}
Module.pinwheelStoreSavedGame = function (done) {
  var mount = FS.lookupPath(savedGameFolder).node.mount;
  var db = IDBFS.dbs[mount.mountpoint];
  var local = localFiles();
  if (!db || !storedFiles || !local) return done('the stored saved game could not be read, so it is left as it is');
  // The files changed since the last store and those gone since, in one
  // transaction, asked to commit as soon as its last request is made (a
  // transaction left to end by itself is dropped with a page that goes).
  var began = Date.now();
  var changed = Object.keys(local).filter(function (path) {
    return !storedFiles[path] || storedFiles[path].timestamp.getTime() !== local[path].timestamp.getTime();
  }).sort();
  var gone = Object.keys(storedFiles).filter(function (path) { return !local[path]; }).sort().reverse();
  if (!changed.length && !gone.length) return done(null);
  var transaction;
  try {
    transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var files = transaction.objectStore(IDBFS.DB_STORE_NAME);
    changed.forEach(function (path) {
      IDBFS.loadLocalEntry(path, function (error, entry) {
        if (error) throw error;
        files.put(entry, path);
      });
    });
    gone.forEach(function (path) { files.delete(path); });
  } catch (error) {
    if (transaction) transaction.abort();
    return done(error);
  }
  // A request that fails aborts the whole transaction: nothing half stored.
  transaction.onabort = function () { done(transaction.error || 'the storage gave up the transaction'); };
  transaction.oncomplete = function () {
    // A file written again within the millisecond it was read here keeps
    // its time: it counts as not stored, so the next store writes it again.
    Object.keys(local).forEach(function (path) {
      if (local[path].timestamp.getTime() >= began) local[path] = { timestamp: new Date(0) };
    });
    storedFiles = local;
    done(null);
  };
  if (transaction.commit) transaction.commit();
};
// A page put away may not come back, and one closed or reloaded goes within
// moments: the saved game is stored at once, whatever copy is under way. The
// sound stops with it (a phone would play on from a hidden tab) and comes
// back with the page.
function storeBeforeLeaving() {
  if (!Module.calledRun) return;  // the folder is still being read in
  Module.pinwheelStoreSavedGame(function (error) {
    if (error) console.warn('pinwheel: the saved game could not be stored: ' + error);
  });
}
var soundPaused = false;
document.addEventListener('visibilitychange', function () {
  var sound = Module.SDL2 && Module.SDL2.audioContext;
  if (document.visibilityState === 'hidden') {
    storeBeforeLeaving();
    if (sound && sound.state === 'running') {
      soundPaused = true;
      sound.suspend();
    }
  } else if (soundPaused) {
    soundPaused = false;
    if (sound) sound.resume();
  }
});
window.addEventListener('pagehide', storeBeforeLeaving);
