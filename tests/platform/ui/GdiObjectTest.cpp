// The one GDI handle table as the toolkit uses it: toolkit bitmaps and brushes live in it
// beside the GDI objects, so the test sits with the toolkit.
#include "platform/gdi/GdiObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WindowSurface.h"
#include "platform/ui/UIRender.h"
#include "platform/win32/LastError.h"

namespace {

// The sorts of handle the tests tell apart; the last two name no live object. A new kind needs a
// case in NameOf and in Handles::Of and an entry in kAllKinds.
enum class Kind { Font, GdiBitmap, MemoryDC, WindowDC, PaintLogDC, ToolkitBitmap, Brush, Deleted, MadeUp };

const char* NameOf(Kind kind) {
    switch (kind) {
    case Kind::Font:
        return "font";
    case Kind::GdiBitmap:
        return "GDI bitmap";
    case Kind::MemoryDC:
        return "memory DC";
    case Kind::WindowDC:
        return "window DC";
    case Kind::PaintLogDC:
        return "paint log DC";
    case Kind::ToolkitBitmap:
        return "toolkit bitmap";
    case Kind::Brush:
        return "brush";
    case Kind::Deleted:
        return "deleted font";
    case Kind::MadeUp:
        return "made-up handle";
    }
    return "?";
}

// One handle of every kind; whatever a call left alive is released at the end.
struct Handles {
    HWND window = CreateSurfaceWindow(8, 8);
    CPaintLog log;
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             PROOF_QUALITY, VARIABLE_PITCH, L"Arial");
    HBITMAP gdiBitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC memoryDC = CreateCompatibleDC(nullptr);
    HBITMAP toolkitBitmap = CRenderEngine::CreateARGB32Bitmap(nullptr, 4, 4, nullptr);
    HGDIOBJ brush = CRenderEngine::CreateSolidBrush(0xFF102030);
    // Created and deleted at once, to keep a handle value that was valid but is no longer. It is
    // the last member, so no other member is created after the deletion and could be given the
    // same value.
    HFONT deleted = [] {
        HFONT f = CreateFontW(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                              PROOF_QUALITY, VARIABLE_PITCH, L"Arial");
        DeleteObject(f);
        return f;
    }();

    // Returns the handle without passing on ownership. The window DC is fetched by GetDC at each
    // call and the paint log's comes from the log; both go with their owner, so the destructor
    // does not release them.
    HGDIOBJ Of(Kind kind) {
        switch (kind) {
        case Kind::Font:
            return font;
        case Kind::GdiBitmap:
            return gdiBitmap;
        case Kind::MemoryDC:
            return memoryDC;
        case Kind::WindowDC:
            return GetDC(window);
        case Kind::PaintLogDC:
            return log.GetDC();
        case Kind::ToolkitBitmap:
            return toolkitBitmap;
        case Kind::Brush:
            return brush;
        case Kind::Deleted:
            return deleted;
        case Kind::MadeUp:
            // A value that no call here returned, to show that a lookup fails for an unknown
            // handle just as it does for a deleted one.
            return reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(0x12345));
        }
        return nullptr;
    }

    // The memory DC goes first, because a test may have selected the font or the bitmap into it,
    // and GDI objects should not be deleted while selected into a DC. A test may also have deleted
    // some of these already; the second release then meets a dead handle and is refused. The log
    // is destroyed after this body, as a member.
    ~Handles() {
        DeleteDC(memoryDC);
        DeleteObject(font);
        DeleteObject(gdiBitmap);
        CRenderEngine::FreeBitmap(toolkitBitmap);
        CRenderEngine::DeleteBrush(brush);
        DestroySurfaceWindow(window);
    }
};

// Kept by hand: a kind left out here is not tried by the refusal test, and nothing fails to show
// it.
const Kind kAllKinds[] = {Kind::Font,          Kind::GdiBitmap, Kind::MemoryDC, Kind::WindowDC, Kind::PaintLogDC,
                          Kind::ToolkitBitmap, Kind::Brush,     Kind::Deleted,  Kind::MadeUp};

}  // namespace

