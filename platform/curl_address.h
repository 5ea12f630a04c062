#pragma once

#include "runtime/platform.h"

namespace keyhole {

// Addresses read by libcurl's URL parser, the one the network fetches them with.
class CurlAddressParser : public AddressParser {
public:
    std::optional<AddressParts> parse(std::string_view address) const override;
};

}  // namespace keyhole
