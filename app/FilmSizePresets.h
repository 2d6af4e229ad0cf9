// The usual film-roll sizes, "width*length", each millimetre text beside the inch text of the
// same roll. Shared by the film-size dialog and the settings window.
#pragma once

#include <array>

struct FilmSizePreset {
    const char* millimetres;
    const char* inches;
};

inline constexpr std::array<FilmSizePreset, 9> FilmSizePresets{{
    {"1520*15000", "59.84*590.55"},
    {"1500*15000", "59.06*590.55"},
    {"1490*15000", "58.66*590.55"},
    {"1480*15000", "58.27*590.55"},
    {"1220*15000", "48.03*590.55"},
    {"920*15000", "36.22*590.55"},
    {"760*15000", "29.92*590.55"},
    {"610*15000", "24.01*590.55"},
    {"500*15000", "19.69*590.55"},
}};

// The preset text of the unit (0 millimetres, any other value inches).
inline const char* FilmSizePresetText(const FilmSizePreset& preset, int unit) {
    return unit == 0 ? preset.millimetres : preset.inches;
}
