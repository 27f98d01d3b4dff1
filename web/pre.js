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
Module.preRun.push(function () {
  var folder = '/home/web_user/.local/share/pinwheel';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('pinwheel-saved-game');
  function readSavedGame() {
    FS.syncfs(true, function (error) {
      if (error) console.warn('pinwheel: the stored saved game could not be read (' + error + '); starting a new one');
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
// A page being put away may not come back: store the saved game once more.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module.calledRun && typeof _pinwheelPersistAgain === 'function')
    _pinwheelPersistAgain();
});
