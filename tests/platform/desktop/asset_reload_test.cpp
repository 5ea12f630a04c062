/*
 * Edits a copy of the game's asset files while a stage plays them, and checks what a reload takes
 * over, keeps or reports. The fixture loads the game from the copy, stands the stage on frame 30
 * and picks a bound hotspot there, whose line in the room's file the tests then rewrite. Each
 * reload is judged by the stage's state, the warnings list and the error stream together. A
 * separate test polls the folder watch, which needs two calls to report a change.
 */
#include "platform/desktop/asset_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/desktop/asset_watch.h"
#include "shell/game_content.h"
#include "shell/start_at.h"
#include "support/fixture.h"
#include "support/offscreen_sdl.h"

namespace keyhole {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every line gets a line break, the last one too, so an empty list gives an empty text and the
// number of breaks equals the number of lines.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// The shipped package copied to a folder of the test's own, edited there while the game
// plays it, on the safe's view of room 01.
class AssetReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fonts_ = &test::offscreenSdl();
        folder_ = fs::temp_directory_path() /
                  ("keyhole-reload-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        for (const auto& entry : fs::recursive_directory_iterator(KEYHOLE_TEST_ASSETS)) {
            if (entry.path().extension() != ".assets") continue;
            // The path relative to the asset folder is kept, so a room's file lands under rooms/
            // in the copy. Files of other types are not copied.
            const fs::path to = folder_ / entry.path().lexically_relative(KEYHOLE_TEST_ASSETS);
            fs::create_directories(to.parent_path());
            fs::copy_file(entry.path(), to);
        }
        GameLoad game = loadGame(folder_);
        ASSERT_TRUE(game.content);
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        view_ = std::make_unique<desktop::StageRenderer>(renderer_.get(), *fonts_, folder_);
        reload_ =
            std::make_unique<desktop::AssetReload>(folder_, game.content, *view_, nullptr, err_);
        stage_ = std::make_unique<Stage>(game.content, recorder_.services(), 1);
        stage_->launch();
        // startAt answers with an empty text on success and otherwise with something to print.
        ASSERT_EQ(startAt(*stage_, 30), "");
        // A hotspot of the view, placed in room 01's file.
        std::vector<ObjectId> order;
        // Searches the tap order instead of naming an object, so the tests do not depend on one
        // particular hotspot. It has to be bound, because the tests check that its bindings
        // survive a reload.
        stage_->tapOrder(order);
        for (ObjectId id : order) {
            const Placement& placed = stage_->placement(id);
            // The recorded file name starts with "assets/", wherever the folder itself lies; the
            // reload's messages use the same form.
            if (placed.place.file == "assets/rooms/room01.assets" &&
                !stage_->object(id).bindings.empty()) {
                hotspot_ = placed.name;
                line_ = placed.place.line;
                break;
            }
        }
        ASSERT_FALSE(hotspot_.empty());
        file_ = folder_ / "rooms" / "room01.assets";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a reload reads it.
    void write(const std::string& text) { std::ofstream(file_, std::ios::trunc) << text; }
    // The hotspot's line with its place moved by (dx, dy).
    void moveHotspot(double dx, double dy) {
        std::istringstream in(read(file_));
        std::string text, line;
        // Captures x and y and stops after the second comma, so width and height stay in the
        // untouched suffix. Moving "at=20,30,60,60" by (5, 7) gives "at=25,37,60,60".
        const std::regex at("at=(-?[0-9.]+),(-?[0-9.]+),");
        // Counts from 1 like line_. The tests only change lines in place or append at the end, so
        // line_ keeps pointing at the hotspot.
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch found;
            if (number == line_ && std::regex_search(line, found, at)) {
                line = found.prefix().str() + "at=" + formatNumber(std::stod(found[1]) + dx) + "," +
                       formatNumber(std::stod(found[2]) + dy) + "," + found.suffix().str();
            }
            text += line + '\n';
        }
        write(text);
    }
    // Looks the object up by name on every call, so it does not rely on an id from before a
    // reload.
    Rect hotspotBounds() const { return stage_->boundsOf(stage_->find(hotspot_)); }

    const desktop::FontFiles* fonts_ = nullptr;
    fs::path folder_, file_;
    // The order of these members matters, as they are destroyed in reverse: the renderer goes
    // before its surface, reload_ before the view and stream it was given, and stage_ before the
    // recorder behind its services.
    desktop::SurfaceHandle surface_;
    desktop::RendererHandle renderer_;
    std::unique_ptr<desktop::StageRenderer> view_;
    std::ostringstream err_;
    std::unique_ptr<desktop::AssetReload> reload_;
    test::Recorder recorder_;
    std::unique_ptr<Stage> stage_;
    std::string hotspot_;
    int line_ = 0;
};

