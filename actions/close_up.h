#pragma once

#include "runtime/content.h"

namespace keyhole {

// The script of one close-up frame of the overlay: the frame's own close button closes
// the overlay, then the frame's hotspots are bound, as a rule to the room's close-up
// methods built from combineItems, combineItemsAndClose, extractItem, stepOverlay and
// closeOverlay. The close button's binding is placed on the line of the call.
ClipFrameScript closeUpFrame(FrameNumber frame, Script hotspots);

}  // namespace keyhole
