#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

class CGLCurveGroup;
class CGLDrawFrame;

// What the curve model needs of the model editor (which implements it above this
// folder): the piece map, the drawing frame, the whole status refresh and the lock of
// the piece map.
class CurveModelServices {
public:
    using GroupMap = std::unordered_map<std::string, CGLCurveGroup>;

    virtual GroupMap& GetGroupMap() = 0;
    // May be null: the film tests then answer 0.
    virtual CGLDrawFrame* GetDrawFrame() = 0;
    // Recomputes every piece's status. Runs with GetGroupMutex() held.
    virtual void UpadteAllGroupStatic() = 0;
    // Guards the piece map and the pieces' curves: the status thread holds it for its
    // whole refresh, and the editing side holds it around every change of them and
    // around the refreshes it runs itself.
    virtual std::mutex& GetGroupMutex() = 0;

protected:
    ~CurveModelServices() = default;
};
