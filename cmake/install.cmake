# What `cmake --install` (and the Debian package) puts where; the layout is in install_layout.cmake.
# Files are written 0644 and folders 0755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(dist ${PROJECT_SOURCE_DIR}/dist)
set(made ${PROJECT_BINARY_DIR}/dist)

install(TARGETS scrollin RUNTIME DESTINATION ${SCROLLIN_INSTALL_BINDIR})
# The shipped data only: a portable run's saves in a checkout's files/ are never tracked.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/files/ DESTINATION ${SCROLLIN_INSTALL_DATADIR}/files
        PATTERN tirulena.ini EXCLUDE)

configure_file(${dist}/scrollin.desktop.in ${made}/${SCROLLIN_APP_ID}.desktop @ONLY)
configure_file(${dist}/scrollin.metainfo.xml.in ${made}/${SCROLLIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${made}/${SCROLLIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${made}/${SCROLLIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icons come from tools/icons (the courier of the game's own sprites).
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${dist}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SCROLLIN_APP_ID}.png)
endforeach()

# Manual pages are installed compressed, without a time stamp in the gzip header.
configure_file(${dist}/scrollin.6 ${made}/scrollin.6 @ONLY)
execute_process(COMMAND gzip -9nc ${made}/scrollin.6 OUTPUT_FILE ${made}/scrollin.6.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${made}/scrollin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
