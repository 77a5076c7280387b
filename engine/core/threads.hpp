#pragma once
/// Whether this build may start threads. A web build without shared memory (a page that any
/// static file server can serve) has none: work that would go to a helper thread runs on the
/// caller's, and work that would run in the background runs when it is first needed.

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kCanStartThreads = false;
#else
inline constexpr bool kCanStartThreads = true;
#endif

}  // namespace engine
