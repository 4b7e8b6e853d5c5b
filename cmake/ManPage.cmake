# cmake -DHELP=<program --help output> -DOUT=<page> -DNAME=<program> -DSUMMARY=<one line> -DVERSION=<v>
#       -P ManPage.cmake
# A program's manual page, written from its --help (Qt's parser, Portuguese): name, synopsis,
# description and one entry per option, so that the page and the program cannot say different things.
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${HELP}" lines ENCODING UTF-8)

function(roff text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(description "")
set(options "")
set(state usage)
foreach(line IN LISTS lines)
  if(state STREQUAL "usage")
    set(state description)
  elseif(state STREQUAL "description")
    if(line STREQUAL "Opções:")
      set(state options)
    elseif(NOT line STREQUAL "")
      roff("${line}" text)
      if(NOT description STREQUAL "")
        string(APPEND description ".PP\n")
      endif()
      string(APPEND description "${text}\n")
    endif()
  elseif(line MATCHES "^  (-[^ ].*[^ ])  +([^ ].*)$")
    roff("${CMAKE_MATCH_1}" names)
    roff("${CMAKE_MATCH_2}" text)
    string(REGEX REPLACE "<([^>]*)>" "\\\\fI\\1\\\\fR" names "${names}")
    string(APPEND options ".TP\n.B ${names}\n${text}\n")
  elseif(line MATCHES "^ +([^ ].*)$")
    roff("${CMAKE_MATCH_1}" text)
    string(APPEND options "${text}\n")
  endif()
endforeach()
if(options STREQUAL "" OR description STREQUAL "")
  message(FATAL_ERROR "ManPage.cmake: ${HELP} is not the help of ${NAME}")
endif()

string(TOUPPER "${NAME}" title)
roff("${title}" title)
roff("${NAME}" name)
roff("${SUMMARY}" summary)
file(WRITE "${OUT}" ".TH ${title} 1 \"\" \"r20 ${VERSION}\" \"Comandos do usuário\"
.SH NOME
${name} \\- ${summary}
.SH SINOPSE
.B ${name}
[\\fIopções\\fR]
.SH DESCRIÇÃO
${description}.SH OPÇÕES
${options}.SH VEJA TAMBÉM
\\fBr20\\-host\\fR(1), \\fBr20\\-exportacao\\-noturna\\fR(1), /usr/share/doc/r20/README.md
")
