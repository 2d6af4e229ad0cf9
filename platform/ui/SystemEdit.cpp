/*
 * Runs a text edit control whose editing rules live in a CEditBuffer, one record per window handle
 * in a map behind a mutex. SystemEditProc turns messages into buffer calls: typing, mouse and
 * clipboard messages pass through Edit, which changes the buffer under the lock and then lets
 * Finish repaint or notify the parent with the lock released. Messages that set or read a property
 * use WithEdit alone. WM_NCCREATE starts the record and WM_NCDESTROY removes it. The two functions
 * at the end give other code a copy of the state.
 */
#include "platform/ui/SystemEdit.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/ui/EditBuffer.h"

namespace {

// `dragging` holds from a single press until the button is released or the focus is lost.
// `lastBrush` is the parent's answer at the latest WM_PAINT, kept for GetSystemEditState.
struct EditWindow {
    CEditBuffer buffer;
    HFONT font = nullptr;  // WM_SETFONT's, not owned
    bool dragging = false;
    HGDIOBJ lastBrush = nullptr;
};

std::mutex editsMutex;  // guards edits; a window's record is changed on its own thread only
std::map<HWND, EditWindow> edits;

// Runs `change` on the window's record under the lock and returns its result by value. The mutex
// is not recursive, so `change` must neither call WithEdit nor send a message that may come back
// to SystemEditProc: either would lock it twice. An unknown handle gets a default record.
template <typename F> auto WithEdit(HWND hwnd, F change) {
    std::lock_guard<std::mutex> lock(editsMutex);
    return change(edits[hwnd]);
}

// SendMessageW returns only after the parent has handled the code, and the parent may well ask for
// the text meanwhile, so the lock must be free here.
void Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return;
    // The program's edits carry no control id; the parent tells them apart by handle.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(hwnd));
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

// The styles the program may have changed since (SetWindowLongPtrW adds ES_NUMBER after creation).
void TakeStyle(HWND hwnd, EditWindow& edit) {
    edit.buffer.SetNumberOnly((StyleOf(hwnd) & ES_NUMBER) != 0);
}

// After a change of the text: the window's own text, then EN_UPDATE and EN_CHANGE.
LRESULT Finish(HWND hwnd, EditOutcome outcome) {
    // The text is copied out first, so that the lock is free for the calls below. DefWindowProcW
    // is called directly because a sent WM_SETTEXT would set the buffer again and notify twice.
    if (outcome == EditOutcome::Changed) {
        std::wstring text = WithEdit(hwnd, [](EditWindow& e) { return e.buffer.Text(); });
        DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        Notify(hwnd, EN_UPDATE);
        Notify(hwnd, EN_CHANGE);
    } else if (outcome == EditOutcome::Moved) {
        // Only the caret or selection differs, so the parent hears nothing.
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return 0;
}

// `change` returns an EditOutcome. The style is taken just before it under the same lock, so an
// ES_NUMBER added a moment ago already applies to this key.
template <typename F> LRESULT Edit(HWND hwnd, F change) {
    EditOutcome outcome = WithEdit(hwnd, [&](EditWindow& e) {
        TakeStyle(hwnd, e);
        return change(e.buffer);
    });
    return Finish(hwnd, outcome);
}

// The x of each caret position of the shown text, from the left of the client area, in the font.
std::vector<int> PositionsX(HWND hwnd, const std::wstring& shown, HFONT font) {
    // Holds one entry more than there are characters: "abc" gives 0 and the widths of "a", "ab"
    // and "abc". An empty text gives just 0.
    std::vector<int> x{0};
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    for (size_t i = 1; i <= shown.size(); ++i) {
        SIZE size{};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(i), &size);
        x.push_back(size.cx);
    }
    // The font belongs to the program, so it must not stay selected in a DC that is given back.
    if (old != nullptr)
        SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return x;
}

// Measures the shown text rather than the real one, so that a click in a password edit lands
// between mask characters. LOWORD is unsigned; the cast to short turns 0xFFFB into -5, left of the
// client area, instead of 65531.
size_t PositionAtPoint(HWND hwnd, LPARAM lParam) {
    auto [shown, font] = WithEdit(hwnd, [](EditWindow& e) { return std::make_pair(e.buffer.ShownText(), e.font); });
    return CEditBuffer::PositionAt(PositionsX(hwnd, shown, font), static_cast<short>(LOWORD(lParam)));
}

}  // namespace

