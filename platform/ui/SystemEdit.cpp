#include "platform/ui/SystemEdit.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {
constexpr UINT kDefaultLimit = 0x7FFFFFFE;

std::mutex editsMutex;  // guards edits
std::map<HWND, SystemEditState> edits;

template <typename F> auto WithState(HWND hwnd, F change) {
    std::lock_guard<std::mutex> lock(editsMutex);
    return change(edits[hwnd]);
}

void Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return;
    // The program's edits carry no control id; the parent tells them apart by handle.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(hwnd));
}

void Changed(HWND hwnd) {
    Notify(hwnd, EN_UPDATE);
    Notify(hwnd, EN_CHANGE);
}
}  // namespace

LRESULT SystemEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        auto create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        WithState(hwnd, [&](SystemEditState& s) {
            s = SystemEditState{};
            s.limit = kDefaultLimit;
            auto style = static_cast<DWORD>(create->style);
            if (style & ES_PASSWORD)
                s.passwordChar = L'*';
            s.readOnly = style & ES_READONLY;
            s.text = create->lpszName ? create->lpszName : L"";
            s.caret = s.text.size();
            return 0;
        });
        return TRUE;
    }
    case WM_NCDESTROY: {
        std::lock_guard<std::mutex> lock(editsMutex);
        edits.erase(hwnd);
        return 0;
    }
    case WM_SETTEXT: {
        auto text = reinterpret_cast<LPCWSTR>(lParam);
        WithState(hwnd, [&](SystemEditState& s) {
            s.text = text ? text : L"";
            s.caret = s.text.size();
            s.modified = false;
            return 0;
        });
        DefWindowProcW(hwnd, message, wParam, lParam);
        Changed(hwnd);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        std::wstring text = WithState(hwnd, [](SystemEditState& s) { return s.text; });
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        auto buffer = reinterpret_cast<LPWSTR>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        size_t count = std::min<size_t>(wParam - 1, text.size());
        std::copy_n(text.begin(), count, buffer);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_CHAR: {
        auto ch = static_cast<wchar_t>(wParam);
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
        bool changed = WithState(hwnd, [&](SystemEditState& s) {
            if (s.readOnly)
                return false;
            if (ch == VK_BACK) {
                if (s.caret == 0)
                    return false;
                s.text.erase(--s.caret, 1);
            } else {
                if (ch < 0x20)
                    return false;  // Return, Tab and other control keys type nothing
                if ((style & ES_NUMBER) && (ch < L'0' || ch > L'9'))
                    return false;
                if (s.text.size() >= s.limit)
                    return false;
                s.text.insert(s.caret++, 1, ch);
            }
            s.modified = true;
            return true;
        });
        if (changed) {
            std::wstring text = WithState(hwnd, [](SystemEditState& s) { return s.text; });
            DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            Changed(hwnd);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        bool changed = WithState(hwnd, [&](SystemEditState& s) {
            switch (wParam) {
            case VK_LEFT:
                if (s.caret > 0)
                    --s.caret;
                return false;
            case VK_RIGHT:
                if (s.caret < s.text.size())
                    ++s.caret;
                return false;
            case VK_HOME:
                s.caret = 0;
                return false;
            case VK_END:
                s.caret = s.text.size();
                return false;
            case VK_DELETE:
                if (s.readOnly || s.caret >= s.text.size())
                    return false;
                s.text.erase(s.caret, 1);
                s.modified = true;
                return true;
            default:
                return false;
            }
        });
        if (changed)
            Changed(hwnd);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        WithState(hwnd, [](SystemEditState& s) { return s.caret = s.text.size(); });
        return 0;
    case WM_PAINT: {
        HWND parent = GetParent(hwnd);
        HGDIOBJ brush = nullptr;
        if (parent != nullptr)
            brush = reinterpret_cast<HGDIOBJ>(SendMessageW(parent, WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(hwnd)));
        WithState(hwnd, [&](SystemEditState& s) { return s.lastBrush = brush; });
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    case EM_LIMITTEXT:
        WithState(hwnd, [&](SystemEditState& s) {
            return s.limit = wParam == 0 ? kDefaultLimit : static_cast<UINT>(wParam);
        });
        return 0;
    case EM_GETLIMITTEXT:
        return WithState(hwnd, [](SystemEditState& s) { return static_cast<LRESULT>(s.limit); });
    case EM_SETPASSWORDCHAR:
        WithState(hwnd, [&](SystemEditState& s) { return s.passwordChar = static_cast<wchar_t>(wParam); });
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return WithState(hwnd, [](SystemEditState& s) { return static_cast<LRESULT>(s.passwordChar); });
    case EM_SETREADONLY: {
        WithState(hwnd, [&](SystemEditState& s) { return s.readOnly = wParam != 0; });
        LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        SetWindowLongPtrW(hwnd, GWL_STYLE,
                          wParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
        return TRUE;
    }
    case EM_SETSEL:
        WithState(hwnd, [&](SystemEditState& s) {
            auto end = static_cast<LONG_PTR>(lParam);
            return s.caret =
                       (end < 0 || static_cast<size_t>(end) > s.text.size()) ? s.text.size() : static_cast<size_t>(end);
        });
        return 0;
    case EM_SETMODIFY:
        WithState(hwnd, [&](SystemEditState& s) { return s.modified = wParam != 0; });
        return 0;
    case EM_GETMODIFY:
        return WithState(hwnd, [](SystemEditState& s) { return static_cast<LRESULT>(s.modified); });
    case EM_SETMARGINS:
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

std::optional<SystemEditState> GetSystemEditState(HWND hwnd) {
    std::lock_guard<std::mutex> lock(editsMutex);
    auto found = edits.find(hwnd);
    if (found == edits.end() || !IsWindow(hwnd))
        return std::nullopt;
    return found->second;
}

std::wstring GetSystemEditDisplayText(HWND hwnd) {
    auto state = GetSystemEditState(hwnd);
    if (!state)
        return L"";
    if (state->passwordChar != 0)
        return std::wstring(state->text.size(), state->passwordChar);
    return state->text;
}
