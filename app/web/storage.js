// The page's part of the game's storage: the data folder lives in IndexedDB. It is loaded before the game
// starts, and every change to it is handed back to IndexedDB at once: the changes of one turn of the page go
// in one transaction, opened in that same turn with the files as they are then, so that a save made is a save
// kept when the tab is reloaded or closed, or the browser is ended. A file replaced by a rename is replaced
// whole in the same transaction: a save is there complete or not at all.
//
// The store is the one the page's IndexedDB file system reads at start (one record a path: its time, its mode
// and, for a file, its bytes). Writing back is done here rather than by that file system's own sync, which
// compares the folder with a listing of the store fetched first and reads the files only later: the changes
// reached IndexedDB two round trips after they were made, and a sync that began while the folder was still
// being loaded deleted from the store every file not loaded yet (put back a moment later, but lost if the
// browser closed in between).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  // What the store holds, as far as this page knows: path -> time of the copy sent. Known only once the
  // stored folder has been read; until then nothing is written back, and a folder that could not be read
  // (storage switched off, a broken database) is never replaced by this visit's fresh start.
  var stored = null;
  var changedPaths = {};   // paths changed since the last write-back, whatever their times say
  var scheduled = false;
  var writing = 0;         // write-backs sent and not yet complete
  var failing = false, retry = null;
  var freeing = false;     // the offline copy being dropped to make room

  function inFolder(path) {
    return typeof path === 'string' && path.indexOf(folder + '/') === 0;
  }

  // path -> stat of every file and folder under the data folder, now.
  function scan() {
    var found = {};
    var open = [folder];
    while (open.length) {
      var dir = open.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        found[path] = stat;
        if (FS.isDir(stat.mode)) open.push(path);
      });
    }
    return found;
  }

  function loadStore(done) {
    addRunDependency('wp-storage');
    FS.syncfs(true, function (error) {
      if (error) {
        console.warn('storage: the saved game could not be read (' + error + '); this visit plays from a ' +
                     'fresh start and keeps nothing, so that what is stored stays as it was');
      } else {
        stored = {};
        var now = scan();
        for (var path in now) stored[path] = now[path].mtime.getTime();
      }
      changedPaths = {};  // the load's own writes
      removeRunDependency('wp-storage');
    });
  }

  // Sends every change since the last call to IndexedDB in one transaction, in this turn.
  function writeBack() {
    scheduled = false;
    if (!stored) return;
    var db = IDBFS.dbs[folder];
    if (!db) return;
    var now = scan();
    var puts = [], deletes = [];
    for (var path in now) {
      if (stored[path] !== now[path].mtime.getTime() || changedPaths[path]) puts.push(path);
    }
    for (var path in stored) {
      if (!now[path]) deletes.push(path);
    }
    changedPaths = {};
    if (!puts.length && !deletes.length) return;
    var sent = {};
    var transaction;
    try {
      // Strict: complete means on the disk, as the desktop's save waits for its flush.
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', {durability: 'strict'});
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      puts.sort().forEach(function (path) {
        var stat = now[path];
        var entry = {timestamp: stat.mtime, mode: stat.mode};
        if (FS.isFile(stat.mode)) {
          var node = FS.lookupPath(path).node;
          // A copy of the file's bytes alone (the file's own buffer has room to grow).
          entry.contents = new Uint8Array(MEMFS.getFileDataAsTypedArray(node));
        }
        store.put(entry, path);
        sent[path] = stat.mtime.getTime();
      });
      deletes.sort().reverse().forEach(function (path) {
        store.delete(path);
        sent[path] = undefined;
      });
    } catch (e) {
      failed(e, puts.concat(deletes));
      return;
    }
    // Counted as kept as soon as sent: a later write-back of the same file is ordered after this one.
    for (var path in sent) {
      if (sent[path] === undefined) delete stored[path];
      else stored[path] = sent[path];
    }
    writing++;
    transaction.oncomplete = function () {
      writing--;
      failing = false;
    };
    transaction.onabort = function () {
      writing--;
      failed(transaction.error, Object.keys(sent));
    };
    // Begins the commit now rather than when the page's turn ends: the page may be on its way out.
    if (transaction.commit) transaction.commit();
  }

  // The stored copies of `paths` are in doubt: they are sent again at the next change, or in a moment. When
  // the browser's storage is full the game comes first: the copy of the site the service worker keeps for
  // offline play (a few MB, the largest thing of this site's that the browser keeps) goes, and the write is
  // tried again as soon as it has gone; the next visit online keeps the site again.
  function failed(error, paths) {
    var full = error && error.name === 'QuotaExceededError';
    if (!failing)
      console.warn('storage: the game could not be kept (' + error + '); ' +
                   (full && window.caches ? 'the offline copy of the site is dropped to make room, and ' : '') +
                   'it is tried again');
    if (full) makeRoom();
    failing = true;
    paths.forEach(function (path) {
      if (stored && path in stored) stored[path] = -1;
      changedPaths[path] = true;
    });
    if (!retry)
      retry = setTimeout(function () { retry = null; writeBack(); }, 2000);
  }

  function makeRoom() {
    if (freeing || !window.caches) return;
    freeing = true;
    caches.keys().then(function (names) {
      return Promise.all(names.map(function (name) { return caches.delete(name); }));
    }).then(function () {
      freeing = false;
      writeBack();
    }, function () {
      freeing = false;
    });
  }

  function schedule() {
    if (scheduled) return;
    scheduled = true;
    Promise.resolve().then(writeBack);
  }

  function changed(path) {
    if (!inFolder(path)) return;
    changedPaths[path] = true;
    schedule();
  }

  Module.wpSync = writeBack;
  // True when everything written has reached IndexedDB (for the page's tests).
  Module.wpStorageIdle = function () { return !scheduled && writing === 0 && !retry && !freeing; };
  var wrap = function (name, paths) {
    var original = FS[name];
    FS[name] = function () {
      var touched = paths.apply(null, arguments);
      var result = original.apply(FS, arguments);
      touched.forEach(changed);
      return result;
    };
  };
  wrap('write', function (stream) { return [stream.path]; });
  wrap('close', function (stream) { return stream.flags & 3 ? [stream.path] : []; });  // opened for writing
  wrap('rename', function (from, to) { return [from, to]; });
  wrap('unlink', function (path) { return [path]; });
  wrap('rmdir', function (path) { return [path]; });
  wrap('mkdir', function (path) { return [path]; });
  wrap('truncate', function (path) { return [path]; });
  wrap('ftruncate', function (fd) { var s = FS.getStream(fd); return s ? [s.path] : []; });
  // A last word to IndexedDB when the page goes away or is hidden (a phone may end it there).
  window.addEventListener('pagehide', writeBack);
  document.addEventListener('visibilitychange', function () { if (document.hidden) writeBack(); });

  loadStore();
});
