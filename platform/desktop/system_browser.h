#pragma once

#include <ostream>
#include <string_view>

#include "runtime/platform.h"

namespace keyhole::desktop {

// Whether an address may be handed to the system, as the parser reads it: http and https
// addresses with a host, and file addresses, with no user name or password and nothing
// in them (spaces, control characters) that could split or bend them.
bool isOpenableAddress(const AddressParser& parser, std::string_view address);

// Opens pages in the system's browser. Addresses of any other kind are refused and
// reported on `warnings`.
class SystemBrowser : public Browser {
public:
    SystemBrowser(const AddressParser& parser, std::ostream& warnings)
        : parser_(parser), warnings_(warnings) {}
    void open(std::string_view url) override { tryOpen(url); }
    // Whether the page was handed to the system's opener.
    bool tryOpen(std::string_view url);

private:
    const AddressParser& parser_;
    std::ostream& warnings_;
};

}  // namespace keyhole::desktop
