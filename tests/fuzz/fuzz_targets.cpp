/*
 * Runs one input text through the game's parsers and, where it is accepted, through a stage,
 * checking properties that must hold whatever the input says. Input that is properly refused just
 * returns, while a broken property aborts the process. The settings and feed targets share one
 * build of the shipped content, made on first use. The feed target also plays the network's part:
 * it collects the stage's requests and delivers the answers itself.
 */
#include "fuzz_targets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/curl_address.h"
#include "platform/file_store.h"
#include "platform/promotion_feed.h"
#include "runtime/asset_package.h"
#include "runtime/content_builder.h"
#include "runtime/stage.h"
#include "shell/game_content.h"
#include "shell/settings.h"

namespace keyhole::fuzz {

namespace {

// The message goes to stderr because abort() need not flush buffered streams. Being noreturn, it
// lets callers go on without a return of their own.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "broken property: %s\n", what);
    std::abort();
}

// The static is initialised by the first call and later calls return the same pointer, so only one
// input pays for loading the game.
const std::shared_ptr<const Content>& shippedGame() {
    static const std::shared_ptr<const Content> content = [] {
        GameLoad game = loadGame(defaultAssetDirectory());
        if (!game.content) broken("the shipped content does not build");
        return game.content;
    }();
    return content;
}

// Checked on its own terms, not by the game's own test: a scheme of http or https, then
// "//" and a host, in printable characters without spaces.
bool httpAddress(std::string_view address) {
    std::string scheme;
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return false;
    for (char c : address.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view rest = address.substr(colon + 1);
    const bool printable =
        std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 0x7f; });
    return (scheme == "http" || scheme == "https") && rest.size() > 2 &&
           rest.substr(0, 2) == "//" && rest[2] != '/' && printable;
}

// Keeps the page's requests, and fails on any address from the feed that is not http.
class WatchedNetwork : public Network, public Browser {
public:
    void probe(int request, std::string_view) override { probes.push_back(request); }
    void fetchFeed(int request, std::string_view) override { feeds.push_back(request); }
    void fetchPicture(int request, std::string_view url) override {
        if (!httpAddress(url)) broken("a picture is fetched from an address that is not http");
        pictures.push_back(request);
    }
    void cancel(int) override {}
    void open(std::string_view url) override {
        if (!httpAddress(url)) broken("a page is opened at an address that is not http");
    }

    // Request numbers in the order they were made. Nothing is answered here; promotionFeed
    // delivers the answers to the stage under these numbers.
    std::vector<int> probes, feeds, pictures;
};

}  // namespace

void storeFile(std::string_view text) {
    std::map<std::string, bool, std::less<>> values;
    std::string problem;
    if (!FileStore::parse(text, values, &problem)) {
        if (problem.empty()) broken("a refused store file gives no reason");
        if (!values.empty()) broken("a refused store file leaves values behind");
        return;
    }
    // The round trip compares values, not text, so the written form may differ from the input as
    // long as it means the same.
    std::map<std::string, bool, std::less<>> again;
    if (!FileStore::parse(FileStore::serialize(values), again, &problem)) {
        broken("a store written from parsed values cannot be read back");
    }
    if (again != values) broken("a store read back differs from what was written");
}

void assetFile(std::string_view text) {
    AssetPackage package;
    std::vector<std::string> errors;
    parseAssetText(text, "fuzz.assets", package, errors);
    for (const std::string& error : errors) {
        if (error.rfind("fuzz.assets:", 0) != 0) broken("an asset error does not name its file");
    }
    // A single error ends the run here; only a package read without errors is joined with the
    // game's modules.
    if (!errors.empty()) return;
    const auto modules = gameModules();
    const BuildResult built = buildContent(package, modules);
    if (!built.content) {
        if (built.errors.empty()) broken("content that does not build gives no reason");
        return;
    }
    Stage stage(built.content, Services{}, 1);
    stage.launch();
    stage.advanceTime(4000);
    // Eight taps down a diagonal, from (40, 40) to (1160, 600). The points are fixed, so on a
    // small stage from the input some fall outside it.
    for (int i = 0; i < 8; ++i) stage.tapAt(40.0 + 160 * i, 40.0 + 80 * i);
}

}  // namespace keyhole::fuzz

namespace keyhole::fuzz {

void settingsFile(std::string_view text) {
    const CurlAddressParser addresses;
    const SettingsLoad load = parseSettings(text, "fuzz.settings", addresses);
    for (const std::string& error : load.errors) {
        if (error.rfind("fuzz.settings:", 0) != 0)
            broken("a settings error does not name its file");
    }
    // Errors do not end the check: the settings must be whole even after a bad line. Equal counts
    // together with every default key being present mean that there is no extra key either.
    const Settings defaults = defaultSettings();
    if (load.settings.values.size() != defaults.values.size())
        broken("the settings lose or gain a key");
    for (const auto& [key, value] : defaults.values) {
        if (!load.settings.values.count(key)) broken("a setting is missing");
    }
    Stage stage(shippedGame(), Services{}, 1);
    applySettings(stage, load.settings);
    stage.launch();
}

void promotionFeed(std::string_view text) {
    const std::optional<PromotionFeed> feed = parsePromotionFeed(text);
    if (!feed) return;
    WatchedNetwork network;
    const CurlAddressParser addresses;
    Stage stage(shippedGame(), {.browser = &network, .network = &network, .addresses = &addresses},
                1);
    applySettings(stage, defaultSettings());
    stage.launch();
    stage.advanceTime(4000);
    // The stage has to reach the promotion page and probe the network first; without a probe there
    // is no request to answer.
    if (!stage.goToLabel("more") || network.probes.empty()) return;
    stage.deliver({network.probes.back(), true, {}, {}});
    if (network.feeds.empty()) broken("a reachable network does not fetch the feed");
    // The answers follow the order of the requests: the probe, then the feed, then the pictures
    // that the feed made the page ask for.
    stage.deliver({network.feeds.back(), true, *feed, {}});
    const auto picture = std::make_shared<const std::string>("\x89PNG\r\n\x1a\n");
    for (int request : network.pictures) stage.deliver({request, true, {}, picture});
    for (const char* name : {"endGame1", "endGame2"}) {
        const ObjectId id = stage.find(name);
        if (id == kNoObject) continue;
        // The middle of each object is pressed and tapped; if that opens a page,
        // WatchedNetwork::open checks its address.
        const Rect rect = stage.boundsOf(id);
        stage.pressAt(rect.x + rect.w / 2, rect.y + rect.h / 2);
        stage.tapAt(rect.x + rect.w / 2, rect.y + rect.h / 2);
    }
}

}  // namespace keyhole::fuzz
