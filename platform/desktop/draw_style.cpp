/*
 * Hands out the one shared set of default drawing values.
 */
#include "platform/desktop/draw_style.h"

namespace keyhole::desktop {

// Built on the first call and kept until the program ends, so callers may hold the reference.
const DrawStyle& defaultDrawStyle() {
    static const DrawStyle style;
    return style;
}

}  // namespace keyhole::desktop
