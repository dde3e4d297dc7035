include_directories(${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})

set(QUORVEL_COMMON_HEADERS
  <algorithm> <array> <cmath> <coroutine> <cstdint> <cstring> <deque> <filesystem> <functional> <map> <memory>
  <optional> <span> <stdexcept> <string> <string_view> <tuple> <unordered_map> <unordered_set> <utility> <variant>
  <vector> <fmt/format.h>)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")

# A target that exists only to own a precompiled header.
function(quorvel_add_precompiled_header name)
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN})
  # A precompiled header never comes out the same twice, so ccache is told to know it by its recipe.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.gch.sum
       CONTENT "${ARGN} ${CMAKE_CXX_COMPILER_VERSION}")
endfunction()

quorvel_add_precompiled_header(quorvel_pch ${QUORVEL_COMMON_HEADERS})

# Every source below the given folders, less the programs' entry points.
function(quorvel_sources out)
  list(TRANSFORM ARGN APPEND /*.cpp)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(quorvel_add_library name)
  quorvel_sources(sources ${ARGN})
  add_library(${name} STATIC ${sources})
  target_precompile_headers(${name} REUSE_FROM quorvel_pch)
endfunction()

function(quorvel_add_program name main library)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${library})
endfunction()

# One library for each line of layers.txt, linked to the one before it. Sets QUORVEL_LAYERS.
function(quorvel_add_layers)
  set(list_file ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} lines REGEX "^[a-z]")
  foreach(line IN LISTS lines)
    separate_arguments(folders UNIX_COMMAND "${line}")
    list(POP_FRONT folders layer)
    if(NOT folders)
      set(folders ${layer})
    endif()
    list(TRANSFORM folders PREPEND src/)
    quorvel_add_library(quorvel_${layer} ${folders})
    target_link_libraries(quorvel_${layer} PUBLIC ${lower})
    set(lower quorvel_${layer})
    list(APPEND layers ${layer})
  endforeach()
  set(QUORVEL_LAYERS ${layers} PARENT_SCOPE)
endfunction()

# Compiles every file of a shaders/ or lua/ folder under src/ into the target, for Engine::EmbeddedFile.
function(quorvel_embed_files target)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS src/*)
  list(FILTER files INCLUDE REGEX "/(shaders|lua)/[^/]+$")
  list(FILTER files EXCLUDE REGEX "\\.(h|cpp)$")
  set(output ${PROJECT_BINARY_DIR}/embedded_files.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed_files.py)
  add_custom_command(OUTPUT ${output} COMMAND python3 ${script} ${output} ${files} DEPENDS ${script} ${files}
                     COMMENT "Embedding shaders and scripts")
  target_sources(${target} PRIVATE ${output})
endfunction()
