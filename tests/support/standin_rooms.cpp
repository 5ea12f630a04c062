/*
 * Builds the game's content with its real rooms swapped for twenty generated ones, on top of the
 * shipped assets. Both the buttons and the scripts that bind them are generated from kRoomFrames,
 * so they agree on frames and names. standInGame() does the work once and shares the result.
 */
#include "support/standin_rooms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "actions/name_grammar.h"
#include "rooms/room_frames.h"
#include "rooms/room_table.h"
#include "rooms/rooms.h"
#include "runtime/asset_package.h"
#include "runtime/content_builder.h"
#include "shell/game_content.h"

namespace keyhole::test {

namespace {

// Room 6, for instance, gets the number "06" and the flag thing_pos_06. The walk and back buttons
// lead between its entry and exit frames.
std::vector<ContentModule> standInModules() {
    std::vector<ContentModule> modules;
    for (int room = 1; room <= 20; ++room) {
        const RoomFrames frames = kRoomFrames[room - 1];
        RoomTable table;
        table.number = names::twoDigits(room);
        table.otherFlags = {standInFlag(room)};
        table.frames = {
            {frames.entry, {tap("standin_walk", "GoToNo_fnc", {frames.exit, ""})}},
            {frames.exit,
             {tap("standin_exit", "endLevel_fnc"),
              tap("standin_back", "GoToNo_fnc", {frames.entry, ""})}},
        };
        modules.push_back(makeRoomModule(table));
    }
    return modules;
}

std::string standInAssets() {
    std::string entries;
    std::string exits;
    for (const RoomFrames& frames : kRoomFrames) {
        // A comma goes before each number but the first, giving one list of frames per button, so
        // a single object serves all rooms.
        entries += (entries.empty() ? "" : ",") + std::to_string(frames.entry);
        exits += (exits.empty() ? "" : ",") + std::to_string(frames.exit);
    }
    // Above the real rooms' pictures and hotspots, which stand on the same frames.
    return "object standin_walk button on=" + entries + " at=500,300,200,100 layer=45\n" +
           "object standin_exit button on=" + exits + " at=500,300,200,100 layer=45\n" +
           "object standin_back button on=" + exits + " at=20,530,150,60 layer=45\n";
}

}  // namespace

std::string standInFlag(int room) { return "thing_pos_" + names::twoDigits(room); }

std::shared_ptr<const Content> standInGame() {
    static const std::shared_ptr<const Content> content = [] {
        AssetLoadResult assets = loadAssetPackage(KEYHOLE_TEST_ASSETS);
        parseAssetText(standInAssets(), "standin.assets", assets.package, assets.errors);
        // Errors fail the test that happens to call first, as the content is built once.
        for (const std::string& error : assets.errors) ADD_FAILURE() << error;
        // Static because the content keeps pointing into the modules after this lambda returns.
        static const std::vector<ContentModule> rooms = standInModules();
        const std::vector<const ContentModule*> real = roomModules();
        std::vector<const ContentModule*> modules;
        // Real rooms are recognised by address, so both lists must point to the same module
        // objects.
        for (const ContentModule* module : gameModules()) {
            if (std::find(real.begin(), real.end(), module) == real.end())
                modules.push_back(module);
        }
        for (const ContentModule& room : rooms) modules.push_back(&room);
        BuildResult built = buildContent(assets.package, modules);
        for (const std::string& error : built.errors) ADD_FAILURE() << error;
        return built.content;
    }();
    return content;
}

}  // namespace keyhole::test
