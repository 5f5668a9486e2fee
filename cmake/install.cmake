# What `cmake --install` (and the Debian package) puts where; the layout is in install_layout.cmake.
# Everything but the program and its data follows the standard directory variables.
# Files are written 0644 and folders 0755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(dist ${PROJECT_SOURCE_DIR}/dist)
set(made ${PROJECT_BINARY_DIR}/dist)
set(share ${CMAKE_INSTALL_DATAROOTDIR})

install(TARGETS scrollin RUNTIME DESTINATION ${SCROLLIN_INSTALL_BINDIR})
# `--strip` (and CPack's stripping) leaves the compiler's notes in .comment and .note, which a
# program does not need; take them out as Debian's dh_strip does.
if(CMAKE_OBJCOPY)
  set(program ${SCROLLIN_INSTALL_BINDIR}/scrollin)
  if(NOT IS_ABSOLUTE ${program})
    set(program "\${CMAKE_INSTALL_PREFIX}/${program}")
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()
# The shipped data only: a portable run's saves in a checkout's files/ are never tracked.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/files/ DESTINATION ${SCROLLIN_INSTALL_DATADIR}/files
        PATTERN tirulena.ini EXCLUDE)

configure_file(${dist}/scrollin.desktop.in ${made}/${SCROLLIN_APP_ID}.desktop @ONLY)
configure_file(${dist}/scrollin.metainfo.xml.in ${made}/${SCROLLIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${made}/${SCROLLIN_APP_ID}.desktop DESTINATION ${share}/applications)
install(FILES ${made}/${SCROLLIN_APP_ID}.metainfo.xml DESTINATION ${share}/metainfo)

# The icons come from tools/icons (the courier of the game's own sprites).
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${dist}/icons/${size}.png
          DESTINATION ${share}/icons/hicolor/${size}x${size}/apps
          RENAME ${SCROLLIN_APP_ID}.png)
endforeach()

# Manual pages are installed compressed, without a time stamp in the gzip header.
configure_file(${dist}/scrollin.6 ${made}/scrollin.6 @ONLY)
execute_process(COMMAND gzip -9nc ${made}/scrollin.6 OUTPUT_FILE ${made}/scrollin.6.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${made}/scrollin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's copyright file (package.cmake) carries the licence in the Debian package.
if(NOT SCROLLIN_DEBIAN_PACKAGE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
