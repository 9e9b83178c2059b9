#pragma once

// MELVARION_NONBLOCKING marks a function that runs on a realtime thread, a
// JACK process callback: nothing it reaches may allocate, free, take a lock
// that can wait or make a call that can block, or every client in the graph
// hears a dropout. Clang knows the attribute, and the RealtimeSanitizer build
// (scripts/sanitize realtime) stops the program at any such call reached
// from a marked function, inside Qt and JACK as well. Other compilers go
// without it.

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

#include <cstddef>

namespace realtime {

// Writes to every page of the storage, so that the kernel has given it its
// memory before a realtime thread first uses it: a page's first touch is a
// page fault, tens of microseconds in a virtual machine.
inline void touchPages(void* storage, size_t size)
{
    constexpr size_t page = 4096;
    auto* bytes = static_cast<volatile unsigned char*>(storage);
    for (size_t at = 0; at < size; at += page)
        bytes[at] = bytes[at];
    if (size != 0)
        bytes[size - 1] = bytes[size - 1];
}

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
