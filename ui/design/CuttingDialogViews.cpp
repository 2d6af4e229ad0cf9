/*
 * Bundles two process-wide views and a host launcher for the cutting dialog.
 */
#include "ui/design/CuttingDialogViews.h"

#include "app/DrawViews.h"
#include "ui/design/DrawViewHosts.h"

CuttingDialogViews ProgramCuttingDialogViews() {
    return CuttingDialogViews{&GetDesignView(), &GetCuttingPreviewView(), &CreateCuttingViewHost};
}
