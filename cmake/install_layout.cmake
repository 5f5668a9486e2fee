# Where an installed copy lives. The program finds its data folder relative to its own file first
# (so a tree installed under any prefix, or unpacked anywhere, works), then at the configured
# prefix.
if(WIN32)
  # One folder, as Windows programs are laid out: the program with files\ beside it.
  set(SCROLLIN_INSTALL_BINDIR .)
  set(SCROLLIN_INSTALL_DATADIR .)
elseif(SCROLLIN_GAMES_LAYOUT)
  set(SCROLLIN_INSTALL_BINDIR games)
  set(SCROLLIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/scrollin)
else()
  set(SCROLLIN_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(SCROLLIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/scrollin)
endif()
set(SCROLLIN_INSTALLED_DATA ${CMAKE_INSTALL_PREFIX}/${SCROLLIN_INSTALL_DATADIR}/files)
file(RELATIVE_PATH SCROLLIN_DATA_FROM_PROGRAM ${CMAKE_INSTALL_PREFIX}/${SCROLLIN_INSTALL_BINDIR}
     ${SCROLLIN_INSTALLED_DATA})
