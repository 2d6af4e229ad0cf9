/*
 * Draws colours, borders, round clips, text and skin images with cairo into an ARGB32 surface that
 * the canvas owns. Resize makes the surface and its context; BeginPaint then limits drawing to one
 * area and clears it, and EndPaint undoes the clips and ends the pass. Outside such a pass the
 * drawing calls change no pixels, while measuring text works at any time on a scratch surface.
 * Text is broken into lines, and each line into runs of the main or the fallback face, by the same
 * helpers for measuring and drawing, so that both agree. CopyTo hands the finished pixels out.
 */
#include "platform/ui/UIRasterCanvas.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "platform/gdi/FontFace.h"
#include "platform/ui/UIFontTable.h"
#include "platform/ui/UIImageTable.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/CodePage.h"

namespace {

// Right and bottom are exclusive, so a rectangle with equal or swapped edges holds no pixel.
bool Empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Takes 0xAARRGGBB, not premultiplied: 0x80FF0000 with alpha is red at 128 / 255, about half, and
// without alpha it is solid red.
void SetColor(cairo_t* cr, DWORD argb, bool withAlpha) {
    double a = withAlpha ? ((argb >> 24) & 0xFF) / 255.0 : 1.0;
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, a);
}

// One cairo face per font source, face of the font file and synthesis; they live as long as
// the process, since cairo keeps scaled fonts of a face in caches of its own.
cairo_font_face_t* FontFace(ardenix::FontSource source, int faceIndex, bool bold, bool italic) {
    static std::mutex mutex;
    static std::map<std::tuple<ardenix::FontSource, int, bool, bool>, cairo_font_face_t*> faces;  // guarded by mutex
    // Held while the font is opened too, so two threads asking for the same key can't both create
    // a face.
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(source, faceIndex, bold, italic);
    auto found = faces.find(key);
    if (found != faces.end())
        return found->second;
    FT_Face face = ardenix::OpenFontFace(faceIndex, source);
    // A failure is not stored in the map, so the next call with this key tries to open the font
    // again.
    if (face == nullptr)
        return nullptr;
    // The cairo face goes on using the FT_Face, which therefore must stay open as long as the
    // cairo face is kept.
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_DEFAULT);
    unsigned int synthesize = (bold ? static_cast<unsigned int>(CAIRO_FT_SYNTHESIZE_BOLD) : 0u) |
                              (italic ? static_cast<unsigned int>(CAIRO_FT_SYNTHESIZE_OBLIQUE) : 0u);
    // Synthesis is set on the cairo face itself and shows in whatever is drawn with it; that is
    // why bold and italic are part of the key.
    if (synthesize != 0)
        cairo_ft_font_face_set_synthesize(cairoFace, synthesize);
    faces.emplace(key, cairoFace);
    return cairoFace;
}

// The faces a font of the skin draws with: the main one, and the fallback for the characters
// the main one lacks (as GDI text links fonts).
struct TextFaces {
    // Set by Select and used by ForEachRun to decide which face draws which characters, so Select
    // must succeed before the other methods are used.
    int faceIndex = 0;
    cairo_font_face_t* main = nullptr;
    cairo_font_face_t* fallback = nullptr;  // may be null: then the main face draws all
    double size = 1;

    // Sets the main face on cr; false when there is none.
    bool Select(cairo_t* cr, const TFontInfo& info) {
        faceIndex = ardenix::FontFaceIndex(info.sFontName);
        main = FontFace(ardenix::FontSource::Main, faceIndex, info.bBold, info.bItalic);
        fallback = FontFace(ardenix::FontSource::Fallback, faceIndex, info.bBold, info.bItalic);
        // Keeps the font size positive for a height of zero or less.
        size = std::max(1, info.iHeight);
        if (main == nullptr)
            return false;
        Use(cr, ardenix::FontSource::Main);
        return true;
    }
    void Use(cairo_t* cr, ardenix::FontSource source) const {
        // A run meant for the fallback is drawn with the main face when there is no fallback.
        cairo_set_font_face(cr, source == ardenix::FontSource::Fallback && fallback ? fallback : main);
        cairo_set_font_size(cr, size);
    }
    // Calls draw(utf8 of the run) with each run's face set on cr, in order.
    template <typename Draw> void ForEachRun(cairo_t* cr, const std::wstring& text, Draw draw) const {
        // The runs give begin and end as positions in text, with the end exclusive; each part is
        // converted to UTF-8 since cairo's text calls take that.
        for (const ardenix::FontRun& run : ardenix::SplitFontRuns(faceIndex, text)) {
            Use(cr, run.source);
            draw(ardenix::ToUtf8(text.substr(run.begin, run.end - run.begin)));
        }
        // Puts the main face back as Select left it, so font metrics read afterwards don't depend
        // on which run came last.
        Use(cr, ardenix::FontSource::Main);
    }
};

