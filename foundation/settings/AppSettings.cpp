/*
 * Carries the settings between the record's fields and an INI file. The constructor sets the
 * defaults, and loading replaces a field only when its stored value passes that field's test, so a
 * missing file or key leaves what was there. Saving loads the file first, replaces the known keys
 * in it and writes it back. Section and key names are spelled out in both LoadFile and SaveFile,
 * and a key changed in one has to change in the other.
 */
#include "foundation/settings/AppSettings.h"

#include "foundation/formats/CIniFile.h"
#include "foundation/system/PathHelpers.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kProgramFileName = "ArdenixDudOD.exe";
constexpr const char* kSettingsSuffix = ".Ini";
// Read with these when the key is missing; no valid value equals them.
constexpr double kMissingFloat = -1.0;
constexpr int kMissingCount = -1;
constexpr int kMissingInt = -10;
constexpr const char* kMissingText = "NotFound";

constexpr float kDefaultFilmWidth = 1520;
constexpr float kDefaultFilmLength = 15000;

void TakeNonNegative(CIniFile& file, const char* section, const char* key, float& field) {
    const double value = file.GetDouble(section, key, kMissingFloat);
    // Zero counts as a value here: a stored 0 replaces the default, while a missing key (-1) or a
    // stored negative number leaves the field alone.
    if (value >= 0) {
        field = static_cast<float>(value);
    }
}

void TakeNonNegative(CIniFile& file, const char* section, const char* key, int& field) {
    const int value = file.GetInt(section, key, kMissingInt);
    if (value >= 0) {
        field = value;
    }
}

void TakePositive(CIniFile& file, const char* section, const char* key, int& field) {
    const int value = file.GetInt(section, key, kMissingCount);
    // Zero is refused here: a stored 0 for SumWaitTime leaves a new record at 180.
    if (value > 0) {
        field = value;
    }
}

void TakeText(CIniFile& file, const char* section, const char* key, std::string& field) {
    const char* value = file.GetString(section, key, kMissingText);
    // Compared by content, because the returned pointer need not be kMissingText itself.
    if (std::strcmp(value, kMissingText) != 0) {
        field = value;
    }
}

}  // namespace

// Printer and StopPos start empty, and SaveFile writes neither while it is empty. The FilmSize
// text yields the same 1520 by 15000 that GetFilmSize falls back to.
AppSettings::AppSettings()
    : OpenThread(1), UserUnit(0), KeepOldDraw(0), PrintCut(3), NestWidth(1490), NestLength(1), SpaceParts(2),
      SumWaitTime(180), OffsetEnd(10), OffsetStart(5), SegmentValue(500), FilmLineValue(5), XValue(1016), YValue(1016),
      ScreenTri(1), FilmSize("1520*15000") {}

std::string AppSettings::FilePath() {
    // With the executable in "C:/App" this gives "C:/App//ArdenixDudOD.exe.Ini".
    return GetModuleDir(kProgramFileName) + "//" + kProgramFileName + kSettingsSuffix;
}

void AppSettings::Load() {
    LoadFile(FilePath());
}

void AppSettings::Save() {
    SaveFile(FilePath());
}

void AppSettings::LoadFile(const std::string& path) {
    // Without a readable file the record keeps its present values, and the caller is not told.
    if (!FileExistsA(path)) {
        return;
    }
    CIniFile file;
    file.Load(path.c_str());
    TakeNonNegative(file, "NestParm", "NestWidth", NestWidth);
    TakeNonNegative(file, "NestParm", "NestLength", NestLength);
    TakeNonNegative(file, "NestParm", "SpaceParts", SpaceParts);
    TakePositive(file, "NestParm", "SumWaitTime", SumWaitTime);
    TakeText(file, "PrintParm1", "Printer", Printer);
    TakeText(file, "PrintParm2", "StopPos", StopPos);
    TakeNonNegative(file, "PrintParm3", "SegmentValue", SegmentValue);
    // The field's type picks the overload: XValue is an int and is read with GetInt, while the
    // float SegmentValue above goes through GetDouble. Changing a field's type therefore also
    // changes how its key is read.
    TakeNonNegative(file, "PrintParm4", "XValue", XValue);
    TakeNonNegative(file, "PrintParm4", "YValue", YValue);
    TakeNonNegative(file, "SystemSet", "OffsetEnd", OffsetEnd);
    TakeNonNegative(file, "SystemSet", "OffsetStart", OffsetStart);
    TakeNonNegative(file, "SystemSet", "ScreenTri", ScreenTri);
    TakeNonNegative(file, "SystemSet", "OpenThread", OpenThread);
    TakeNonNegative(file, "SystemSet", "UserUnit", UserUnit);
    TakeText(file, "FilmSize", "Data", FilmSize);
    TakePositive(file, "PrintParm1", "PrintCut", PrintCut);
    // Unlike the other floating values, 0 is no line value.
    const double filmLine = file.GetDouble("PrintParm1", "FilmLineValue", kMissingFloat);
    if (filmLine > 0) {
        FilmLineValue = static_cast<float>(filmLine);
    }
    file.Close();
}

