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
    static const auto built = [] {
        std::ifstream in(KEYHOLE_BENCH_SHEET);
        std::stringstream text;
        text << in.rdbuf();
        AssetPackage package;
        std::vector<std::string> errors;
        parseAssetText(text.str(), "art_sheet.assets", package, errors);
        const std::vector<const ContentModule*> modules = {&navigationModule(), &scriptOpsModule(),
                                                           &resetsModule()};
        return buildContent(package, modules).content;
    }();
    return built;
}

std::shared_ptr<const Content> game() {
    static const auto loaded = loadGame(KEYHOLE_BENCH_ASSETS).content;
    return loaded;
}

// The software renderer drawing into memory at one output size, as the window draws
// without a graphics device.
class Output {
public:
    Output(benchmark::State& state, int width, int height) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string problem;
        fonts_ = desktop::findFonts(desktop::defaultDrawStyle(), problem);
        if (!fonts_ || SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
            state.SkipWithError("cannot draw off screen");
            return;
        }
        target_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer_.reset(SDL_CreateSoftwareRenderer(target_.get()));
        state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
    }
    ~Output() {
        renderer_.reset();
        target_.reset();
        TTF_Quit();
        SDL_Quit();
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    std::unique_ptr<desktop::StageRenderer> view() const {
        return std::make_unique<desktop::StageRenderer>(renderer_.get(), *fonts_,
                                                        KEYHOLE_BENCH_ASSETS);
    }
    void flush() const { SDL_RenderFlush(renderer_.get()); }

private:
    std::optional<desktop::FontFiles> fonts_;
    desktop::SurfaceHandle target_;
    desktop::RendererHandle renderer_;
};

Stage sheetOn(int frame) {
    Stage stage(sheet(), {}, 1);
    stage.launch();
    stage.goToFrame(frame);
    return stage;
}

void tap(Stage& stage, const char* name) {
    const Rect r = stage.boundsOf(stage.find(name));
    stage.tapAt(r.x + r.w / 2, r.y + r.h / 2);
}

// A busy view (the art sheet's puzzle pieces, 35 objects) while one pointer turns: each
// frame is drawn, and what stands still comes from the kept layer.
void BM_BusyFrame(benchmark::State& state) {
    Output output(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!output.ok()) return;
    Stage stage = sheetOn(2);
    const ObjectId pointer = stage.find("s99_ang2");
    auto view = output.view();
    for (int turn = 0; turn < 16; ++turn) {  // every look of the turning pointer, kept
        stage.object(pointer).setRotation(stage.object(pointer).rotation + 45);
        view->draw(stage);
    }
    for (auto _ : state) {
        stage.object(pointer).setRotation(stage.object(pointer).rotation + 45);
        if (!view->draw(stage)) state.SkipWithError("the turned pointer was not drawn");
        output.flush();
    }
    state.counters["objects"] = static_cast<double>(stage.drawList().size());
}
BENCHMARK(BM_BusyFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMicrosecond);

// The same view drawn again whole, as after the window was exposed.
void BM_RedrawnFrame(benchmark::State& state) {
    Output output(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!output.ok()) return;
    Stage stage = sheetOn(2);
    auto view = output.view();
    view->draw(stage);
    for (auto _ : state) {
        view->invalidate();
        view->draw(stage);
        output.flush();
    }
}
BENCHMARK(BM_RedrawnFrame)->Args({1280, 720})->Args({2400, 1080})->Unit(benchmark::kMicrosecond);

// The first frame of a view never seen before, when every look and text is painted.
void BM_FirstFrameOfANewView(benchmark::State& state) {
    Output output(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!output.ok()) return;
    const Stage stage = sheetOn(2);
    std::unique_ptr<desktop::StageRenderer> view;
    for (auto _ : state) {
        state.PauseTiming();
        view = output.view();  // the last one ends here, untimed: its picture worker
        state.ResumeTiming();  // may still be making a picture ahead
        view->draw(stage);
        output.flush();
    }
}
BENCHMARK(BM_FirstFrameOfANewView)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMillisecond);

// The first frame of a view one tap away (the options page after the main menu's
// options button), painted ahead while the game was idle, or for comparison not.
void BM_FirstFrameOfAViewOneTapAway(benchmark::State& state) {
    Output output(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!output.ok()) return;
    const bool ahead = state.range(2) != 0;
    Stage menu(game(), {}, 1);
    menu.launch();
    menu.advanceTime(3000);
    std::unique_ptr<desktop::StageRenderer> view;
    for (auto _ : state) {
        state.PauseTiming();
        view = output.view();
        Stage stage = menu;
        view->draw(stage);
        while (ahead && view->paintAhead(stage)) {
        }
        tap(stage, "options_btn");
        state.ResumeTiming();
        view->draw(stage);
        output.flush();
    }
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)) +
                   (ahead ? " painted ahead" : " not painted ahead"));
}
BENCHMARK(BM_FirstFrameOfAViewOneTapAway)
    ->Args({1280, 720, 1})
    ->Args({2400, 1080, 1})
    ->Args({1280, 720, 0})
    ->Args({2400, 1080, 0})
    ->Unit(benchmark::kMillisecond);

// A drawn room view one tap away, its pictures made ahead on the worker and its looks
// painted while idle: the bench of the first room, from the yard.
void BM_FirstFrameOfAPreparedRoomView(benchmark::State& state) {
    Output output(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!output.ok()) return;
    Stage yard(game(), {}, 1);
    yard.launch();
    yard.advanceTime(3000);
    yard.goToFrame(340);
    std::unique_ptr<desktop::StageRenderer> view;
    for (auto _ : state) {
        state.PauseTiming();
        view = output.view();
        Stage stage = yard;
        view->draw(stage);
        while (view->paintAhead(stage)) {
        }
        tap(stage, "s11_bench");
        state.ResumeTiming();
        view->draw(stage);
        output.flush();
    }
}
// Each iteration first makes every picture ahead of it, which takes far longer than the
// frame timed: a fixed count keeps the run short.
BENCHMARK(BM_FirstFrameOfAPreparedRoomView)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyhole
