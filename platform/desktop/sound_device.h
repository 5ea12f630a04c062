#pragma once

namespace keyhole::desktop {

// Whether a sound device may be there to open: a sound card, a sound server, or a sound
// driver asked for. Without one, trying only fills the terminal with the sound
// libraries' complaints, and loading them costs the start-up its time.
bool soundMayWork();

}  // namespace keyhole::desktop