// Shows that the type alone does not tell all kinds apart: both bitmaps answer OBJ_BITMAP, and the
// window's and the paint log's DC both answer OBJ_DC. The calls in the next test do distinguish
// them.
TEST(GdiObjectTest, EachKindAnswersItsObjectType) {
    Handles handles;
    // The two handles without a live object expect 0, the failure value of GetObjectType.
    const std::pair<Kind, DWORD> expected[] = {
        {Kind::Font, OBJ_FONT},      {Kind::GdiBitmap, OBJ_BITMAP},
        {Kind::MemoryDC, OBJ_MEMDC}, {Kind::WindowDC, OBJ_DC},
        {Kind::PaintLogDC, OBJ_DC},  {Kind::ToolkitBitmap, OBJ_BITMAP},
        {Kind::Brush, OBJ_BRUSH},    {Kind::Deleted, 0},
        {Kind::MadeUp, 0},
    };
    for (auto [kind, type] : expected)
        EXPECT_EQ(GetObjectType(handles.Of(kind)), type) << NameOf(kind);
    // The way back from a DC to its owner: the same log, and below it the same window, not merely
    // some valid one.
    EXPECT_EQ(CPaintLog::FromDC(handles.log.GetDC()), &handles.log);
    EXPECT_EQ(WindowFromDC(GetDC(handles.window)), handles.window);
}

// Every call given a handle of every kind: the kinds it takes work, every other kind answers
// the call's failure with ERROR_INVALID_HANDLE and is not taken for something else.
TEST(GdiObjectTest, HandleOfAnotherKindIsRefusedWithInvalidHandle) {
    // One row per call. The kinds in takes must succeed and the rest of kAllKinds must be refused,
    // so a row states both sides. run also gets the whole set of handles, for calls that need a
    // second object such as a DC to select into.
    struct Call {
        const char* what;
        std::set<Kind> takes;
        std::function<bool(Handles&, HGDIOBJ)> run;  // true when the call succeeded
    } calls[] = {
        {"SetTextColor",
         {Kind::MemoryDC, Kind::WindowDC},
         [](Handles&, HGDIOBJ h) { return SetTextColor(static_cast<HDC>(h), 0x123456) != CLR_INVALID; }},
        {"GetTextMetricsW",
         {Kind::MemoryDC, Kind::WindowDC},
         [](Handles&, HGDIOBJ h) {
             TEXTMETRICW metrics;
             return GetTextMetricsW(static_cast<HDC>(h), &metrics) != FALSE;
         }},
        {"SelectObject into a DC",
         {Kind::MemoryDC, Kind::WindowDC},
         [](Handles& all, HGDIOBJ h) {
             // SelectObject returns what was selected before, which may be null even when it
             // worked. Null therefore counts as failure only if an error was set, which relies on
             // the loop below clearing the last error first.
             return SelectObject(static_cast<HDC>(h), all.font) != nullptr || GetLastError() == 0;
         }},
        {"SelectObject into a memory DC",
         {Kind::Font, Kind::GdiBitmap},
         [](Handles& all, HGDIOBJ h) { return SelectObject(all.memoryDC, h) != nullptr || GetLastError() == 0; }},
        {"GetDIBits",
         {Kind::GdiBitmap},
         [](Handles& all, HGDIOBJ h) {
             BITMAPINFO info;
             return GetDIBits(all.memoryDC, static_cast<HBITMAP>(h), 0, 0, nullptr, &info, DIB_RGB_COLORS) != 0;
         }},
        // A memory DC has no window: null, and no error.
        {"WindowFromDC",
         {Kind::MemoryDC, Kind::WindowDC},
         [](Handles&, HGDIOBJ h) { return WindowFromDC(static_cast<HDC>(h)) != nullptr || GetLastError() == 0; }},
        {"DeleteDC", {Kind::MemoryDC}, [](Handles&, HGDIOBJ h) { return DeleteDC(static_cast<HDC>(h)) != FALSE; }},
        {"DeleteObject",
         {Kind::Font, Kind::GdiBitmap, Kind::ToolkitBitmap, Kind::Brush},
         [](Handles&, HGDIOBJ h) { return DeleteObject(h) != FALSE; }},
        {"CPaintLog::FromDC",
         {Kind::PaintLogDC},
         [](Handles&, HGDIOBJ h) { return CPaintLog::FromDC(static_cast<HDC>(h)) != nullptr; }},
        {"CRenderEngine::GetBitmap",
         {Kind::ToolkitBitmap},
         [](Handles&, HGDIOBJ h) { return CRenderEngine::GetBitmap(static_cast<HBITMAP>(h)) != nullptr; }},
        {"CRenderEngine::GetBrushColor",
         {Kind::Brush},
         [](Handles&, HGDIOBJ h) { return CRenderEngine::GetBrushColor(h) == 0xFF102030; }},
    };
    for (const auto& call : calls) {
        for (Kind kind : kAllKinds) {
            // New handles for each pair of call and kind, because DeleteDC and DeleteObject
            // destroy what they are given and SelectObject changes the DC; shared handles would
            // make later results depend on earlier ones.
            Handles handles;
            // Comes after the handles are made, since making them may set an error of its own.
            // With 0 in place, a refusal that sets no error fails the check below instead of
            // passing on a leftover value.
            SetLastError(0);
            const bool succeeded = call.run(handles, handles.Of(kind));
            if (call.takes.count(kind)) {
                EXPECT_TRUE(succeeded) << call.what << " with a " << NameOf(kind);
            } else {
                EXPECT_FALSE(succeeded) << call.what << " with a " << NameOf(kind);
                // Checked only for refused kinds; for accepted ones the result of run is enough.
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE))
                    << call.what << " with a " << NameOf(kind);
            }
        }
    }
}

