// FreeType faces of the GDI text layer for renderers of their own (the toolkit's raster):
// the same font file and the same mapping of face names as CreateFontW.
#pragma once

#include "platform/win32/WinDef.h"

#include <cstddef>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace ardenix {
// Which face of the font file draws a face name ("微软雅黑", "Consolas" ...).
int FontFaceIndex(LPCWSTR faceName);

// The main font file, or the one that draws the characters it lacks.
enum class FontSource { Main, Fallback };

// A new face of that index and source, unsized, owned by the caller (FT_Done_Face); null when
// the font file cannot be read. Faces are made under the layer's lock; each one is then the
// caller's to use from one thread at a time.
FT_FaceRec_* OpenFontFace(int faceIndex, FontSource source = FontSource::Main);

// Characters [begin, end) of a text drawn from one source.
struct FontRun {
    FontSource source;
    std::size_t begin;
    std::size_t end;
};
// The text cut into runs by the font that draws them, as GDI text does: a character the main
// face lacks and the fallback has comes from the fallback. No runs for an empty text.
std::vector<FontRun> SplitFontRuns(int faceIndex, const std::wstring& text);
}  // namespace ardenix
