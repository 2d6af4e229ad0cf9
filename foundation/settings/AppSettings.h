// The program's one record of user settings and its settings file beside the executable.
//
// Thread rule: the UI thread owns the record; the cutting transfer task reads PrintCut on a
// pool thread, with no lock (an int written only while no transfer runs).
#pragma once

#include <string>

class AppSettings {
public:
    AppSettings();

    // Reads the settings file when it exists; a missing key or one that fails its test keeps
    // the current value. KeepOldDraw is never read.
    void Load();
    // Rewrites the settings file, keeping its unknown sections, keys and comments.
    void Save();
    // The same on a file of the caller's choice.
    void LoadFile(const std::string& path);
    void SaveFile(const std::string& path);
    // The executable's folder, "//", "ArdenixDudOD.exe.Ini" (fixed: renaming the executable
    // does not rename it).
    static std::string FilePath();

    int GetOpenThread() const { return OpenThread; }
    int GetUserUnit() const { return UserUnit; }
    int GetKeepOldDraw() const { return KeepOldDraw; }
    int GetPrintCut() const { return PrintCut; }
    int GetSumWaitTime() const { return SumWaitTime; }
    int GetOffsetEnd() const { return OffsetEnd; }
    int GetOffsetStart() const { return OffsetStart; }
    int GetScreenTri() const { return ScreenTri; }
    float GetNestWidth() const { return NestWidth; }
    float GetNestLength() const { return NestLength; }
    float GetSpaceParts() const { return SpaceParts; }
    float GetSegmentValue() const { return SegmentValue; }
    float GetFilmLineValue() const { return FilmLineValue; }
    const std::string& GetPrinter() const { return Printer; }
    const std::string& GetStopPos() const { return StopPos; }
    const std::string& GetFilmSizeText() const { return FilmSize; }
    void GetXYValue(int& x, int& y) const;
    // Width and length around the last '*'; 1520 by 15000 when there is none.
    void GetFilmSize(float& width, float& length) const;

    void SetOpenThread(int value) { OpenThread = value; }
    void SetUserUnit(int value) { UserUnit = value; }
    void SetKeepOldDraw(int value) { KeepOldDraw = value; }
    void SetPrintCut(int value) { PrintCut = value; }
    void SetSumWaitTime(int value) { SumWaitTime = value; }
    void SetOffsetEnd(int value) { OffsetEnd = value; }
    void SetOffsetStart(int value) { OffsetStart = value; }
    void SetScreenTri(int value) { ScreenTri = value; }
    void SetNestWidth(float value) { NestWidth = value; }
    void SetNestLength(float value) { NestLength = value; }
    void SetSpaceParts(float value) { SpaceParts = value; }
    void SetSegmentValue(float value) { SegmentValue = value; }
    void SetPrinter(const std::string& value) { Printer = value; }
    void SetStopPos(const std::string& value) { StopPos = value; }
    void SetFilmSize(const std::string& value) { FilmSize = value; }

private:
    // The field names are the keys they are stored under.
    int OpenThread;
    int UserUnit;
    int KeepOldDraw;
    int PrintCut;  // 2 selects 9600 baud, other values 38400
    float NestWidth;
    float NestLength;
    float SpaceParts;
    int SumWaitTime;
    std::string Printer;  // ANSI; empty: the cutting dialog takes its first machine
    std::string StopPos;  // ANSI
    int OffsetEnd;        // tenths
    int OffsetStart;      // tenths
    float SegmentValue;
    float FilmLineValue;
    int XValue;  // steps per inch along X (1016 unscaled)
    int YValue;
    int ScreenTri;
    std::string FilmSize;  // "width*length"
};