void AppSettings::SaveFile(const std::string& path) {
    CIniFile file;
    // The present content has to be in memory before the edits below, since the whole file is
    // rewritten at the end; without this step the unknown sections and comments would be lost.
    file.Load(path.c_str());

    file.DeleteKey("NestParm", "NestWidth");
    file.DeleteKey("NestParm", "NestLength");
    file.DeleteKey("NestParm", "SpaceParts");
    file.DeleteKey("NestParm", "SumWaitTime");
    file.SetDouble("NestParm", "NestWidth", NestWidth);
    file.SetDouble("NestParm", "NestLength", NestLength);
    file.SetDouble("NestParm", "SpaceParts", SpaceParts);
    file.SetInt("NestParm", "SumWaitTime", SumWaitTime);

    // An empty text is never written, and an old one in the file stays.
    if (!Printer.empty()) {
        file.DeleteKey("PrintParm1", "Printer");
    }
    file.DeleteKey("PrintParm1", "PrintCut");
    file.DeleteKey("PrintParm1", "FilmLineValue");
    if (!Printer.empty()) {
        file.SetString("PrintParm1", "Printer", Printer.c_str());
    }
    file.SetInt("PrintParm1", "PrintCut", PrintCut);
    file.SetDouble("PrintParm1", "FilmLineValue", FilmLineValue);

    if (!StopPos.empty()) {
        file.DeleteKey("PrintParm2", "StopPos");
        file.SetString("PrintParm2", "StopPos", StopPos.c_str());
    }

    file.DeleteKey("PrintParm3", "SegmentValue");
    file.SetDouble("PrintParm3", "SegmentValue", SegmentValue);

    file.DeleteKey("PrintParm4", "XValue");
    file.DeleteKey("PrintParm4", "YValue");
    file.SetInt("PrintParm4", "XValue", XValue);
    file.SetInt("PrintParm4", "YValue", YValue);

    // ScreenTri is set in place, so a comment after it survives.
    file.DeleteKey("SystemSet", "OffsetEnd");
    file.DeleteKey("SystemSet", "OffsetStart");
    file.DeleteKey("SystemSet", "KeepOldDraw");
    file.DeleteKey("SystemSet", "OpenThread");
    file.DeleteKey("SystemSet", "UserUnit");
    file.SetInt("SystemSet", "OffsetEnd", OffsetEnd);
    file.SetInt("SystemSet", "OffsetStart", OffsetStart);
    file.SetInt("SystemSet", "KeepOldDraw", KeepOldDraw);
    file.SetInt("SystemSet", "ScreenTri", ScreenTri);
    file.SetInt("SystemSet", "OpenThread", OpenThread);
    file.SetInt("SystemSet", "UserUnit", UserUnit);

    if (!FilmSize.empty()) {
        file.DeleteKey("FilmSize", "Data");
        file.SetString("FilmSize", "Data", FilmSize.c_str());
    }

    file.Save(path.c_str());
    file.Close();
}

void AppSettings::GetXYValue(int& x, int& y) const {
    x = XValue;
    y = YValue;
}

void AppSettings::GetFilmSize(float& width, float& length) const {
    // "1520*15000" has its star at 4, so the width is read from "1520" and the length from
    // "15000". The defaults apply only when there is no star: atof turns a part that does not
    // begin with a number into 0, so "*15000" gives a width of 0.
    const std::size_t star = FilmSize.rfind('*');
    if (star == std::string::npos) {
        width = kDefaultFilmWidth;
        length = kDefaultFilmLength;
        return;
    }
    width = static_cast<float>(std::atof(FilmSize.substr(0, star).c_str()));
    length = static_cast<float>(std::atof(FilmSize.substr(star + 1).c_str()));
}
