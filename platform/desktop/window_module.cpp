/*
 * Hands out the window's two entry points through one static table, which callers must not free.
 */
#include "platform/front_ends/front_ends.h"

const keyhole::WindowFrontEnd* keyhole_window_front_end() {
    static const keyhole::WindowFrontEnd frontEnd{keyhole::desktop::runWindow,
                                                  keyhole::desktop::runScreenshot};
    return &frontEnd;
}
