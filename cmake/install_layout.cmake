# Where an installed copy lives. The standard variables of GNUInstallDirs decide (a distribution
# sets CMAKE_INSTALL_BINDIR=games and CMAKE_INSTALL_DATADIR=share/games for its games policy, as
# the games layout does); the program finds its data folder relative to its own file first (so a
# tree installed under any prefix, or unpacked anywhere, works), then at the configured prefix.
if(WIN32)
  # One folder, as Windows programs are laid out: the program with files\ beside it.
  set(SCROLLIN_INSTALL_BINDIR .)
  set(SCROLLIN_INSTALL_DATADIR .)
  set(full_bindir ${CMAKE_INSTALL_PREFIX})
  set(full_datadir ${CMAKE_INSTALL_PREFIX})
elseif(SCROLLIN_GAMES_LAYOUT)
  # Only the program and its data move: desktop entry, metainfo, icons, manual page and
  # documentation stay where every desktop and `man` look for them.
  set(SCROLLIN_INSTALL_BINDIR games)
  set(SCROLLIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/scrollin)
  set(full_bindir ${CMAKE_INSTALL_PREFIX}/games)
  set(full_datadir ${CMAKE_INSTALL_FULL_DATAROOTDIR}/games/scrollin)
else()
  set(SCROLLIN_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(SCROLLIN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/scrollin)
  set(full_bindir ${CMAKE_INSTALL_FULL_BINDIR})
  set(full_datadir ${CMAKE_INSTALL_FULL_DATADIR}/scrollin)
endif()
set(SCROLLIN_INSTALLED_DATA ${full_datadir}/files)
file(RELATIVE_PATH SCROLLIN_DATA_FROM_PROGRAM ${full_bindir} ${SCROLLIN_INSTALLED_DATA})
