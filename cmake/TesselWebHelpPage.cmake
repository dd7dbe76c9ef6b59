# cmake -DSOURCE=<help file> -DOUTPUT=<page> -P TesselWebHelpPage.cmake: a help file as a page
# of the site. The help file is HTML already, its links within itself; the page adds what a
# page in a browser wants: a policy that allows nothing but the help's style sheet, the
# phone's viewport, and the style sheet (help/help.css, one folder up).
file(READ "${SOURCE}" text)
set(marker "<meta charset=\"utf-8\">")
string(FIND "${text}" "${marker}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SOURCE}: no ${marker} in its head")
endif()
string(REPLACE "${marker}" "${marker}
<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<link rel=\"stylesheet\" href=\"../help.css\">" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
