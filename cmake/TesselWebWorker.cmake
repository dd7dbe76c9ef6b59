# cmake -DSITE=<folder> -DFILES=<a,b,...> -DTEMPLATE=<sw.js.in> -DOUTPUT=<sw.js>
#   -P TesselWebWorker.cmake
# Writes the service worker with the files it keeps and a cache name from their contents:
# any change of any of them is a new cache, which replaces the old one.
string(REPLACE "," ";" files "${FILES}")
set(all "")
set(listed "")
foreach(file ${files})
  if(NOT EXISTS "${SITE}/${file}")
    message(FATAL_ERROR "${SITE}/${file} is missing: the service worker would keep nothing")
  endif()
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND all "${file} ${hash}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'${file}'")
endforeach()
file(READ "${TEMPLATE}" template)
string(APPEND all "${template}")
string(SHA256 hash "${all}")
string(SUBSTRING "${hash}" 0 16 TESSEL_WEB_CACHE_HASH)
set(TESSEL_WEB_CACHE_FILES "${listed}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
