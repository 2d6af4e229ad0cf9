/*
 * Runs the system's open-file dialog over a zeroed path buffer and copies the result out only when
 * the user confirms.
 */
#include "app/RegistrationPhotoDialog.h"

#include "platform/win32/FileDialog.h"

#include <array>
#include <string_view>

namespace {

constexpr DWORD kPathCharacters = 260;

// (description, pattern) pairs, each text NUL-ended, the list ended by one more NUL.
const std::wstring& PictureFilter() {
    using namespace std::string_view_literals;
    // The sv literal carries its own length, so the embedded NULs survive; built from a plain
    // literal, the string would end at the first one.
    static const std::wstring filter(L"Picture File(*.png)\0*.png\0Picture File(*.jpg)\0*.jpg\0All(*.*)\0*.*\0\0"sv);
    return filter;
}

}  // namespace

void ChooseRegistrationPhoto(HWND owner, std::wstring& path) {
    std::array<wchar_t, kPathCharacters> file{};
    OPENFILENAMEW dialog;
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = PictureFilter().c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = kPathCharacters;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (GetOpenFileNameW(&dialog)) {
        path = file.data();
    }
}
