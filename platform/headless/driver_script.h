#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "runtime/stage.h"

namespace keyhole {

// Plays the headless driver's command language against a running stage:
//   tap NAME | tap X Y | press NAME | press X Y | wait MS | background | foreground
//   expect frame N | expect var NAME VALUE | expect NAME PROPERTY VALUE
//   print var NAME | print NAME | echo TEXT
// NAME is the topmost shown object of that name, clip children included, or CLIP/NAME.
class DriverScript {
public:
    enum Status { kOk = 0, kExpectFailed = 1, kMalformed = 2 };

    DriverScript(Stage& stage, std::ostream& out, std::ostream& err)
        : stage_(stage), out_(out), err_(err) {}

    // Hands the platform's pending events to the stage: called with 0 before each line
    // and with the time of each `wait`, for which it may wait for more in real time.
    void setPending(std::function<void(std::int64_t ms)> pending) { pending_ = std::move(pending); }

    // Runs one line; blank lines and lines starting with '#' do nothing.
    Status runLine(const std::string& line, int number);
    // Runs every line until the end or the first failure; returns the exit status.
    int runAll(std::istream& in);

private:
    Status fail(Status status, int number, const std::string& what);

    Stage& stage_;
    std::ostream& out_;
    std::ostream& err_;
    std::function<void(std::int64_t)> pending_;
};

// Finds the object a script line names. `shownOnly`: only objects that are shown.
ObjectId resolveScriptName(const Stage& stage, std::string_view name, bool shownOnly);

}  // namespace keyhole
