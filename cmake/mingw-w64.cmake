# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# libstdc++'s std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SCROLLIN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SCROLLIN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SCROLLIN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SCROLLIN_MINGW}-windres)
set(CMAKE_AR ${SCROLLIN_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${SCROLLIN_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

# The libraries built by scripts/win_libs.sh, passed in as SCROLLIN_WIN_PREFIX (or the environment).
if(NOT SCROLLIN_WIN_PREFIX AND DEFINED ENV{SCROLLIN_WIN_PREFIX})
  set(SCROLLIN_WIN_PREFIX "$ENV{SCROLLIN_WIN_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${SCROLLIN_MINGW} ${SCROLLIN_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Wine runs the cross-built programs for CMake's checks and for ctest.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
