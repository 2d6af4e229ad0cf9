// Where the design canvas's rulers count from: the film roll's first corner (its start and its
// lower edge), in the model's millimetres; the model's origin while the view has no film. A
// position shown to the user is measured from here, as the rulers measure it.
#pragma once

struct RulerOrigin {
    double x = 0.0;
    double y = 0.0;
};

RulerOrigin DesignRulerOrigin();
