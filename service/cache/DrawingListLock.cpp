#include "service/cache/DrawingListLock.h"

// Constant-initialised: usable before and after every other static object.
std::mutex drawingListLock;
