# Libraries for the Emscripten build. fmt, nlohmann_json and CLI11 are used header-only from the
# host's Debian packages: only their own folders are linked into an include directory, so no
# other host header can reach the browser build.
set(FIVELANES_HOST_INCLUDE "/usr/include" CACHE PATH "where the host's fmt, nlohmann and CLI headers are")
set(web_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib fmt nlohmann CLI)
  if(NOT EXISTS ${FIVELANES_HOST_INCLUDE}/${lib})
    message(FATAL_ERROR "the browser build needs ${FIVELANES_HOST_INCLUDE}/${lib} (install libfmt-dev, nlohmann-json3-dev and libcli11-dev)")
  endif()
  if(NOT EXISTS ${web_include}/${lib})
    file(CREATE_LINK ${FIVELANES_HOST_INCLUDE}/${lib} ${web_include}/${lib} SYMBOLIC)
  endif()
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${web_include}
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include})

set(FIVELANES_WITH_SDL OFF CACHE BOOL "" FORCE)
set(FIVELANES_BENCHMARKS OFF CACHE BOOL "" FORCE)
# Debian's Emscripten has only the experimental coroutine header (see engine/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game throws and catches (a bad script, a bad data file); native wasm exceptions cost far
# less than the JavaScript-emulated ones.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
