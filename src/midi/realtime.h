#pragma once

// What runs on JACK's realtime thread keeps its rules: no allocation, no lock
// that can wait, no blocking call. The realtime sanitizer build checks every
// function marked MELVARION_NONBLOCKING and all that it calls.

#if defined(__has_feature)
#if __has_feature(realtime_sanitizer)
#define MELVARION_REALTIME_SANITIZER 1
#endif
#endif

#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::nonblocking)
#define MELVARION_NONBLOCKING [[clang::nonblocking]]
#endif
#endif
#ifndef MELVARION_NONBLOCKING
#define MELVARION_NONBLOCKING
#endif

#ifdef MELVARION_REALTIME_SANITIZER
#include <sanitizer/rtsan_interface.h>
#endif

namespace realtime {

// Marks the one system call the realtime thread makes on purpose (say why
// where it is used), so that the sanitizer does not report it.
class AllowedCall
{
public:
    AllowedCall() = default;
    AllowedCall(const AllowedCall&) = delete;
    AllowedCall& operator=(const AllowedCall&) = delete;

private:
#ifdef MELVARION_REALTIME_SANITIZER
    __rtsan::ScopedDisabler disabler;
#endif
};

} // namespace realtime
