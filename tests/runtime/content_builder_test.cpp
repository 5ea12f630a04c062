/*
 * Checks how asset text and content modules are joined into one Content, and which errors come
 * back when they do not fit. The tests write small packages as text and pass them, with the
 * generic modules and sometimes modules of their own, to test::buildErrors for the messages or to
 * test::buildFixture for the finished content. Messages are matched in part, so a test covers the
 * errors it names and lets others stand beside them. Line numbers of asset records are written out
 * in the expected messages, so a line inserted into an asset text shifts them.
 */
#include "runtime/content_builder.h"

#include <gtest/gtest.h>

#include "actions/item_names.h"
#include "support/fixture.h"

namespace keyhole {
namespace {

// Gives the modules below an action body to register; these tests look at how actions are
// declared, not at what they do.
void noop(const Call&) {}

// True if any message contains the text, wherever it stands in the list; an empty list gives
// false.
bool mentions(const std::vector<std::string>& errors, const std::string& text) {
    for (const std::string& error : errors) {
        if (error.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(ContentBuilder, ChecksAssetsAgainstTheStageAndEachOther) {
    const std::string assets = R"(
stage frames=10
object a button on=1-4 at=0,0,1,1
object a button on=4-6 at=0,0,1,1
object b button on=9-12 at=0,0,1,1
object c button in=nowhere on=1 at=0,0,1,1
object w clip on=1 at=0,0,1,1 frames=2
object d button in=w on=3 at=0,0,1,1
label 11 far
label 2 x
label 3 x
clip-label w 2 y
clip-label w 2 z
)";
    const auto errors = test::buildErrors(assets, test::genericModules());
    EXPECT_TRUE(mentions(errors, "fixture.assets:4: object a: stands on frames it shares"));
    EXPECT_TRUE(mentions(errors, "fixture.assets:5: object b: frame 12 is beyond the 10 frames"));
    EXPECT_TRUE(mentions(errors, "its clip nowhere is not placed"));
    EXPECT_TRUE(mentions(errors, "object d: frame 3 is beyond the 2 frames of w"));
    EXPECT_TRUE(mentions(errors, "label far: stage has no frame 11"));
    EXPECT_TRUE(mentions(errors, "label x: already stands on another frame"));
    EXPECT_TRUE(mentions(errors, "label z: frame 2 already carries the label y"));
}

// Each value may be within its limit and the whole still ask for too much: the record
// that goes past the total is named.
TEST(ContentBuilder, APackageThatAsksForTooMuchInAllIsRefused) {
    std::string deep = "stage frames=2\nobject c0 clip on=1 at=0,0,1,1\n";
    for (int k = 1; k <= 40; ++k) {
        deep += "object c" + std::to_string(k) + " clip in=c" + std::to_string(k - 1) +
                " on=1 at=0,0,1,1\n";
    }
    EXPECT_TRUE(mentions(test::buildErrors(deep, test::genericModules()),
                         "fixture.assets:34: object c32: lies deeper than 32 clips within clips"));

    // Each object stands on 10000 frames. o0 to o399 come to exactly 4000000, which is still
    // allowed, and o400 goes past it.
    std::string everywhere = "stage frames=10000\n";
    for (int k = 0; k < 500; ++k) {
        everywhere += "object o" + std::to_string(k) + " button on=1-10000 at=0,0,1,1\n";
    }
    EXPECT_TRUE(mentions(test::buildErrors(everywhere, test::genericModules()),
                         "fixture.assets:402: object o400: the objects stand on more than "
                         "4000000 frames in all"));

    // The stage's single frame counts too: up to c18 the sum is 190001, and c19 brings it to
    // 200001. Without that frame c19 would land on the limit exactly and pass.
    std::string clips = "stage frames=1\n";
    for (int k = 0; k < 30; ++k) {
        clips += "object c" + std::to_string(k) + " clip on=1 at=0,0,1,1 frames=10000\n";
    }
    EXPECT_TRUE(mentions(test::buildErrors(clips, test::genericModules()),
                         "fixture.assets:21: object c19: the stage and its clips have more than "
                         "200000 frames in all"));

    // One record is enough, because its looks count once for each frame it covers: 10000 frames
    // with a 4000-byte caption make 40000000 bytes, against 33554432 in 32 MiB.
    const std::string looks =
        "stage frames=10000\nframe 1-10000 caption=\"" + std::string(4000, 'c') + "\"\n";
    EXPECT_TRUE(mentions(test::buildErrors(looks, test::genericModules()),
                         "fixture.assets:2: the frames' looks come to more than 32 MiB"));
}

TEST(ContentBuilder, PlacesChildrenReadBeforeTheirClipsInThem) {
    // One file's children in clips that a later file places, nested two deep.
    const std::string assets = R"(
stage frames=4
object knob button in=dial on=2 at=0,0,5,5
object dial clip in=panel on=1-3 at=0,0,10,10 frames=2
object panel clip on=1-4 at=0,0,50,50 frames=3
)";
    const auto content = test::buildFixture(assets, test::genericModules());
    ASSERT_TRUE(content);
    auto placed = [&](const char* name) {
        return content->placements[content->placementsNamed(name).at(0)];
    };
    // timeline is where a placement stands and ownTimeline is what a clip offers its children, so
    // equal values mean the child lies in that clip. Each child's record comes before its clip's,
    // so the link can only be settled once the later records are known.
    EXPECT_EQ(placed("dial").timeline, placed("panel").ownTimeline);
    EXPECT_EQ(placed("knob").timeline, placed("dial").ownTimeline);
}

// A frame record names the stage's frames, or with `in=` a clip's own: a close-up that no
// item's label reaches takes its title from its caption there, a labelled one from its
// item's name.
TEST(ContentBuilder, DescribesAClipsOwnFramesWhereAFrameRecordSaysIn) {
    // Frame 2 has one caption on the stage and another in the panel, which shows that the two are
    // kept apart. The panel's frame 1 has only a label, leading to the item captioned Note, and
    // its frame 3 has only a caption.
    const std::string assets = R"(
stage frames=4
frame 2 caption="A view"
object panel clip on=1-4 at=0,0,50,50 frames=3
frame 2-3 in=panel caption="The note, turned over"
clip-label panel 1 note_07
item s07_note caption="Note"
)" + test::inventoryBar(4);
    // The module list holds pointers, so the module is static and keeps its address.
    static const ContentModule room{.name = "room 07", .icons = {{.name = "s07_note", .slot = 1}}};
    auto modules = test::genericModules();
    modules.push_back(&room);
    const auto content = test::buildFixture(assets, modules);
    ASSERT_TRUE(content);
    const Placement& panel = content->placements[content->placementsNamed("panel").at(0)];
    const Timeline& own = content->timelines[static_cast<std::size_t>(panel.ownTimeline)];
    // art counts from 0, so art[1] belongs to frame 2, while closeUpTitle takes the frame number
    // itself.
    EXPECT_EQ(content->stage().art[1].at("caption"), "A view");
    EXPECT_EQ(own.art[1].at("caption"), "The note, turned over");
    // in= only says whose frames are meant; it is not kept as one of their looks.
    EXPECT_FALSE(own.art[1].count("in"));
    EXPECT_EQ(closeUpTitle(*content, own, 1), "Note");
    EXPECT_EQ(closeUpTitle(*content, own, 3), "The note, turned over");
    // The stage's frame 1 has neither a caption nor a label, which gives an empty title, not an
    // error.
    EXPECT_EQ(closeUpTitle(*content, content->stage(), 1), "");

    // Frame 4 exists on the stage but not among the panel's 3, so the second frame record is
    // refused by the clip's own length.
    const auto errors = test::buildErrors(
        "stage frames=4\nobject panel clip on=1 at=0,0,5,5 frames=3\n"
        "frame 1 in=nothing caption=x\nframe 4 in=panel caption=y\n",
        test::genericModules());
    EXPECT_TRUE(mentions(errors, "fixture.assets:3: frame: no clip nothing is placed"));
    EXPECT_TRUE(mentions(errors, "fixture.assets:4: frame 4 is beyond panel"));
}

// Each step is reported with the file and line of its row, where it runs, the object it
// names and what is wrong with it.
TEST(ContentBuilder, ReportsEachBrokenStepWithItsRowAndItsObject) {
    // Each step must stay directly above its __LINE__, because the message carries the line on
    // which tap is called. The wrapped call for undeclared has its tap on the second line, so
    // subtracting one holds there as well.
    const Step tooFew = tap("a", "GoToNo_fnc", {3});
    const unsigned tooFewLine = __LINE__ - 1;
    const Step wrongKind = tap("a", "GoToNo_fnc", {"three", ""});
    const unsigned wrongKindLine = __LINE__ - 1;
    const Step undeclared =
        tap("a", "GoToCo1_fnc", {when("known_pos_99 && ghost_pos_99"), 3, 4, ""});
    const unsigned undeclaredLine = __LINE__ - 1;
    const Step unreadable = tap("a", "GoToCo1_fnc", {when("known_pos_99 &&"), 3, 4, ""});
    const unsigned unreadableLine = __LINE__ - 1;
    const Step unknown = tap("a", "noSuchAction");
    const unsigned unknownLine = __LINE__ - 1;
    const Step unguarded = guarded("phantom", tap("a", "closeBtn_fnc1"));
    const unsigned unguardedLine = __LINE__ - 1;
    // Static because the module list takes its address, yet assigned on each run because the steps
    // put into it are locals made anew.
    static ContentModule module;
    module = ContentModule{
        .name = "room 99",
        .variables = {{"known_pos_99", VarType::Bool, VarGroup::RoomFlag}},
        .actions = {{"f99_twice", noop, "", {}}, {"f99_odd", noop, "frame, colour", {}}},
        .frames = {{2, {tooFew, wrongKind, undeclared, unreadable, unknown, unguarded}}},
    };
    auto modules = test::genericModules();
    modules.push_back(&module);
    const auto errors = test::buildErrors("stage frames=10\n", modules);
    const std::string file = "tests/runtime/content_builder_test.cpp:";
    // Builds the shared start of a step's message: source file, line of the row, and the frame
    // whose script holds it.
    auto at = [&](unsigned line) { return file + std::to_string(line) + ": frame 2: "; };
    const std::string expected[] = {
        at(tooFewLine) + "a -> GoToNo_fnc(3): GoToNo_fnc takes 2 arguments (frame, sound), not 1",
        at(wrongKindLine) +
            "a -> GoToNo_fnc(\"three\", \"\"): argument 1 (frame) is \"three\", not a frame",
        at(undeclaredLine) + "a -> GoToCo1_fnc(known_pos_99 && ghost_pos_99, 3, 4, \"\"): " +
            "argument 1 (flag) reads ghost_pos_99, which no module declares",
        at(unreadableLine) + "a -> GoToCo1_fnc(known_pos_99 &&, 3, 4, \"\"): argument 1 (flag) " +
            "\"known_pos_99 &&\" cannot be read",
        at(unknownLine) + "a -> noSuchAction: no action noSuchAction is defined",
        at(unguardedLine) + "a -> closeBtn_fnc1: the step is taken on phantom, which no " +
            "module declares",
        "module room 99: action f99_odd: parameter \"colour\" names no kind of argument",
    };
    for (const std::string& error : expected) {
        EXPECT_TRUE(mentions(errors, error)) << error;
    }
    // known_pos_99 stands in the same condition as ghost_pos_99 but is declared, so only the other
    // name may be reported.
    EXPECT_FALSE(mentions(errors, "reads known_pos_99"));
}

TEST(ContentBuilder, ReportsFramesAndActionsGivenTwiceOrNowhere) {
    // Frame 2 counts as given twice even though both scripts are empty, and frame 40 lies beyond
    // the 10 frames of the stage.
    static const ContentModule module{
        .name = "room 99",
        .actions = {{"f99_twice", noop, "", {}}},
        .frames = {{2, {}}, {2, {}}, {40, {}}},
    };
    static const ContentModule clash{.name = "other", .actions = {{"f99_twice", noop, "", {}}}};
    auto modules = test::genericModules();
    modules.push_back(&module);
    // Order matters: clash comes after module, so room 99 is named as the earlier definer.
    modules.push_back(&clash);
    const auto errors = test::buildErrors("stage frames=10\n", modules);
    EXPECT_TRUE(mentions(errors, "frame 2: a script for this frame is already given"));
    EXPECT_TRUE(mentions(errors, "frame 40: there is no such frame"));
    EXPECT_TRUE(mentions(errors, "action f99_twice is already defined by room 99"));
}

TEST(ContentBuilder, PlacesIconsOverTheirSlotsUnlessTheAssetsDo) {
    // Slot 7 draws two separate messages: the package places no invplace_7, and the number is
    // outside 1 to 6.
    static const ContentModule broken{
        .name = "room 98",
        .icons = {{"s98_key", 7, IconAction::Select}},
    };
    static const ContentModule room{
        .name = "room 99",
        .icons = {{"s99_ring", 2, IconAction::Select}, {"s99_lamp", 2, IconAction::Select}},
    };
    // Only slot 2 and the lamp are placed here. The ring has no record of its own, so its
    // placement has to be derived from the slot.
    const std::string assets =
        "stage frames=4\n"
        "object invplace_2 clip on=1-4 at=100,600,110,100 frames=2 layer=60\n"
        "object s99_lamp button on=1-4 at=1,2,3,4 picture=lamp.png\n";
    auto modules = test::genericModules();
    modules.push_back(&broken);
    const auto errors = test::buildErrors(assets, modules);
    EXPECT_TRUE(mentions(errors, "icon s98_key has no slot invplace_7"));
    EXPECT_TRUE(mentions(errors, "icon s98_key has slot 7; slots are 1 to 6"));

    // Takes the place of the broken module at the end of the list, so its slot 7 cannot fail this
    // build.
    modules.back() = &room;
    const auto content = test::buildFixture(assets, modules);
    ASSERT_TRUE(content);
    const auto& ring = content->placements[content->placementsNamed("s99_ring").at(0)];
    EXPECT_FALSE(ring.visible);
    // The slot is on layer 60, and an icon has to lie above it to show. The ring also takes over
    // the slot's frames, 1 to 4, as a single span.
    EXPECT_GT(ring.layer, 60);
    EXPECT_TRUE(Rect({100, 600, 110, 100}).contains(ring.rect.x, ring.rect.y));
    ASSERT_EQ(ring.spans.size(), 1u);
    EXPECT_EQ(ring.spans[0].last, 4);
    const auto& lamp = content->placements[content->placementsNamed("s99_lamp").at(0)];
    EXPECT_EQ(lamp.art.at("picture"), "lamp.png");  // the package's own placement stands
    // Both icons are bound, whether the builder placed them or the package did.
    EXPECT_EQ(content->iconBindings.size(), 2u);
}

}  // namespace
}  // namespace keyhole
