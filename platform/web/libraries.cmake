# The browser build's libraries, built by scripts/web-libs.sh as static WebAssembly
# libraries into KEYHOLE_WEB_PREFIX and linked by path, under the names the desktop build
# finds them by. Emscripten's own ports of them would have to be downloaded.
set(KEYHOLE_WEB_PREFIX "" CACHE PATH "Where scripts/web-libs.sh installed the web libraries")
if(NOT EXISTS "${KEYHOLE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${KEYHOLE_WEB_PREFIX}': build with scripts/web.sh build")
endif()

function(keyhole_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${KEYHOLE_WEB_PREFIX}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${KEYHOLE_WEB_PREFIX}/include;${KEYHOLE_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

keyhole_web_library(SDL2::SDL2 libSDL2.a)
keyhole_web_library(keyhole_freetype libfreetype.a)
keyhole_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a keyhole_freetype SDL2::SDL2)
keyhole_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
keyhole_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
keyhole_web_library(pugixml::pugixml libpugixml.a)
# A page has no threads unless it is served cross-origin isolated; the game needs none.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# Emscripten puts its own SDL 1 headers among the system headers: these must come first.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)
