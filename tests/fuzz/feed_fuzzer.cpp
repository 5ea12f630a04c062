/*
 * Passes each libFuzzer input to promotionFeed as text, without copying it.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keyhole::fuzz::promotionFeed({reinterpret_cast<const char*>(data), size});
    return 0;
}
