# Debian's compiler and linker flags for the package CPack makes, the ones dh passes to its builds:
# -O2 -g, the hardening (fortify, stack protector, relro and immediate binding) and a source path
# mapped away. CMake puts a build type's own flags after these, so that a Release build would end
# at -O3; the Debian package is therefore built with the build type None, as dh builds.
if(CMAKE_BUILD_TYPE AND NOT CMAKE_BUILD_TYPE STREQUAL "None")
  message(FATAL_ERROR "SCROLLIN_DEBIAN_PACKAGE wants CMAKE_BUILD_TYPE=None (Debian's flags "
                      "carry the optimisation), not ${CMAKE_BUILD_TYPE}")
endif()
find_program(SCROLLIN_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
# Immediate binding is not among the defaults; a packager's own choice in the environment wins.
if(NOT DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
  set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # dpkg-buildflags maps the folder it runs in out of the debug information: the source tree.
  execute_process(COMMAND ${SCROLLIN_DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
message(STATUS "Debian's flags: ${CMAKE_CXX_FLAGS} | ${CMAKE_EXE_LINKER_FLAGS}")
