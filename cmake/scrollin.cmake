# Headers are included by their path from the project root ("game/rules.h"). A library does not
# hand the whole root to whoever links it: it hands a folder of the build tree that holds one link,
# to its own source folder. So a target sees the headers of the libraries it links and no others,
# and an include across layers that the build does not allow fails to compile.
function(scrollin_headers name scope)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${name} ${scope} ${root})
endfunction()

# One library per subsystem folder, made of every .cpp in it (main.cpp excepted), so that adding a
# source file needs no edit here. A folder without sources yet gives an interface library. It
# links the libraries whose headers it includes (ARGN).
function(scrollin_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    scrollin_headers(${name} PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    scrollin_headers(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# One GoogleTest program per tests/ folder, made of every .cpp in it. A folder `fixtures` beside
# the sources is copied into the build tree; tests find it through SCROLLIN_FIXTURES.
function(scrollin_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} scrollin_test_system GTest::gtest GTest::gtest_main
                                        GTest::gmock)
  # Tests share their fixtures across folders ("tests/present/game_files.h").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(fixtures ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures)
    file(COPY ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ DESTINATION ${fixtures})
  endif()
  target_compile_definitions(${name} PRIVATE SCROLLIN_FIXTURES="${fixtures}"
                                             SCROLLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Under Wine a program takes seconds to start: each runs once, with all its tests.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    return()
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_cases)
  # The cases are known only once the program is built, so their environment is given by a file
  # that ctest reads after it has listed them. (A list of variables does not survive the way
  # through gtest_discover_tests' PROPERTIES.)
  set(hook ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(CONFIGURE OUTPUT ${hook} @ONLY CONTENT [[
if(DEFINED @name@_cases)
  set_tests_properties(${@name@_cases} PROPERTIES
    ENVIRONMENT [==[@SCROLLIN_TEST_ENVIRONMENT@]==]
    ENVIRONMENT_MODIFICATION [==[@SCROLLIN_TEST_UNSET@]==]
    FIXTURES_REQUIRED test_home)
endif()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${hook})
endfunction()

# Every test runs as on a package builder: no display, no sound card, none of the game's own
# variables, and a home and XDG folders of its own (emptied by the test_home fixture at each run)
# for whatever a test or a library under it writes for "the player", never the real ones.
set(SCROLLIN_TEST_HOME ${PROJECT_BINARY_DIR}/test-home)
set(SCROLLIN_TEST_ENVIRONMENT
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    HOME=${SCROLLIN_TEST_HOME}
    XDG_CONFIG_HOME=${SCROLLIN_TEST_HOME}/.config
    XDG_DATA_HOME=${SCROLLIN_TEST_HOME}/.local/share
    XDG_STATE_HOME=${SCROLLIN_TEST_HOME}/.local/state
    XDG_CACHE_HOME=${SCROLLIN_TEST_HOME}/.cache)
set(SCROLLIN_TEST_UNSET DISPLAY=unset: WAYLAND_DISPLAY=unset: SCROLLIN_DATA=unset:)

# The same for tests added with add_test in the calling folder.
function(scrollin_test_environment)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "${SCROLLIN_TEST_ENVIRONMENT}"
    ENVIRONMENT_MODIFICATION "${SCROLLIN_TEST_UNSET}"
    FIXTURES_REQUIRED test_home)
endfunction()
