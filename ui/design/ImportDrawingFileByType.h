// Reading a drawing file into the design view, by the kind of file.
#pragma once

#include <string>

// The import kinds.
inline constexpr int kImportKindDxf = 0;
inline constexpr int kImportKindSvg = 1;
inline constexpr int kImportKindPlt = 2;

// Reads the file of that kind and adds its outlines to the design view as pieces, below the
// drawing (clear empties it first), with one undo step. False, with the view untouched, for an
// empty path, an unknown kind, and a file that cannot be read, is refused or yields no outline;
// failure then receives the reader's reason when it gave one.
bool ImportDrawingFileByType(const std::wstring& path, bool clear, int kind, std::string* failure = nullptr);

// The progress callback of the import's DXF reads: the import runs inside the dialog's click and
// shows no progress.
void ImportProgressNone(int percent);
