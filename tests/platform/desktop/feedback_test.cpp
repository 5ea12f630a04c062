#include "platform/desktop/feedback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "platform/desktop/offscreen.h"
#include "shell/game_content.h"
#include "support/game_test.h"
#include "support/offscreen_sdl.h"
#include "support/scratch_folder.h"

namespace keyhole {
namespace {

using desktop::Effects;
using desktop::Feedback;

// How many pixels differ between two drawings of the stage over a part of it, given in
// stage units; `scale` is the drawings' size over the stage's.
int differingPixels(const SDL_Surface* a, const SDL_Surface* b, const Rect& part, double scale) {
    const auto at = [](const SDL_Surface* s, int x, int y) {
        return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    };
    int count = 0;
    for (int y = static_cast<int>(part.y * scale); y < static_cast<int>((part.y + part.h) * scale);
         ++y) {
        for (int x = static_cast<int>(part.x * scale);
             x < static_cast<int>((part.x + part.w) * scale); ++x) {
            count += at(a, x, y) != at(b, x, y);
        }
    }
    return count;
}

// The game played with a Feedback between it and its devices, in a data folder of the
// test's own; the browser answers as `browserWorks` says.
class FeedbackTest : public test::GameTest {
protected:
    void SetUp() override {
        folder_ =
            test::scratchFolder(std::string("keyhole-feedback-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::unique_ptr<Feedback> makeFeedback() {
        return std::make_unique<Feedback>(
            nullptr,
            [this](std::string_view url) {
                opened_.emplace_back(url);
                return browserWorks_;
            },
            folder_);
    }
    // Starts the first room with the feedback in place, unguided.
    void startRoom11(Feedback& feedback) {
        toMenu(test::shippedContent());
        Services services = stage_->services();
        services.audio = &feedback;
        services.browser = &feedback;
        stage_->setServices(services);
        tap("play_btn");
        tap("selectlvl_btn1");
        tap("tut_mc/tut_btn0");
        tap("tut_mc/tut_no");
        feedback.observe(*stage_, now_);
    }
    // A tap as the window hands it over: the feedback sees it, then the stage.
    void tapThrough(Feedback& feedback, const std::string& name) {
        const Rect r = stage_->boundsOf(stage_->find(name));
        feedback.tapping(*stage_, {r.x + r.w / 2, r.y + r.h / 2}, now_);
        tap(name);
        feedback.observe(*stage_, now_);
    }

    std::filesystem::path folder_;
    std::vector<std::string> opened_;
    bool browserWorks_ = true;
    std::uint32_t now_ = 1000;
};

TEST_F(FeedbackTest, ALockedDoorShakesAndAnOpeningOneGlows) {
    auto feedback = makeFeedback();
    startRoom11(*feedback);
    tapThrough(*feedback, "s11_door");
    tapThrough(*feedback, "s11_opendoor");  // no key selected: "Closed"
    EXPECT_NE(feedback->effectsAt(now_ + 60).shake, 0);
    EXPECT_EQ(feedback->effectsAt(now_ + 1000).shake, 0);
    EXPECT_FALSE(feedback->moving(now_ + 1000));
    EXPECT_EQ(feedback->effectsAt(now_ + 60).glowStrength, 0);
    // The same with the sound off: the cue does not depend on hearing it.
    tap("menu_btn");
    tap("soundfx_mc/soundfxoff_btn");
    tap("resume_btn");
    feedback->observe(*stage_, now_ += 2000);
    tapThrough(*feedback, "s11_door");
    tapThrough(*feedback, "s11_opendoor");
    EXPECT_NE(feedback->effectsAt(now_ + 60).shake, 0);
}

// A box that opens into a larger open box with a ring in it, over a view that the move
// draws anew; a latch whose move leaves its place empty; a lock that opens where it
// stands.
const char* kOpenings = R"(
stage width=1280 height=720 frames=3 frame-ms=18
object wall button on=1-3 at=0,0,1280,600 layer=0 tappable=false
object box button on=1 at=500,300,200,100 layer=5
object latch button on=1 at=900,300,100,100 layer=5
object lock button on=1-3 at=100,300,100,100 layer=5
object inside button on=2 at=0,0,1280,600 layer=1 tappable=false
object lid button on=2 at=450,200,300,200 layer=5 tappable=false
object ring button on=2 at=560,310,80,60 layer=6
)";

const ContentModule& openingsModule() {
    static const ContentModule module{
        .name = "openings",
        .sounds = {{"Openbox", "a"}, {"Opensafe", "b"}},
        .frames = {{1,
                    {
                        tap("box", "GoToNo_fnc", {2, "Openbox"}),
                        tap("latch", "GoToNo_fnc", {3, "Openbox"}),
                        tap("lock", "play", {"Opensafe"}),
                    }}},
    };
    return module;
}

TEST_F(FeedbackTest, AThingThatOpensGlowsAsItStandsOnceOpened) {
    auto modules = test::genericModules();
    modules.push_back(&openingsModule());
    const auto content = test::buildFixture(kOpenings, modules);
    ASSERT_TRUE(content);
    const struct {
        const char* tapped;
        Rect glow;  // empty for none
    } cases[] = {
        {"box", {450, 200, 300, 200}},  // the open box, not the ring in it nor the view
        {"latch", {}},                  // gone, and nothing came in its place
        {"lock", {100, 300, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapped);
        auto feedback = makeFeedback();
        launch(content);
        Services services = stage_->services();
        services.audio = feedback.get();
        stage_->setServices(services);
        feedback->observe(*stage_, now_);
        tapThrough(*feedback, c.tapped);
        const Effects shining = feedback->effectsAt(now_ + 300);
        EXPECT_GT(shining.glowStrength, 0);
        const Rect& glow = shining.glow;
        EXPECT_EQ(std::tie(glow.x, glow.y, glow.w, glow.h),
                  std::tie(c.glow.x, c.glow.y, c.glow.w, c.glow.h));
    }
}

TEST_F(FeedbackTest, ATapThatDoesNothingSaysSo) {
    auto feedback = makeFeedback();
    startRoom11(*feedback);
    tapThrough(*feedback, "s11_bike");
    tapThrough(*feedback, "s11_usecutter");  // nothing selected: no sound, no move
    EXPECT_NE(feedback->effectsAt(now_ + 100).note.find("Nothing happens"), std::string::npos);
    now_ += 5000;
    tapThrough(*feedback, "s11_back1");  // a move: nothing to say
    EXPECT_TRUE(feedback->effectsAt(now_ + 100).note.empty());
}

TEST_F(FeedbackTest, LeavingALevelShowsABannerAndTakenItemsFlyToTheirSlots) {
    auto feedback = makeFeedback();
    startRoom11(*feedback);
    tapThrough(*feedback, "s11_tree");
    const Rect jaws = stage_->boundsOf(stage_->find("s11_getcutter2"));
    now_ += 100;
    tapThrough(*feedback, "s11_getcutter2");
    const Effects flying = feedback->effectsAt(now_ + 100);
    EXPECT_EQ(flying.flying, stage_->find("s11_cutter2"));
    EXPECT_NEAR(flying.flyingFrom.x, jaws.x + jaws.w / 2, 1);
    EXPECT_GT(flying.flyingProgress, 0);
    EXPECT_LT(flying.flyingProgress, 1);
    EXPECT_EQ(feedback->effectsAt(now_ + 2000).flying, kNoObject);
    // Out through the door: the banner greets the next level.
    stage_->goToFrame(350);
    feedback->observe(*stage_, now_);
    tapThrough(*feedback, "s11_endlevel");
    const Effects escaped = feedback->effectsAt(now_ + 500);
    EXPECT_EQ(escaped.banner, "Escaped!");
    EXPECT_EQ(escaped.bannerLine, "On to level 2");
    EXPECT_GT(escaped.bannerOpacity, 0.5);
    EXPECT_TRUE(feedback->effectsAt(now_ + 5000).banner.empty());
}

TEST_F(FeedbackTest, APlayerWhoDeclinedTheTutorialIsTaughtOnceForGood) {
    auto feedback = makeFeedback();
    startRoom11(*feedback);
    tapThrough(*feedback, "s11_tree");
    tapThrough(*feedback, "s11_getcutter2");
    const std::string taken = feedback->effectsAt(now_ + 500).note;
    EXPECT_NE(taken.find("Tap it there to hold it ready"), std::string::npos) << taken;
    now_ += 10000;
    tapThrough(*feedback, "s11_cutter2");
    const std::string selected = feedback->effectsAt(now_ + 500).note;
    EXPECT_NE(selected.find("open another item large"), std::string::npos) << selected;
    // Another run in the same data folder is not taught again.
    auto again = makeFeedback();
    startRoom11(*again);
    tapThrough(*again, "s11_bench");
    tapThrough(*again, "s11_paper1");
    tapThrough(*again, "s11_getcutter1");
    EXPECT_TRUE(again->effectsAt(now_ + 500).note.empty());
}

// A save the disk refused is said in a note; one that went through says nothing.
TEST_F(FeedbackTest, ASaveTheDiskRefusedIsSaidInANote) {
    struct Refusing : PersistentStore {
        bool hasData() const override { return false; }
        bool get(std::string_view) const override { return false; }
        bool write(std::string_view, bool) override { return !refuse; }
        bool refuse = true;
    } disk;
    disk.refuse = false;
    auto feedback = makeFeedback();
    feedback->setStore(&disk);
    toMenu(test::shippedContent());
    Services services = stage_->services();
    services.store = feedback.get();
    stage_->setServices(services);
    feedback->observe(*stage_, now_);
    tap("soundfxoff_btn");
    EXPECT_TRUE(feedback->effectsAt(now_ + 100).note.empty());
    disk.refuse = true;
    tap("soundfxon_btn");
    EXPECT_EQ(feedback->effectsAt(now_ + 100).note, "Progress cannot be saved");
    EXPECT_TRUE(feedback->effectsAt(now_ + 7000).note.empty());
}

TEST_F(FeedbackTest, AWalkthroughNoBrowserCouldShowIsShownInAPanel) {
    auto feedback = makeFeedback();
    toMenu(test::shippedContent());
    const std::string page =
        "file://" + (defaultWalkthroughDirectory() / walkthroughPageName(1)).string();
    feedback->open(page);
    EXPECT_EQ(feedback->effectsAt(now_ + 100).note, "Opening the page in your browser");
    EXPECT_FALSE(feedback->panelOpen());
    browserWorks_ = false;
    feedback->open(page);
    ASSERT_TRUE(feedback->panelOpen());
    const Effects shown = feedback->effectsAt(now_ + 100);
    EXPECT_NE(shown.note.find("No browser could be started"), std::string::npos);
    ASSERT_GT(shown.panel.size(), 3u);
    EXPECT_NE(shown.panel.front().find("Level 1"), std::string::npos) << shown.panel.front();
    EXPECT_EQ(shown.panel[1].rfind("1. ", 0), 0u) << shown.panel[1];
    feedback->closePanel();
    // A page that is not one of the game's own is only said to have failed.
    feedback->open("https://videos.example.org/watch?v=abc");
    EXPECT_FALSE(feedback->panelOpen());
    EXPECT_EQ(opened_.size(), 3u);
}

TEST_F(FeedbackTest, EffectsAreDrawnOverTheStage) {
    const auto& fonts = test::offscreenSdl();
    toMenu(test::shippedContent());
    const auto plain = desktop::drawOffscreen(*stage_, fonts, KEYHOLE_TEST_ASSETS, 320, 180);
    Effects banner;
    banner.banner = "Escaped!";
    banner.bannerOpacity = 1;
    const auto drawn =
        desktop::drawOffscreen(*stage_, fonts, KEYHOLE_TEST_ASSETS, 320, 180, banner);
    ASSERT_TRUE(plain && drawn);
    EXPECT_GT(differingPixels(plain.get(), drawn.get(), {360, 240, 560, 140}, 0.25), 1000);
}

// A taken item flies from where it lay to its slot, and the slot shows it only once it
// is there: no second copy waits in the bag.
TEST_F(FeedbackTest, ATakenItemShowsInItsSlotOnlyOnceItArrives) {
    const auto& fonts = test::offscreenSdl();
    auto feedback = makeFeedback();
    startRoom11(*feedback);
    tapThrough(*feedback, "s11_tree");
    const auto draw = [&](const Effects& effects) {
        return desktop::drawOffscreen(*stage_, fonts, KEYHOLE_TEST_ASSETS, 640, 360, effects);
    };
    const auto empty = draw({});
    tapThrough(*feedback, "s11_getcutter2");
    const Effects midway = feedback->effectsAt(now_ + 100);
    ASSERT_EQ(midway.flying, stage_->find("s11_cutter2"));
    const auto flying = draw(midway);
    const auto arrived = draw({});
    ASSERT_TRUE(empty && flying && arrived);
    const Rect slot = stage_->boundsOf(midway.flying);
    EXPECT_LT(midway.flyingProgress, 0.5);  // still far from the slot
    EXPECT_EQ(differingPixels(flying.get(), empty.get(), slot, 0.5), 0);
    EXPECT_GT(differingPixels(arrived.get(), empty.get(), slot, 0.5), 100);
}

// Over an open close-up a note keeps off the bottom of the view, where the close-up
// holds its clues, and shows along the top instead.
TEST_F(FeedbackTest, ANoteOverACloseUpLeavesItsCluesClear) {
    const auto& fonts = test::offscreenSdl();
    auto feedback = makeFeedback();
    startRoom11(*feedback);
    tapThrough(*feedback, "s11_tree");
    tapThrough(*feedback, "s11_getcutter2");
    tapThrough(*feedback, "s11_cutter2");
    ASSERT_TRUE(shown("s11_jawnote"));
    Effects note;
    note.note = "Holding an item: tap where it belongs";
    note.noteOpacity = 1;
    const auto plain = desktop::drawOffscreen(*stage_, fonts, KEYHOLE_TEST_ASSETS, 640, 360);
    const auto noted = desktop::drawOffscreen(*stage_, fonts, KEYHOLE_TEST_ASSETS, 640, 360, note);
    ASSERT_TRUE(plain && noted);
    const Rect clue = stage_->boundsOf(stage_->find("s11_jawnote"));
    EXPECT_EQ(differingPixels(plain.get(), noted.get(), clue, 0.5), 0);
    EXPECT_GT(differingPixels(plain.get(), noted.get(), {400, 0, 480, 60}, 0.5), 1000);
}

}  // namespace
}  // namespace keyhole
