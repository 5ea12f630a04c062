#include "platform/curl_network.h"
#include "platform/front_ends/front_ends.h"

keyhole::QueuedNetwork* keyhole_open_network() { return new keyhole::CurlNetwork(); }
