# The Windows build (cmake/mingw-w64.cmake, the "windows" preset): one static program that needs
# only Windows' own DLLs, its icon and version resource, the font beside it, and what the zip and
# the installer (scripts/windows.sh) take from `cmake --install`.

# pkg-config reads only the libraries of scripts/win_libs.sh, never the build machine's own.
if(SCROLLIN_WIN_PREFIX)
  # A new library folder (new Debian versions, a changed win_libs.sh) asks pkg-config again.
  if(NOT SCROLLIN_WIN_PREFIX STREQUAL SCROLLIN_WIN_PREFIX_CHECKED)
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(name IN LISTS cached)
      if(name MATCHES "^(__pkg_config_checked_|pkgcfg_lib_)SCROLLIN_SYS")
        unset(${name} CACHE)
      endif()
    endforeach()
    set(SCROLLIN_WIN_PREFIX_CHECKED ${SCROLLIN_WIN_PREFIX} CACHE INTERNAL "")
  endif()
  set(ENV{PKG_CONFIG_LIBDIR} "${SCROLLIN_WIN_PREFIX}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
else()
  message(FATAL_ERROR "SCROLLIN_WIN_PREFIX names no library folder: configure through scripts/windows.sh")
endif()

# Every program lands in one folder, where the font is copied too: Windows has no fontconfig, so
# the game and its tests find the font beside their own file.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(SCROLLIN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    CACHE FILEPATH "The TrueType font shipped beside the program (the one fontconfig picks on Debian)")
file(COPY ${SCROLLIN_FONT_FILE} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})

# libstdc++, libgcc and winpthread linked in, so that no MinGW DLL has to travel with the program.
add_link_options(-static -static-libgcc -static-libstdc++)

# Python writes the icon from the PNGs of dist/icons.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(SCROLLIN_ICON ${PROJECT_BINARY_DIR}/dist/scrollin.ico)
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/dist/windows/make_ico.py
                        ${SCROLLIN_ICON} ${PROJECT_SOURCE_DIR}/dist/icons
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/scrollin.rc.in ${PROJECT_BINARY_DIR}/dist/scrollin.rc
               @ONLY)

# What SDL2's pkg-config file asks for is not taken as it stands: its -Dmain=SDL_main and SDL2main
# would replace our entry (which reads the wide command line itself), and its -mwindows would make
# every test program a windowed one. The libraries its static build needs are named here.
function(scrollin_windows_sdl target)
  foreach(property INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS INTERFACE_LINK_OPTIONS
                   INTERFACE_LINK_LIBRARIES)
    get_target_property(values ${target} ${property})
    if(values)
      list(FILTER values EXCLUDE REGEX "^(-Dmain=SDL_main|main=SDL_main|-mwindows|-lSDL2main|.*libSDL2main\\.a|-lmingw32|.*/libmingw32\\.a)$")
      set_property(TARGET ${target} PROPERTY ${property} ${values})
    endif()
  endforeach()
  # pkg-config's full archive paths (SDL2_mixer, SDL2_ttf) land among the link options, before the
  # objects that need them: they go first among the libraries instead, ahead of SDL2 they need.
  get_target_property(options ${target} INTERFACE_LINK_OPTIONS)
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  if(options)
    set(archives ${options})
    list(FILTER archives INCLUDE REGEX "\\.a$")
    list(FILTER options EXCLUDE REGEX "\\.a$")
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_OPTIONS ${options})
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${archives} ${libraries})
  endif()
  target_compile_definitions(${target} INTERFACE SDL_MAIN_HANDLED)
  target_link_libraries(${target} INTERFACE
    z setupapi winmm imm32 version ole32 oleaut32 uuid gdi32 user32 shell32 advapi32 dinput8
    kernel32 m)
endfunction()

# GoogleTest built from Debian's sources with the cross compiler, for the test programs.
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# The game itself is a GUI-subsystem program: started from Explorer or the Start menu it opens no
# console (platform/windows/program.cpp borrows the starter's console when there is one).
function(scrollin_windows_program target)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/dist/scrollin.rc)
  target_link_options(${target} PRIVATE -mwindows)
endfunction()
