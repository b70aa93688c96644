# Every library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(glm REQUIRED)
# At -O2 glm's small operators (a vec4 times a float, a sum of two) stay calls of their own, and
# one world matrix or transformed point is dozens of them. Forced inline, the same arithmetic in
# the same order (no fast-math, no fused multiply-add) gives the same numbers several times faster.
# Not in the debug build: at -O0 under the sanitizers every inlined operator brings its own stack
# slots and checks into its caller, and the debug build's games ran 3.5 times slower.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:GLM_FORCE_INLINE>)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# Recast/Detour ship plain libraries and headers without a package file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(_lib Recast Detour DetourCrowd)
  find_library(${_lib}_LIBRARY ${_lib} REQUIRED)
endforeach()
add_library(recastnavigation INTERFACE)
target_include_directories(recastnavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnavigation INTERFACE ${Recast_LIBRARY} ${Detour_LIBRARY} ${DetourCrowd_LIBRARY})

find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(stb_headers INTERFACE)
target_include_directories(stb_headers SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# The UI font is copied from the Debian font package when the build runs.
set(HS_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
