# Compiles a text file (a page's script or style sheet) into the program:
# writes OUT_FILE, a C++ source that defines FUNCTION (declared in HEADER) to
# return the text of TEXT_FILE as a raw string literal.
#
#   cmake -DTEXT_FILE=report/page.js -DOUT_FILE=page.js.cpp -DHEADER=report/page.hpp
#         -DFUNCTION=report::page_script -P cmake/embed_text.cmake
#
# The file's first lines, up to its first empty line, are its header for
# those who read the file; the text returned starts at that empty line's
# newline, so a file without a header must start with an empty line.
foreach(var TEXT_FILE OUT_FILE HEADER FUNCTION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_text: ${var} not given")
  endif()
endforeach()

file(READ "${TEXT_FILE}" text)
string(FIND "${text}" "\n\n" blank)
if(blank EQUAL -1)
  message(FATAL_ERROR "${TEXT_FILE}: no empty line; the text starts after the file's header and an empty line")
endif()
math(EXPR start "${blank} + 1")
string(SUBSTRING "${text}" ${start} -1 text)

# A raw-string delimiter that the text does not contain closed by a quote.
set(delim "")
foreach(candidate text text0 text1 text2 text3 text4 text5 text6 text7 text8 text9)
  string(FIND "${text}" ")${candidate}\"" clash)
  if(clash EQUAL -1)
    set(delim ${candidate})
    break()
  endif()
endforeach()
if(delim STREQUAL "")
  message(FATAL_ERROR "${TEXT_FILE}: contains every raw-string delimiter this script tries")
endif()

get_filename_component(name "${TEXT_FILE}" NAME)
set(source "// ${name} as text: made by the build from the file; edit that file.\n")
string(APPEND source "#include \"${HEADER}\"\n\nstd::string_view ${FUNCTION}() {\n")
string(APPEND source "  return R\"${delim}(" "${text}" ")${delim}\";\n}\n")
file(WRITE "${OUT_FILE}" "${source}")
