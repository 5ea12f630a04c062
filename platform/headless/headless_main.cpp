/*
 * Plays a command script against the game without a window. The content is loaded first, then the
 * command source is chosen, the data folder locked, and the store, settings and optional network
 * made ready for the stage, which the script driver then runs. A failure in the content, script
 * file, folder lock or network ends the run with 2 before a stage exists. The stage is handed
 * pointers to these locals, so they are declared before it and destroyed after it.
 */
#include "platform/headless/headless_main.h"

#include <fstream>
#include <iostream>

#include "platform/data_folder_lock.h"
#include "platform/file_store.h"
#include "platform/headless/driver_script.h"
#include "platform/headless/headless_services.h"
#include "platform/lazy_address_parser.h"
#include "shell/game_content.h"
#include "shell/settings.h"

namespace keyhole {

int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err) {
    GameLoad game = loadGame(options.assets);
    if (!game.content) {
        for (const std::string& error : game.errors) err << error << '\n';
        return 2;
    }
    // Declared outside the branch because commands may point to it until runAll has finished.
    std::ifstream file;
    std::istream* commands = &in;
    if (!options.script.empty() && options.script != "-") {
        file.open(options.script);
        if (!file) {
            err << options.script << ": cannot be opened\n";
            return 2;
        }
        commands = &file;
    }
    // Held until the function returns, and taken before the store in the same folder is opened.
    const DataFolderLock lock(options.dataDir);
    if (!lock.conflict().empty()) {
        err << lock.conflict() << '\n';
        return 2;
    }
    FileStore store(options.dataDir / "myStuff", &err);
    if (!store.loadProblem().empty()) {
        err << store.loadProblem() << "; starting with no saved progress\n";
    }
    const LazyAddressParser addresses(options.addressParser, err);
    const Settings settings = startingSettings(options.settings, options.dataDir, addresses, err);
    std::unique_ptr<QueuedNetwork> network;
    if (options.network) {
        // The reason given when there is no opener; an opener can put its own in its place.
        std::string problem = "this build has no network";
        if (options.openNetwork) network = options.openNetwork(problem);
        if (!network) {
            err << "keyhole: cannot reach the network: " << problem << '\n';
            return 2;
        }
    }
    EventPrinter printer(out);
    // One printer serves as audio device, browser and observer; the network pointer is null when
    // none was asked for.
    Stage stage(game.content, {&printer, &printer, &store, &printer, network.get(), &addresses},
                options.seed);
    // Applied before launch, so that whatever launch runs already finds the settings in place.
    applySettings(stage, settings);
    stage.launch();
    out.flush();
    DriverScript driver(stage, out, err);
    if (network) {
        driver.setPending([&](std::int64_t ms) {
            deliverReplies(*network, stage, std::chrono::milliseconds(ms));
        });
    }
    return driver.runAll(*commands);
}

}  // namespace keyhole
