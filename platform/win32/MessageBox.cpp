/*
 * Answers message boxes without a window: MessageBoxA widens its texts and calls MessageBoxW,
 * which takes the scripted answer, else the presenter's, else a default, and records the box in
 * each case. The list of buttons per type also decides which button is the default.
 */
#include "platform/win32/MessageBox.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/CodePage.h"
#include "platform/win32/DialogScriptState.h"
#include "platform/win32/UILanguage.h"

namespace {

// The MB_DEFBUTTONn bits hold a zero-based index from bit 8 up: MB_YESNO | MB_DEFBUTTON2 has
// 0x100, index 1, so IDNO. An index past the last button, such as MB_DEFBUTTON3 on that box, falls
// back to the first.
int DefaultButton(UINT type) {
    const std::vector<int> buttons = ardenix::MessageBoxButtons(type);
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

std::wstring Widen(LPCSTR text) {
    if (text == nullptr || *text == '\0')
        return L"";
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), needed);
    // With length -1 the count includes the NUL, which the string must not keep as a character.
    wide.resize(static_cast<size_t>(needed > 0 ? needed - 1 : 0));
    return wide;
}

}  // namespace

std::vector<int> ardenix::MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {IDOK};
    }
}

std::wstring ardenix::MessageBoxButtonText(int answer) {
    // The buttons' texts of the system in each language it has them in, by answer.
    struct Texts {
        int answer;
        const wchar_t *english, *simplified, *traditional;
    };
    static constexpr Texts kTexts[] = {
        {IDOK, L"OK", L"确定", L"確定"},
        {IDCANCEL, L"Cancel", L"取消", L"取消"},
        {IDABORT, L"Abort", L"中止", L"中止"},
        {IDRETRY, L"Retry", L"重试", L"重試"},
        {IDIGNORE, L"Ignore", L"忽略", L"略過"},
        {IDYES, L"Yes", L"是", L"是"},
        {IDNO, L"No", L"否", L"否"},
        {IDTRYAGAIN, L"Try Again", L"重试", L"重試"},
        {IDCONTINUE, L"Continue", L"继续", L"繼續"},
    };
    const std::wstring language = UILanguageName();
    // Only the exact names zh-CN and zh-TW pick Chinese texts; other languages get English. An
    // answer not in the table gives an empty text.
    for (const Texts& texts : kTexts)
        if (texts.answer == answer)
            return language == L"zh-CN" ? texts.simplified : language == L"zh-TW" ? texts.traditional : texts.english;
    return L"";
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    ardenix::MessageBoxRecord record;
    record.owner = owner;
    record.text = text ? text : L"";
    record.caption = caption ? caption : L"Error";
    record.type = type;
    // The queue comes first, so a script overrides an installed presenter. The presenter sees the
    // record while its answer is still 0.
    if (std::optional<int> answer = ardenix::dialogscript::TakeMessageBoxAnswer()) {
        record.answer = *answer;
        record.scripted = true;
    } else if (std::optional<int> asked = ardenix::dialogscript::AskMessageBox(record)) {
        record.answer = *asked;
    } else {
        const int fallback = ardenix::dialogscript::DefaultMessageBoxAnswer();
        record.answer = fallback != 0 ? fallback : DefaultButton(type);
        std::fprintf(stderr, "[message box] %s: %s\n", ardenix::ToUtf8(record.caption).c_str(),
                     ardenix::ToUtf8(record.text).c_str());
    }
    const int answer = record.answer;
    ardenix::dialogscript::RecordMessageBox(std::move(record));
    return answer;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::wstring wideText = Widen(text);
    const std::wstring wideCaption = Widen(caption);
    // A null caption is passed on as null so that MessageBoxW puts in "Error"; an empty one stays
    // empty.
    return MessageBoxW(owner, wideText.c_str(), caption ? wideCaption.c_str() : nullptr, type);
}
