/*
 * Runs start-up steps that print their problems and leave the verdict in what they return. Missing
 * content comes back null and missing fonts come back empty. An unknown art style or a store that
 * failed to load is reported too, but does not hold back the result.
 */
#include "platform/desktop/game_start.h"

#include <SDL_ttf.h>

#include <iostream>

#include "platform/desktop/art_styles.h"
#include "shell/game_content.h"

namespace keyhole::desktop {

std::shared_ptr<const Content> loadContent(const std::filesystem::path& assets,
                                           const std::function<GameLoad()>& read) {
    GameLoad game = read ? read() : loadGame(assets);
    for (const std::string& error : game.errors) std::cerr << error << '\n';
    if (game.content) {
        for (const std::string& problem : unknownArtStyles(*game.content)) {
            std::cerr << problem << '\n';
        }
    }
    return game.content;
}

std::optional<FontFiles> startFonts() {
    std::string problem;
    // TTF_Init runs only once fonts are found, and its failure discards them, so a returned value
    // means both steps worked.
    auto fonts = findFonts(defaultDrawStyle(), problem);
    if (!fonts) {
        std::cerr << "keyhole: " << problem << '\n';
    } else if (TTF_Init() != 0) {
        std::cerr << "keyhole: cannot start the font renderer: " << TTF_GetError() << '\n';
        return std::nullopt;
    }
    return fonts;
}

std::unique_ptr<FileStore> openStore(const std::filesystem::path& dataDir) {
    auto store = std::make_unique<FileStore>(dataDir / "myStuff", &std::cerr);
    if (!store->loadProblem().empty()) {
        std::cerr << store->loadProblem() << "; starting with no saved progress\n";
    }
    return store;
}

void DefectLog::defect(std::string_view text) { std::cerr << "keyhole: defect: " << text << '\n'; }

}  // namespace keyhole::desktop
