#include "app/ProgramEntry.h"

#include "app/CreateMainWindow.h"
#include "app/ShowLoginWindow.h"
#include "app/StartUpdater.h"
#include "app/shared/AppResources.h"
#include "app/shared/ProgramFiles.h"
#include "app/shared/UpdateAttempt.h"
#include "app/shared/UpdateHandover.h"
#include "app/shared/VersionCheck.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/language/LanguageResources.h"
#include "foundation/net/WebAddress.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/system/RegistryValues.h"
#include "foundation/system/WriteLogLine.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/SessionPlayer.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/Com.h"
#include "platform/win32/LastError.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/NamedMutex.h"
#include "platform/win32/UILanguage.h"
#include "service/LoginRequests.h"
#include "service/ServiceSettings.h"
#include "service/UpdateRequests.h"
#include "service/cache/AppGlobalData.h"

#include <memory>
#include <string>

namespace {

// The language of the pack the program carries (LANGUAGECN), as a list of UI languages.
constexpr const wchar_t* kPackUILanguages = L"zh-CN\0";
constexpr unsigned kPoolMinimum = 2;
constexpr unsigned kPoolMaximum = 10;
// The update list's message when it has no row, besides the language pack's text.
constexpr const wchar_t* kNoUpdateMessage = L"No update version detected";

enum class UpdateDecision {
    StartProgram,  // no newer version, or the updater could not take it
    EndProgram,    // the service failed, or the updater took the job
};

void ShowMessage(const std::wstring& text, const std::wstring& titleKey) {
    MessageBoxW(nullptr, text.c_str(), GetLanguageText(titleKey).c_str(), MB_OK);
}

// False, after telling the user, when another instance holds the name.
bool GuardSingleInstance() {
    // The handle lives until the process ends; the system drops the guard then.
    [[maybe_unused]] static HANDLE instanceMutex = CreateMutexW(nullptr, FALSE, kProgramFileNameW);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        ShowMessage(kProgramFileNameW + GetLanguageText(L"MainWndDesignHasFire"), L"MainWndDesignPromptTips");
        return false;
    }
    return true;
}

UpdateDecision CheckForUpdate(const std::string& programFolder) {
    std::string packageUrl;
    std::string version;
    std::wstring message;
    if (!RequestUpdateList(EditionIdentifier(), packageUrl, version, message)) {
        ShowMessage(message, L"MainWndDesignPromptTips");
        return UpdateDecision::EndProgram;
    }
    if (message == GetLanguageText(L"MainWndDesignNoUpdateVersion") || message == kNoUpdateMessage) {
        return UpdateDecision::StartProgram;
    }
    // Only a newer version with a package to fetch is handed over.
    if (!IsNewerVersion(kOwnVersion, version) || !IsWebAddress(packageUrl)) {
        return UpdateDecision::StartProgram;
    }
    HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, kProgramRegistryKey);
    std::string failed;
    RegReadString(key, kFailedUpdateValueName, failed);
    // A version the updater could not install is not tried at every start, under whatever link;
    // a hand-over that cannot be stored skips the update too, since the updater would find no
    // job (or could not remember its failure).
    const bool handedOver = !FailedUpdateStopsOffer(DecodeUpdateAttempt(failed), version, packageUrl) &&
                            StoreOfferedUpdate(key, version, packageUrl) &&
                            StoreUpdateHandover(key, packageUrl, programFolder);
    CloseRegKey(key);
    if (handedOver && StartUpdater()) {
        return UpdateDecision::EndProgram;
    }
    return UpdateDecision::StartProgram;
}

}  // namespace

int wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WriteLogLine("-----Start-----");
    LoadLanguagePack(kLanguageCnId, kLanguageCnType);
    LoadLanguagePack(kLanguageEnId, kLanguageEnType);
    LoadRegionList(kGlobalRegionId, kGlobalRegionType);
    if (!SetCurrentLanguage(GetDefaultLanguageName())) {
        // No pack, so these texts are fixed.
        MessageBoxW(nullptr, L"Failed to set up the language pack!", L"Error", MB_OK);
        return 0;
    }
    // The system's own texts (the buttons of the message boxes) in the pack's language, as a
    // Windows program asks for them.
    SetProcessPreferredUILanguages(MUI_LANGUAGE_NAME, kPackUILanguages, nullptr);
    const std::string programFolder = GetModuleDir(kProgramFileName);
    if (!FileExistsA(programFolder + "//" + kUpdaterFileName)) {
        ShowMessage(GetLanguageText(L"MainWndDesignMissingConfigFile"), L"MainWndDesignErrorTips");
        return 0;
    }
    SetEnglishLanguage(false);
    if (!GuardSingleInstance()) {
        return 0;
    }
    AppGlobalData& globalData = GetAppGlobalData();
    globalData.appSettings.Load();
    if (CheckForUpdate(programFolder) == UpdateDecision::EndProgram) {
        return 0;
    }

    if (!SUCCEEDED(CoInitialize(nullptr))) {
        return 0;
    }
    OleInitialize(nullptr);
    CPaintManagerUI::SetInstance(instance);
    InitSkinResources();
    ardenix::CloseWindowsOnInterrupt();
    ardenix::StartSessionFromEnvironment();
    auto pool = std::make_unique<CThreadPool>(kPoolMinimum, kPoolMaximum);
    globalData.SetThreadPool(pool.get());
    WriteLogLine("-----Init Resource End-----");

    std::unique_ptr<CMainWnd> mainWindow;
    if (ShowLoginWindow(nullptr, GetLanguageText(L"LoginOk"), pool.get()) == 1) {
        WriteLogLine("-----Login Succ-----");
        mainWindow.reset(CreateMainWindow(nullptr, pool.get()));
        if (mainWindow) {
            globalData.appSettings.Save();
        }
    }

    // No task runs past this point: queued ones are dropped, running ones finish first.
    globalData.ReleaseThreadPool(std::move(pool));
    // The pool's tasks borrowed the window and its pages; now they can go.
    mainWindow.reset();
    ardenix::StopSession();
    CPaintManagerUI::Term();
    OleUninitialize();
    CoUninitialize();
    std::wstring logoutError;
    RequestLoginOut(logoutError);
    return 0;
}
