#pragma once

#include <cstdint>
#include <vector>

namespace keyhole {

// What play touched while a tool watched it: the objects reached through the stage (to
// read or to write), the variables read and written, and whether play read the frame the
// stage stands on (every move of the stage does). Entries repeat. Play itself never keeps one; a
// tool that searches the game's states uses it to copy and compare only what a move touched.
struct AccessLog {
    std::vector<std::int32_t> objects;
    std::vector<std::uint32_t> read;
    std::vector<std::uint32_t> written;
    bool frameRead = false;

    void clear() {
        objects.clear();
        read.clear();
        written.clear();
        frameRead = false;
    }
};

}  // namespace keyhole
