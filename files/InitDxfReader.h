// The progress callback of the next DXF read. The import dialog sets it before each DXF import;
// the next ReadDxfFile takes it (whatever that read's outcome), so a callback serves exactly
// one read and a read without one reports no progress.
#pragma once

#include "files/CProgress.h"

void InitDxfReader(CProgress::ProgressCallback progress);
// The callback set since the last read, or null; clears it.
CProgress::ProgressCallback TakeDxfReaderProgress();
