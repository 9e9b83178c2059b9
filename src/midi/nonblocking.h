#pragma once

// Marks a function that runs on a realtime thread, a JACK process callback:
// nothing it reaches may allocate, free, take a lock that can wait or make a
// call that can block, or every client in the graph hears a dropout. Clang
// knows the attribute, and the RealtimeSanitizer build
// (scripts/sanitize realtime) stops the program at any such call reached
// from a marked function, inside Qt and JACK as well. Other compilers go
// without it.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::nonblocking)
#define MELVARION_NONBLOCKING [[clang::nonblocking]]
#endif
#endif
#ifndef MELVARION_NONBLOCKING
#define MELVARION_NONBLOCKING
#endif
