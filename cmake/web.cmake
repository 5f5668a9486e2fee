# The WebAssembly build (the `web` preset, emcmake): the same code, linked twice.
#  - scrollin.js/.wasm/.data: the game for the page in web/, its data and font packed at /files
#    and at the font's path; the blocking loops of the game run under ASYNCIFY.
#  - scrollin_node.js: the headless program for node, reading and writing the real file system,
#    so that the golden replays run on it as on the native program.
# The libraries come from scripts/web_libs.sh and are found through pkg-config with full paths:
# a bare -lSDL2 on an emcc line would select emscripten's own port, which Debian's emscripten
# cannot build.

set(SCROLLIN_WEB_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    CACHE FILEPATH "The TrueType font packed into the page (fontconfig's sans-serif on Debian)")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(scrollin_web_targets)
  set(common -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  # SDL's audio calls the first two from JavaScript, the page the last two. In a response file,
  # because CMake doubles the `$` for Ninja.
  set(rsp ${CMAKE_CURRENT_BINARY_DIR}/web_link.rsp)
  file(WRITE ${rsp} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n"
                    "-sEXPORTED_RUNTIME_METHODS=callMain,FS\n")

  set_target_properties(scrollin PROPERTIES SUFFIX ".js")
  target_link_options(scrollin PRIVATE ${common} "@${rsp}"
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sINVOKE_RUN=0
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/files@/files"
    "SHELL:--preload-file ${SCROLLIN_WEB_FONT_FILE}@${SCROLLIN_WEB_FONT_FILE}")
  # The data package is made at the link: a changed data file links again.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/files/*)
  set_property(TARGET scrollin APPEND PROPERTY LINK_DEPENDS ${SCROLLIN_WEB_FONT_FILE} ${data_files})

  # The page and its script go beside the game's files in the build folder.
  foreach(file index.html scrollin_page.js)
    configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} COPYONLY)
  endforeach()

  add_executable(scrollin_node main.cpp)
  target_link_libraries(scrollin_node PRIVATE scrollin_replay scrollin_shell)
  set_target_properties(scrollin_node PROPERTIES SUFFIX ".js")
  target_link_options(scrollin_node PRIVATE ${common} "@${rsp}" -sENVIRONMENT=node -sNODERAWFS=1)
endfunction()

# The libraries' folder, made by scripts/web_libs.sh (it prints it; scripts/web.sh passes it).
set(SCROLLIN_WEB_LIBS "$ENV{SCROLLIN_WEB_LIBS}" CACHE PATH "Folder of the web libraries")
if(NOT EXISTS "${SCROLLIN_WEB_LIBS}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "No web libraries in '${SCROLLIN_WEB_LIBS}': build them with "
                      "scripts/web_libs.sh and pass the folder it prints as SCROLLIN_WEB_LIBS")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${SCROLLIN_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Emscripten's toolchain looks for libraries only under its sysroot; this folder counts too.
list(APPEND CMAKE_FIND_ROOT_PATH "${SCROLLIN_WEB_LIBS}")
