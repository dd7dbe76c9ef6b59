# Run at install time: writes the desktop entry from its template and installs it. Its Exec
# names the installed program by its full path under the prefix installed into (that of
# cmake --install --prefix, or /usr in the Debian package), because the prefix's bin is not
# always on the PATH of the desktop session (~/.local/bin often is not before the next
# login). A path with characters that the Exec key reserves is quoted as the desktop entry
# format asks, so that no part of it is read as another argument, a field code or a shell
# character.
# Set before it by the install code: DESKTOP_TEMPLATE, DESKTOP_MADE (the file written),
# DESKTOP_BINDIR and DESKTOP_DATADIR (relative to the prefix, or absolute).
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${DESKTOP_${dir}}")
    set(${dir} "${DESKTOP_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${DESKTOP_${dir}}")
  endif()
endforeach()
set(program "${BINDIR}/Tessel")

# A control character cannot stand in an Exec line.
foreach(code RANGE 1 31)
  string(ASCII ${code} control)
  string(FIND "${program}" "${control}" at)
  if(at GREATER -1)
    message(FATAL_ERROR "The desktop entry cannot name ${program}: it holds a control character")
  endif()
endforeach()

set(TESSEL_EXEC "${program}")
if(NOT program MATCHES "^[-A-Za-z0-9/._+,:@=%]+$")
  # Quoted; inside the quotes ", `, $ and \ are escaped with a backslash, and the value's
  # own escaping doubles every backslash once more.
  string(REPLACE "\\" "\\\\" TESSEL_EXEC "${TESSEL_EXEC}")
  string(REPLACE "\"" "\\\"" TESSEL_EXEC "${TESSEL_EXEC}")
  string(REPLACE "`" "\\`" TESSEL_EXEC "${TESSEL_EXEC}")
  string(REPLACE "$" "\\$" TESSEL_EXEC "${TESSEL_EXEC}")
  set(TESSEL_EXEC "\"${TESSEL_EXEC}\"")
  string(REPLACE "\\" "\\\\" TESSEL_EXEC "${TESSEL_EXEC}")
endif()
string(REPLACE "%" "%%" TESSEL_EXEC "${TESSEL_EXEC}")  # not a field code

configure_file("${DESKTOP_TEMPLATE}" "${DESKTOP_MADE}" @ONLY)
file(INSTALL DESTINATION "${DATADIR}/applications" TYPE FILE FILES "${DESKTOP_MADE}")
