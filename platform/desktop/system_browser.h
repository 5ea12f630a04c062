#pragma once

#include <ostream>
#include <string_view>

#include "runtime/platform.h"

namespace keyhole::desktop {

// Whether an address may be handed to the system: http, https and file addresses only,
// with nothing in them (spaces, control characters) that could split or bend it.
bool isOpenableAddress(std::string_view address);

// Opens pages in the system's browser. Addresses of any other kind are refused and
// reported on `warnings`.
class SystemBrowser : public Browser {
public:
    explicit SystemBrowser(std::ostream& warnings) : warnings_(warnings) {}
    void open(std::string_view url) override { tryOpen(url); }
    // Whether the page was handed to the system's opener.
    bool tryOpen(std::string_view url);

private:
    std::ostream& warnings_;
};

}  // namespace keyhole::desktop
