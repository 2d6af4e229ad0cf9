/*
 * Fetches character outlines from GDI and turns them into closed point loops. GetTextGlyphContours
 * asks for the outlines, OutlineBuffer decodes the bytes into runs placed at the pen,
 * GlyphContourToLoop joins the runs of a contour, and GlyphLoopToFloats writes a loop as floats.
 * Until that last step y points downwards.
 */
#include "view/TextGlyphOutline.h"

#include "geometry/CubicFlattening.h"
#include "geometry/CurveSmoothing.h"
#include "platform/gdi/WinGdi.h"

#include <cstdint>
#include <cstring>

namespace {

// The fraction counts upwards from the whole part, also below zero: value -2 with fract 32768 is
// -1.5.
double FixedValue(const FIXED& f) {
    return f.value + f.fract / 65536.0;
}

// The glyph outline buffer of GGO_BEZIER read as contours, each point placed at the pen.
class OutlineBuffer {
public:
    OutlineBuffer(const std::vector<std::uint8_t>& bytes, double penX, double penY) : data(bytes), px(penX), py(penY) {}

    // Walks the polygons by their byte lengths. Structures are copied out with memcpy, as the byte
    // buffer promises no alignment for them.
    void ReadInto(TextGlyph& glyph) const {
        std::size_t at = 0;
        while (at + sizeof(TTPOLYGONHEADER) <= data.size()) {
            TTPOLYGONHEADER header;
            std::memcpy(&header, data.data() + at, sizeof header);
            // cb covers the header and its runs. A length below the header size would stop the
            // walk from advancing properly, a larger one than the rest would read past the buffer.
            if (header.cb < sizeof header || header.cb > data.size() - at)
                return;  // a polygon that does not fit its buffer ends the outline
            GlyphContour contour;
            const Position3D start = Place(header.pfxStart);
            const std::size_t end = at + header.cb;
            std::size_t pos = at + sizeof header;
            while (pos + 2 * sizeof(WORD) <= end) {
                WORD type = 0;
                WORD count = 0;
                std::memcpy(&type, data.data() + pos, sizeof type);
                std::memcpy(&count, data.data() + pos + sizeof type, sizeof count);
                pos += 2 * sizeof(WORD);
                // Dividing the remaining bytes avoids an overflowing product. A run that does not
                // fit ends this contour, but the runs already read are kept and the next polygon
                // is still visited.
                if (count > (end - pos) / sizeof(POINTFX))
                    break;
                GlyphCurveRecord record;
                record.type = type;
                // Later runs do not repeat their start: it is the last point of the run before.
                if (contour.empty())
                    record.points.push_back(start);
                for (WORD i = 0; i < count; ++i, pos += sizeof(POINTFX)) {
                    POINTFX p;
                    std::memcpy(&p, data.data() + pos, sizeof p);
                    record.points.push_back(Place(p));
                }
                contour.push_back(std::move(record));
            }
            if (!contour.empty())
                glyph.push_back(std::move(contour));
            at = end;
        }
    }

private:
    // Font outlines have y upwards, so it is subtracted: with the pen at (100, 0), the point (5,
    // 7) lands at (105, -7).
    Position3D Place(const POINTFX& p) const {
        return Position3D(static_cast<float>(px + FixedValue(p.x)), static_cast<float>(py - FixedValue(p.y)), 0.0f,
                          1.0f);
    }

    // Held by reference, so the buffer must outlive this reader.
    const std::vector<std::uint8_t>& data;
    double px;
    double py;
};

PlanePoint Plane(const Position3D& p) {
    return {p.X(), p.Y()};
}

// Each span takes its start from the end of loop and its other three points from the list. first
// skips a start point that is already in loop.
void AppendSampledCubics(const std::vector<Position3D>& points, std::size_t first, std::vector<Position3D>& loop) {
    std::vector<PlanePoint> samples;
    // Seven points with first 1 give spans at 1 and 4; one or two points left over are ignored. An
    // empty loop has no start, so nothing is added.
    for (std::size_t i = first; i + 3 <= points.size() && !loop.empty(); i += 3) {
        samples.clear();
        // A span that cannot be flattened adds nothing, and the next one then starts from the same
        // loop end.
        if (!FlattenCubic(Plane(loop.back()), Plane(points[i]), Plane(points[i + 1]), Plane(points[i + 2]),
                          kGlyphSampleTolerance, kCubicFlatteningMaxDepth, samples))
            continue;
        for (const PlanePoint& s : samples)
            loop.emplace_back(static_cast<float>(s.x), static_cast<float>(s.y), 0.0f, 1.0f);
    }
}

}  // namespace

