/*
 * Passes addresses to a parser that the first call opens.
 */
#include "platform/lazy_address_parser.h"

namespace keyhole {

std::optional<AddressParts> LazyAddressParser::parse(std::string_view address) const {
    if (!tried_) {
        // Set before the opener runs, so a failure is neither retried nor reported again.
        tried_ = true;
        std::string problem = "this build has none";
        if (open_) real_ = open_(problem);
        if (!real_) warnings_ << "keyhole: addresses cannot be read: " << problem << '\n';
    }
    return real_ ? real_->parse(address) : std::nullopt;
}

}  // namespace keyhole
