/*
 * Records what a game tells its devices, and builds the content that tests play, from asset text
 * or from the shipped assets. Asset text is first parsed into a package, which is then built with
 * the given modules; errors of either step become test failures or are handed back, depending on
 * the entry point. The recorder keeps the events of its devices in one list, so their order across
 * devices can be compared.
 */
#include "support/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "actions/modules.h"
#include "runtime/asset_package.h"
#include "runtime/value.h"
#include "shell/game_content.h"

namespace keyhole::test {

void Recorder::setVolume(double volume) { events.push_back("volume " + formatNumber(volume)); }

bool Recorder::get(std::string_view key) const {
    for (const auto& [k, v] : store) {
        if (k == key) return v;
    }
    return false;
}

// Keeps one entry per key: a later write changes the value in place. The event is recorded even
// when the value stays the same.
bool Recorder::write(std::string_view key, bool value) {
    auto it = std::find_if(store.begin(), store.end(), [&](auto& kv) { return kv.first == key; });
    if (it == store.end()) {
        store.emplace_back(std::string(key), value);
    } else {
        it->second = value;
    }
    events.push_back("save " + std::string(key) + (value ? " true" : " false"));
    return true;
}

std::vector<std::string> Recorder::take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
}

std::vector<std::string> buildErrors(const std::string& assets,
                                     std::vector<const ContentModule*> modules) {
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(assets, "fixture.assets", package, errors);
    // Parse errors end the work here, so the result never mixes errors of the two steps.
    if (!errors.empty()) return errors;
    return buildContent(package, modules).errors;
}

std::shared_ptr<const Content> buildFixture(const std::string& assets,
                                            std::vector<const ContentModule*> modules) {
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(assets, "fixture.assets", package, errors);
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    BuildResult built = buildContent(package, modules);
    for (const std::string& error : built.errors) ADD_FAILURE() << error;
    return built.content;
}

std::string inventoryBar(int frames) {
    std::string text;
    for (int slot = 1; slot <= 6; ++slot) {
        // Slots stand 125 apart: slot 1 at x 275 (150 + 125), slot 6 at 900.
        text += "object invplace_" + std::to_string(slot) + " clip on=1-" + std::to_string(frames) +
                " at=" + std::to_string(150 + 125 * slot) + ",612,110,100 frames=2 layer=60\n";
    }
    return text;
}

std::vector<const ContentModule*> genericModules() {
    return {&navigationModule(), &scriptOpsModule(), &resetsModule(),    &containersModule(),
            &inventoryModule(),  &closeUpModule(),   &clipPagesModule(), &itemsModule()};
}

std::shared_ptr<const Content> shippedContent() {
    // Load errors fail only the test that asks first; later callers get the same pointer with no
    // new report.
    static const std::shared_ptr<const Content> content = [] {
        GameLoad game = loadGame(KEYHOLE_TEST_ASSETS);
        for (const std::string& error : game.errors) ADD_FAILURE() << error;
        return game.content;
    }();
    return content;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace keyhole::test
