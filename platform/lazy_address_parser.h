#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "runtime/platform.h"

namespace keyhole {

// The network's reader of addresses, loaded at the first address read, so that a run
// that reads none loads nothing of the network. Without one every address is refused,
// and why is said once.
class LazyAddressParser : public AddressParser {
public:
    using Opener = std::function<const AddressParser*(std::string& problem)>;
    LazyAddressParser(Opener open, std::ostream& warnings)
        : open_(std::move(open)), warnings_(warnings) {}

    std::optional<AddressParts> parse(std::string_view address) const override;
    bool opened() const { return real_ != nullptr; }

private:
    Opener open_;
    std::ostream& warnings_;
    mutable const AddressParser* real_ = nullptr;
    mutable bool tried_ = false;
};

}  // namespace keyhole
