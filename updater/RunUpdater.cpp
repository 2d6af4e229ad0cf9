#include "updater/RunUpdater.h"

#include "updater/CUpdateMainWnd.h"
#include "updater/DecodeUpdateHandover.h"
#include "updater/PackageDownload.h"
#include "updater/PackageEntries.h"
#include "updater/PackageSignature.h"
#include "updater/TerminateProcessesByName.h"
#include "updater/UnzipPackage.h"
#include "updater/UpdateJobCheck.h"
#include "updater/UpdaterResources.h"

#include "app/AppResources.h"
#include "app/ProgramFiles.h"
#include "app/UpdateHandover.h"
#include "foundation/LanguagePack.h"
#include "foundation/PathHelpers.h"
#include "foundation/RegistryValues.h"
#include "foundation/TextConvert.h"
#include "platform/ui/SessionPlayer.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/Com.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"

#include <curl/curl.h>

#include <cstdio>
#include <vector>

namespace {

// "软件更新失败请重试或联系技术支持人员处理！" and "错误" in code page 936.
constexpr const char* kFailureText =
    "\xc8\xed\xbc\xfe\xb8\xfc\xd0\xc2\xca\xa7\xb0\xdc\xc7\xeb\xd6\xd8\xca\xd4\xbb\xf2\xc1\xaa\xcf\xb5\xbc\xbc\xca\xf5"
    "\xd6\xa7\xb3\xd6\xc8\xcb\xd4\xb1\xb4\xa6\xc0\xed\xa3\xa1";
constexpr const char* kFailureTitle = "\xb4\xed\xce\xf3";
// The update window: WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX.
constexpr DWORD kWindowStyle = 0x10CE0000;
constexpr const wchar_t* kWindowName = L"ProjAttSetAddDlg";
constexpr INT_PTR kShellErrorLimit = 32;  // ShellExecute's results up to this are errors
constexpr UINT kInstallResult = 1;

void LogFailure(const std::string& reason) {
    std::fprintf(stderr, "[updater] %s\n", reason.c_str());
}

// Runs the window over the download; 1 when the user confirmed a completed download.
UINT RunUpdateWindow(const std::string& url, const std::string& zipPath) {
    auto* window = new CUpdateMainWnd(url, zipPath);  // deletes itself with its native window
    if (window->Create(nullptr, kWindowName, kWindowStyle, 0) == nullptr) {
        delete window;
        return 0;
    }
    window->CenterWindow();
    return window->ShowModal();
}

// Verifies, ends the program, installs and restarts it; each failure shows the failure box.
void Install(const std::string& url, const std::string& zipPath, const std::string& modulePath,
             const std::string& targetFolder) {
    std::string signature;
    FetchPackageSignature(url + ".sig", signature);  // none leaves the signature empty
    curl_global_cleanup();
    if (!VerifyPackageSignature(zipPath, signature, LoadPublisherKey())) {
        LogFailure("the package's signature does not verify");
        ShowUpdateFailure();
        return;
    }
    std::vector<PackageEntry> entries;
    std::string reason;
    if (!ReadPackageEntries(zipPath, entries, reason)) {  // before anything is ended
        LogFailure(reason);
        ShowUpdateFailure();
        return;
    }
    const std::wstring imageName = AnsiToUnicode(GetFileTitleA(modulePath) + "." + GetFileExtA(modulePath));
    if (!TerminateProcessesByName(imageName, modulePath)) {
        LogFailure("the program is still running");
        ShowUpdateFailure();
        return;
    }
    if (!FileExistsA(modulePath)) {
        LogFailure("the program is missing");
        ShowUpdateFailure();
        return;
    }
    if (!UnzipPackage(zipPath, targetFolder, reason)) {
        LogFailure(reason);
        ShowUpdateFailure();
        return;
    }
    if (!StartProgram(modulePath)) {
        LogFailure("the program cannot be started");
        ShowUpdateFailure();
    }
}

}  // namespace

void ShowUpdateFailure() {
    MessageBoxA(nullptr, kFailureText, kFailureTitle, MB_OK);
}

void InitUpdaterSkin(const std::string& updaterFolder) {
    CPaintManagerUI::SetResourceType(UILIB_ZIPRESOURCE);
    CPaintManagerUI::SetResourcePath(AnsiToUnicode(updaterFolder).c_str());
    LoadSkinZipFromResource(kUpdaterSkinZipId);
}

bool StartProgram(const std::string& path) {
    HINSTANCE result = ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > kShellErrorLimit;
}

void DeleteRegValue(HKEY key, const std::string& name) {
    RegDeleteValueA(key, name.c_str());
}

int RunUpdater(const std::string& updaterFolder) {
    if (!SUCCEEDED(CoInitialize(nullptr))) {
        return 0;
    }
    OleInitialize(nullptr);
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    InitUpdaterSkin(updaterFolder);
    LoadLanguagePack(kUpdaterLanguageCnId, kUpdaterLanguageCnType);
    LoadLanguagePack(kUpdaterLanguageEnId, kUpdaterLanguageEnType);
    if (!SetCurrentLanguage(GetDefaultLanguageName())) {
        MessageBoxW(nullptr, L"Failed to set up the language pack!", L"Error", MB_OK);
        return 0;
    }
    curl_global_init(CURL_GLOBAL_ALL);
    HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, kProgramRegistryKey);
    auto cleanUp = [key] {
        CloseRegKey(key);
        CPaintManagerUI::Term();
        OleUninitialize();
        CoUninitialize();
    };
    std::string stored;
    RegReadString(key, kUpdateHandoverValueName, stored);
    std::string url;
    std::string zipPath;
    std::string modulePath;
    if (stored.empty() || !DecodeUpdateHandover(stored, url, zipPath, modulePath) || url.empty()) {
        curl_global_cleanup();
        cleanUp();
        return 0;  // no job: the value stays for the program to overwrite
    }
    if (const UpdateJobFault fault = CheckUpdateJob(url, zipPath, modulePath, updaterFolder);
        fault != UpdateJobFault::None) {
        // Not this installation's job: nothing is ended, written, started or deleted.
        LogFailure(fault == UpdateJobFault::Scheme ? "the package address is not http or https"
                                                   : "the hand-over names another installation");
        ShowUpdateFailure();
        curl_global_cleanup();
        cleanUp();
        return 0;
    }
    const std::string targetFolder = GetFileDirA(modulePath);

    ardenix::CloseWindowsOnInterrupt();
    ardenix::StartSessionFromEnvironment();
    if (RunUpdateWindow(url, zipPath) == kInstallResult) {
        Install(url, zipPath, modulePath, targetFolder);
    } else {
        curl_global_cleanup();
    }
    DeleteFileIfExists(zipPath);
    DeleteRegValue(key, kUpdateHandoverValueName);
    ardenix::StopSession();
    cleanUp();
    return 0;
}
