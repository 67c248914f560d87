# Writes CHANGELOG.md in the form of a Debian changelog, gzipped by the
# caller: one entry per "## VERSION (YYYY-MM-DD)" heading, its "- " items
# as "  * " items, their continuation lines kept under them.
#
#   cmake -DSOURCE=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=korvat
#         -DMAINTAINER="Name <address>" -P cmake/debian-changelog.cmake

foreach(variable SOURCE OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian-changelog: ${variable} is not set")
  endif()
endforeach()

find_program(DATE_PROGRAM date REQUIRED)

# The trailer line that closes an entry, with the date as Debian writes it.
function(entry_trailer day result)
  execute_process(COMMAND ${DATE_PROGRAM} -u -R -d "${day} 00:00:00"
    OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "debian-changelog: '${day}' is not a date")
  endif()
  set(${result} " -- ${MAINTAINER}  ${stamp}\n" PARENT_SCOPE)
endfunction()

file(STRINGS ${SOURCE} lines)
set(text "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    if(trailer)
      string(APPEND text "\n${trailer}\n")
    endif()
    string(APPEND text "${PACKAGE} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    entry_trailer(${CMAKE_MATCH_2} trailer)
  elseif(trailer AND line MATCHES "^- (.*)")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(trailer AND line MATCHES "^  (.*)")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  elseif(trailer AND NOT line STREQUAL "")
    message(FATAL_ERROR "debian-changelog: cannot place '${line}'")
  endif()
endforeach()
if(NOT trailer)
  message(FATAL_ERROR "debian-changelog: ${SOURCE} has no release heading")
endif()
string(APPEND text "\n${trailer}")
file(WRITE ${OUTPUT} "${text}")
