# Small helpers so that every module and test folder reads the same way.

# hs_library(name [SOURCES ...] [HEADERS ...] [LIBS ...]): a static module library rooted at
# src/. HEADERS names header-only files of the library where its folder is shared with another
# library (scripts/check-layers gives every other header to the library owning its .cpp, or to
# the library with most sources in its folder). A library without SOURCES gets them from
# target_sources() in the folders below it.
function(hs_library name)
  cmake_parse_arguments(A "" "" "SOURCES;HEADERS;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES} ${A_HEADERS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# hs_test(name SOURCES ... [LIBS ...] [LABELS ...]): a GoogleTest program whose cases
# ctest runs one by one, so `ctest -j` spreads them over the cores.
function(hs_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" HS_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(_props TIMEOUT 300)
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