// Adds up the pen advances of the runs, not the widths of their ink, so that spaces count. This is
// also how far ShowText moves.
double Advance(cairo_t* cr, const TextFaces& faces, const std::wstring& text) {
    double advance = 0;
    faces.ForEachRun(cr, text, [&](const std::string& utf8) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, utf8.c_str(), &extents);
        advance += extents.x_advance;
    });
    return advance;
}

// Shows the text with its baseline starting at the current point.
void ShowText(cairo_t* cr, const TextFaces& faces, const std::wstring& text) {
    // cairo_show_text leaves the current point at the end of what it drew, so the next run follows
    // on without a move.
    faces.ForEachRun(cr, text, [&](const std::string& utf8) { cairo_show_text(cr, utf8.c_str()); });
}

// Characters after which a line may break: spaces, and any wide (CJK) character.
bool BreaksAfter(wchar_t c) {
    return c == L' ' || c == L'\t' || c >= 0x2E80;
}

// Greedy word wrap of one paragraph into lines no wider than width.
void Wrap(cairo_t* cr, const TextFaces& faces, const std::wstring& paragraph, double width,
          std::vector<std::wstring>& lines) {
    std::wstring line;
    size_t start = 0;
    // Takes one word at a time and adds it to the line while it fits. With room for five equal
    // characters, "aa bb cc" first takes "aa ", then "aa bb ", whose trimmed form is just five
    // wide; "cc" no longer fits and starts the second line.
    while (start < paragraph.size()) {
        size_t end = start;
        while (end < paragraph.size() && !BreaksAfter(paragraph[end]))
            ++end;
        if (end < paragraph.size())
            ++end;  // the breaking character stays with its word
        std::wstring word = paragraph.substr(start, end - start);
        start = end;
        std::wstring candidate = line + word;
        // Measured without its trailing spaces, so that a space after the last word doesn't push
        // that word to the next line.
        std::wstring trimmed = candidate;
        while (!trimmed.empty() && trimmed.back() == L' ')
            trimmed.pop_back();
        // An empty line takes any word, even one wider than the width; otherwise an empty line
        // would be put out before it. Such a word is not split.
        if (line.empty() || Advance(cr, faces, trimmed) <= width) {
            line = candidate;
            continue;
        }
        lines.push_back(line);
        line = word;
    }
    while (!line.empty() && line.back() == L' ')
        line.pop_back();
    // Also reached for an empty paragraph, which gives one empty line and so keeps blank lines in
    // the text.
    lines.push_back(line);
}

// The lines a text is drawn in: one for DT_SINGLELINE, else one per paragraph, wrapped to the
// width with DT_WORDBREAK.
std::vector<std::wstring> BreakLines(cairo_t* cr, const TextFaces& faces, const std::wstring& all, UINT style,
                                     double width) {
    std::vector<std::wstring> lines;
    if (style & DT_SINGLELINE) {
        std::wstring one = all;
        // Line breaks become spaces and carriage returns vanish, so "a\r\nb" is drawn as "a b".
        std::replace(one.begin(), one.end(), L'\n', L' ');
        one.erase(std::remove(one.begin(), one.end(), L'\r'), one.end());
        lines.push_back(one);
        return lines;
    }
    size_t start = 0;
    // The bound includes the size, so a text ending in a line feed gets a last empty line: "a\n"
    // gives "a" and "".
    while (start <= all.size()) {
        size_t end = all.find(L'\n', start);
        if (end == std::wstring::npos)
            end = all.size();
        std::wstring paragraph = all.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == L'\r')
            paragraph.pop_back();
        if (style & DT_WORDBREAK)
            Wrap(cr, faces, paragraph, width, lines);
        else
            lines.push_back(paragraph);
        start = end + 1;
    }
    return lines;
}

