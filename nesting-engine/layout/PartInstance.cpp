#include "nesting-engine/layout/PartInstance.h"

PartInstance::PartInstance(PartType* partType, int copy)
    : type(partType),
      instanceKey(static_cast<uint32_t>(partType->clientId) << 16 | (static_cast<uint32_t>(copy) & 0xFFFF)),
      typeKey(static_cast<uint32_t>(partType->index) << 16 | (static_cast<uint32_t>(copy) & 0xFFFF)),
      baseAngle(partType->appliedRotation),
      orientationPick(0, std::max<int>(0, static_cast<int>(partType->orientations.size()) - 1)) {
    const IntPolygon& base = type->variants[0]->outline;
    x = static_cast<int32_t>((base.minX + base.maxX) / 2);
    y = static_cast<int32_t>((base.minY + base.maxY) / 2);
    x0 = base.minX;
    x1 = base.maxX;
    y0 = base.minY;
    y1 = base.maxY;
    if (type->orientations.size() == 1)
        word |= kSingleOrientation;
    if (type->isObstacle)
        word |= kObstacleBit;
    for (int32_t code : type->orientations)
        contactLists[static_cast<size_t>(code)] = type->contactRegions[static_cast<size_t>(code)];
    if (!type->orientations.empty() && type->orientations.front() != 0)
        SetOrientation(type->orientations.front());
}

void PartInstance::SwitchBox(int code) {
    if (code % 2 != Orientation() % 2) {
        const IntPolygon& box = type->variants[static_cast<size_t>(code)]->outline;
        x0 = box.minX + x;
        x1 = box.maxX + x;
        y0 = box.minY + y;
        y1 = box.maxY + y;
    }
    word = (word & ~kCodeMask) | static_cast<uint32_t>(code);
}

void PartInstance::SetOrientation(int code) {
    if (code == Orientation())
        return;
    SwitchBox(code);
    PackedPoint& stored = storedPositions[static_cast<size_t>(code)];
    BoxListTranslate(contactLists[static_cast<size_t>(code)], int64_t(x) - stored.x, int64_t(y) - stored.y);
    stored = PackedPoint(x, y);
}

void PartInstance::MoveTo(int code, int32_t px, int32_t py) {
    if (code != Orientation())
        SwitchBox(code);
    const int64_t dx = int64_t(px) - x, dy = int64_t(py) - y;
    x0 += dx;
    x1 += dx;
    y0 += dy;
    y1 += dy;
    x = px;
    y = py;
    PackedPoint& stored = storedPositions[static_cast<size_t>(code)];
    BoxListTranslate(contactLists[static_cast<size_t>(code)], int64_t(px) - stored.x, int64_t(py) - stored.y);
    stored = PackedPoint(px, py);
}

void PartInstance::ShiftY(int32_t dy) {
    y += dy;
    y0 += dy;
    y1 += dy;
    const size_t code = static_cast<size_t>(Orientation());
    BoxListTranslateY(contactLists[code], dy);
    storedPositions[code].y += dy;
}

void PartInstance::TranslateBox(int64_t dx, int64_t dy) {
    x = static_cast<int32_t>(x + dx);
    y = static_cast<int32_t>(y + dy);
    x0 += dx;
    x1 += dx;
    y0 += dy;
    y1 += dy;
}

void PartInstance::SetOrientationBox(int code) {
    if (code != Orientation())
        SwitchBox(code);
}

int PartInstance::RandomOrientation() {
    if ((word & kSingleOrientation) != 0 || type->orientations.empty())
        return type->orientations.empty() ? 0 : type->orientations.front();
    return type->orientations[static_cast<size_t>(orientationPick(random))];
}
