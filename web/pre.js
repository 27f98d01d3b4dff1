// Runs inside the game's module, before main(). The saved game's folder (the
// game's default data folder, under the page's HOME) is the browser's
// IndexedDB: it is read back in before the game opens it, and the game copies
// it out again after each save (engine/platform/web/Browser.cpp).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/home/web_user/.local/share/pinwheel';
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('pinwheel-saved-game');
  FS.syncfs(true, function (error) {
    if (error) console.warn('pinwheel: the stored saved game could not be read (' + error + '); starting a new one');
    removeRunDependency('pinwheel-saved-game');
  });
});
// A page being put away may not come back: store the saved game once more.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module.calledRun && typeof _pinwheelPersistAgain === 'function')
    _pinwheelPersistAgain();
});
