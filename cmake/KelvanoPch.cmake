# Precompiled headers: the library headers that nearly every source file parses
# (the standard library, json, glm; gtest and gmock in the tests) are parsed
# once per build instead of once per file: a quarter of a test file's cost, a
# sixth of a game file's. One header for the engine, the game and the tools
# (the SDL backend's defines differ, it parses its own), one for the tests.
# In the browser build (emcc, -Os) it saves two fifths of each file. What the
# files include stays written in them: a build with KELVANO_PCH and
# CMAKE_UNITY_BUILD off checks that.
option(KELVANO_PCH "Precompile the library headers most sources include" ON)

set(KELVANO_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread>
  <unordered_map> <variant> <vector>
  <glm/glm.hpp> <nlohmann/json.hpp>)
set(KELVANO_TEST_PCH_HEADERS ${KELVANO_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

if(KELVANO_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  # ccache compiles with a precompiled header only when told to ignore what
  # such a header cannot vouch for (the time macros, the defines around it).
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
if(KELVANO_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without its timestamp a clang header compiles the same twice, as ccache needs.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# kelvano_pch(OWNER HEADERS...) builds the header for OWNER;
# kelvano_pch(TARGET FROM OWNER) reuses OWNER's (the same compile flags).
function(kelvano_pch target)
  if(NOT KELVANO_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
