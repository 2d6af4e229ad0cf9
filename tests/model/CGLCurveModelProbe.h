#pragma once

#include "model/CGLCurveModel.h"

// What the tests look at inside the model editor.
struct CGLCurveModelProbe {
    static void JoinStatusThread(CGLCurveModel& model) {
        if (model.statusThread.joinable())
            model.statusThread.join();
    }
};
