# Libraries of the browser build. scripts/web.sh builds SDL2 and its companions,
# freetype, libpng, zlib and pugixml with emcc into KELVANO_WEB_PREFIX; the
# header-only libraries are the desktop's own Debian packages.
if(NOT KELVANO_WEB_PREFIX)
  message(FATAL_ERROR "KELVANO_WEB_PREFIX is not set: build the browser version with scripts/web.sh")
endif()
set(prefix ${KELVANO_WEB_PREFIX})

# The host's /usr/include cannot go on emcc's include path whole (its C library
# would shadow Emscripten's), so the header-only libraries are linked in one by one.
set(KELVANO_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${KELVANO_WEB_HOST_INCLUDE})
foreach(dir nlohmann glm tweeny CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/web.sh installs it)")
  endif()
  if(NOT EXISTS ${KELVANO_WEB_HOST_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${KELVANO_WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(kelvano_web_headers INTERFACE)
target_include_directories(kelvano_web_headers SYSTEM INTERFACE ${KELVANO_WEB_HOST_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS kelvano_web_headers)
add_library(glm::glm ALIAS kelvano_web_headers)
set(TWEENY_INCLUDE_DIR ${KELVANO_WEB_HOST_INCLUDE})
set(CLI11_INCLUDE_DIR ${KELVANO_WEB_HOST_INCLUDE})

add_library(kelvano_web_pugixml INTERFACE)
target_include_directories(kelvano_web_pugixml SYSTEM INTERFACE ${prefix}/include)
target_link_libraries(kelvano_web_pugixml INTERFACE ${prefix}/lib/libpugixml.a)
# Built without XPath (scripts/web.sh): its header is to say the same.
target_compile_definitions(kelvano_web_pugixml INTERFACE PUGIXML_NO_XPATH)
add_library(pugixml::pugixml ALIAS kelvano_web_pugixml)

add_library(kelvano_web_sdl INTERFACE)
target_include_directories(kelvano_web_sdl SYSTEM INTERFACE ${prefix}/include/SDL2 ${prefix}/include)
target_link_libraries(kelvano_web_sdl INTERFACE
  ${prefix}/lib/libSDL2_ttf.a
  ${prefix}/lib/libpng16.a ${prefix}/lib/libfreetype.a ${prefix}/lib/libz.a ${prefix}/lib/libSDL2.a)
add_library(PkgConfig::SDL2 ALIAS kelvano_web_sdl)
add_library(PkgConfig::PNG ALIAS kelvano_web_sdl)

# The fonts are the desktop's, found on the host like the headers above.
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)

# libc++ of this Emscripten lacks <coroutine> and floating-point <charconv>:
# the compatibility headers come first on the include path of every target.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/compat/web)
# Exceptions stay on: loaders and the frame loop catch what authored data throws.
# WebAssembly's own exceptions cost nothing until one is thrown; the JavaScript
# kind sends every call that may throw through JavaScript, many times slower.
# Optimised for size, with GLM's vector and matrix operators forced inline:
# left to -Os they stay calls, and building a play frame's picture cost about
# three times as much. So made, a play frame costs about a tenth more than at
# -O2, for some 90 KB (gzip) less to download on the first visit. The link
# optimises at -O2 all the same: its -Os made a larger file once compressed.
# emcc takes any -Os on its command line over a later level, so the build
# type's flags name none.
if(NOT DEFINED KELVANO_WEB_OPT)
  set(KELVANO_WEB_OPT -Os)
endif()
set(KELVANO_WEB_LINK_OPT -O2)
add_compile_definitions(GLM_FORCE_INLINE)
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_MINSIZEREL "-DNDEBUG")
endforeach()
add_compile_options(${KELVANO_WEB_OPT} -fwasm-exceptions)
