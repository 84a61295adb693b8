# Installation and packages.
#
# Linux (tarn64, tarn32): the program in bin/ with the link "tarn" to it
# (the name that starts the modern mode), the manual page tarn.6, the xboard
# plug-in entry share/games/plugins/xboard/tarn.eng (read by Debian's front
# ends; it starts "tarn") and the README under share/doc/tarn. CPack makes a
# .deb of tarn64 for amd64.
#
# Windows (tarnwin): tarnwin.exe and its copy tarn.exe, README.txt with
# Windows line ends and winboard-engine.txt, the line for WinBoard's engine
# list, side by side at the top of the folder; CPack makes a zip of them.
include(GNUInstallDirs)

set(TARN_VERSION 0.90)
set(tarn_generated ${CMAKE_BINARY_DIR}/install)
# Tarn is free software under the GNU GPL, version 3 or later: LICENSE
# holds the licence's text, which every package carries.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE tarn_license)

if(WIN32)
  install(TARGETS ${TARN_PROGRAM} RUNTIME DESTINATION .)
  install(PROGRAMS $<TARGET_FILE_DIR:${TARN_PROGRAM}>/tarn.exe DESTINATION .)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
  file(READ ${PROJECT_SOURCE_DIR}/README.md tarn_readme)
  string(REPLACE "\r\n" "\n" tarn_readme "${tarn_readme}")
  string(REPLACE "\n" "\r\n" tarn_readme "${tarn_readme}")
  file(WRITE ${tarn_generated}/README.txt "${tarn_readme}")
  # WinBoard's engine list: a nickname, the command line and the engine's
  # own working folder, which keeps its log.txt, error.txt and hash files.
  file(WRITE ${tarn_generated}/winboard-engine.txt
       "\"Tarn ${TARN_VERSION} JA\" -fcp \"tarn.exe\" -fd \"C:\\Tarn\"\r\n")
  string(REPLACE "\n" "\r\n" tarn_license_crlf "${tarn_license}")
  file(WRITE ${tarn_generated}/LICENSE.txt "${tarn_license_crlf}")
  install(FILES ${tarn_generated}/README.txt ${tarn_generated}/winboard-engine.txt ${tarn_generated}/LICENSE.txt
          DESTINATION .)
else()
  install(TARGETS ${TARN_PROGRAM} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The link "tarn" beside the program, made here and installed as a link.
  file(MAKE_DIRECTORY ${tarn_generated})
  file(CREATE_LINK ${TARN_PROGRAM} ${tarn_generated}/tarn SYMBOLIC)
  install(FILES ${tarn_generated}/tarn DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/doc/tarn.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  # The plug-in entry, three lines: the line naming the list's format and its
  # version 0.0 (the same in every engine's entry), the command (found on the
  # PATH, as the other engines' entries do; a bare program name, which every
  # front end takes) and the variants played.
  string(CONCAT tarn_plugin_format_line "plugin " "sp" "ec 0.0")
  file(WRITE ${tarn_generated}/tarn.eng "${tarn_plugin_format_line}\ntarn\nchess\n")
  install(FILES ${tarn_generated}/tarn.eng DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/games/plugins/xboard)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Debian's copyright file, in its machine-readable form: the licence named
  # and its whole text in the paragraph's body (each line indented by one
  # space, an empty line written " .").
  string(REGEX REPLACE "\n$" "" tarn_license_body "${tarn_license}")
  string(REPLACE "\n" "\n " tarn_license_body " ${tarn_license_body}")
  string(REGEX REPLACE "\n *\n" "\n .\n" tarn_license_body "${tarn_license_body}")
  string(REGEX REPLACE "\n *\n" "\n .\n" tarn_license_body "${tarn_license_body}")
  string(REGEX REPLACE "\n \n" "\n .\n" tarn_license_body "${tarn_license_body}")
  file(WRITE ${tarn_generated}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: tarn\n\n"
       "Files: *\n"
       "Copyright: Ostvar\n"
       "License: GPL-3+\n\n"
       "License: GPL-3+\n"
       " This program is free software: you can redistribute it and/or modify it\n"
       " under the terms of the GNU General Public License as published by the Free\n"
       " Software Foundation, either version 3 of the License, or (at your option)\n"
       " any later version.\n"
       " .\n"
       " On Debian systems the licence is also in /usr/share/common-licenses/GPL-3.\n"
       " Its whole text follows.\n"
       " .\n"
       "${tarn_license_body}\n")
  install(FILES ${tarn_generated}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME tarn)
set(CPACK_PACKAGE_VERSION ${TARN_VERSION})
set(CPACK_PACKAGE_VENDOR "Ostvar")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for the xboard protocol")
set(CPACK_PACKAGE_CONTACT "Tarn developers <tarn@invalid>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  include(CPack)
elseif(TARN_PROGRAM STREQUAL "tarn64")
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Tarn plays orthodox chess against a graphical front end such as xboard,\n\
or a person at a terminal, over the xboard protocol, version 2.")
  include(CPack)
endif()
