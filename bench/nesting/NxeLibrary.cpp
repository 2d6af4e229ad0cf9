/*
 * Resolves the engine's functions from a shared library into a table of pointers, and splits the
 * benchmark's results from the engine's printed lines by rearranging file descriptors.
 */
#include "bench/nesting/NxeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <type_traits>

namespace nestbench {

std::optional<NxeLibrary> LoadNxeLibrary(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = dlerror();
        return std::nullopt;
    }
    NxeLibrary engine;
    bool found = true;
    // Carries on after a missing name, so error lists each absent export, as in "no nx_run, no
    // nx_stop".
    auto bind = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function) {
            error += std::string(error.empty() ? "" : ", ") + "no " + name;
            found = false;
        }
    };
    bind(engine.init, "nx_init");
    bind(engine.run, "nx_run");
    bind(engine.query, "nx_query");
    bind(engine.stop, "nx_stop");
    bind(engine.closed, "nx_closed");
    bind(engine.free, "nx_free");
    bind(engine.error, "nx_error");
    if (!found)
        return std::nullopt;
    return engine;
}

FILE* KeepResultsStream() {
    // Text still buffered has to leave before descriptor 1 changes target, or it would come out on
    // standard error.
    std::fflush(stdout);
    // The duplicate must be taken before dup2 repoints descriptor 1, as it then holds the only
    // kept way to the original output.
    FILE* results = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return results;
}

}  // namespace nestbench
