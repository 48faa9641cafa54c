# Compiles a text file into the program as a raw string literal. Two forms:
#
#   cmake -DTEXT_FILE=report/page.js -DOUT_FILE=page.js.cpp
#         -DHEADER=report/page.hpp -DFUNCTION=report::page_script -P embed_text.cmake
#     writes a source that defines FUNCTION (declared in HEADER) to return the
#     text. The file's first lines, up to its first empty line, are its header
#     for those who read the file (a page's script or style sheet); the text
#     starts at that empty line's newline.
#
#   cmake -DTEXT_FILE=docs/messages.md -DOUT_FILE=report/messages_md.hpp
#         -DCONSTANT=report::kMessagesMd -P embed_text.cmake
#     writes a header with the whole text as the constant CONSTANT.
foreach(var TEXT_FILE OUT_FILE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_text: ${var} not given")
  endif()
endforeach()

file(READ "${TEXT_FILE}" text)
if(DEFINED FUNCTION)
  string(FIND "${text}" "\n\n" blank)
  if(blank EQUAL -1)
    message(FATAL_ERROR "${TEXT_FILE}: no empty line; the text starts after the file's header and an empty line")
  endif()
  math(EXPR start "${blank} + 1")
  string(SUBSTRING "${text}" ${start} -1 text)
endif()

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
if(DEFINED FUNCTION)
  string(APPEND source "#include \"${HEADER}\"\n\nstd::string_view ${FUNCTION}() {\n")
  string(APPEND source "  return R\"${delim}(" "${text}" ")${delim}\";\n}\n")
elseif(DEFINED CONSTANT)
  string(REGEX MATCH "^(.*)::([^:]+)$" qualified "${CONSTANT}")
  if(NOT qualified)
    message(FATAL_ERROR "embed_text: CONSTANT must be NAMESPACE::NAME")
  endif()
  string(APPEND source "#pragma once\n#include <string_view>\n\nnamespace ${CMAKE_MATCH_1} {\n")
  string(APPEND source "inline constexpr std::string_view ${CMAKE_MATCH_2} = R\"${delim}(" "${text}"
         ")${delim}\";\n}\n")
else()
  message(FATAL_ERROR "embed_text: FUNCTION or CONSTANT not given")
endif()
file(WRITE "${OUT_FILE}" "${source}")
