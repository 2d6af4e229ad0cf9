/*
 * Small helpers for the library pages: version labels, texts in the current language, control
 * updates that accept a null control, menu permissions and the question asked before a submit. The
 * language is looked up on each call, so a text already set on a control stays as it is until it
 * is set again.
 */
#include "ui/project/LibraryPageHelpers.h"

#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "platform/ui/UIControl.h"
#include "service/cache/AppGlobalData.h"

VersionLabel VersionOf(const std::wstring& useType) {
    static const struct {
        const wchar_t* code;
        VersionLabel label;
    } versions[] = {
        {L"1", {L"高版本", 0xFFFF0000}},   {L"2", {L"海外版", 0xFF00FF00}},  {L"3", {L"低版本", 0xFF0000FF}},
        {L"12", {L"高海版", 0xFFFFFF00}},  {L"13", {L"高低版", 0xFFFF00FF}}, {L"23", {L"低海版", 0xFF00FFFF}},
        {L"123", {L"高中低", 0xFFFFFFFF}},
    };
    // The whole code must match: "12" has its own label and is not read as "1" plus "2", while
    // "21" or an empty text gets the fallback label.
    for (const auto& version : versions) {
        if (useType == version.code) {
            return version.label;
        }
    }
    return {L"无", kLibraryCellTextColor};
}

const wchar_t* InUseText(int isuse) {
    return isuse != 0 ? ByLanguage(L"Enable", L"启用") : ByLanguage(L"Disable", L"停用");
}

const wchar_t* ByLanguage(const wchar_t* english, const wchar_t* chinese) {
    return IsEnglishLanguage() ? english : chinese;
}

void SetTextByLanguage(CControlUI* control, const wchar_t* english, const wchar_t* chinese) {
    if (control != nullptr) {
        control->SetText(ByLanguage(english, chinese));
    }
}

void Show(CControlUI* control, bool visible) {
    if (control != nullptr) {  // SetVisible changes nothing when it is the same
        control->SetVisible(visible);
    }
}

// Three outcomes: no value for a null or unlisted key, else the stored true or false. Callers must
// keep "not listed" apart from "refused".
std::optional<bool> Permission(const wchar_t* key) {
    const MenuPermissionMap& menus = GetAppGlobalData().menuPermissions;
    const auto found = key != nullptr ? menus.find(key) : menus.end();
    if (found == menus.end()) {
        return std::nullopt;
    }
    return found->second;
}

// English sentences are built here; other languages take the words around the quoted name from the
// language pack, with the target choosing the ending.
std::wstring SubmitQuestion(const std::wstring& firstName, SubmitTarget target) {
    if (IsEnglishLanguage()) {
        switch (target) {
        case SubmitTarget::Review:
            return L"Confirm submit " + firstName + L" and so on to the reviewer?";
        case SubmitTarget::Test:
            return L"Confirm submit  " + firstName + L" and so on to the  testers?";
        case SubmitTarget::Share:
            return L"Confirm submit " + firstName + L" and so on to inner?";
        }
    }
    const wchar_t* after = target == SubmitTarget::Review ? L"MainWndDesignConfirmSubmitReview"
                           : target == SubmitTarget::Test ? L"MainWndDesignConfirmSubmitTest"
                                                          : L"MainWndDesignConfirmSubmitShare";
    return GetLanguageText(L"MainWndDesignConfirmSubmit") + L"\u201C" + firstName + L"\u201D" + GetLanguageText(after);
}
