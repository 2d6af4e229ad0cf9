#pragma once

// One vertex of a curve with its selection flag; index counts points, not floats.
struct CurvePtEntry {
    bool selected = false;
    int index = 0;
};
