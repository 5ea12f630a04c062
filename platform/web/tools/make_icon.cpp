// Draws the game's icon at one size for the web page's manifest:
// make_icon ICON.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    const int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size <= 0) {
        std::cerr << "usage: make_icon ICON.svg SIZE OUT.png\n";
        return 2;
    }
    SDL_RWops* file = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = file ? IMG_LoadSizedSVG_RW(file, size, size) : nullptr;
    if (file) SDL_RWclose(file);
    if (!icon || IMG_SavePNG(icon, argv[3]) != 0) {
        std::cerr << argv[1] << ": cannot be drawn as " << argv[3] << ": " << IMG_GetError()
                  << '\n';
        return 1;
    }
    SDL_FreeSurface(icon);
    return 0;
}
