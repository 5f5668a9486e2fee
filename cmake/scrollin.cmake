# One library per subsystem folder, made of every .cpp in it (main.cpp excepted), so that adding a
# source file needs no edit here. A folder without sources yet gives an interface library.
function(scrollin_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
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
  find_package(GTest REQUIRED)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  set(fixtures ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures)
    file(COPY ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ DESTINATION ${fixtures})
  endif()
  target_compile_definitions(${name} PRIVATE SCROLLIN_FIXTURES="${fixtures}"
                                             SCROLLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  # The test presets run everything with SDL's dummy video and audio drivers.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
