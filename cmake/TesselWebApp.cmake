# The page as an app (included at the end of cmake/TesselWeb.cmake): beside the program in
# the site, its script and style (the page's policy allows no inline ones), the web app
# manifest with the program's icon, the help files as pages, and the service worker that
# keeps all of them for offline play. The target tessel_web_site makes them all, the
# program first; scripts/web builds it.
#
#   site/index.html              the page, with the SHA-256 of each of the program's files
#                                on its preload (cmake/TesselWebPage.cmake)
#   site/boot.js, page.css       the page's start and look (platform/host/web)
#   site/manifest.webmanifest    the app's name, colours and icons
#   site/icons/icon-192.png, icon-512.png, icon-maskable-512.png, icon.svg
#                                the desktop's scalable icon, and drawn from it by the native
#                                build's tessel-svgpng at 192 and 512 pixels, and at 512 as a
#                                maskable icon (inside the safe zone, on black)
#   site/help/de/index.html, help/en/index.html, help/help.css
#                                the help files as pages (cmake/TesselWebHelpPage.cmake)
#   site/sw.js                   the service worker, its cache named by the files' contents
#                                (cmake/TesselWebWorker.cmake)

set(web_source ${CMAKE_SOURCE_DIR}/platform/host/web)
set(site ${TESSEL_WEB_SITE})

set(made "")
function(web_copy source place)
  add_custom_command(
    OUTPUT ${site}/${place}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${site}/${place}
    DEPENDS ${source}
    VERBATIM)
  set(made ${made} ${site}/${place} PARENT_SCOPE)
endfunction()
add_custom_command(
  OUTPUT ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${web_source}/index.html.in
          -DOUTPUT=${site}/index.html -P ${CMAKE_SOURCE_DIR}/cmake/TesselWebPage.cmake
  DEPENDS Tessel ${web_source}/index.html.in ${CMAKE_SOURCE_DIR}/cmake/TesselWebPage.cmake
  COMMENT "Writing the page with its files' checksums"
  VERBATIM)
list(APPEND made ${site}/index.html)
web_copy(${web_source}/boot.js boot.js)
web_copy(${web_source}/page.css page.css)
web_copy(${web_source}/manifest.webmanifest manifest.webmanifest)
# The desktop's scalable icon, named by the application id (TESSEL_APP_ID of
# cmake/TesselInstall.cmake, which this build does not read).
web_copy(${CMAKE_SOURCE_DIR}/packaging/example.varo.Tessel.svg icons/icon.svg)
web_copy(${web_source}/help.css help/help.css)

# The icons, drawn from the scalable one.
set(svgpng ${TESSEL_NATIVE_BUILD}/bin/tessel-svgpng)
set(svg ${CMAKE_SOURCE_DIR}/packaging/example.varo.Tessel.svg)
if(NOT EXISTS ${svgpng})
  message(FATAL_ERROR "${svgpng} is missing: the native build makes it (scripts/web builds "
                      "the target tessel-svgpng there)")
endif()
foreach(icon "192;icon-192" "512;icon-512" "512;icon-maskable-512;--maskable")
  list(GET icon 0 size)
  list(GET icon 1 name)
  set(options "")
  list(LENGTH icon fields)
  if(fields GREATER 2)
    list(GET icon 2 options)
  endif()
  add_custom_command(
    OUTPUT ${site}/icons/${name}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/icons
    COMMAND ${svgpng} ${svg} ${size} ${site}/icons/${name}.png ${options}
    DEPENDS ${svgpng} ${svg}
    COMMENT "Drawing the page's icon ${name}"
    VERBATIM)
  list(APPEND made ${site}/icons/${name}.png)
endforeach()

# The help files, German in the folder itself and English in lang/en, as the program has them.
foreach(language de en)
  if(language STREQUAL "de")
    set(source "${CMAKE_SOURCE_DIR}/resources/help/Tessel Help.htc")
  else()
    set(source "${CMAKE_SOURCE_DIR}/resources/help/${language}/Tessel Help.htc")
  endif()
  add_custom_command(
    OUTPUT ${site}/help/${language}/index.html
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${site}/help/${language}/index.html
            -P ${CMAKE_SOURCE_DIR}/cmake/TesselWebHelpPage.cmake
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/cmake/TesselWebHelpPage.cmake
    COMMENT "Writing the ${language} help page"
    VERBATIM)
  list(APPEND made ${site}/help/${language}/index.html)
endforeach()

# The service worker keeps these, and the program's three files.
set(kept Tessel.js Tessel.wasm Tessel.data)
foreach(file ${made})
  file(RELATIVE_PATH place ${site} ${file})
  list(APPEND kept ${place})
endforeach()
string(REPLACE ";" "," kept_list "${kept}")
add_custom_command(
  OUTPUT ${site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} "-DFILES=${kept_list}"
          -DTEMPLATE=${web_source}/sw.js.in -DOUTPUT=${site}/sw.js
          -P ${CMAKE_SOURCE_DIR}/cmake/TesselWebWorker.cmake
  DEPENDS Tessel ${made} ${web_source}/sw.js.in
          ${CMAKE_SOURCE_DIR}/cmake/TesselWebWorker.cmake
  COMMENT "Writing the service worker"
  VERBATIM)
add_custom_target(tessel_web_site ALL DEPENDS ${site}/sw.js ${made})
