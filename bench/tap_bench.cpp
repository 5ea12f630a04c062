#include <benchmark/benchmark.h>

#include <algorithm>

#include "actions/name_grammar.h"
#include "rooms/room_frames.h"
#include "rooms/room_table.h"
#include "runtime/asset_package.h"
#include "runtime/content_builder.h"
#include "runtime/stage.h"
#include "shell/game_content.h"

namespace keyhole {
namespace {

std::shared_ptr<const Content> content() {
    static const auto loaded = loadGame(KEYHOLE_BENCH_ASSETS).content;
    return loaded;
}

// The game grown to twenty rooms: each room not shipped yet stands in with nine items
// (the shipped rooms' share of the 172 icons) over all its frames.
std::shared_ptr<const Content> twentyRooms() {
    static const auto built = [] {
        static const std::vector<ContentModule> standIns = [] {
            std::vector<ContentModule> out;
            const auto shipped = gameModules();
            for (int room = 1; room <= 20; ++room) {
                RoomTable table;
                table.number = names::twoDigits(room);
                const std::string name = "room " + table.number;
                if (std::any_of(shipped.begin(), shipped.end(),
                                [&](const ContentModule* m) { return m->name == name; })) {
                    continue;
                }
                for (int item = 1; item <= 9; ++item) {
                    table.items.push_back({"thing" + std::to_string(item), (item - 1) % 6 + 1,
                                           IconAction::Select, true, false});
                }
                const RoomFrames frames = kRoomFrames[static_cast<std::size_t>(room - 1)];
                for (int f = frames.entry; f <= frames.exit; ++f) table.frames.push_back({f, {}});
                out.push_back(makeRoomModule(table));
            }
            return out;
        }();
        AssetLoadResult assets = loadAssetPackage(KEYHOLE_BENCH_ASSETS);
        std::vector<const ContentModule*> modules = gameModules();
        for (const ContentModule& room : standIns) modules.push_back(&room);
        return buildContent(assets.package, modules).content;
    }();
    return built;
}

// Start-up to the main menu on the virtual clock: frame 1's script, the loading bar's
// ticks and the move to the menu.
void BM_StartUpToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        Stage stage(content(), {}, 1);
        stage.launch();
        stage.advanceTime(3000);
        benchmark::DoNotOptimize(stage.frame());
    }
}
BENCHMARK(BM_StartUpToMainMenu)->Unit(benchmark::kMicrosecond);

// One tap end to end: dispatch by position, the action, the move and the new frame's
// scene script. Each iteration is two real taps that each move the stage: the main
// menu's options button to the options page, and that page's menu button back.
void BM_TapThatMovesTheStage(benchmark::State& state, bool grown) {
    const auto game = grown ? twentyRooms() : content();
    if (!game) {
        state.SkipWithError("the content cannot be built");
        return;
    }
    Stage stage(game, {}, 1);
    stage.launch();
    stage.advanceTime(3000);
    const Rect options = stage.boundsOf(stage.find("options_btn"));
    stage.tapAt(options.x + options.w / 2, options.y + options.h / 2);
    const Rect back = stage.boundsOf(stage.find("backmm_btn"));
    stage.tapAt(back.x + back.w / 2, back.y + back.h / 2);
    if (stage.frameLabel() != "mm") {
        state.SkipWithError("the options page's menu button does not lead back to the menu");
        return;
    }
    for (auto _ : state) {
        stage.tapAt(options.x + options.w / 2, options.y + options.h / 2);
        stage.tapAt(back.x + back.w / 2, back.y + back.h / 2);
    }
    state.counters["standing"] = static_cast<double>(stage.drawList().size());
    state.counters["icons"] = static_cast<double>(game->icons.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK_CAPTURE(BM_TapThatMovesTheStage, shipped, false)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_TapThatMovesTheStage, twenty_rooms, true)->Unit(benchmark::kNanosecond);

// A copy of the whole game, as the checker makes for every state it explores.
void BM_CopyTheGame(benchmark::State& state) {
    Stage stage(twentyRooms(), {}, 1);
    stage.launch();
    stage.advanceTime(3000);
    for (auto _ : state) {
        Stage copy = stage;
        benchmark::DoNotOptimize(copy.frame());
    }
}
BENCHMARK(BM_CopyTheGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace keyhole
