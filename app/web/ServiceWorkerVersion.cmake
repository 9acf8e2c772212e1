# Writes the service worker with a cache name made from the site's files, so that it changes with them.
set(parts "")
foreach(f index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png
          wardrobe-pairs.js wardrobe-pairs.wasm
          wardrobe-pairs.data wardrobe-pairs.art)
  file(SHA256 "${SITE}/${f}" hash)
  string(APPEND parts "${hash}")
endforeach()
string(SHA256 version "${parts}")
string(SUBSTRING "${version}" 0 16 WP_SITE_VERSION)
configure_file("${IN}" "${OUT}" @ONLY)
