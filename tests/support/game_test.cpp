/*
 * Drives a stage by object names and screen points while a recorder stands in for its devices. A
 * test launches first, since the other helpers use the stage made there; names are then resolved
 * on the current frame, and a tap or press is sent to the middle of the object found.
 */
#include "support/game_test.h"

#include "platform/headless/driver_script.h"

namespace keyhole::test {

void GameTest::launch(std::shared_ptr<const Content> content,
                      std::vector<std::pair<std::string, bool>> saved, const Settings& settings,
                      Network* network) {
    // The saved values are in the store before the stage exists, and the settings are applied
    // before launch, so both are in place when the game starts.
    recorder_.store = std::move(saved);
    Services services = recorder_.services();
    services.network = network;
    stage_ = std::make_unique<Stage>(std::move(content), services, 1);
    applySettings(*stage_, settings);
    stage_->launch();
}

void GameTest::toMenu(std::shared_ptr<const Content> content,
                      std::vector<std::pair<std::string, bool>> saved, const Settings& settings,
                      Network* network) {
    launch(std::move(content), std::move(saved), settings, network);
    stage_->advanceTime(3000);
    ASSERT_EQ(stage_->frame(), 5);
    // Start-up events are dropped, so the test's first events() begins at the menu.
    recorder_.take();
}

void GameTest::at(const std::string& name, bool tapping) {
    const ObjectId id = resolveScriptName(*stage_, name, true);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(id, kNoObject) << name << " is not shown on frame " << stage_->frame();
    const Rect r = stage_->boundsOf(id);
    if (tapping) {
        stage_->tapAt(r.x + r.w / 2, r.y + r.h / 2);
    } else {
        stage_->pressAt(r.x + r.w / 2, r.y + r.h / 2);
    }
}

void GameTest::tap(const std::string& name) { at(name, true); }
void GameTest::press(const std::string& name) { at(name, false); }

ObjectState& GameTest::object(const std::string& name) {
    const ObjectId id = resolveScriptName(*stage_, name, false);
    EXPECT_NE(id, kNoObject) << name << " is not standing on frame " << stage_->frame();
    // The failed EXPECT does not return, so a reference is still needed when nothing was found.
    static ObjectState nothing;
    return id == kNoObject ? nothing : stage_->object(id);
}

bool GameTest::shown(const std::string& name) {
    return resolveScriptName(*stage_, name, true) != kNoObject;
}

}  // namespace keyhole::test
