# Small helpers so that every module and test folder reads the same way.

# hs_has_prefix(out text prefix...): sets `out` to ON when `text` starts with one of the prefixes.
function(hs_has_prefix out text)
  set(_found OFF)
  foreach(_prefix ${ARGN})
    string(FIND "${text}" "${_prefix}" _at)
    if(_at EQUAL 0)
      set(_found ON)
    endif()
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# hs_library(name [SOURCES ...] [HEADERS ...] [LIBS ...]): a static module library rooted at
# src/. HEADERS names header-only files of the library where its folder is shared with another
# library (scripts/check-layers gives every other header to the library owning its .cpp, or to
# the library with most sources in its folder). A library without SOURCES gets them from
# target_sources() in the folders below it.
# Headers are named from src/ ("engine/core/Log.h"), but a library does not hand all of src/ to
# its users: its public include root (build/include/<name>) holds only the src/ folders of its
# own files (hs_finish_libraries makes it), so a library sees the folders of what it links.
function(hs_library name)
  cmake_parse_arguments(A "" "" "SOURCES;HEADERS;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES} ${A_HEADERS})
  target_include_directories(${name} PUBLIC ${CMAKE_BINARY_DIR}/include/${name})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY HS_LIBRARIES ${name})
endfunction()

# Once every folder is read: each library's include root gets a link to every src/ folder that
# holds one of its files (a folder under an already linked one comes with it).
function(hs_finish_libraries)
  get_property(_libs GLOBAL PROPERTY HS_LIBRARIES)
  foreach(_lib ${_libs})
    get_target_property(_sources ${_lib} SOURCES)
    get_target_property(_dir ${_lib} SOURCE_DIR)
    set(_folders "")
    foreach(_s ${_sources})
      if(NOT IS_ABSOLUTE "${_s}")
        set(_s "${_dir}/${_s}")
      endif()
      get_filename_component(_d "${_s}" DIRECTORY)
      file(RELATIVE_PATH _r "${CMAKE_SOURCE_DIR}/src" "${_d}")
      list(APPEND _folders "${_r}")
    endforeach()
    list(REMOVE_DUPLICATES _folders)
    list(SORT _folders)
    set(_linked "")  # each with a trailing slash
    foreach(_r ${_folders})
      hs_has_prefix(_covered "${_r}/" ${_linked})
      if(_covered)
        continue()
      endif()
      list(APPEND _linked "${_r}/")
      set(_link "${CMAKE_BINARY_DIR}/include/${_lib}/${_r}")
      get_filename_component(_parent "${_link}" DIRECTORY)
      file(MAKE_DIRECTORY "${_parent}")
      if(NOT IS_SYMLINK "${_link}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${_r}" "${_link}" SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

# hs_test(name SOURCES ... [LIBS ...] [LABELS ...]): a GoogleTest program whose cases
# ctest runs one by one, so `ctest -j` spreads them over the cores.
function(hs_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_property(GLOBAL APPEND PROPERTY HS_TESTS ${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(_props TIMEOUT 300)
  # Window tests draw with the software renderer, which takes every core it finds: each holds a
  # slot of the resource "gl" (scripts/test gives one per two cores), and gets more room before
  # ctest takes it for hung (the one that draws every frame of a game is the longest).
  if("window" IN_LIST A_LABELS)
    set(_props TIMEOUT 600 RESOURCE_GROUPS "gl:1")
  endif()
  # Cases labelled program start the game as a child process and take seconds each: ctest starts
  # them first (a clean build has no timings of its own yet), so that they do not end the run alone.
  if("program" IN_LIST A_LABELS)
    list(APPEND _props COST 100)
  endif()
  if(A_LABELS)
    list(APPEND _props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${_props})
endfunction()

# hs_bench(name SOURCES ... [LIBS ...]): a Google Benchmark program (not run by ctest).
function(hs_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()

# hs_precompile_headers(): once every folder is read, every library and test program with at
# least HS_PCH_MIN_SOURCES sources precompiles the system headers most files read (the standard
# library's, JSON, and for tests GoogleTest), so that each file no longer parses them again.
# Only system headers: a file still has to include the project headers it uses.
# Only in a build file by file (HS_UNITY off): a unity batch reads those headers once anyway, and
# there the precompiling cost more than it saved.
set(HS_PCH_MIN_SOURCES 8 CACHE STRING "Precompile headers for targets with at least this many sources (0: never)")
function(hs_precompile_headers)
  if(NOT HS_PCH_MIN_SOURCES OR HS_UNITY)
    return()
  endif()
  set(_common <algorithm> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <mutex>
              <optional> <string> <string_view> <unordered_map> <vector> <nlohmann/json.hpp>)
  get_property(_libs GLOBAL PROPERTY HS_LIBRARIES)
  get_property(_tests GLOBAL PROPERTY HS_TESTS)
  foreach(_t ${_libs} ${_tests})
    get_target_property(_sources ${_t} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH _sources _n)
    if(_n LESS HS_PCH_MIN_SOURCES)
      continue()
    endif()
    if(_t IN_LIST _tests)
      target_precompile_headers(${_t} PRIVATE ${_common} <gtest/gtest.h> <gmock/gmock.h>)
    else()
      target_precompile_headers(${_t} PRIVATE ${_common})
    endif()
  endforeach()
endfunction()
