// The page's part of the game's storage: the data folder lives in IndexedDB. It is loaded before the game
// starts, and every write to it is handed back to IndexedDB at once (writes made in one turn of the page go
// in one transaction), so that a save made is a save kept when the tab is reloaded or closed. A file replaced
// by a rename is replaced whole in the same transaction: a save is there complete or not at all.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  // Until the stored folder has been read, nothing is written back: a folder that could not be read (storage
  // switched off, a broken database) must not be replaced by this visit's fresh start.
  var loaded = false;
  addRunDependency('wp-storage');
  FS.syncfs(true, function (error) {
    if (error)
      console.warn('storage: the saved game could not be read (' + error + '); this visit plays from a fresh ' +
                   'start and keeps nothing, so that what is stored stays as it was');
    else
      loaded = true;
    removeRunDependency('wp-storage');
  });

  var syncing = false, again = false, scheduled = false;
  function sync() {
    scheduled = false;
    if (!loaded) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('storage: the game could not be kept (' + error + ')');
      if (again) { again = false; sync(); }
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(folder + '/') !== 0 || scheduled) return;
    scheduled = true;
    Promise.resolve().then(sync);
  }
  Module.wpSync = sync;
  // True when everything written has reached IndexedDB (for the page's tests).
  Module.wpStorageIdle = function () { return !syncing && !scheduled && !again; };
  var write = FS.write, close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.write = function (stream) { var n = write.apply(FS, arguments); changed(stream.path); return n; };
  FS.close = function (stream) { var path = stream.path; close.apply(FS, arguments); changed(path); };
  FS.rename = function (from, to) { rename.apply(FS, arguments); changed(to); };
  FS.unlink = function (path) { unlink.apply(FS, arguments); changed(path); };
  // A last word to IndexedDB when the page goes away or is hidden (a phone may end it there).
  window.addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', function () { if (document.hidden) sync(); });
});