// The longest start of the line that fits width with "..." after it.
std::wstring WithEllipsis(cairo_t* cr, const TextFaces& faces, const std::wstring& line, double width) {
    if (Advance(cr, faces, line) <= width)
        return line;
    std::wstring text = line;
    // Drops one character at a time and measures again with the dots. When nothing of the line
    // fits, the dots alone are returned, even if they are wider than width.
    while (!text.empty() && Advance(cr, faces, text + L"...") > width)
        text.pop_back();
    return text + L"...";
}

// An image description taken apart. source is in pixels of the image, dest is relative to the item
// and not yet scaled, and both are read only when their flag is set. corner holds four border
// widths, not a rectangle. A fade of 255 is opaque and a mask of 0 means none was given.
struct ImageParts {
    CDuiString file;
    RECT source;
    bool hasSource = false;
    RECT dest;
    bool hasDest = false;
    RECT corner;
    int fade = 255;
    bool hole = false;
    DWORD mask = 0;
};

ImageParts ParseImage(LPCTSTR description) {
    ImageParts parts;
    CDuiString text(description);
    // A description without any equals sign is the file name itself; the other parts then keep
    // their defaults.
    if (text.Find(L'=') < 0) {
        parts.file = text;
        return parts;
    }
    UIAttr::ForEachAttribute(description, [&](const CDuiString& name, const CDuiString& value) {
        if (name == L"file" || name == L"res")
            parts.file = value;
        else if (name == L"source")
            parts.source = UIAttr::ParseRect(value), parts.hasSource = true;
        else if (name == L"dest")
            parts.dest = UIAttr::ParseRect(value), parts.hasDest = true;
        else if (name == L"corner")
            parts.corner = UIAttr::ParseRect(value);
        else if (name == L"fade")
            parts.fade = std::clamp(UIAttr::ParseInt(value), 0, 255);
        else if (name == L"hole")
            parts.hole = UIAttr::ParseBool(value);
        else if (name == L"mask")
            parts.mask = UIAttr::ParseColor(value);
    });
    return parts;
}

}  // namespace

CRasterCanvas::CRasterCanvas() = default;

CRasterCanvas::~CRasterCanvas() {
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

// Returns true when the surface was replaced or dropped: the old content is gone and must be
// painted again. False means that size and content are unchanged.
bool CRasterCanvas::Resize(int width, int height) {
    // A window beyond these has pixels for its top left part only: a layout's size alone must
    // not take gigabytes.
    constexpr int kMaxSide = 8192;
    constexpr long long kMaxPixels = 32ll << 20;
    width = std::clamp(width, 0, kMaxSide);
    height = std::clamp(height, 0, kMaxSide);
    // The side limit alone would still allow 8192 x 8192, 67108864 pixels. The limit is 33554432,
    // so the height becomes 4096, and at four bytes a pixel the surface takes 128 MiB.
    if (width > 0 && static_cast<long long>(width) * height > kMaxPixels)
        height = static_cast<int>(kMaxPixels / width);
    // A size with a zero side has no surface, so its absence counts as a change only when both
    // sides are positive.
    if (width == m_width && height == m_height && (m_surface != nullptr || width == 0 || height == 0))
        return false;
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_cr = nullptr;
    m_surface = nullptr;
    m_width = width;
    m_height = height;
    if (width > 0 && height > 0) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // cairo reports failure through the status of the surface, not by a null pointer. The size
        // goes back to zero, so drawing does nothing and a later Resize to a positive size tries
        // again.
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {  // out of memory
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
            m_width = m_height = 0;
            return true;
        }
        m_cr = cairo_create(m_surface);
        SetColor(m_cr, kWindowColor, true);
        cairo_paint(m_cr);
    }
    return true;
}

