/*
 * Creates the curl network, which the caller must delete, and lends out the address parser.
 */
#include "platform/curl_address.h"
#include "platform/curl_network.h"
#include "platform/front_ends/front_ends.h"

keyhole::QueuedNetwork* keyhole_open_network() { return new keyhole::CurlNetwork(); }

const keyhole::AddressParser* keyhole_address_parser() {
    // One instance for all callers, who must not delete it.
    static const keyhole::CurlAddressParser parser;
    return &parser;
}
