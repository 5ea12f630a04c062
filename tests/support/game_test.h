#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/settings.h"
#include "support/fixture.h"

namespace keyhole::test {

// A game played as a player would: taps and presses at the centre of the topmost shown
// object of a name ("CLIP/NAME" for a clip's child), with every event recorded.
class GameTest : public ::testing::Test {
protected:
    void launch(std::shared_ptr<const Content> content,
                std::vector<std::pair<std::string, bool>> saved = {},
                const Settings& settings = defaultSettings(), Network* network = nullptr);
    // Launches and waits out the start-up delay, ending on the main menu.
    void toMenu(std::shared_ptr<const Content> content,
                std::vector<std::pair<std::string, bool>> saved = {},
                const Settings& settings = defaultSettings(), Network* network = nullptr);

    void tap(const std::string& name);
    void press(const std::string& name);
    ObjectState& object(const std::string& name);
    bool shown(const std::string& name);
    // The events since the last call.
    std::vector<std::string> events() { return recorder_.take(); }

    Recorder recorder_;
    std::unique_ptr<Stage> stage_;

private:
    void at(const std::string& name, bool tapping);
};

}  // namespace keyhole::test
