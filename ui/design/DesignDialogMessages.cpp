/*
 * Holds the dialogs' window handles and packs doubles into heap arrays that travel as an LPARAM;
 * FreeDialogRecord's delete[] matches both makers' new[].
 */
#include "ui/design/DesignDialogMessages.h"

HWND CreateTextWndHandle = nullptr;
HWND ModifySizeWndHandle = nullptr;

LPARAM NewPickedPointRecord(double x, double y) {
    return reinterpret_cast<LPARAM>(new double[2]{x, y});
}

LPARAM NewSizeScaleRecord(double scaleX, double scaleY, double centreX, double centreY) {
    return reinterpret_cast<LPARAM>(new double[4]{scaleX, scaleY, centreX, centreY});
}

void FreeDialogRecord(LPARAM record) {
    delete[] reinterpret_cast<double*>(record);
}
