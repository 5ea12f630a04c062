#include "shell/settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "actions/name_grammar.h"
#include "shell/game_content.h"
#include "shell/progress.h"
#include "shell/web_address.h"

namespace keyhole {

namespace {

enum class SettingKind : std::uint8_t {
    WebAddress,   // an http or https address
    PageAddress,  // the same, or a file: address
    Id,           // joined to the video page address
    Switch,       // on or off, for the front end alone: no variable of the stage holds it
};

struct SettingDef {
    std::string key;
    std::string variable;
    SettingKind kind;
    std::string fallback;
};

const std::vector<SettingDef>& definitions() {
    static const std::vector<SettingDef> defs = [] {
        std::vector<SettingDef> out = {
            {"store_page", "rate_link", SettingKind::WebAddress,
             "https://keyhole.example.com/store"},
            {"promotion_feed", "xmlFile", SettingKind::WebAddress,
             "https://keyhole.example.com/promotion.xml"},
            {"reachability_probe", "probeAddress", SettingKind::WebAddress, "https://example.com/"},
            {"video_page", "videoPage", SettingKind::PageAddress,
             folderAddress(defaultWalkthroughDirectory())},
        };
        for (int p = 1; p <= 20; ++p) {
            out.push_back({"video" + names::twoDigits(p), videoIdName(p), SettingKind::Id,
                           walkthroughPageName(p)});
        }
        out.push_back({"hint_labels", "", SettingKind::Switch, "on"});
        return out;
    }();
    return defs;
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.~?=&%+/#:").find(c) != std::string_view::npos;
}

// Why the value does not fit its setting, or "" when it does.
std::string problemWith(const SettingDef& def, std::string_view value) {
    switch (def.kind) {
        case SettingKind::WebAddress:
            return isWebAddress(value) ? "" : "is not an http or https address";
        case SettingKind::PageAddress:
            return isWebAddress(value) || isFileAddress(value)
                       ? ""
                       : "is not an http, https or file: address";
        case SettingKind::Id:
            return !value.empty() && std::all_of(value.begin(), value.end(), isIdCharacter)
                       ? ""
                       : "must be letters, digits and - _ . ~ ? = & % + / # : only";
        case SettingKind::Switch:
            return value == "on" || value == "off" ? "" : "must be on or off";
    }
    return "";
}

}  // namespace

Settings defaultSettings() {
    Settings settings;
    for (const SettingDef& def : definitions()) settings.values[def.key] = def.fallback;
    return settings;
}

namespace {

// A key and value given somewhere, with the place that names it in errors.
struct GivenSetting {
    std::string place;
    std::string key;
    std::string value;
    bool malformed = false;  // a line without '='
};

// The given values over the defaults; any mistake keeps the defaults whole.
SettingsLoad takeGiven(Settings defaults, const std::vector<GivenSetting>& given) {
    SettingsLoad load{std::move(defaults), {}};
    std::map<std::string, std::string, std::less<>> taken;
    for (const GivenSetting& setting : given) {
        auto fail = [&](const std::string& what) {
            load.errors.push_back(setting.place + ": " + what);
        };
        const auto def = std::find_if(definitions().begin(), definitions().end(),
                                      [&](const SettingDef& d) { return d.key == setting.key; });
        if (setting.malformed) {
            fail("expected 'key = value'");
        } else if (def == definitions().end()) {
            fail("unknown setting '" + setting.key + "'");
        } else if (taken.count(setting.key)) {
            fail("'" + setting.key + "' is given twice");
        } else if (const std::string problem = problemWith(*def, setting.value); !problem.empty()) {
            fail(setting.key + ": '" + setting.value + "' " + problem);
        } else {
            taken[setting.key] = setting.value;
        }
    }
    if (load.errors.empty()) {
        for (auto& [key, value] : taken) load.settings.values[key] = std::move(value);
    }
    return load;
}

}  // namespace

SettingsLoad parseSettings(std::string_view text, const std::string& fileName) {
    std::vector<GivenSetting> given;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') continue;
        const std::string place = fileName + ":" + std::to_string(number);
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            given.push_back({place, {}, {}, true});
            continue;
        }
        given.push_back({place, std::string(trim(content.substr(0, equals))),
                         std::string(trim(content.substr(equals + 1)))});
    }
    return takeGiven(defaultSettings(), given);
}

SettingsLoad settingsFromPairs(const Settings& defaults,
                               const std::vector<std::pair<std::string, std::string>>& pairs,
                               const std::string& source) {
    std::vector<GivenSetting> given;
    given.reserve(pairs.size());
    for (const auto& [key, value] : pairs) given.push_back({source, key, value});
    return takeGiven(defaults, given);
}

SettingsLoad loadSettings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {defaultSettings(), {}};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return {defaultSettings(), {file.string() + ": cannot be read"}};
    return parseSettings(text.str(), file.string());
}

bool settingIsOn(const Settings& settings, std::string_view key) {
    const auto it = settings.values.find(key);
    return it == settings.values.end() || it->second != "off";
}

std::vector<std::string> settingVariables() {
    std::vector<std::string> out;
    for (const SettingDef& def : definitions()) {
        if (!def.variable.empty()) out.push_back(def.variable);
    }
    return out;
}

void applySettings(Stage& stage, const Settings& settings) {
    for (const SettingDef& def : definitions()) {
        if (def.variable.empty()) continue;
        const auto it = settings.values.find(def.key);
        stage.setVar(def.variable, it == settings.values.end() ? def.fallback : it->second);
    }
}

std::string walkthroughPageName(int position) { return names::twoDigits(position) + ".html"; }

std::string folderAddress(const std::filesystem::path& folder) {
    std::error_code ec;
    std::string path = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (path.empty() || path.back() != '/') path += '/';
    std::string out = "file://";
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/-_.~").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

Settings startingSettings(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                          std::ostream& err) {
    const std::filesystem::path chosen = file.empty() ? dataDir / "settings.conf" : file;
    SettingsLoad load = loadSettings(chosen);
    for (const std::string& error : load.errors) err << error << '\n';
    if (!load.errors.empty()) err << chosen.string() << ": using the default settings\n";
    return std::move(load.settings);
}

}  // namespace keyhole
