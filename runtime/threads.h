#pragma once

namespace keyhole {

// Whether work can go to threads of its own: a browser page built without them cannot.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace keyhole
