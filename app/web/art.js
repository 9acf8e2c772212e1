// The page's painted pictures: the build paints them once with the game's own code and ships them packed as
// wardrobe-pairs.art (gzip, about 120 KB), fetched by the page from its start (Module.wpArtFetch). Here they
// are unpacked into /art/art.cache before the game starts, and the game reads them from there instead of
// painting them, which on a phone took a good part of a second. A browser that cannot unpack them, a copy
// that cannot be fetched or unpacked, or one that comes late, leaves the folder empty and the game paints
// its pictures as before; a copy the game finds damaged or of other code is painted over (the game's log
// says which). Module.wpArt tells the page's tests what happened: 'waiting', 'read', or why not.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/art';
  FS.mkdir(folder);
  var fetching = Module.wpArtFetch;
  if (!fetching) {
    Module.wpArt = 'not fetched: this browser cannot unpack it';
    return;
  }
  // Once nothing else holds the start, the copy may keep it waiting this long; painting is faster after that.
  var lateMs = 1500, late = null;
  Module.wpArt = 'waiting';
  addRunDependency('wp-art');
  function done(outcome) {
    if (Module.wpArt !== 'waiting') return;
    Module.wpArt = outcome;
    if (late) clearTimeout(late);
    removeRunDependency('wp-art');
  }
  var monitor = Module.monitorRunDependencies;
  Module.monitorRunDependencies = function (left) {
    if (monitor) monitor(left);
    if (left === 1 && Module.wpArt === 'waiting' && !late) {
      late = setTimeout(function () {
        console.warn('art: the painted pictures came late; the game paints them');
        done('late');
      }, lateMs);
    }
  };
  fetching.then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.arrayBuffer();
  }).then(function (buffer) {
    var head = new Uint8Array(buffer, 0, Math.min(2, buffer.byteLength));
    if (head[0] !== 0x1f || head[1] !== 0x8b) return buffer;  // a host unpacked it on the way
    var unpacked = new Blob([buffer]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(unpacked).arrayBuffer();
  }).then(function (buffer) {
    if (Module.wpArt !== 'waiting') return;
    FS.writeFile(folder + '/art.cache', new Uint8Array(buffer));
    done('read');
  }).catch(function (e) {
    console.warn('art: the painted pictures could not be read (' + e + '); the game paints them');
    done('failed: ' + e);
  });
});