TEST_F(AssetReloadTest, AnEditComesInWhereTheGameStands) {
    std::string icon;
    for (const IconDecl& each : stage_->content().icons) {
        if (each.owner == "room 01" && icon.empty()) icon = each.name;
    }
    ASSERT_FALSE(icon.empty());
    // This and the variable below are set by hand to values of the running game, so a reload that
    // started afresh would show.
    stage_->object(stage_->find(icon)).visible = true;  // in the bag
    stage_->setVar("currentLevel", std::string("edited"));
    const Rect before = hotspotBounds();

    moveHotspot(5, 7);
    ASSERT_TRUE(reload_->reload(*stage_)) << joined(reload_->warnings());
    EXPECT_EQ(stage_->frame(), 30);
    EXPECT_EQ(hotspotBounds().x, before.x + 5);
    EXPECT_EQ(hotspotBounds().y, before.y + 7);
    // The bindings come from the game's code, not from the edited file, so the reloaded object
    // must have been joined with them again.
    EXPECT_FALSE(stage_->object(stage_->find(hotspot_)).bindings.empty());
    EXPECT_TRUE(stage_->object(stage_->find(icon)).visible);
    EXPECT_EQ(std::get<std::string>(stage_->var("currentLevel")), "edited");
    EXPECT_TRUE(stage_->musicPlaying());
    EXPECT_EQ(joined(reload_->warnings()), "");
}

TEST_F(AssetReloadTest, ABrokenEditIsSaidAndTheLastGoodPackageStays) {
    // A good edit comes first, so the last good package differs from the one the game started
    // with; falling back to the starting one would fail the check on x.
    moveHotspot(5, 0);
    ASSERT_TRUE(reload_->reload(*stage_));
    const Rect good = hotspotBounds();
    const std::string mended = read(file_);
    const int broken = static_cast<int>(std::count(mended.begin(), mended.end(), '\n')) + 1;

    // The place lacks its width and height, which makes this line unreadable.
    write(mended + "object s01_broken button on=30 at=1,2\n");
    moveHotspot(100, 0);  // in the same save: not taken either
    EXPECT_FALSE(reload_->reload(*stage_));
    const std::string said = joined(reload_->warnings());
    EXPECT_NE(said.find("assets/rooms/room01.assets:" + std::to_string(broken) + ":"),
              std::string::npos)
        << said;
    EXPECT_NE(err_.str().find("assets/rooms/room01.assets:" + std::to_string(broken)),
              std::string::npos);
    EXPECT_EQ(hotspotBounds().x, good.x);
    EXPECT_EQ(stage_->frame(), 30);
    EXPECT_FALSE(stage_->object(stage_->find(hotspot_)).bindings.empty());

    // Putting the good text back must also clear the warnings of the failed reload.
    write(mended);
    ASSERT_TRUE(reload_->reload(*stage_));
    EXPECT_EQ(joined(reload_->warnings()), "");
}

TEST_F(AssetReloadTest, AnObjectTheTableDoesNotBindIsSaidToNeedTheTable) {
    write(read(file_) +
          "object s01_newthing button on=30 at=600,200,60,60 layer=20 caption=\"Thing\"\n");
    // A missing binding is a warning, not a failure: the reload succeeds and the new object is on
    // the stage.
    ASSERT_TRUE(reload_->reload(*stage_));
    const std::string said = joined(reload_->warnings());
    EXPECT_NE(said.find("no longer agree"), std::string::npos) << said;
    EXPECT_NE(said.find("s01_newthing"), std::string::npos) << said;
    // Only what the edit brought is said.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(stage_->find("s01_newthing"), kNoObject);
}

TEST(AssetWatch, ReportsAChangeOnceItStandsStill) {
    const fs::path folder = fs::temp_directory_path() / "keyhole-watch";
    fs::remove_all(folder);
    fs::create_directories(folder / "rooms");
    std::ofstream(folder / "rooms" / "a.assets") << "one\n";
    desktop::AssetWatch watch(folder);
    // The files present when the watch is made are its starting point and are not reported.
    EXPECT_TRUE(watch.changes().empty());
    std::ofstream(folder / "rooms" / "a.assets", std::ios::app) << "two\n";
    std::ofstream(folder / "rooms" / ".a.assets.swp") << "an editor's\n";
    std::ofstream(folder / "b.svg") << "<svg/>\n";
    EXPECT_TRUE(watch.changes().empty());  // seen moving
    // The first call after an edit only notes it; the second finds the files unchanged since and
    // reports them, sorted and relative to the folder. The editor's hidden file is left out.
    EXPECT_EQ(watch.changes(), (std::vector<fs::path>{"b.svg", "rooms/a.assets"}));
    EXPECT_TRUE(watch.changes().empty());
    fs::remove(folder / "b.svg");
    // A removal takes the same two calls, so the result of the first is not looked at.
    watch.changes();
    EXPECT_EQ(watch.changes(), std::vector<fs::path>{"b.svg"});
    fs::remove_all(folder);
}

}  // namespace
}  // namespace keyhole
