#include "foundation/RememberedLogin.h"

#include <mutex>
#include <utility>

namespace {

std::mutex hookLock;
RememberedLoginHook currentHook;  // guarded by hookLock

}  // namespace

bool AccessRememberedLogin(std::vector<std::string>& credentials, bool read) {
    RememberedLoginHook hook;
    {
        std::lock_guard<std::mutex> guard(hookLock);
        hook = currentHook;
    }
    if (hook) {
        return hook(credentials, read);
    }
    // The protected store comes with the login window; until then nothing is remembered.
    return !read;
}

void SetRememberedLoginHook(RememberedLoginHook hook) {
    std::lock_guard<std::mutex> guard(hookLock);
    currentHook = std::move(hook);
}
