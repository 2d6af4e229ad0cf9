// The marker that keeps a second engine out: an exclusive lock on a private file in the user's
// runtime folder. The lock belongs to this process and goes away when it ends.
#pragma once

#include <string>

class EngineMarker {
public:
    enum class Result { Taken, HeldElsewhere, Failed };

    EngineMarker() = default;
    ~EngineMarker();
    EngineMarker(const EngineMarker&) = delete;
    EngineMarker& operator=(const EngineMarker&) = delete;

    Result Take();
    void Release();
    bool Held() const { return fd_ >= 0; }

    // $XDG_RUNTIME_DIR/Trevalin-G.lock, or a private folder under /tmp without one.
    static std::string LockPath();

private:
    int fd_ = -1;
};
