#pragma once

#include <cstdint>
#include <string>

// The in-memory builder of plotter command text that every dialect generator writes with:
// pen-up and pen-down moves in three coordinate forms, a pen selection and two fixed
// headers. Coordinates arrive as doubles in plotter units and are written truncated toward
// zero as 32-bit decimal integers. A value that is not finite or does not fit is never
// written wrapped: the writer writes nothing for it and remembers the fault (InRange()),
// so the generator can drop the whole text. One writer per generator call; not shared.
class PltCommandWriter {
public:
    PltCommandWriter() = default;
    PltCommandWriter(const PltCommandWriter&) = delete;
    PltCommandWriter& operator=(const PltCommandWriter&) = delete;

    // "PU" once after SetPenUp, else "PD"; then X "," Y ";".
    void MoveTo(double x, double y);
    // As MoveTo, in the form X " " Y " " ";".
    void MoveToSpaced(double x, double y);
    // HP-GL chained pairs: "PU" X "," Y " " after SetPenUp; otherwise "PD" once after
    // SetChain, then X "," Y and " " when last, "," when not.
    void ChainTo(double x, double y, bool last);
    void WritePen(std::string pen, bool write);
    void WritePlateHeader(int a, int b);
    void WriteTB26Header(int length);
    // Fixed words of the dialects ("IN;", "!PG;").
    void WriteText(const std::string& text);
    // Writes a value computed in plotter units, truncated as a coordinate.
    void WriteNumber(double value);
    // The truncated value for a header or feed field; 0, and the fault remembered, when it
    // does not fit.
    std::int32_t Checked(double value);

    // Starts a path or a single positioning move: the next move is a pen-up move and the
    // next chained pen-down coordinate opens with "PD".
    void StartPath() {
        penUp = true;
        chain = true;
    }
    void SetPenUp(bool on) { penUp = on; }
    void SetChain(bool on) { chain = on; }

    // False once a value was out of the 32-bit range or not finite.
    bool InRange() const { return inRange; }
    std::string GetText() const { return text; }

    // The coordinate rule: truncation toward zero into the 32-bit range; false when the
    // value is not finite or its truncation does not fit.
    static bool Truncate(double value, std::int32_t& out);

private:
    void WritePair(double x, double y, const char* between, const char* after);
    const char* TakePenWord();

    void AppendInt(std::int64_t n);

    std::string text;
    bool penUp = false;
    bool chain = false;
    bool inRange = true;
};
