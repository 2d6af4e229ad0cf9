// A cutter maker's library, loaded by file name from the program's folder for the life of the
// object, and the time limit of writes to the handles such libraries return.
#pragma once

#include <chrono>

#include "platform/win32/Module.h"

class VendorModule {
public:
    explicit VendorModule(const char* fileName) : module_(LoadLibraryA(fileName)) {}
    ~VendorModule() {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    VendorModule(const VendorModule&) = delete;
    VendorModule& operator=(const VendorModule&) = delete;

    bool loaded() const { return module_ != nullptr; }
    // The entry of that name as the given function type, or null.
    template <typename Function> Function Entry(const char* name) const {
        return module_ ? reinterpret_cast<Function>(GetProcAddress(module_, name)) : nullptr;
    }

private:
    HMODULE module_;
};

// How long a write to a vendor library's handle may go without progress (5 s; tests shorten it).
std::chrono::milliseconds VendorWriteStallBound();
void SetVendorWriteStallBound(std::chrono::milliseconds bound);
