/*
 * Turns text or key-value pairs into a checked set of settings and puts them into the stage's
 * variables. One table, definitions(), gives the key, variable, kind of value and default.
 * parseSettings and settingsFromPairs bring their input to the same list of GivenSetting, and
 * takeGiven judges that list and lays it over the defaults, all or nothing. Files come in through
 * readSettings, which is told whether a missing file is an error. applySettings is the last step,
 * writing to the variables that settingVariables lists.
 */
#include "shell/settings.h"

#include <algorithm>
#include <cctype>

#include "actions/name_grammar.h"
#include "runtime/bounded_file.h"
#include "runtime/message_text.h"
#include "shell/game_content.h"
#include "shell/progress.h"
#include "shell/web_address.h"

namespace keyhole {

namespace {

constexpr std::size_t kLargestSettingsFile = std::size_t{64} << 10;

enum class SettingKind : std::uint8_t {
    WebAddress,   // an http or https address
    PageAddress,  // the same, or a file: address
    Id,           // joined to the video page address
    Switch,       // on or off, for the front end alone: no variable of the stage holds it
};

// An empty variable marks a setting that is not put on the stage; settingVariables and
// applySettings both skip it. The fallback goes into the defaults without passing through
// problemWith, so a new one must be valid as written.
struct SettingDef {
    std::string key;
    std::string variable;
    SettingKind kind;
    std::string fallback;
};

// Built once, on first use, and then shared. takeGiven compares iterators from separate calls,
// which works because each call returns the same vector.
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
        // Position 4 gives the key "video04" with the default "04.html", a page name to go with
        // the folder that video_page holds by default.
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
    // Without this return, a blank text would reach substr with npos as its start, which throws.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.~?=&%+/#:").find(c) != std::string_view::npos;
}

// Why the value does not fit its setting, or "" when it does.
std::string problemWith(const SettingDef& def, std::string_view value,
                        const AddressParser& addresses) {
    switch (def.kind) {
        case SettingKind::WebAddress:
            return isWebAddress(&addresses, value) ? "" : "is not an http or https address";
        case SettingKind::PageAddress:
            return isWebAddress(&addresses, value) || isFileAddress(&addresses, value)
                       ? ""
                       : "is not an http, https or file: address";
        case SettingKind::Id:
            // all_of is true for an empty range, so emptiness needs its own test.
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

// A key and value given somewhere: on a line of a file, or (line 0) as a pair.
struct GivenSetting {
    int line = 0;
    // Both views point into the caller's text or pairs, which must outlive the list.
    std::string_view key;
    std::string_view value;
    bool malformed = false;  // a line without '='
};

// The given values over the defaults; any mistake keeps the defaults whole. `source`
// names the file or whatever else the values came from.
SettingsLoad takeGiven(Settings defaults, const std::vector<GivenSetting>& given,
                       const std::string& source, const AddressParser& addresses) {
    SettingsLoad load{std::move(defaults), {}};
    FileMessages messages(load.errors, source);
    // Accepted values wait here and reach the settings only after the whole list has passed, so
    // one mistake leaves none of them applied.
    std::map<std::string, std::string, std::less<>> taken;
    for (const GivenSetting& setting : given) {
        auto fail = [&](const std::string& what) {
            if (setting.line > 0) {
                messages.add(setting.line, what);
            } else {
                messages.add(what);
            }
        };
        const auto def = std::find_if(definitions().begin(), definitions().end(),
                                      [&](const SettingDef& d) { return d.key == setting.key; });
        // A malformed line has an empty key, so it must be caught before the lookup's result is
        // used, or it would be reported as an unknown setting.
        if (setting.malformed) {
            fail("expected 'key = value'");
        } else if (def == definitions().end()) {
            fail("unknown setting '" + excerpt(setting.key) + "'");
        } else if (taken.count(setting.key)) {
            fail("'" + def->key + "' is given twice");
        } else if (const std::string problem = problemWith(*def, setting.value, addresses);
                   !problem.empty()) {
            fail(def->key + ": '" + excerpt(setting.value) + "' " + problem);
        } else {
            // A rejected value is not recorded, so a later line with the same key is judged afresh
            // instead of being called a duplicate.
            taken.emplace(def->key, std::string(setting.value));
        }
    }
    const bool broken = messages.count() > 0;
    messages.finish();
    if (!broken) {
        for (auto& [key, value] : taken) load.settings.values[key] = std::move(value);
    }
    return load;
}

// A file that was named must be there; the data folder's own may be absent.
SettingsLoad readSettings(const std::filesystem::path& file, const AddressParser& addresses,
                          bool named) {
    const BoundedRead read = readBoundedFile(file, kLargestSettingsFile);
    switch (read.status) {
        case BoundedRead::Status::Missing:
            if (named) return {defaultSettings(), {file.string() + ": does not exist"}};
            return {defaultSettings(), {}};
        case BoundedRead::Status::Refused:
            return {defaultSettings(), {file.string() + ": " + read.problem}};
        case BoundedRead::Status::Read:
            break;
    }
    return parseSettings(read.text, file.string(), addresses);
}

}  // namespace

SettingsLoad parseSettings(std::string_view text, const std::string& fileName,
                           const AddressParser& addresses) {
    std::vector<GivenSetting> given;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        // With no newline left, find gives npos and min turns it into the text's size. For
        // "a=1\nb=2" the ends are 3 and 7, and start then becomes 8, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = trim(text.substr(start, end - start));
        start = end + 1;
        // Blank and comment lines count too, so the number in a message matches the file.
        ++number;
        if (content.empty() || content.front() == '#') continue;
        // The first '=' splits the line, so a value may hold more of them: "video01 = watch?v=abc"
        // gives the value "watch?v=abc".
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            given.push_back({number, {}, {}, true});
            continue;
        }
        given.push_back(
            {number, trim(content.substr(0, equals)), trim(content.substr(equals + 1))});
    }
    return takeGiven(defaultSettings(), given, fileName, addresses);
}

SettingsLoad settingsFromPairs(const Settings& defaults,
                               const std::vector<std::pair<std::string, std::string>>& pairs,
                               const std::string& source, const AddressParser& addresses) {
    std::vector<GivenSetting> given;
    given.reserve(pairs.size());
    for (const auto& [key, value] : pairs) given.push_back({0, key, value});
    return takeGiven(defaults, given, source, addresses);
}

SettingsLoad loadSettings(const std::filesystem::path& file, const AddressParser& addresses) {
    return readSettings(file, addresses, false);
}

// A key absent from the map counts as on, and so does any value but the exact text "off".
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
        // The settings need not be complete: a key absent from the map puts its default on the
        // stage, so the variable does not keep an earlier value.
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
        // A plain char may be negative for bytes of 0x80 and up, which std::isalnum does not
        // accept and which would spoil the index into kHex. A space, 0x20, comes out as %20.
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
                          const AddressParser& addresses, std::ostream& err) {
    const std::filesystem::path chosen = file.empty() ? dataDir / "settings.conf" : file;
    SettingsLoad load = readSettings(chosen, addresses, !file.empty());
    for (const std::string& error : load.errors) err << error << '\n';
    if (!load.errors.empty()) err << chosen.string() << ": using the default settings\n";
    // A member of a local is not moved implicitly on return; std::move spares a copy of the map.
    return std::move(load.settings);
}

}  // namespace keyhole
