#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "actions/modules.h"
#include "platform/desktop/sdl_handles.h"
#include "platform/desktop/stage_renderer.h"
#include "runtime/asset_package.h"
#include "runtime/content_builder.h"
#include "shell/game_content.h"

namespace keyhole {
namespace {

std::shared_ptr<const Content> sheet() {
    std::ifstream in(KEYHOLE_BENCH_SHEET);
    std::stringstream text;
    text << in.rdbuf();
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(text.str(), "art_sheet.assets", package, errors);
    const std::vector<const ContentModule*> modules = {&navigationModule(), &scriptOpsModule(),
                                                       &resetsModule()};
    return buildContent(package, modules).content;
}

// One frame drawn with the software renderer at 1280x720: `firstTime`, the first frame
// a fresh renderer draws, when every look and text is painted and the fonts are opened;
// else any later one, when the kept looks are only copied.
void drawFrames(benchmark::State& state, const std::shared_ptr<const Content>& content, int frame,
                bool firstTime = false) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string problem;
    const auto fonts = desktop::findFonts(desktop::defaultDrawStyle(), problem);
    if (!content || !fonts || SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        state.SkipWithError("cannot draw off screen");
        return;
    }
    {
        desktop::SurfaceHandle target(
            SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
        desktop::RendererHandle renderer(SDL_CreateSoftwareRenderer(target.get()));
        auto view =
            std::make_unique<desktop::StageRenderer>(renderer.get(), *fonts, KEYHOLE_BENCH_ASSETS);
        Stage stage(content, {}, 1);
        stage.launch();
        stage.advanceTime(3000);
        if (frame) stage.goToFrame(frame);
        state.counters["objects"] = static_cast<double>(stage.drawList().size());
        view->draw(stage);
        for (auto _ : state) {
            if (firstTime) {
                state.PauseTiming();
                view = std::make_unique<desktop::StageRenderer>(renderer.get(), *fonts,
                                                                KEYHOLE_BENCH_ASSETS);
                state.ResumeTiming();
            }
            view->draw(stage);
            SDL_RenderFlush(renderer.get());
        }
    }
    TTF_Quit();
    SDL_Quit();
}

void BM_DrawBusyView(benchmark::State& state) { drawFrames(state, sheet(), 2); }
BENCHMARK(BM_DrawBusyView)->Unit(benchmark::kMicrosecond);

void BM_DrawBusyViewFirstTime(benchmark::State& state) { drawFrames(state, sheet(), 2, true); }
BENCHMARK(BM_DrawBusyViewFirstTime)->Unit(benchmark::kMillisecond);

void BM_DrawRoomView(benchmark::State& state) { drawFrames(state, sheet(), 1); }
BENCHMARK(BM_DrawRoomView)->Unit(benchmark::kMicrosecond);

void BM_DrawMainMenu(benchmark::State& state) {
    drawFrames(state, loadGame(KEYHOLE_BENCH_ASSETS).content, 0);
}
BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keyhole
