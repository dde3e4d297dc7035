find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# Only the tests and the benchmarks need these, and ./play installs neither: their absence is no warning.
find_package(GTest QUIET)
find_package(benchmark QUIET)

pkg_check_modules(fmt REQUIRED IMPORTED_TARGET fmt)
pkg_check_modules(lua REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(openssl REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(tinygltf REQUIRED IMPORTED_TARGET tinygltf)
pkg_check_modules(bullet REQUIRED bullet)
pkg_check_modules(wrapped REQUIRED IMPORTED_TARGET
  libbrotlidec libbrotlienc liblzma libcurl sdl2 glesv2 egl freetype2 libpng libturbojpeg
  libavcodec libavformat libavutil libswresample libswscale)

# Dear ImGui stays inside the one file of platform/gui that wraps it; its font covers Chinese and Vietnamese.
pkg_check_modules(imgui REQUIRED IMPORTED_TARGET imgui)
find_file(QUORVEL_GUI_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy REQUIRED NO_DEFAULT_PATH)

# The shared builds of the Lua modules would pull in the C build of Lua beside our C++ one.
foreach(module cjson bitop mime)
  find_library(LUA_${module} liblua5.1-${module}.a REQUIRED)
  list(APPEND lua_modules ${LUA_${module}})
endforeach()

# Every target compiles with the same flags, which lets them all share one precompiled header.
include_directories(SYSTEM ${lua_INCLUDE_DIRS} ${wrapped_INCLUDE_DIRS} ${bullet_INCLUDE_DIRS})
add_library(quorvel_platform_dependencies INTERFACE)
target_link_libraries(quorvel_platform_dependencies INTERFACE
  ${lua_modules} ${lua_LINK_LIBRARIES} ${wrapped_LINK_LIBRARIES} ${openssl_LINK_LIBRARIES} ${imgui_LINK_LIBRARIES}
  BulletDynamics BulletCollision LinearMath)
link_libraries(PkgConfig::fmt Threads::Threads)
add_link_options(LINKER:--as-needed)