// Cuts the area to the surface first. When nothing is left, no pass starts and the drawing calls
// up to EndPaint have no effect.
void CRasterCanvas::BeginPaint(const RECT& area, DWORD clearColor) {
    m_area = RECT{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, m_width),
                  std::min<LONG>(area.bottom, m_height)};
    m_painting = m_cr != nullptr && !Empty(m_area);
    if (!m_painting)
        return;
    // Matched by the last restore in EndPaint, which takes away the clip to the area.
    cairo_save(m_cr);
    cairo_rectangle(m_cr, m_area.left, m_area.top, m_area.right - m_area.left, m_area.bottom - m_area.top);
    cairo_clip(m_cr);
    // SOURCE replaces the old pixels along with their alpha; with OVER, a translucent clear colour
    // would let the previous picture show through. The drawing that follows needs OVER to blend.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    SetColor(m_cr, clearColor, true);
    cairo_paint(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
}

void CRasterCanvas::EndPaint() {
    if (!m_painting)
        return;
    // Each clip still pushed holds one cairo_save, so these must be undone before the restore that
    // matches BeginPaint.
    for (; m_clips > 0; --m_clips)
        cairo_restore(m_cr);
    cairo_restore(m_cr);
    // Finishes pending drawing before the pixels are read directly from memory.
    cairo_surface_flush(m_surface);
    m_painting = false;
}

// The shared guard of the drawing calls: false outside a pass, for empty rectangles and for those
// that merely share an edge. With an area from 0 to 100, a rectangle starting at 100 does not
// touch it.
bool CRasterCanvas::Touches(const RECT& rc) const {
    return m_painting && rc.left < m_area.right && rc.right > m_area.left && rc.top < m_area.bottom &&
           rc.bottom > m_area.top && !Empty(rc);
}

