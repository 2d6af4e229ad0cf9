#pragma once
// Orientation codes of two placed shapes (first f, second s) -> the NFP variant k (the code
// of the inverse of f followed by s) and the transform t (the inverse of f) that brings a
// relative position into the first shape's orientation-0 frame.

struct OrientationPair {
    int variant;
    int transform;
};

inline constexpr OrientationPair kOrientationPairs[8][8] = {
    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
    {{3, 3}, {0, 3}, {1, 3}, {2, 3}, {7, 3}, {4, 3}, {5, 3}, {6, 3}},
    {{2, 2}, {3, 2}, {0, 2}, {1, 2}, {6, 2}, {7, 2}, {4, 2}, {5, 2}},
    {{1, 1}, {2, 1}, {3, 1}, {0, 1}, {5, 1}, {6, 1}, {7, 1}, {4, 1}},
    {{4, 4}, {7, 4}, {6, 4}, {5, 4}, {0, 4}, {3, 4}, {2, 4}, {1, 4}},
    {{5, 5}, {4, 5}, {7, 5}, {6, 5}, {1, 5}, {0, 5}, {3, 5}, {2, 5}},
    {{6, 6}, {5, 6}, {4, 6}, {7, 6}, {2, 6}, {1, 6}, {0, 6}, {3, 6}},
    {{7, 7}, {6, 7}, {5, 7}, {4, 7}, {3, 7}, {2, 7}, {1, 7}, {0, 7}},
};
