#pragma once

#include <memory>
#include <string>

#include "runtime/content.h"

namespace keyhole::test {

// The shipped game with stand-in rooms in place of the real ones, declared as rooms
// declare theirs. Each room's entry frame binds `standin_walk` to its exit frame and ends
// with the entry duties; its exit frame binds `standin_exit` to endLevel_fnc and
// `standin_back` back to the entry frame. Each room has one flag, thing_pos_NN, to show
// whether a level start or end cleared its variables.
std::shared_ptr<const Content> standInGame();

// The flag of a stand-in room.
std::string standInFlag(int room);

}  // namespace keyhole::test
