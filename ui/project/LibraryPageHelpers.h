// The small helpers the drawing library's pages share: the cell texts and colours of their
// rows, texts by the language, visibility and the role-menu values. UI thread only.
#pragma once

#include "platform/win32/WinDef.h"

#include <optional>
#include <string>

class CControlUI;

constexpr DWORD kLibraryCellTextColor = 0xFFCCCCCC;

struct VersionLabel {
    const wchar_t* text;
    DWORD colour;
};

// The release version code ("useType") as the lists show it, the same in both languages.
VersionLabel VersionOf(const std::wstring& useType);
// "Enable" / "启用" for an "isuse" other than 0, else "Disable" / "停用", by the language.
const wchar_t* InUseText(int isuse);
// English or Chinese by the language.
const wchar_t* ByLanguage(const wchar_t* english, const wchar_t* chinese);
void SetTextByLanguage(CControlUI* control, const wchar_t* english, const wchar_t* chinese);
// Where a page submits its drawings.
enum class SubmitTarget { Review, Test, Share };
// The question before a submit of the drawings headed by `firstName`: in English "Confirm
// submit <name> and so on to the reviewer?" (the test submit of the design list with its two
// double spaces), in Chinese the pack's "确认将“<name>”等图纸提交审核？".
std::wstring SubmitQuestion(const std::wstring& firstName, SubmitTarget target);
// Sets the visibility (a null control is skipped); an equal one changes nothing.
void Show(CControlUI* control, bool visible);
// The role-menu value of the key; none when the map does not hold it.
std::optional<bool> Permission(const wchar_t* key);
