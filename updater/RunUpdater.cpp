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

#include "app/shared/AppResources.h"
#include "app/shared/ProgramFiles.h"
#include "app/shared/UpdateAttempt.h"
#include "app/shared/UpdateHandover.h"
#include "app/shared/VersionCheck.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/system/RegistryValues.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/SessionPlayer.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/Com.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"

#include <curl/curl.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The updater's own texts, not the language pack's. Wide, so that they read the same under any
// ANSI code page (in code page 936 bytes they are unreadable under another one).
constexpr const wchar_t* kFailureText = L"软件更新失败请重试或联系技术支持人员处理！";
constexpr const wchar_t* kFailureTitle = L"错误";
// The update window: WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX.
constexpr DWORD kWindowStyle = 0x10CE0000;
constexpr const wchar_t* kWindowName = L"ProjAttSetAddDlg";
constexpr INT_PTR kShellErrorLimit = 32;  // ShellExecute's results up to this are errors

void LogFailure(const std::string& reason) {
    std::fprintf(stderr, "[updater] %s\n", reason.c_str());
}

// The process image name of the program: its file name with the extension.
std::wstring ImageName(const std::string& modulePath) {
    return AnsiToUnicode(GetFileTitleA(modulePath) + "." + GetFileExtA(modulePath));
}

// Runs the window over the download: kInstallResult when the user confirmed a completed
// download, kDownloadFailedResult when it failed, 0 when the window was closed.
UINT RunUpdateWindow(const std::string& url, const std::string& zipPath) {
    auto* window = new CUpdateMainWnd(url, zipPath);  // deletes itself with its native window
    if (window->Create(nullptr, kWindowName, kWindowStyle, 0) == nullptr) {
        delete window;
        return kDownloadFailedResult;
    }
    window->CenterWindow();
    return window->ShowModal();
}

bool Fail(const std::string& reason) {
    LogFailure(reason);
    ShowUpdateFailure();
    return false;
}

// The version installed in the folder: its version file, else the updater's own build's.
std::string InstalledVersion(const std::string& targetFolder) {
    const std::string version = ReadVersionFile(targetFolder + "/" + kPackageVersionFileName);
    return version.empty() ? std::string(kOwnVersion) : version;
}

// Verifies, ends the program, installs and starts it. False after a failure, which showed
// the failure box; the installation is then as it was.
bool Install(const std::string& url, const std::string& zipPath, const std::string& modulePath,
             const std::string& targetFolder) {
    std::string signature;
    FetchPackageSignature(SignatureAddress(url), signature);  // none leaves the signature empty
    curl_global_cleanup();
    if (!VerifyPackageSignature(zipPath, signature, LoadPublisherKey())) {
        return Fail("the package's signature does not verify");
    }
    std::vector<PackageEntry> entries;
    std::string reason;
    // Everything about the package is checked before anything is ended.
    if (!ReadPackageEntries(zipPath, entries, reason) || !PackageSparesProtectedFiles(entries, reason)) {
        return Fail(reason);
    }
    std::string packageVersion;
    if (!ReadPackageVersion(zipPath, packageVersion, reason)) {
        return Fail(reason);
    }
    const std::string installedVersion = InstalledVersion(targetFolder);
    const std::optional<int> order = CompareVersions(packageVersion, installedVersion);
    if (!order || *order < 0) {
        return Fail("the package's version \"" + packageVersion + "\" is not the installed \"" + installedVersion +
                    "\" or newer");
    }
    const std::wstring imageName = ImageName(modulePath);
    if (!TerminateProcessesByName(imageName, modulePath)) {
        return Fail("the program is still running");
    }
    if (!FileExistsA(modulePath)) {
        return Fail("the program is missing");
    }
    if (!UnzipPackage(zipPath, targetFolder, reason)) {
        return Fail(reason);
    }
    if (!StartProgram(modulePath)) {
        return Fail("the program cannot be started");
    }
    return true;
}

// After a failed update the user gets the installed program back, unless it still runs.
void RestartInstalledProgram(const std::string& modulePath) {
    if (FileExistsA(modulePath) && !InstalledProgramRuns(ImageName(modulePath), modulePath)) {
        StartProgram(modulePath);
    }
}

}  // namespace

void ShowUpdateFailure() {
    MessageBoxW(nullptr, kFailureText, kFailureTitle, MB_OK);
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
    const UINT windowResult = RunUpdateWindow(url, zipPath);
    bool failed = windowResult == kDownloadFailedResult;
    if (windowResult == kInstallResult) {
        failed = !Install(url, zipPath, modulePath, targetFolder);
    } else {
        curl_global_cleanup();
    }
    if (failed) {
        // The program does not hand this version over again; the user gets the old one back.
        std::string offer;
        RegReadString(key, kOfferedUpdateValueName, offer);
        RegWriteString(key, kFailedUpdateValueName, EncodeUpdateAttempt(FailedUpdateOf(offer, url)));
        RestartInstalledProgram(modulePath);
    }
    DeleteFileIfExists(zipPath);
    DeleteRegValue(key, kOfferedUpdateValueName);
    DeleteRegValue(key, kUpdateHandoverValueName);
    ardenix::StopSession();
    cleanUp();
    return 0;
}
