# OpenAL for the web build: part of Emscripten's runtime (-lopenal), headers on the
# compiler's default path. Emscripten's own find module would add its unconfigured
# system headers to the include path, which breaks <emscripten.h>.
set(OpenAL_FOUND TRUE)
set(OPENAL_FOUND TRUE)
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_INCLUDE_DIR "${CMAKE_CURRENT_LIST_DIR}")  # nothing to add; must not be empty
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
endif()
