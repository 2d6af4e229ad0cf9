#include "ui/design/CuttingDialogViews.h"

CuttingDialogViews ProgramCuttingDialogViews() {
    return CuttingDialogViews{};
}