bool GetTextGlyphContours(HDC dc, int height, int spacing, const std::wstring& fontName, const std::wstring& text,
                          std::vector<TextGlyph>& out) {
    if (text.empty())
        return false;
    // A negative height asks GDI for the character height; a positive one would mean the cell
    // height.
    HFONT font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, fontName.c_str());
    if (!font)
        return false;
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    MAT2 identity;
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    double px = 0.0;
    double py = 0.0;
    const std::size_t before = out.size();
    std::vector<std::uint8_t> buffer;
    for (const wchar_t c : text) {
        GLYPHMETRICS glyphMetrics;
        const auto code = static_cast<UINT>(c);
        // Without a buffer the call returns the number of bytes needed; the second call fills
        // them.
        const DWORD size = GetGlyphOutlineW(dc, code, GGO_BEZIER, &glyphMetrics, 0, nullptr, &identity);
        TextGlyph glyph;
        if (size != GDI_ERROR && size > 0) {
            buffer.assign(size, 0);
            if (GetGlyphOutlineW(dc, code, GGO_BEZIER, &glyphMetrics, size, buffer.data(), &identity) != GDI_ERROR)
                OutlineBuffer(buffer, px, py).ReadInto(glyph);
        }
        // A space has size 0 and gives no glyph but still moves the pen. A failed query moves
        // nothing. With cells of 12 and spacing 3 the second character starts at 15.
        if (size != GDI_ERROR) {
            px += glyphMetrics.gmCellIncX + spacing;
            py += glyphMetrics.gmCellIncY;
        }
        if (!glyph.empty())
            out.push_back(std::move(glyph));
    }
    // The old font goes back first, because a font must not be deleted while a device context
    // holds it.
    if (previous && previous != HGDI_ERROR)
        SelectObject(dc, previous);
    DeleteObject(font);
    // out may already hold glyphs of earlier calls, so only growth counts as success.
    return out.size() > before;
}

void GlyphContours2PtLoops(const TextGlyph& glyph, std::vector<std::vector<Position3D>>& loops) {
    for (const GlyphContour& contour : glyph) {
        std::vector<Position3D> loop;
        GlyphContourToLoop(contour, loop);
        // Pushed even when empty, as for a contour of quadratic runs only, so loops stay in step
        // with contours.
        loops.push_back(std::move(loop));
    }
}

// loop should come in empty: its first point is taken as the contour's start when closing.
void GlyphContourToLoop(const GlyphContour& contour, std::vector<Position3D>& loop) {
    bool first = true;
    for (const GlyphCurveRecord& record : contour) {
        // The first run starts with the contour's start point.
        const std::size_t head = first && !record.points.empty() ? 1 : 0;
        // Only these two types need the start added separately; the smooth curve below receives it
        // among its own points.
        if (head == 1 && (record.type == GlyphCurveRecord::kPolyline || record.type == GlyphCurveRecord::kCubic))
            loop.push_back(record.points.front());
        first = false;
        switch (record.type) {
        case GlyphCurveRecord::kPolyline:
            loop.insert(loop.end(), record.points.begin() + static_cast<std::ptrdiff_t>(head), record.points.end());
            break;
        case GlyphCurveRecord::kCubic:
            AppendSampledCubics(record.points, head, loop);
            break;
        case GlyphCurveRecord::kQuadratic:
            break;
        default: {
            std::vector<Position3D> smooth;
            SmoothCurveThroughPoints(record.points, smooth);
            for (const Position3D& p : smooth)
                loop.emplace_back(p.X(), p.Y(), 0.0f, 1.0f);
            break;
        }
        }
    }
    // GDI leaves the closing edge implicit, so the start is repeated unless the outline already
    // ends there.
    if (!loop.empty() && !loop.back().isEqual(loop.front()))
        loop.push_back(loop.front());
}

void GlyphLoopToFloats(const Position3D& position, const std::vector<Position3D>& loop, std::vector<float>& out) {
    out.reserve(out.size() + loop.size() * 3);
    for (const Position3D& p : loop) {
        out.push_back(position.X() + p.X());
        // A loop point (5, -7) at position (100, 50) becomes (105, 57).
        out.push_back(position.Y() - p.Y());
        out.push_back(0.0f);
    }
}
