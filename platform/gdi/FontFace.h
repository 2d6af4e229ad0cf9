// FreeType faces of the GDI text layer for renderers of their own (the toolkit's raster):
// the same font file and the same mapping of face names as CreateFontW.
#pragma once

#include "platform/win32/WinDef.h"

struct FT_FaceRec_;

namespace ardenix {
// Which face of the font file draws a face name ("微软雅黑", "Consolas" ...).
int FontFaceIndex(LPCWSTR faceName);
// A new face of that index, unsized, owned by the caller (FT_Done_Face); null when the
// font file cannot be read. Faces are made under the layer's lock; each one is then the
// caller's to use from one thread at a time.
FT_FaceRec_* OpenFontFace(int faceIndex);
}  // namespace ardenix
