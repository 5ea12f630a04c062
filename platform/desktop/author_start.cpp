/*
 * Brings a launched stage to the place the author asked for: first to a frame, then through a
 * driver script. The order matters, since the script plays on from the frame just reached, and a
 * failure at the frame returns before the script is opened.
 */
#include "platform/desktop/author_start.h"

#include <charconv>
#include <fstream>

#include "platform/headless/driver_script.h"
#include "shell/start_at.h"

namespace keyhole::desktop {

int takeToStart(Stage& stage, const std::string& frame, const std::filesystem::path& state,
                std::ostream& out, std::ostream& err) {
    if (!frame.empty()) {
        int number = 0;
        const auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), number);
        // Only text that is a number to its last character counts as a frame number. "12" is frame
        // 12, while "12b" parses as 12 with a rest and is looked up as a label, as is a number too
        // large for an int.
        if (ec != std::errc{} || end != frame.data() + frame.size()) {
            number = stage.frameOfLabel(frame);
            if (number == 0) {
                err << "keyhole: --goto " << frame << ": no frame carries that label\n";
                return 2;
            }
        }
        if (const std::string problem = startAt(stage, number); !problem.empty()) {
            err << "keyhole: --goto " << frame << ": " << problem << '\n';
            return 2;
        }
    }
    if (state.empty()) return 0;
    std::ifstream script(state);
    if (!script) {
        err << state.string() << ": cannot be opened\n";
        return 2;
    }
    const int status = DriverScript(stage, out, err).runAll(script);
    out.flush();
    if (status == DriverScript::kMalformed) return 2;
    // A failed expectation is reported but still returns 0, so the game starts.
    if (status == DriverScript::kExpectFailed) {
        err << "keyhole: " << state.string()
            << " did not play as it expected; the game goes on from where it stopped\n";
    }
    return 0;
}

}  // namespace keyhole::desktop
