#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/stage.h"

namespace keyhole {

// The game's settings: the store page, the promotion feed, the reachability probe, the
// walkthrough video page and the twenty video ids, by their keys in a settings file; and
// the front end's own switches (`hint_labels`: the names of the things to tap).
struct Settings {
    std::map<std::string, std::string, std::less<>> values;
};

// Every key with its default: the walkthrough pages installed with the game, one per
// play position, so that the walkthroughs work without a network.
Settings defaultSettings();

struct SettingsLoad {
    Settings settings;
    std::vector<std::string> errors;  // "file:line: what is wrong"; the defaults are kept
};

// Reads `key = value` lines ('#' starts a comment line); a key not given keeps its
// default. Addresses are judged as the platform's parser reads them. A missing file
// gives the defaults; a broken one, or anything but a regular file of a few KiB, gives
// its errors and the defaults.
SettingsLoad loadSettings(const std::filesystem::path& file, const AddressParser& addresses);
// The settings a front end starts with: FILE when given (it must exist), else
// settings.conf in the data folder; problems are written to `err` with the file and
// line, and the defaults kept.
Settings startingSettings(const std::filesystem::path& file, const std::filesystem::path& dataDir,
                          const AddressParser& addresses, std::ostream& err);
SettingsLoad parseSettings(std::string_view text, const std::string& fileName,
                           const AddressParser& addresses);
// Settings given as keys and values (a web page's address parameters) over `defaults`,
// checked as a file's lines are; `source` names where they came from in the errors.
SettingsLoad settingsFromPairs(const Settings& defaults,
                               const std::vector<std::pair<std::string, std::string>>& pairs,
                               const std::string& source, const AddressParser& addresses);

// A switch of the front end: on unless the settings say "off".
bool settingIsOn(const Settings& settings, std::string_view key);

// The stage's variables that hold the settings, and putting the settings into them.
std::vector<std::string> settingVariables();
void applySettings(Stage& stage, const Settings& settings);

// The file name of the walkthrough page of a play position: "04.html".
std::string walkthroughPageName(int position);

// A file: address for a folder, ending in '/', with the bytes an address cannot hold as
// they are written as %XX.
std::string folderAddress(const std::filesystem::path& folder);

}  // namespace keyhole
