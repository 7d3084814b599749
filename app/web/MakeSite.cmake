# Lays out the site folder: the page's files next to the module, and the service worker with
# the list of files to keep and a version that changes with any of them.
# Run with -DSRC=<app/web> -DBACKEND_JS=<engine/web/backend.js> -DSITE=<site folder>.
set(page_files index.html page.js manifest.webmanifest icon-192.png icon-512.png)
foreach(f ${page_files})
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
configure_file(${BACKEND_JS} ${SITE}/backend.js COPYONLY)

set(kept index.html page.js backend.js fivelanes.js fivelanes.wasm fivelanes.data
         manifest.webmanifest icon-192.png icon-512.png)
set(hashes "")
set(SITE_FILES "'./'")
foreach(f ${kept})
  if(NOT EXISTS ${SITE}/${f})
    message(FATAL_ERROR "the site is missing ${f}")
  endif()
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes ${h})
  string(APPEND SITE_FILES ", '${f}'")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING ${all} 0 16 SITE_VERSION)
configure_file(${SRC}/sw.js.in ${SITE}/sw.js @ONLY)
