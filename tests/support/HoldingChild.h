// A child process that takes something (an engine, a marker) and holds it until the test
// lets it go: the child runs `work`, which reports whether it took hold through `hold`;
// `hold` sends that answer to the parent and waits there until Release. Forked, so the child
// sees the test's memory as it was.
#pragma once

#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class HoldingChild {
public:
    using Hold = std::function<void(bool took)>;

    explicit HoldingChild(const std::function<void(const Hold& hold)>& work) {
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        child = fork();
        if (child == 0) {
            close(release[1]);
            close(ready[0]);
            work([this](bool took) {
                const char answer = took ? 'y' : 'n';
                (void)!write(ready[1], &answer, 1);
                char done;
                (void)!read(release[0], &done, 1);
            });
            _exit(0);
        }
        close(release[0]);
        close(ready[1]);
    }
    ~HoldingChild() { Release(); }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;

    // Waits for the child's answer: true when it took hold.
    bool TookHold() {
        if (child <= 0)
            return false;
        char answer = 0;
        const bool read1 = read(ready[0], &answer, 1) == 1;
        close(ready[0]);
        return read1 && answer == 'y';
    }
    // Lets the child end and waits until it has.
    void Release() {
        if (child <= 0)
            return;
        close(release[1]);
        int status = 0;
        waitpid(child, &status, 0);
        child = -1;
    }

private:
    int ready[2] = {-1, -1};
    int release[2] = {-1, -1};
    pid_t child = -1;
};
