#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/asset_watch.h"
#include "platform/desktop/author_mode.h"
#include "platform/desktop/stage_renderer.h"
#include "runtime/platform.h"

namespace keyhole::desktop {

// The desktop's live reload: a few times a second it looks at the files under assets/;
// when some changed and stood still, it builds the package again and carries the game
// onto it where it stands (Stage::reloaded), and draws every picture anew. An edit that
// cannot be built leaves the last good package in use and is said over the game, file
// and line, until it is mended. Where the rooms' tables (the code) no longer agree with
// the assets, the checker's static findings that the edit brought are said too: those
// need the table changed and the game built again.
class AssetReload : public LiveReload {
public:
    // `audio`, told of each package taken into use, may be null.
    AssetReload(std::filesystem::path assets, std::shared_ptr<const Content> running,
                StageRenderer& view, AudioDevice* audio, std::ostream& err);

    bool poll(Stage& stage) override;
    std::vector<std::string> warnings() const override;

    // Builds the package as it is on disk now and carries the game onto it; true when
    // it could be used. `soundFiles`: files of sounds changed too.
    bool reload(Stage& stage, bool soundFiles = false);

private:
    std::filesystem::path assets_;
    std::shared_ptr<const Content> running_;
    StageRenderer& view_;
    AudioDevice* audio_;
    std::ostream& err_;
    AssetWatch watch_;
    Uint32 lastLook_ = 0;
    std::vector<std::string> problems_;       // of the last edit that could not be used
    std::vector<std::string> disagreements_;  // of the package in use with the tables
    // The checker's static findings on the game as it was built, found at the first edit.
    std::set<std::string> builtFindings_;
    bool builtChecked_ = false;
};

}  // namespace keyhole::desktop
