# The browser build's page: the game as kelvano.js + kelvano.wasm + kelvano.data,
# with index.html, the web app manifest, its icons and the service worker, all
# in ${CMAKE_BINARY_DIR}/site.
set(KELVANO_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${KELVANO_SITE})

# The assets as the page ships them: fonts cut down to the characters the texts use.
set(KELVANO_WEB_ASSETS ${CMAKE_BINARY_DIR}/web-assets)
file(GLOB_RECURSE KELVANO_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/web-assets.stamp
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/stage_assets.py ${KELVANO_BUILD_ASSETS} ${KELVANO_WEB_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-assets.stamp
  DEPENDS kelvano_assets ${KELVANO_ASSET_FILES} ${CMAKE_SOURCE_DIR}/web/stage_assets.py
  COMMENT "Staging the page's assets")
add_custom_target(kelvano_web_assets DEPENDS ${CMAKE_BINARY_DIR}/web-assets.stamp)

# SDL built outside Emscripten's own ports asks for these library functions;
# the `$` in their names survives no shell quoting, hence a response file.
set(KELVANO_WEB_RSP ${CMAKE_BINARY_DIR}/web-link.rsp)
file(WRITE ${KELVANO_WEB_RSP} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall,$stringToNewUTF8\n")

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
add_executable(kelvano src/WebMain.cpp ${WEB_SOURCES})
target_link_libraries(kelvano PRIVATE kelvano_launcher PkgConfig::SDL2)
target_compile_options(kelvano PRIVATE ${KELVANO_WARNINGS})
add_dependencies(kelvano kelvano_web_assets)
set_target_properties(kelvano PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KELVANO_SITE} SUFFIX ".js")
# One frame per animation frame, no threads and no stack unwinding into the
# browser: any static host serves the page without special headers. SDL's
# renderer asks for OpenGL ES 2, which is WebGL 1: WebGL 2's half of the GL
# library was never used, nor the GL errors' own bookkeeping (SDL reads them
# from WebGL). Every browser the page runs in has a TextDecoder. Emscripten's
# small allocator: the game's frames allocate little. The linked module is
# optimised at -O2 and then once more for size until that stops paying: about
# 9 KB (gzip) less to download, where an -Os or -Oz link made the module larger
# once compressed.
target_link_options(kelvano PRIVATE
  ${KELVANO_WEB_LINK_OPT} -fwasm-exceptions "-sBINARYEN_EXTRA_PASSES=-Oz,--converge"
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sGL_TRACK_ERRORS=0 -sTEXTDECODER=2 -sMALLOC=emmalloc
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall
  "@${KELVANO_WEB_RSP}"
  --preload-file ${KELVANO_WEB_ASSETS}@${KELVANO_RUNTIME_ASSETS})
set_property(TARGET kelvano APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/web-assets.stamp)

# The home-screen icons, drawn by the game's renderer: the icon tool built for
# node, with the real file system, run once per build of it. (Node has a
# fetch() of its own that cannot read files: the wasm is compiled at once.)
add_executable(kelvano_webicons tools/webicons/main.cpp)
target_link_libraries(kelvano_webicons PRIVATE kelvano_sdl PkgConfig::SDL2)
target_link_options(kelvano_webicons PRIVATE -O1 -fwasm-exceptions -sENVIRONMENT=node -sNODERAWFS=1
  -sWASM_ASYNC_COMPILATION=0
  -sALLOW_MEMORY_GROWTH=1 "@${KELVANO_WEB_RSP}")
add_custom_command(
  OUTPUT ${KELVANO_SITE}/icon-192.png ${KELVANO_SITE}/icon-512.png
  COMMAND node $<TARGET_FILE:kelvano_webicons> ${KELVANO_SITE}
  DEPENDS kelvano_webicons
  COMMENT "Drawing the home-screen icons")
add_custom_target(kelvano_web_icons ALL DEPENDS ${KELVANO_SITE}/icon-192.png ${KELVANO_SITE}/icon-512.png)
add_dependencies(kelvano kelvano_web_icons)

# index.html, manifest, service worker (its cache named after the build's
# contents, so a new build replaces the old one on the phone) and the icons.
add_custom_target(kelvano_web_site ALL
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/make_site.py ${CMAKE_SOURCE_DIR}/web ${KELVANO_SITE}
  DEPENDS kelvano kelvano_web_icons ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
  COMMENT "Writing the page, manifest and service worker")
