// The browser's languages, by the player's preference, as the game's list of locales: with no language chosen
// in the settings the game speaks the first of them it ships, as the desktop follows the system's locale
// (English when none is shipped).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var languages = (typeof navigator === 'object' && navigator.languages && navigator.languages.length)
                      ? navigator.languages
                      : (typeof navigator === 'object' && navigator.language ? [navigator.language] : []);
  var list = [];
  for (var i = 0; i < languages.length; i++) {
    // "pt-BR" as the locale "pt_BR"; anything but letters, digits and "-" is no language tag.
    var tag = String(languages[i]);
    if (/^[A-Za-z0-9-]+$/.test(tag)) list.push(tag.replace(/-/g, '_'));
  }
  if (list.length) ENV.LANGUAGE = list.join(':');
});
