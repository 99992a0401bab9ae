// Linked into every executable of the sanitizer build only. Mesa dlcloses its GL driver at exit,
// before LeakSanitizer scans memory, so the driver's own live allocations would be reported as
// leaks from an unnamed module. Opening the same driver file once with RTLD_NODELETE keeps it
// mapped to the end: Mesa's later dlopen gets this handle and its dlclose no longer unloads it.
#include <dlfcn.h>

namespace {
struct KeepGlDriver {
    // Where there is no such driver the call fails and there is nothing to keep.
    KeepGlDriver() { dlopen(TRUDGEMOOR_MESA_DRIVER, RTLD_LAZY | RTLD_NODELETE); }
} keepGlDriver;
} // namespace