// Blends by the alpha of the colour, unlike StrokeRect and DrawText, which draw opaque.
void CRasterCanvas::FillColor(const RECT& rc, DWORD argb) {
    if (!Touches(rc))
        return;
    SetColor(m_cr, argb, true);
    cairo_rectangle(m_cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    cairo_fill(m_cr);
}

namespace {
// A rectangle path whose corners are quarter ellipses of the given width and height.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, SIZE round) {
    cairo_new_path(cr);
    // round gives full widths and heights of the ellipses, so the radii are half of it, and at
    // most half the rectangle: a round of 20 on a width of 10 gives 5, not 10.
    const double rx = std::min(round.cx / 2.0, w / 2), ry = std::min(round.cy / 2.0, h / 2);
    // A zero radius would make the scale below impossible to invert, so square corners take a
    // plain rectangle.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // In this scaled space each corner is a quarter of a unit circle, and the sides are counted in
    // radii: a width of 100 with a radius of 10 gives wr = 10.
    cairo_scale(cr, rx, ry);
    const double wr = w / rx, hr = h / ry;
    // Clockwise from the top right corner, as y grows downwards; cairo joins one arc to the next
    // with a straight line.
    cairo_arc(cr, wr - 1, 1, 1, -M_PI / 2, 0);
    cairo_arc(cr, wr - 1, hr - 1, 1, 0, M_PI / 2);
    cairo_arc(cr, 1, hr - 1, 1, M_PI / 2, M_PI);
    cairo_arc(cr, 1, 1, 1, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    // The path outlives the restore, since cairo doesn't save it. The scale must be gone before a
    // stroke, or the pen would be stretched with it.
    cairo_restore(cr);
}
}  // namespace

// Narrows the clip already in force. Each push needs a PopClip, though EndPaint undoes those left
// over.
void CRasterCanvas::PushRoundClip(const RECT& rc, SIZE round) {
    if (!m_painting)
        return;
    cairo_save(m_cr);
    RoundRectPath(m_cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, round);
    cairo_clip(m_cr);
    ++m_clips;
}

void CRasterCanvas::PopClip() {
    // Without a pushed clip, a restore here would undo the save of BeginPaint and lift the clip to
    // the painted area.
    if (!m_painting || m_clips == 0)
        return;
    cairo_restore(m_cr);
    --m_clips;
}

void CRasterCanvas::StrokeRect(const RECT& rc, int size, SIZE round, DWORD argb) {
    if (size <= 0 || !Touches(rc))
        return;
    // cairo centres a stroke on its path, so the path lies half a pen inside for the border to
    // stay within rc. With size 2 and edges 0 and 100 it runs at 1 and 99 and covers 0 to 2 and 98
    // to 100.
    const double half = size / 2.0;
    const double w = rc.right - rc.left - size, h = rc.bottom - rc.top - size;
    if (w < 0 || h < 0)
        return;
    // The rounding shrinks with the path: a round of 20 and a pen of 2 give a radius of 9 in the
    // middle of the line, and so 10 at its outer edge.
    RoundRectPath(m_cr, rc.left + half, rc.top + half, w, h, SIZE{round.cx - size, round.cy - size});
    SetColor(m_cr, argb, false);  // a pen ignores alpha
    cairo_set_line_width(m_cr, size);
    cairo_stroke(m_cr);
}

int CRasterCanvas::MeasureTextWidth(CPaintManagerUI* manager, const CDuiString& text, int font) {
    return MeasureText(manager, text, font, DT_SINGLELINE, 0).cx;
}

// Gives zero size for an empty text, an unknown font or a missing main face. The width matters
// only with DT_WORDBREAK.
SIZE CRasterCanvas::MeasureText(CPaintManagerUI* manager, const CDuiString& text, int font, UINT style, int width) {
    SIZE size{0, 0};
    if (text.IsEmpty() || manager == nullptr)
        return size;
    TFontInfo* info = manager->GetFontInfo(font);
    if (info == nullptr)
        return size;
    // Measuring needs a context but no pixels, so one pixel is enough and the canvas need not have
    // a size yet.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    TextFaces faces;
    if (faces.Select(cr, *info)) {
        cairo_font_extents_t metrics;
        cairo_font_extents(cr, &metrics);
        const std::vector<std::wstring> lines = BreakLines(cr, faces, text.str(), style, width);
        double widest = 0;
        for (const std::wstring& line : lines)
            widest = std::max(widest, Advance(cr, faces, line));
        size.cx = static_cast<LONG>(std::ceil(widest));
        // The height of one line is rounded up before it is multiplied, as in DrawText; rounding
        // the total instead could leave the last line short of room.
        size.cy = static_cast<LONG>(std::ceil(metrics.ascent + metrics.descent) * static_cast<double>(lines.size()));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return size;
}

void CRasterCanvas::DrawText(CPaintManagerUI* manager, const RECT& rc, const CDuiString& text, DWORD argb, int font,
                             UINT style) {
    if (text.IsEmpty() || manager == nullptr || !Touches(rc))
        return;
    TFontInfo* info = manager->GetFontInfo(font);
    if (info == nullptr)
        return;
    // Keeps the clip, font and colour set below from reaching later drawing, so each way out from
    // here must restore.
    cairo_save(m_cr);
    TextFaces faces;
    if (!faces.Select(m_cr, *info)) {
        cairo_restore(m_cr);
        return;
    }
    cairo_rectangle(m_cr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    cairo_clip(m_cr);
    cairo_font_extents_t metrics;
    cairo_font_extents(m_cr, &metrics);
    const double lineHeight = std::ceil(metrics.ascent + metrics.descent);
    const double width = rc.right - rc.left;

    std::vector<std::wstring> lines = BreakLines(m_cr, faces, text.str(), style, width);
    // Lines below the rectangle are not drawn; the last one shown takes the ellipsis.
    const int fitting = std::max(1, static_cast<int>((rc.bottom - rc.top) / lineHeight));
    // With a height of 50 and lines of 20, two lines fit; of five lines the first two stay and the
    // second gets the dots. If it is then too wide, WithEllipsis shortens it and still ends it
    // with three dots.
    if ((style & DT_END_ELLIPSIS) && static_cast<int>(lines.size()) > fitting && !(style & DT_SINGLELINE)) {
        lines.resize(static_cast<size_t>(fitting));
        lines.back() += L"...";
    }
    const double blockHeight = lineHeight * static_cast<double>(lines.size());
    double top = rc.top;
    // Places the whole block of lines, not just a single one. A block taller than the rectangle
    // starts above it, and the clip cuts off what sticks out.
    if (style & DT_VCENTER)
        top = rc.top + ((rc.bottom - rc.top) - blockHeight) / 2;
    else if (style & DT_BOTTOM)
        top = rc.bottom - blockHeight;

    SetColor(m_cr, argb, false);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::wstring line = (style & DT_END_ELLIPSIS) ? WithEllipsis(m_cr, faces, lines[i], width) : lines[i];
        double advance = Advance(m_cr, faces, line);
        double left = rc.left;
        if (style & DT_CENTER)
            left = rc.left + (width - advance) / 2;
        else if (style & DT_RIGHT)
            left = rc.right - advance;
        // Rounded to a whole pixel: a top of 10, lines of 20 and an ascent of 15.4 put the second
        // baseline at 45.4, drawn at 45.
        const double baseline = std::round(top + lineHeight * static_cast<double>(i) + metrics.ascent);
        cairo_move_to(m_cr, std::round(left), baseline);
        ShowText(m_cr, faces, line);
        if (info->bUnderline) {
            // Drops the current point that the text left behind, so the underline is a path of its
            // own.
            cairo_new_path(m_cr);
            cairo_set_line_width(m_cr, 1);
            // A line of width 1 centred at 1.5 covers exactly the pixel row from 1 to 2 below the
            // baseline, so it isn't smeared over two rows.
            cairo_move_to(m_cr, std::round(left), baseline + 1.5);
            cairo_rel_line_to(m_cr, advance, 0);
            cairo_stroke(m_cr);
        }
    }
    cairo_restore(m_cr);
}

// False means that there was no usable image. True also covers cases with nothing to draw, such as
// a target outside the painted area or a fade of 0.
bool CRasterCanvas::DrawImage(CPaintManagerUI* manager, const RECT& item, LPCTSTR description) {
    if (manager == nullptr || description == nullptr || *description == L'\0')
        return false;
    ImageParts parts = ParseImage(description);
    if (parts.file.IsEmpty())
        return false;
    const TImageInfo* image = manager->GetImageEx(parts.file);
    if (image == nullptr || image->pBits == nullptr || image->nX <= 0 || image->nY <= 0)
        return false;
    RECT dest = item;
    if (parts.hasDest) {
        // dest counts from the top left of the item and grows with the manager's scale. Its right
        // and bottom are then cut to the item.
        dest =
            RECT{item.left + manager->ScaleValue(parts.dest.left), item.top + manager->ScaleValue(parts.dest.top),
                 item.left + manager->ScaleValue(parts.dest.right), item.top + manager->ScaleValue(parts.dest.bottom)};
        dest.right = std::min(dest.right, item.right);
        dest.bottom = std::min(dest.bottom, item.bottom);
    }
    if (!Touches(dest) || parts.fade == 0)
        return true;
    RECT source{0, 0, image->nX, image->nY};
    // Clamped to the image, so that the loop below never reads outside its pixels.
    if (parts.hasSource)
        source = RECT{
            std::clamp<LONG>(parts.source.left, 0, image->nX), std::clamp<LONG>(parts.source.top, 0, image->nY),
            std::clamp<LONG>(parts.source.right, 0, image->nX), std::clamp<LONG>(parts.source.bottom, 0, image->nY)};
    if (Empty(source))
        return true;

    // The source part, premultiplied as cairo takes it; pixels of the mask colour are clear.
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
    // cairo wants a flush before its pixels are written directly and a mark_dirty afterwards, or
    // it may work with stale content.
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // The mask of the description goes before that of the image. Just the colour is compared,
    // without alpha.
    const DWORD mask = (parts.mask != 0 ? parts.mask : image->dwMask) & 0x00FFFFFF;
    // Tests the whole value, alpha included, so 0xFF000000 masks black while 0 means no mask.
    const bool masked = parts.mask != 0 || image->dwMask != 0;
    for (int y = 0; y < sh; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        // The image's rows follow each other without padding, four bytes a pixel in the order
        // blue, green, red, alpha.
        const BYTE* from = image->pBits + (static_cast<size_t>(source.top + y) * static_cast<size_t>(image->nX) +
                                           static_cast<size_t>(source.left)) *
                                              4;
        for (int x = 0; x < sw; ++x, from += 4) {
            const unsigned b = from[0], g = from[1], r = from[2];
            unsigned a = image->bAlpha ? from[3] : 255u;
            if (masked && ((r << 16) | (g << 8) | b) == mask)
                a = 0;
            // Adding 127 rounds to the nearest: a red of 201 at alpha 128 is 25728 / 255 = 100.9
            // and is stored as 101. A masked pixel becomes 0 in all four channels.
            row[x] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) | ((b * a + 127) / 255);
        }
    }
    cairo_surface_mark_dirty(picture);

    // Nine parts: the corners keep their size, the edges and the middle stretch.
    const RECT c = parts.corner;
    // The second corner gets at most what the first leaves: with 10 source pixels and corners of 8
    // and 8, the right one is cut to 2. cr is a width here, not a cairo context.
    const int cl = std::min<int>(c.left, sw), cr = std::min<int>(c.right, sw - cl);
    const int ct = std::min<int>(c.top, sh), cb = std::min<int>(c.bottom, sh - ct);
    const int dl = manager->ScaleValue(cl), dr = manager->ScaleValue(cr);
    const int dt = manager->ScaleValue(ct), db = manager->ScaleValue(cb);
    // Four edges bound three columns. A source of 30 with corners of 10 is cut at 0, 10, 20 and
    // 30; on a target from 0 to 100 at scale 1 the cuts are 0, 10, 90 and 100, so the middle
    // stretches from 10 to 80.
    const int srcX[4] = {0, cl, sw - cr, sw};
    const int srcY[4] = {0, ct, sh - cb, sh};
    const LONG dstX[4] = {dest.left, dest.left + dl, dest.right - dr, dest.right};
    const LONG dstY[4] = {dest.top, dest.top + dt, dest.bottom - db, dest.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (parts.hole && row == 1 && col == 1)
                continue;
            const int px = srcX[col], py = srcY[row], pw = srcX[col + 1] - px, ph = srcY[row + 1] - py;
            const double qx = dstX[col], qy = dstY[row];
            const double qw = dstX[col + 1] - qx, qh = dstY[row + 1] - qy;
            // Without corners the outer rows and columns are empty and the middle piece alone
            // stretches over the target. A target smaller than its corners gives negative sizes,
            // which are skipped too.
            if (pw <= 0 || ph <= 0 || qw <= 0 || qh <= 0)
                continue;
            // A surface of its own for the piece makes EXTEND_PAD repeat the piece's edge pixels;
            // smoothing on the whole picture would blend in pixels of the neighbouring piece.
            cairo_surface_t* piece = cairo_surface_create_for_rectangle(picture, px, py, pw, ph);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(piece);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
            // At equal size the pixels are copied exactly; smoothing is for stretched pieces.
            cairo_pattern_set_filter(pattern, (pw == qw && ph == qh) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
            cairo_matrix_t matrix;
            // A pattern matrix leads from the target to the source: with qx 10, qw 80 and pw 10,
            // the target x 50 becomes (50 - 10) * 10 / 80 = 5.
            cairo_matrix_init_scale(&matrix, pw / qw, ph / qh);
            cairo_matrix_translate(&matrix, -qx, -qy);
            cairo_pattern_set_matrix(pattern, &matrix);
            cairo_save(m_cr);
            cairo_rectangle(m_cr, qx, qy, qw, qh);
            // Painting fills the whole clip and the padded pattern has no end, so without this
            // clip one piece would cover the others.
            cairo_clip(m_cr);
            cairo_set_source(m_cr, pattern);
            cairo_paint_with_alpha(m_cr, parts.fade / 255.0);
            cairo_restore(m_cr);
            cairo_pattern_destroy(pattern);
            cairo_surface_destroy(piece);
        }
    }
    cairo_surface_destroy(picture);
    return true;
}

// Gives the pixels as cairo stores them, with colours premultiplied by alpha. Without a surface
// one side is zero, so the image comes out empty.
void CRasterCanvas::CopyTo(TWindowImage& image) const {
    image.width = m_width;
    image.height = m_height;
    image.argb.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), kWindowColor);
    if (m_surface == nullptr)
        return;
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_height; ++y) {
        // Copied row by row, since cairo's stride may be longer than the pixels of a row while the
        // target has no gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::copy(row, row + m_width, image.argb.begin() + static_cast<std::ptrdiff_t>(y) * m_width);
    }
}
