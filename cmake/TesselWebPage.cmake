# cmake -DSITE=<folder> -DTEMPLATE=<index.html.in> -DOUTPUT=<index.html> -P TesselWebPage.cmake
# Writes the page with the SHA-256 of each of the program's files (Tessel.js, Tessel.wasm,
# Tessel.data) on its preload, as subresource integrity ("sha256-<base64>"): the page fetches
# them with it (boot.js), and the browser refuses a file cut short or changed on its way.

set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

# The base64 of the bytes a text of hexadecimal digits spells (an even count of them).
function(hex_to_base64 hex out)
  string(LENGTH "${hex}" digits)
  set(text "")
  set(at 0)
  # Three digits (12 bits) are two characters.
  while(at LESS digits)
    math(EXPR left "${digits} - ${at}")
    if(left GREATER_EQUAL 3)
      string(SUBSTRING "${hex}" ${at} 3 part)
      math(EXPR bits "0x${part}")
      math(EXPR high "${bits} >> 6")
      math(EXPR low "${bits} & 63")
      string(SUBSTRING "${alphabet}" ${high} 1 a)
      string(SUBSTRING "${alphabet}" ${low} 1 b)
      string(APPEND text "${a}${b}")
      math(EXPR at "${at} + 3")
    else()
      # What is left (one byte and a half digit, or half a byte) ends the text with padding.
      string(SUBSTRING "${hex}" ${at} ${left} part)
      math(EXPR bits "0x${part}")
      if(left EQUAL 1)  # 4 bits: one character, its last 2 bits 0
        math(EXPR high "${bits} << 2")
        string(SUBSTRING "${alphabet}" ${high} 1 a)
        string(APPEND text "${a}")
      else()  # 8 bits: two characters
        math(EXPR high "${bits} >> 2")
        math(EXPR low "(${bits} & 3) << 4")
        string(SUBSTRING "${alphabet}" ${high} 1 a)
        string(SUBSTRING "${alphabet}" ${low} 1 b)
        string(APPEND text "${a}${b}")
      endif()
      set(at ${digits})
    endif()
  endwhile()
  # Whole groups of 4 characters, as base64 pads them.
  string(LENGTH "${text}" length)
  math(EXPR pad "(4 - ${length} % 4) % 4")
  foreach(i RANGE 1 ${pad})
    if(pad GREATER 0)
      string(APPEND text "=")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(file js wasm data)
  set(path "${SITE}/Tessel.${file}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: the page would have nothing to check it against")
  endif()
  file(SHA256 "${path}" hash)
  hex_to_base64("${hash}" base64)
  string(TOUPPER "${file}" name)
  set(TESSEL_WEB_${name}_INTEGRITY "sha256-${base64}")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
