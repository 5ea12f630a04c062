// keyhole_art_sheet SHEET.assets FRAME OUT.png: draws one frame of a sheet of sample
// objects, to show every art style of the asset package as the game draws it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "actions/composed_names.h"
#include "actions/modules.h"
#include "platform/desktop/draw_style.h"
#include "platform/desktop/offscreen.h"
#include "platform/desktop/text_cache.h"
#include "runtime/asset_package.h"
#include "runtime/content_builder.h"
#include "shell/game_content.h"

namespace {

using namespace keyhole;

// Run-time states that scripts set through the game's actions; these two have no script
// operation of their own.
void tint(const Call& call) {
    // The number is kept as an unsigned 32-bit colour, such as the 0x2ecc40 in the table below.
    call.stage().object(call.self()).setTint(static_cast<std::uint32_t>(call.integer(0)));
}
void widen(const Call& call) { call.stage().object(call.self()).width = call.number(0); }

// Static because main() passes its address on to buildContent(). The steps are keyed by frame.
// Only tint and widen are defined here; clipGoTo, setRotation and setY have to come from the other
// modules in main()'s list. The steps find their objects by the names used in the sheet's asset
// text, so a renamed object has to be renamed here too.
const ContentModule& sheetModule() {
    static const ContentModule module{
        .name = "art sheet",
        .actions = {{"tint", tint, "colour: number", {composesNone}},
                    {"widen", widen, "width: number", {composesNone}}},
        .frames =
            {
                {1, {runOn("invplace_2", "clipGoTo", {2})}},
                {2,
                 {
                     runOn("s99_sym2", "clipGoTo", {3}),
                     runOn("s99_sym3", "clipGoTo", {5}),
                     runOn("s99_col2", "tint", {0x2ecc40}),
                     runOn("s99_col3", "tint", {0xe74c3c}),
                     runOn("s99_col4", "tint", {0x3498db}),
                     runOn("s99_ang2", "setRotation", {90}),
                     runOn("s99_ang3", "setRotation", {-135}),
                     runOn("s99_jig2", "setRotation", {90}),
                     runOn("s99_ind2", "setY", {440}),
                     runOn("sheet_fill", "widen", {180}),
                 }},
            },
    };
    return module;
}

}  // namespace

// Parses the sheet, builds content from it and draws the wanted frame off screen. The status is 2
// when the arguments, the sheet, the fonts or the picture fail, else 0.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: keyhole_art_sheet SHEET.assets FRAME OUT.png\n";
        return 2;
    }
    // Copying through rdbuf() leaves the state of `in` alone, so the !in further down still tells
    // whether the file could be opened.
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(text.str(), argv[1], package, errors);
    const std::vector<const ContentModule*> modules = {&navigationModule(), &scriptOpsModule(),
                                                       &resetsModule(), &sheetModule()};
    BuildResult built;
    // Content is built only from text that parsed without errors. Otherwise built.content stays
    // empty, and the check below prints the parse errors and stops.
    if (errors.empty()) built = buildContent(package, modules);
    errors.insert(errors.end(), built.errors.begin(), built.errors.end());
    if (!in || !built.content) {
        for (const std::string& error : errors) std::cerr << error << '\n';
        if (!in) std::cerr << argv[1] << ": cannot be read\n";
        return 2;
    }

    const desktop::OffscreenSession session("keyhole_art_sheet", std::cerr);
    const desktop::FontFiles* fonts = session.fonts();
    if (!fonts) return 2;
    int status = 0;
    {
        Stage stage(built.content, {}, 0);
        stage.launch();
        stage.goToFrame(std::atoi(argv[2]));
        const std::string problem =
            desktop::writeScreenshot(stage, *fonts, defaultAssetDirectory(), argv[3]);
        // An empty text means that the picture was written.
        if (!problem.empty()) {
            std::cerr << problem << '\n';
            status = 2;
        }
    }
    return status;
}
