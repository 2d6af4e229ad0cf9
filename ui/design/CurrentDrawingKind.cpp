/*
 * Holds one process-wide number, handed out by reference for reading and writing.
 */
#include "ui/design/CurrentDrawingKind.h"

int& CurrentDrawingKind() {
    static int kind = -1;
    return kind;
}