LRESULT SystemEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        auto create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        WithEdit(hwnd, [&](EditWindow& e) {
            // The system may reuse a handle value, so nothing of an earlier record may remain.
            e = EditWindow{};
            auto style = static_cast<DWORD>(create->style);
            e.buffer.SetPasswordChar((style & ES_PASSWORD) ? L'*' : 0);
            e.buffer.SetReadOnly(style & ES_READONLY);
            e.buffer.SetText(create->lpszName ? create->lpszName : L"");
            return 0;
        });
        // FALSE would make the window's creation fail.
        return TRUE;
    }
    case WM_NCDESTROY: {
        std::lock_guard<std::mutex> lock(editsMutex);
        edits.erase(hwnd);
        return 0;
    }
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCWSTR>(lParam);
        WithEdit(hwnd, [&](EditWindow& e) {
            e.buffer.SetText(text ? text : L"");
            return 0;
        });
        // Keeps the window's own text in step with the buffer. The notifications follow even when
        // the new text equals the old.
        DefWindowProcW(hwnd, message, wParam, lParam);
        Notify(hwnd, EN_UPDATE);
        Notify(hwnd, EN_CHANGE);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        std::wstring text = WithEdit(hwnd, [](EditWindow& e) { return e.buffer.Text(); });
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        auto buffer = reinterpret_cast<LPWSTR>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        // wParam counts the terminator too: with 4 and "hello", "hel" and the null are written and
        // 3 is returned.
        size_t count = std::min<size_t>(wParam - 1, text.size());
        std::copy_n(text.begin(), count, buffer);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_SETFONT:
        WithEdit(hwnd, [&](EditWindow& e) { return e.font = reinterpret_cast<HFONT>(wParam); });
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(WithEdit(hwnd, [](EditWindow& e) { return e.font; }));
    case WM_CHAR:
        return Edit(hwnd, [&](CEditBuffer& b) { return b.Char(static_cast<wchar_t>(wParam)); });
    case WM_KEYDOWN: {
        const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
        return Edit(hwnd, [&](CEditBuffer& b) { return b.Key(static_cast<UINT>(wParam), shift, control); });
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Comes before any locking, as SetFocus sends WM_KILLFOCUS at once to the window losing
        // the focus, which may be another edit of this procedure.
        SetFocus(hwnd);
        // Worked out before Edit, since PositionAtPoint takes the lock itself.
        const size_t at = PositionAtPoint(hwnd, lParam);
        const bool extend = (wParam & MK_SHIFT) != 0;
        return Edit(hwnd, [&](CEditBuffer& b) {
            if (message == WM_LBUTTONDBLCLK) {
                // Leaves `dragging` alone, so moving the mouse after a double click does not alter
                // the word's selection.
                b.SelectWordAt(at);
            } else {
                b.Press(at, extend);
                edits[hwnd].dragging = true;  // the lock is held
            }
            return EditOutcome::Moved;
        });
    }
    case WM_MOUSEMOVE: {
        if (!WithEdit(hwnd, [](EditWindow& e) { return e.dragging; }))
            return 0;
        const size_t at = PositionAtPoint(hwnd, lParam);
        return Edit(hwnd, [&](CEditBuffer& b) {
            b.DragTo(at);
            return EditOutcome::Moved;
        });
    }
    // Losing the focus ends a drag as well, since the button's release may then go to another
    // window.
    case WM_LBUTTONUP:
    case WM_KILLFOCUS:
        WithEdit(hwnd, [](EditWindow& e) { return e.dragging = false; });
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_COPY:
        return Edit(hwnd, [](CEditBuffer& b) { return b.Copy(); });
    case WM_CUT:
        return Edit(hwnd, [](CEditBuffer& b) { return b.Cut(); });
    case WM_PASTE:
        return Edit(hwnd, [](CEditBuffer& b) { return b.Paste(); });
    case WM_CLEAR:
        return Edit(hwnd, [](CEditBuffer& b) { return b.Clear(); });
    case WM_UNDO:
    case EM_UNDO: {
        // Asked before the undo, which may change the answer; Edit returns 0 whatever happens.
        const bool could = WithEdit(hwnd, [](EditWindow& e) { return e.buffer.CanUndo(); });
        Edit(hwnd, [](CEditBuffer& b) { return b.Undo(); });
        return could ? TRUE : FALSE;
    }
    case EM_CANUNDO:
        return WithEdit(hwnd, [](EditWindow& e) { return static_cast<LRESULT>(e.buffer.CanUndo()); });
    case EM_EMPTYUNDOBUFFER:
        WithEdit(hwnd, [](EditWindow& e) {
            e.buffer.EmptyUndo();
            return 0;
        });
        return 0;
    case EM_REPLACESEL: {
        // A null text counts as empty, so the selection is replaced by nothing.
        std::wstring text = lParam != 0 ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        return Edit(hwnd, [&](CEditBuffer& b) { return b.ReplaceSelection(text, wParam != 0); });
    }
    case EM_GETSEL: {
        auto [start, end] = WithEdit(
            hwnd, [](EditWindow& e) { return std::make_pair(e.buffer.SelectionStart(), e.buffer.SelectionEnd()); });
        if (wParam != 0)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
        if (lParam != 0)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
        // Each half has 16 bits, so larger positions are capped: 70000 gives 65535, where plain
        // truncation would give 4464. The DWORDs above get the uncapped values.
        return static_cast<LRESULT>(MAKELPARAM(std::min<size_t>(start, 0xFFFF), std::min<size_t>(end, 0xFFFF)));
    }
    case EM_SETSEL:
        WithEdit(hwnd, [&](EditWindow& e) {
            // The casts to int keep a -1, which edit controls give a special meaning, as -1.
            e.buffer.SetSelection(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        });
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    // Draws nothing: it asks the parent for its brush, outside the lock, and records it.
    // ValidateRect stands in for BeginPaint and EndPaint; without it WM_PAINT would keep coming.
    case WM_PAINT: {
        HWND parent = GetParent(hwnd);
        HGDIOBJ brush = nullptr;
        if (parent != nullptr)
            brush = reinterpret_cast<HGDIOBJ>(SendMessageW(parent, WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(hwnd)));
        WithEdit(hwnd, [&](EditWindow& e) { return e.lastBrush = brush; });
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    case EM_LIMITTEXT:
        WithEdit(hwnd, [&](EditWindow& e) {
            e.buffer.SetLimit(static_cast<UINT>(wParam));
            return 0;
        });
        return 0;
    case EM_GETLIMITTEXT:
        return WithEdit(hwnd, [](EditWindow& e) { return static_cast<LRESULT>(e.buffer.Limit()); });
    case EM_SETPASSWORDCHAR:
        WithEdit(hwnd, [&](EditWindow& e) {
            e.buffer.SetPasswordChar(static_cast<wchar_t>(wParam));
            return 0;
        });
        // The shown text changes with the mask, so all of it is repainted.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return WithEdit(hwnd, [](EditWindow& e) { return static_cast<LRESULT>(e.buffer.PasswordChar()); });
    case EM_SETREADONLY: {
        WithEdit(hwnd, [&](EditWindow& e) {
            e.buffer.SetReadOnly(wParam != 0);
            return 0;
        });
        // The style bit follows the buffer for code that reads the window's style. TakeStyle does
        // not read it back, so setting the bit alone leaves the buffer as it was.
        LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        SetWindowLongPtrW(hwnd, GWL_STYLE,
                          wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
        return TRUE;
    }
    case EM_SETMODIFY:
        WithEdit(hwnd, [&](EditWindow& e) {
            e.buffer.SetModified(wParam != 0);
            return 0;
        });
        return 0;
    case EM_GETMODIFY:
        return WithEdit(hwnd, [](EditWindow& e) { return static_cast<LRESULT>(e.buffer.IsModified()); });
    // Margins are accepted but not kept; PositionsX measures from the client area's left edge.
    case EM_SETMARGINS:
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Copies the fields under one lock, so they belong to the same moment. It uses find, as WithEdit
// would create a record for a handle that is no edit.
std::optional<SystemEditState> GetSystemEditState(HWND hwnd) {
    std::lock_guard<std::mutex> lock(editsMutex);
    auto found = edits.find(hwnd);
    if (found == edits.end() || !IsWindow(hwnd))
        return std::nullopt;
    const CEditBuffer& b = found->second.buffer;
    SystemEditState state;
    state.text = b.Text();
    state.passwordChar = b.PasswordChar();
    state.limit = b.Limit();
    state.readOnly = b.IsReadOnly();
    state.modified = b.IsModified();
    state.caret = b.Caret();
    state.selectionStart = b.SelectionStart();
    state.selectionEnd = b.SelectionEnd();
    state.lastBrush = found->second.lastBrush;
    return state;
}

// Gives the text as shown, on which clicks are measured too. An empty result means either an empty
// edit or an unknown handle.
std::wstring GetSystemEditDisplayText(HWND hwnd) {
    std::lock_guard<std::mutex> lock(editsMutex);
    auto found = edits.find(hwnd);
    if (found == edits.end() || !IsWindow(hwnd))
        return L"";
    return found->second.buffer.ShownText();
}
