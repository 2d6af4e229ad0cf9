/*
 * Hands out one process-wide string by reference, empty until a caller writes it.
 */
#include "ui/design/CurrentDrawingName.h"

std::wstring& CurrentDrawingName() {
    static std::wstring name;
    return name;
}
