#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/desktop/text_cache.h"
#include "platform/file_store.h"
#include "runtime/content.h"
#include "runtime/platform.h"
#include "shell/game_content.h"

namespace keyhole::desktop {

// The steps every windowed front end takes to start the game; problems go to standard
// error.

// The asset package built into content (by `read`, else from the folder), or null after
// saying what is wrong with it.
std::shared_ptr<const Content> loadContent(const std::filesystem::path& assets,
                                           const std::function<GameLoad()>& read = nullptr);
// The fonts found and the font renderer started, or nothing after saying why not.
std::optional<FontFiles> startFonts();
// The store in the data folder; a broken one is reported and play starts without it.
std::unique_ptr<FileStore> openStore(const std::filesystem::path& dataDir);

// A name that addresses nothing is a fault of the content: said on standard error, so
// that whoever is writing a room sees it while playing.
class DefectLog : public StageObserver {
public:
    void defect(std::string_view text) override;
};

}  // namespace keyhole::desktop
