# What `cmake --install` puts where on Windows (the "windows" preset), which scripts/windows.sh
# makes the zip and the installer of: the program, its data and font side by side, and the
# licences of everything linked into it.
install(TARGETS scrollin RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/files/ DESTINATION files PATTERN tirulena.ini EXCLUDE)
install(FILES ${SCROLLIN_FONT_FILE} DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION .)
install(DIRECTORY ${SCROLLIN_WIN_PREFIX}/licenses/ DESTINATION licenses)
# The rest come as Debian ships their terms: zlib, the MinGW-w64 runtime and winpthreads, GCC's
# runtime (libstdc++, libgcc) and the DejaVu fonts.
foreach(pair zlib:libz-mingw-w64-dev mingw-w64:mingw-w64-common
             gcc-runtime:gcc-mingw-w64-x86-64-posix-runtime dejavu-fonts:fonts-dejavu-core)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 package)
  install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses RENAME ${name}.txt)
endforeach()
