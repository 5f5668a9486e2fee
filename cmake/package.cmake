# The Debian package: `cpack -G DEB` in a build configured by the "deb" preset (games layout,
# prefix /usr, SCROLLIN_DEBIAN_PACKAGE). Its library dependencies are found by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME scrollin)
set(CPACK_PACKAGE_VENDOR "The scrollin developers")
set(CPACK_PACKAGE_CONTACT "The scrollin developers <scrollin-dev@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "winter jump-and-shoot game")
# Lines of at most 80 characters, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION "\
On the night before Christmas a little courier carries gifts across a snowy
world: jump between floating platforms, collect the gifts that lie on them and
throw gifts at the crows that stream in from the left. Six levels, the last
one repeating for ever with more crows each time.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program opens SDL2_mixer when it starts sound (platform/audio.cpp), so dpkg-shlibdeps does
# not see it among the libraries it links; without it the game plays silent.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The status line's text wants a sans-serif font through fontconfig; without one the game still
# plays, with its boxes empty.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")

# Debian wants its own copyright and changelog files in the package's documentation folder; other
# packagers have theirs. The same files make dist/debian/, the example of a dh build.
if(SCROLLIN_DEBIAN_PACKAGE)
  set(debian ${PROJECT_SOURCE_DIR}/dist/debian)
  file(STRINGS ${debian}/changelog newest LIMIT_COUNT 1)
  if(NOT newest MATCHES "^scrollin \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "dist/debian/changelog begins with \"${newest}\", not version "
                        "${PROJECT_VERSION}: add its entry for this release")
  endif()
  # A native package (no Debian revision): its Debian changelog is changelog.gz.
  execute_process(COMMAND gzip -9nc ${debian}/changelog
                  OUTPUT_FILE ${PROJECT_BINARY_DIR}/dist/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${debian}/copyright ${PROJECT_BINARY_DIR}/dist/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # configure_file's way of running configure again when the changelog changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${debian}/changelog)
endif()

include(CPack)
