# The web build (Emscripten): configured by tools/build-web.sh with
#   emcmake cmake -DWEB=ON -DWEB_PREFIX=<SDL2 and Box2D built for the web> ...
# The page shell, pre-run script and content are linked into the game here.
set(WEB_PREFIX "" CACHE PATH "Prefix holding SDL2, Box2D and the header-only libraries built for the web")
if(WEB_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${WEB_PREFIX}")
  list(PREPEND CMAKE_PREFIX_PATH "${WEB_PREFIX}")
endif()

# libc++ of Emscripten 3.1.6 has coroutines only as <experimental/coroutine>.
# Content errors are reported through exceptions, so catching must work.
add_compile_options(-Wno-deprecated-experimental-coroutine -sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)

list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/cmake")  # FindOpenAL

# The game for the page: WebMain.cpp drives the desktop front end's frame from the
# browser's main loop. Output: <build>/site/platformer.{js,wasm,data}.
function(web_add_game)
  if(NOT TARGET desktop)
    message(WARNING "web build: the desktop front end is missing; no web game")
    return()
  endif()
  set(web_dir "${CMAKE_SOURCE_DIR}/web")
  add_executable(platformer-web "${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp")
  target_link_libraries(platformer-web PRIVATE game platform desktop)
  set_target_properties(platformer-web PROPERTIES OUTPUT_NAME platformer
                                                  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site")
  target_link_options(platformer-web PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS
    -lidbfs.js
    "--pre-js=${web_dir}/pre.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
    "--exclude-file=*.md")
  set_property(TARGET platformer-web APPEND PROPERTY LINK_DEPENDS "${web_dir}/pre.js")
endfunction()
# The front end's targets are defined further down the top-level list.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL web_add_game)
