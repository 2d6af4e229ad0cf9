#pragma once

#include "files/ImportBox.h"
#include "files/ImportPoint.h"
#include "files/ImportPointList.h"

#include <cstdint>

// One imported polyline with its state in the joining and nesting passes.
class ImportContour {
public:
    // Values of the status field.
    static constexpr int kOpen = 0;
    static constexpr int kClosed = 1;
    static constexpr int kMerged = -1;
    static constexpr int kDropped = -2;
    // Kinds set here; the DXF reader stores its entity kinds.
    static constexpr int kKindUnset = -1;
    static constexpr int kKindJoined = 17;
    static constexpr int kKindClosed = 18;

    void Reset();
    // Copies the points; an empty list changes nothing.
    void SetPoints(const ImportPointList& pts);
    // The same, taking the list over.
    void SetPoints(ImportPointList&& pts);
    void UpdateBox();
    bool TryClose();
    // TryClose succeeds at every tolerance (closed by its flag or its kind).
    bool ClosesAtAnyTolerance() const;
    // -1 when nothing was joined, else the case number 1 to 6.
    int Join(ImportContour& other);
    bool IsSameContour(const ImportContour& other) const;
    void RemoveDuplicatePoints();

    ImportPoint GetFirstPoint() const;
    ImportPoint GetLastPoint() const;
    const ImportPointList& GetPoints() const { return points; }
    double GetLength() const { return length; }
    ImportPoint GetBoxMin() const { return ImportPoint(boxMinX, boxMinY, 0.0); }
    ImportPoint GetBoxMax() const { return ImportPoint(boxMaxX, boxMaxY, 0.0); }
    int GetStatus() const { return status; }
    int GetKind() const { return kind; }
    int GetOuter() const { return outer; }
    bool IsClosed() const { return closed; }
    double GetTolerance() const { return tolerance; }
    bool IsEmpty() const { return points.empty(); }

    void SetStatus(int value) { status = value; }
    void SetClosed(bool value) { closed = value; }
    void SetTolerance(double value) { tolerance = value; }
    void SetKind(int value) { kind = value; }
    void SetOuter(int value) { outer = value; }

private:
    void SetBox(const ImportBox& box);

    int32_t status = kOpen;
    int32_t kind = kKindUnset;
    int32_t outer = 0;
    bool closed = false;
    double tolerance = 0.0;
    double length = 0.0;
    // The box in x and y, in the single precision of ImportBox.
    float boxMinX = 0.0f;
    float boxMinY = 0.0f;
    float boxMaxX = 0.0f;
    float boxMaxY = 0.0f;
    ImportPointList points;
};
