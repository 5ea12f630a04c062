#include "platform/headless/headless_main.h"

#include <fstream>
#include <iostream>

#include "platform/file_store.h"
#include "platform/headless/driver_script.h"
#include "platform/headless/headless_services.h"
#include "shell/game_content.h"

namespace keyhole {

int runHeadless(const HeadlessOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err) {
    GameLoad game = loadGame(options.assets);
    if (!game.content) {
        for (const std::string& error : game.errors) err << error << '\n';
        return 2;
    }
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
    FileStore store(options.dataDir / "myStuff");
    if (!store.loadProblem().empty()) {
        err << store.loadProblem() << "; starting with no saved progress\n";
    }
    EventPrinter printer(out);
    Stage stage(game.content, {&printer, &printer, &store, &printer}, options.seed);
    stage.launch();
    out.flush();
    return DriverScript(stage, out, err).runAll(*commands);
}

}  // namespace keyhole
