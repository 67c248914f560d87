# Writes the MIT licence of LICENSE as a Debian copyright file in the
# machine-readable format: the holders from its copyright line, the text
# from "Permission" on, each line indented, each empty line a lone ".".
#
#   cmake -DSOURCE=LICENSE -DOUTPUT=copyright -DPACKAGE=korvat
#         -DMAINTAINER="Name <address>" -P cmake/debian-copyright.cmake

foreach(variable SOURCE OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian-copyright: ${variable} is not set")
  endif()
endforeach()

file(READ ${SOURCE} licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "debian-copyright: ${SOURCE} has no copyright line")
endif()
set(holders ${CMAKE_MATCH_1})
string(FIND "${licence}" "Permission is hereby granted" start)
if(start LESS 0)
  message(FATAL_ERROR "debian-copyright: ${SOURCE} is not the MIT licence")
endif()
string(SUBSTRING "${licence}" ${start} -1 terms)
string(STRIP "${terms}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")

# Debian calls the MIT licence of this wording "Expat".
file(WRITE ${OUTPUT} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PACKAGE}
Upstream-Contact: ${MAINTAINER}

Files: *
Copyright: ${holders}
License: Expat
 ${terms}
")
