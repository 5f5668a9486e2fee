# The WebAssembly build (the `web` preset, emcmake): the same code, linked twice.
#  - scrollin.js/.wasm/.data: the game for the page in web/, its data and font packed at /files
#    and at the font's path; the blocking loops of the game run under ASYNCIFY.
#  - scrollin_node.js: the headless program for node, reading and writing the real file system,
#    so that the golden replays run on it as on the native program.
# The libraries come from scripts/web_libs.sh and are found through pkg-config with full paths:
# a bare -lSDL2 on an emcc line would select emscripten's own port, which Debian's emscripten
# cannot build.

set(SCROLLIN_WEB_FONT_SOURCE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    CACHE FILEPATH "The TrueType font the page's is cut from (fontconfig's sans-serif on Debian)")
# The page packs the font cut down to the characters the game writes (web/font_subset.py), a
# tenth of the whole. The game opens it at this path: in the page from its data package, under
# node from the build folder, so the golden replays under node draw with the same cut font.
set(SCROLLIN_WEB_FONT_FILE "${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page's load time is mostly its download and the compile of its code: smaller beats faster.
# Binaryen's pass at the link shrinks the libraries' code too. The golden replays under node
# (tests/web/node_goldens.py) hold the rules to the native results at whatever level.
set(SCROLLIN_WEB_OPTIMIZE "-Oz" CACHE STRING "Optimisation level of the web build")
add_compile_options(${SCROLLIN_WEB_OPTIMIZE})
add_link_options(${SCROLLIN_WEB_OPTIMIZE})

function(scrollin_web_targets)
  set(common -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  # While the level editor's proof searches, the rules' frame step runs some two thousand frames
  # in one tick; at -Oz those take seven times as long as at -O2 (35 ms against 4.5 ms under node
  # for the slice bench_proof measures), which would stall the editor's window. The rules and the
  # route finder are a small part of the program. The -Oz goes: emcc keeps its no-inlining limit
  # once it has seen one, whatever -O follows.
  foreach(fast scrollin_game scrollin_editor)
    get_target_property(options ${fast} COMPILE_OPTIONS)
    list(REMOVE_ITEM options ${SCROLLIN_WEB_OPTIMIZE})
    set_target_properties(${fast} PROPERTIES COMPILE_OPTIONS "${options};-O2")
  endforeach()
  # SDL's audio calls the first two from JavaScript, the page the last two. In a response file,
  # because CMake doubles the `$` for Ninja.
  set(rsp ${CMAKE_CURRENT_BINARY_DIR}/web_link.rsp)
  file(WRITE ${rsp} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n"
                    "-sEXPORTED_RUNTIME_METHODS=callMain,FS\n")

  # ASYNCIFY instruments the functions that may be on the stack when the game sleeps. Left to
  # find them, it takes every call through a pointer for one that may sleep, and with exceptions
  # every call inside a try or past a destructor goes through one: it instrumented nearly
  # everything. It is told instead. The game sleeps only in its own code and in SDL's waits,
  # through its own calls, virtual calls and std::function: waiting for an event, at a window
  # surface update or a GL swap (the browser gets to draw), in SDL_Delay (a sound played to its
  # end, a late file awaited) and in fsync (the player's folder written to the browser's
  # storage). So: the game's namespaces (which also names every library template instantiated
  # on their types, lambdas included; replay/ only parses the page's command line), std::function's
  # machinery, and those SDL and C library functions with the ones they call through pointers.
  set(sleeping ${CMAKE_CURRENT_BINARY_DIR}/web_sleeping.json)
  set(names main *app::* *game::* *level::* *present::* *shell::* *platform::*
            std::__2::__function::* std::__2::function<*>*
            SDL_WaitEvent SDL_WaitEventTimeout SDL_Delay
            SDL_UpdateWindowSurface SDL_UpdateWindowSurfaceRects Emscripten_UpdateWindowFramebuffer
            SDL_RenderPresent GLES2_RenderPresent SW_RenderPresent SDL_GL_SwapWindow
            SDL_GL_SwapWindowWithResult Emscripten_GLES_SwapWindow fsync)
  list(JOIN names "\", \"" names)
  # Written only when it changes, as the page links again when it does.
  file(CONFIGURE OUTPUT ${sleeping} CONTENT "[\"${names}\"]\n" @ONLY)
  set_property(TARGET scrollin APPEND PROPERTY LINK_DEPENDS ${sleeping})

  set_target_properties(scrollin PROPERTIES SUFFIX ".js")
  target_link_options(scrollin PRIVATE ${common} "@${rsp}"
    -sASYNCIFY -sASYNCIFY_ONLY=@${sleeping} -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web
    -sINVOKE_RUN=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/files@/files"
    "SHELL:--exclude-file */files/level[1-9]*"
    "SHELL:--preload-file ${SCROLLIN_WEB_FONT_FILE}@${SCROLLIN_WEB_FONT_FILE}")
  # The data package is made at the link: a changed data file links again.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/files/*)
  set_property(TARGET scrollin APPEND PROPERTY LINK_DEPENDS ${SCROLLIN_WEB_FONT_FILE} ${data_files})

  # The cut font, made again when a source with the game's texts changes.
  find_program(SCROLLIN_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
  execute_process(COMMAND ${SCROLLIN_PYTHON} -c "import fontTools" RESULT_VARIABLE no_fonttools
                  OUTPUT_QUIET ERROR_QUIET)
  if(no_fonttools)
    message(FATAL_ERROR "${SCROLLIN_PYTHON} has no fontTools: install python3-fonttools")
  endif()
  set(text_folders ${PROJECT_SOURCE_DIR}/game ${PROJECT_SOURCE_DIR}/present ${PROJECT_SOURCE_DIR}/shell)
  set(text_globs "")
  foreach(folder ${text_folders})
    list(APPEND text_globs ${folder}/*.cpp ${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${text_globs})
  add_custom_command(
    OUTPUT ${SCROLLIN_WEB_FONT_FILE}
    COMMAND ${SCROLLIN_PYTHON} ${PROJECT_SOURCE_DIR}/web/font_subset.py ${SCROLLIN_WEB_FONT_SOURCE}
            ${SCROLLIN_WEB_FONT_FILE} ${text_folders}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/font_subset.py ${SCROLLIN_WEB_FONT_SOURCE} ${text_sources}
    COMMENT "Cutting the page's font to the game's characters"
    VERBATIM)
  add_custom_target(scrollin_web_font ALL DEPENDS ${SCROLLIN_WEB_FONT_FILE})
  add_dependencies(scrollin scrollin_web_font)

  # The pictures of the levels after the first, which the first menu frame does not need: a
  # package of their own that the page loads after that frame (scrollin_late.js and .data).
  file(GLOB late_folders LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/files/level[1-9]*)
  set(late_args "")
  foreach(folder ${late_folders})
    get_filename_component(name ${folder} NAME)
    list(APPEND late_args --preload ${folder}@/files/${name})
  endforeach()
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/scrollin_late.data ${CMAKE_CURRENT_BINARY_DIR}/scrollin_late.js
    COMMAND ${SCROLLIN_PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py scrollin_late.data
            ${late_args} --js-output=scrollin_late.js
    DEPENDS ${data_files}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Packing the later levels' pictures"
    VERBATIM)
  add_custom_target(scrollin_late_files ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/scrollin_late.data)
  add_dependencies(scrollin scrollin_late_files)

  # The menu pictures of every language, for the page to show under its cover before the game has
  # loaded; the page's script gets their names.
  file(GLOB menu_pictures CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/files
       ${PROJECT_SOURCE_DIR}/files/menu*.jpg)
  set(quoted_menus "")
  foreach(file ${menu_pictures})
    configure_file(${PROJECT_SOURCE_DIR}/files/${file} ${CMAKE_CURRENT_BINARY_DIR}/${file} COPYONLY)
    list(APPEND quoted_menus "\"${file}\"")
  endforeach()
  list(JOIN quoted_menus ", " SCROLLIN_PAGE_MENUS)
  # The page and its script go beside the game's files in the build folder.
  configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
                 COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/web/scrollin_page.js
                 ${CMAKE_CURRENT_BINARY_DIR}/scrollin_page.js @ONLY)

  add_executable(scrollin_node main.cpp run_program.cpp)
  scrollin_headers(scrollin_node PRIVATE)
  target_link_libraries(scrollin_node PRIVATE scrollin_replay scrollin_shell)
  set_target_properties(scrollin_node PROPERTIES SUFFIX ".js")
  target_link_options(scrollin_node PRIVATE ${common} "@${rsp}" -sENVIRONMENT=node -sNODERAWFS=1)
  add_dependencies(scrollin_node scrollin_web_font)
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