// The wrong release must be a plain refusal: the object stays alive and usable. The second half
// turns to DCs that end with their owner, without a release call of their own.
TEST(GdiObjectTest, ReleasingWithTheWrongCallLeavesTheObjectAlive) {
    Handles handles;
    // Counted once the handles exist, so the difference shows just what the three wrong calls did.
    const int before = GdiLiveObjectCount();
    CRenderEngine::FreeBitmap(handles.gdiBitmap);       // not a toolkit bitmap
    CRenderEngine::DeleteBrush(handles.toolkitBitmap);  // not a brush
    // The cast changes the C++ type and not the value, so the refusal has to come from looking the
    // handle up.
    CRenderEngine::FreeBitmap(reinterpret_cast<HBITMAP>(handles.brush));
    EXPECT_EQ(GdiLiveObjectCount(), before);
    // The count alone could hide one object lost and another gained, so each of the three is also
    // asked for by its own kind.
    EXPECT_EQ(GetObjectType(handles.gdiBitmap), OBJ_BITMAP);
    EXPECT_NE(CRenderEngine::GetBitmap(handles.toolkitBitmap), nullptr);
    EXPECT_EQ(CRenderEngine::GetBrushColor(handles.brush), 0xFF102030u);

    // A paint log's DC lives as long as the log, and its handle is not reused.
    HDC gone = nullptr;
    {
        // The inner scope ends the log while the copy of its handle lives on.
        CPaintLog log;
        gone = log.GetDC();
    }
    EXPECT_EQ(CPaintLog::FromDC(gone), nullptr);
    EXPECT_EQ(GetObjectType(gone), 0u);
    // Made right after the other log ended, when a freed handle value would be the first to be
    // given out again.
    CPaintLog next;
    EXPECT_NE(next.GetDC(), gone);

    // A window's DC goes with its window.
    HWND window = CreateSurfaceWindow(4, 4);
    HDC windowDC = GetDC(window);
    // The DC was not released before this; destroying the window is what ends it, so both the type
    // query and a drawing call must then fail.
    DestroySurfaceWindow(window);
    EXPECT_EQ(GetObjectType(windowDC), 0u);
    EXPECT_EQ(SetTextColor(windowDC, 0), CLR_INVALID);
}
