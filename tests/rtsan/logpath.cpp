// Linked into the program and the end-to-end tests of a RealtimeSanitizer
// build only. The other sanitizers write their reports to the files that
// log_path names (log_path=DIR/NAME gives DIR/NAME.PID); RealtimeSanitizer
// reads the option but never applies it and writes to stderr, where the
// program's own debug lines cut into its stacks, and where nothing can read
// them when the test leaves the program's output unread. This applies it.

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The value of log_path in RTSAN_OPTIONS, whose options are separated by
// colons or white space; empty when it names none.
std::string logPath()
{
    const char* options = std::getenv("RTSAN_OPTIONS");
    if (!options)
        return std::string();
    std::string path;
    const char* at = options;
    while (*at) {
        const size_t length = std::strcspn(at, ": \t\n");
        if (std::strncmp(at, "log_path=", 9) == 0 && length > 9)
            path.assign(at + 9, length - 9);
        at += length;
        if (*at)
            ++at;
    }
    return path;
}

struct ApplyLogPath
{
    ApplyLogPath()
    {
        const std::string path = logPath();
        if (!path.empty())
            __sanitizer_set_report_path(path.c_str());
    }
} applyLogPath;

} // namespace
