#pragma once

// The progress hook of a file reader: a percentage now and then.
class CProgress {
public:
    using ProgressCallback = void (*)(int percent);

    virtual CProgress* SetProgressCallback(ProgressCallback callback) {
        progressCallback = callback;
        return this;
    }

protected:
    ~CProgress() = default;

    ProgressCallback progressCallback = nullptr;
};
