// keyhole_contact_sheet NN|shell OUT.png: every view of room NN and every close-up of its
// items (or every shell screen and each step of the tutorial) on one sheet, each as the
// game draws it, named by its frame, so that a part of the game is looked over at a glance.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/desktop/draw_style.h"
#include "platform/desktop/offscreen.h"
#include "platform/desktop/text_cache.h"
#include "rooms/room_frames.h"
#include "shell/game_content.h"

namespace {

using namespace keyhole;

// A cell is 360 pixels of picture over a 30 pixel strip for the name, so rows are 390 apart and
// the sheet is 4 * 640 = 2560 wide.
constexpr int kCellW = 640, kCellH = 360, kNameH = 30, kColumns = 4;
constexpr int kShellFrames[] = {1, 5, 6, 7, 8, 9, 10, 12, 16, 19};

// A null picture leaves its cell blank, with the name still under it.
struct Shot {
    std::string name;
    desktop::SurfaceHandle picture;
};

// The close-up frames that show something of the room: its objects stand on them.
std::vector<int> closeUpsOf(const Stage& stage, const std::string& room) {
    const ObjectId overlay = stage.find("examine_mc");
    if (overlay == kNoObject) return {};
    const Content& content = stage.content();
    const Timeline& own =
        content.timelines[static_cast<std::size_t>(stage.placement(overlay).ownTimeline)];
    std::vector<int> frames;
    for (int f = 1; f <= own.frameCount; ++f) {
        // Frames count from 1 but `standing` is indexed from 0.
        for (const ObjectId id : own.standing[static_cast<std::size_t>(f - 1)]) {
            // For room 07 this looks for names that begin with "s07_". One such object is enough,
            // and the break keeps the frame from being listed twice.
            if (content.placements[static_cast<std::size_t>(id)].name.starts_with("s" + room +
                                                                                  "_")) {
                frames.push_back(f);
                break;
            }
        }
    }
    return frames;
}

}  // namespace

// Collects all shots first, since their number sets the height of the sheet, then lays them out in
// the order they were taken.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: keyhole_contact_sheet NN|shell OUT.png\n";
        return 2;
    }
    const std::string room = argv[1];
    const bool shell = room == "shell";
    // "07" gives index 6. The shell keeps 0, so that the kRoomFrames lookup further down stays in
    // range even though its loop does not run.
    const int index = shell ? 0 : std::atoi(argv[1]) - 1;
    // The length matters because the text itself becomes part of the object prefix: "7" would look
    // for "s7_" instead of "s07_". "00" gives index -1 and is refused.
    if (!shell &&
        (room.size() != 2 || index < 0 || index >= static_cast<int>(kRoomFrames.size()))) {
        std::cerr << "keyhole_contact_sheet: there is no room " << room << '\n';
        return 2;
    }
    const std::filesystem::path assets = defaultAssetDirectory();
    const GameLoad game = loadGame(assets);
    if (!game.content) {
        for (const std::string& error : game.errors) std::cerr << error << '\n';
        return 2;
    }
    const desktop::OffscreenSession session("keyhole_contact_sheet", std::cerr);
    const desktop::FontFiles* fonts = session.fonts();
    if (!fonts) return 2;
    int status = 0;
    {
        // Launched once and then copied for each shot, so that each one starts from the same
        // state, whatever frames were visited before.
        Stage base(game.content, {}, 1);
        base.launch();
        std::vector<Shot> shots;
        auto shoot = [&](const Stage& stage, std::string name) {
            shots.push_back(
                {std::move(name), desktop::drawOffscreen(stage, *fonts, assets, kCellW, kCellH)});
        };
        if (shell) {
            for (const int f : kShellFrames) {
                Stage stage = base;
                // For frame 1 the launched copy is drawn as it is, without a jump.
                if (f > 1) stage.goToFrame(f);
                shoot(stage, "frame " + std::to_string(f));
            }
            // The tutorial's steps, one own frame of its clip each.
            Stage tutorial = base;
            tutorial.goToFrame(19);
            const ObjectId clip = tutorial.find("tut_mc");
            // Without the clip there are 0 steps and the loop below does nothing.
            const int steps = clip == kNoObject ? 0
                                                : game.content
                                                      ->timelines[static_cast<std::size_t>(
                                                          tutorial.placement(clip).ownTimeline)]
                                                      .frameCount;
            // A clip of 4 own frames gives steps 2, 3 and 4; its own frame 1 gets no shot here.
            for (int own = 2; own <= steps; ++own) {
                Stage stage = tutorial;
                stage.clipGoTo(stage.find("tut_mc"), own);
                shoot(stage, "tutorial step " + std::to_string(own));
            }
        }
        const RoomFrames frames = kRoomFrames[static_cast<std::size_t>(index)];
        for (int f = frames.entry; !shell && f <= frames.exit; ++f) {
            // Frames without a script get no shot; `scripted` is indexed from 0 as well.
            if (!game.content->stage().scripted[static_cast<std::size_t>(f - 1)]) continue;
            // Through the room's entry, which gives the level button its number.
            Stage stage = base;
            stage.goToFrame(frames.entry);
            // The check keeps the entry frame from being entered twice.
            if (f != frames.entry) stage.goToFrame(f);
            shoot(stage, "frame " + std::to_string(f));
        }
        for (const int own : shell ? std::vector<int>{} : closeUpsOf(base, room)) {
            Stage stage = base;
            stage.goToFrame(frames.entry);
            const ObjectId overlay = stage.find("examine_mc");
            // No tap opens the overlay here, so it is made visible directly before its clip is
            // sent to the close-up.
            stage.object(overlay).visible = true;
            stage.clipGoTo(overlay, own);
            shoot(stage, "close-up " + std::to_string(own));
        }
        // Rounds up: 9 shots give (9 + 3) / 4 = 3 rows, and 8 give 11 / 4 = 2.
        const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
        desktop::SurfaceHandle sheet(SDL_CreateRGBSurfaceWithFormat(
            0, kColumns * kCellW, rows * (kCellH + kNameH), 32, SDL_PIXELFORMAT_ARGB8888));
        // If the font does not open, the pictures are still laid out, only without names.
        desktop::FontHandle font(
            TTF_OpenFont(fonts->byFace[static_cast<std::size_t>(desktop::Face::Bold)].c_str(), 20));
        SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 24, 24, 28));
        for (std::size_t i = 0; i < shots.size(); ++i) {
            // Shot 5 stands in the second column of the second row: x = 5 % 4 * 640 = 640 and y =
            // 5 / 4 * 390 = 390.
            const int x = static_cast<int>(i) % kColumns * kCellW;
            const int y = static_cast<int>(i) / kColumns * (kCellH + kNameH);
            SDL_Rect at{x, y, kCellW, kCellH};
            if (shots[i].picture)
                SDL_BlitSurface(shots[i].picture.get(), nullptr, sheet.get(), &at);
            desktop::SurfaceHandle name(font ? TTF_RenderUTF8_Blended(font.get(),
                                                                      shots[i].name.c_str(),
                                                                      {230, 230, 230, 255})
                                             : nullptr);
            // The blit above writes the clipped area back into `at`, so the name is placed from x
            // and y instead. A blit ignores the size of its target rectangle, hence the zeros.
            SDL_Rect under{x + 8, y + kCellH + 3, 0, 0};
            if (name) SDL_BlitSurface(name.get(), nullptr, sheet.get(), &under);
        }
        if (IMG_SavePNG(sheet.get(), argv[2]) != 0) {
            std::cerr << argv[2] << ": cannot be written: " << IMG_GetError() << '\n';
            status = 2;
        }
    }
    return status;
}
