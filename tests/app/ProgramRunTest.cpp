// The built program, copied into a fresh install folder with the updater stand-in, run against
// the test service with registry and runtime folders of its own.
#include "foundation/language/LanguagePack.h"
#include "foundation/system/RegistryValues.h"
#include "foundation/text/TextConvert.h"
#include "platform/win32/NamedMutex.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    return InstalledProgram::ReadAll(path);
}

// The shipped language pack's text of a key, as the program shows it (UTF-8).
std::string PackText(const std::wstring& key) {
    // Parsed on the first call and kept for the whole process, so later lookups cost no further
    // parsing. The pack's own name lands in `name` and is dropped.
    static const TipsLanguageMap texts = [] {
        std::wstring name;
        TipsLanguageMap map;
        ParseLanguagePack(ReadAll(ARDENIX_LANGUAGE_PACK), name, map);
        return map;
    }();
    auto found = texts.find(key);
    // A key the pack lacks gives "NoName" instead of an empty text, so the expected line still has
    // a visible word in that place.
    return found == texts.end() ? std::string("NoName") : UnicodeToUtf8(found->second);
}

// The line a message box leaves on standard error. Tests compare all of `errors` with it, so a
// second box or stray output fails them too. A title text "T" and a text "x" give "[message box]
// T: x" and a newline.
std::string MessageBoxLine(const std::wstring& titleKey, const std::string& text) {
    return "[message box] " + PackText(titleKey) + ": " + text + "\n";
}

// A session of scripts/sessions/.
std::string Session(const char* name) {
    return std::string(ARDENIX_SESSIONS) + "/" + name;
}

// Where the sessions' pictures go: the folder the program is started in.
fs::path PictureFolder() {
    const char* folder = std::getenv("ARDENIX_SCREENSHOT_DIR");
    // A variable that is set but empty counts as unset: both fall back to the current folder.
    return folder != nullptr && *folder ? fs::path(folder) : fs::current_path();
}

// A folder that was never created counts as empty. The existence check has to come first, because
// fs::is_empty throws on a missing path.
bool FolderIsEmpty(const fs::path& folder) {
    return !fs::exists(folder) || fs::is_empty(folder);
}

// Each test gets its own install folder, registry, runtime folder and running service. Several
// runs inside one test share them, which is how a later run finds what an earlier one stored.
class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        service.WithdrawUpdates();  // the cases that update publish their own package
        ASSERT_TRUE(service.Start());
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the next line reads them back. Binary mode keeps the line ends as written.
        std::ofstream(settingsFile(), std::ios::binary) << "[NestParm]\r\nNestWidth=1200 ; roll\r\n";
        // The baseline for tests that demand an untouched settings file. It is read once, so it
        // still describes the state before the first run when a test runs the program repeatedly.
        settingsBefore = ReadAll(settingsFile());
    }
    void TearDown() override { service.Stop(); }

    fs::path install() const { return program.install(); }
    fs::path registry() const { return program.registry(); }
    fs::path runtime() const { return program.runtime(); }
    fs::path settingsFile() const { return program.settingsFile(); }
    fs::path updaterRecord() const { return install() / "ArdenixDudODUpdate.record"; }

    // Runs the installed program to its end, playing `session` when one is given, in the
    // pictures' folder; its standard error goes to `errors`, the session's log lines to
    // `sessionLog`.
    int Run(const std::string& baseUrl, const std::string& session = "") {
        const int result = program.Run(baseUrl, session, PictureFolder());
        // Both texts are overwritten by each run, so a test has to check them before it calls Run
        // again.
        errors = program.errors;
        sessionLog = program.sessionLog;
        return result;
    }

    // Reduces the recorded requests to their paths in recorded order. Comparing the whole list
    // with an expected one therefore checks the order and also that no further request was made.
    std::vector<std::string> RequestPaths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : service.Requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

    // What the program left in its registry: whether the key exists, and the hand-over value.
    bool HandoverKeyExists() {
        // Points this process's registry calls at the program's registry folder for the length of
        // the query. The variable is removed again before returning, so each helper that reads or
        // writes the registry has to set it for itself.
        setenv("ARDENIX_REGISTRY_DIR", registry().c_str(), 1);
        HKEY key = nullptr;
        // Opens without creating, so asking the question does not make the key and the answer
        // stays true for later calls.
        const bool exists = RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData", 0, KEY_READ, &key) == 0;
        if (exists) {
            RegCloseKey(key);
        }
        unsetenv("ARDENIX_REGISTRY_DIR");
        return exists;
    }
    std::string StoredHandover() {
        // Asked first because OpenOrCreateRegKey below would make a missing key, and a later
        // HandoverKeyExists would then see it. The call also clears the registry variable, which
        // is why it is set again afterwards.
        if (!HandoverKeyExists()) {
            return {};
        }
        setenv("ARDENIX_REGISTRY_DIR", registry().c_str(), 1);
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
        std::string value;
        RegReadString(key, "QuorlaCutDataVersion", value);
        CloseRegKey(key);
        unsetenv("ARDENIX_REGISTRY_DIR");
        return value;
    }

    // Stores the updater's record of a failed update.
    void StoreFailedUpdate(const std::string& record) {
        setenv("ARDENIX_REGISTRY_DIR", registry().c_str(), 1);
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
        EXPECT_TRUE(RegWriteString(key, "QuorlaCutDataFailedPackage", record));
        CloseRegKey(key);
        unsetenv("ARDENIX_REGISTRY_DIR");
    }
    std::string StoredValue(const char* name) {
        setenv("ARDENIX_REGISTRY_DIR", registry().c_str(), 1);
        // Makes the key when it is missing, unlike StoredHandover, so a check that the key does
        // not exist has to come before this call.
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
        std::string value;
        RegReadString(key, name, value);
        CloseRegKey(key);
        unsetenv("ARDENIX_REGISTRY_DIR");
        return value;
    }

    void PublishUpdate(const std::string& version, const std::string& fileName) {
        Json::Value row(Json::objectValue);
        row["version"] = version;
        row["filename"] = fileName;
        row["remark"] = "318606";
        Json::Value rows(Json::arrayValue);
        rows.append(row);
        // The collection is set as a whole with this single row, so a second call in the same test
        // leaves just the newer offer.
        service.SetCollection("updates", rows);
    }

    // Declared before `program`, which is built from its path. Members are destroyed in reverse
    // order, so the folder also outlasts the installed program.
    TestFolder folder;
    InstalledProgram program{folder.path(), ARDENIX_PROGRAM, ARDENIX_UPDATER_STAND_IN};
    WebTestService service;
    std::string settingsBefore;
    std::string errors;
    std::string sessionLog;
};

TEST_F(ProgramRun, NoUpdaterEndsBeforeAnyRequestOrMutex) {
    fs::remove(install() / "ArdenixDudODUpdate.exe");
    // The missing updater is reported in a message box, yet the exit code is still 0; the message
    // is what tells this ending from a normal one.
    EXPECT_EQ(Run(service.BaseUrl()), 0);
    EXPECT_EQ(errors, MessageBoxLine(L"MainWndDesignErrorTips", PackText(L"MainWndDesignMissingConfigFile")));
    EXPECT_TRUE(service.Requests().empty());
    // The program's named mutex lives in the runtime folder, so an empty folder shows that the run
    // ended before creating it.
    EXPECT_TRUE(FolderIsEmpty(runtime()));
    EXPECT_EQ(ReadAll(settingsFile()), settingsBefore);
}

TEST_F(ProgramRun, HeldMutexShowsItsMessageAndTouchesNothing) {
    // The mutex has to be created in the runtime folder the program will use, or the two processes
    // would not meet on the same name.
    setenv("ARDENIX_RUNTIME_DIR", runtime().c_str(), 1);
    // Created without ownership (FALSE): the existence of the name is enough to stop the program.
    // The handle stays open until Run has returned.
    HANDLE held = CreateMutexW(nullptr, FALSE, L"ArdenixDudOD.exe");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Run(service.BaseUrl()), 0);
    CloseHandle(held);
    unsetenv("ARDENIX_RUNTIME_DIR");

    EXPECT_EQ(errors,
              MessageBoxLine(L"MainWndDesignPromptTips", "ArdenixDudOD.exe" + PackText(L"MainWndDesignHasFire")));
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(FolderIsEmpty(registry()));
    EXPECT_EQ(ReadAll(settingsFile()), settingsBefore);
}

// The program does not start without the web service: a failed update check shows its
// message and ends the program before the login.
TEST_F(ProgramRun, AFailedUpdateCheckShowsItsMessageAndEnds) {
    // A service that is started and stopped again yields an address of the right form with nobody
    // listening behind it, so the connection is refused.
    WebTestService closed;
    ASSERT_TRUE(closed.Start());
    const std::string refusedUrl = closed.BaseUrl();
    closed.Stop();
    struct Case {
        const char* what;
        // Arranges the case's fault right before its run, because a fault is meant for the next
        // request to that path and must not be used up by another case.
        std::function<void()> spoil;
        std::string baseUrl;
        const wchar_t* textKey;
    };
    const Case cases[] = {
        {"refused", [] {}, refusedUrl, L"MainWndDesignNoInternet"},
        {"status 500", [&] { service.FailNext("/api/kolt/update/list", AnswerFault::ServerError); }, service.BaseUrl(),
         L"MainWndDesignUnknowError"},
        {"status 404", [&] { service.AnswerNext("/api/kolt/update/list", 404, "text/html", "<html>Not Found</html>"); },
         service.BaseUrl(), L"MainWndDesignUnknowError"},
    };
    for (const Case& c : cases) {
        c.spoil();
        // Limits the count below to this run; without it the second answered case would also see
        // the first one's request.
        service.ClearRequests();
        EXPECT_EQ(Run(c.baseUrl), 0) << c.what;
        EXPECT_EQ(errors, MessageBoxLine(L"MainWndDesignPromptTips", PackText(c.textKey))) << c.what;
        // The refused address belongs to the stopped service, so `service` records nothing for it.
        // The two answered cases record the update check alone.
        EXPECT_EQ(RequestPaths().size(), c.baseUrl == refusedUrl ? 0u : 1u) << c.what;  // no login, no logout
        EXPECT_FALSE(fs::exists(updaterRecord())) << c.what;
        EXPECT_EQ(ReadAll(settingsFile()), settingsBefore) << c.what;
    }
}

TEST_F(ProgramRun, NewerVersionHandsOverAndStartsTheUpdater) {
    // V1.1.07 counts as not newer in NoUpdateReachesTheLoginAndSignsOut, so V1.1.08 is the
    // smallest step up that must be taken.
    PublishUpdate("V1.1.08", "https://files.example/update-3-ArdenixDudOD-V1.1.08.zip");
    EXPECT_EQ(Run(service.BaseUrl()), 0);
    // One request in all: with an update handed over the program ends without a login, and so
    // without a logout.
    EXPECT_EQ(RequestPaths(), std::vector<std::string>{"/api/kolt/update/list"});

    // The updater is a process of its own and may still be writing when Run returns. The closing
    // brace ends its record, so the loop polls for it every 20 ms. After 60 seconds it gives up
    // and lets the comparison below fail instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(updaterRecord()).find('}') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string folderText = install().string();
    // The record is the line "started" and then the job as JSON. For an install folder /tmp/x the
    // paths are /tmp/x/ArdenixDudOD.exe and /tmp/x/ArdenixDudOD.zip; the field ZelVersion holds
    // the path of the zip, not a version.
    EXPECT_EQ(ReadAll(updaterRecord()),
              "started\n"
              "{\n"
              "   \"ZelFileName\" : \"https://files.example/update-3-ArdenixDudOD-V1.1.08.zip\",\n"
              "   \"ZelModulePath\" : \"" +
                  folderText + "/ArdenixDudOD.exe\",\n" + "   \"ZelVersion\" : \"" + folderText +
                  "/ArdenixDudOD.zip\"\n" + "}\n");
    EXPECT_EQ(ReadAll(settingsFile()), settingsBefore);
}

TEST_F(ProgramRun, AVersionNewerThanTheFailedOneIsHandedOverWithItsOffer) {
    // The failed record and the new offer share the address up to the query, so the higher version
    // alone must be what lets the offer through.
    StoreFailedUpdate("V1.1.08\nhttps://files.example/pkg.zip");
    PublishUpdate("V1.1.09", "https://files.example/pkg.zip?expires=7&sig=x");
    EXPECT_EQ(Run(service.BaseUrl()), 0);
    EXPECT_EQ(RequestPaths(), std::vector<std::string>{"/api/kolt/update/list"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(updaterRecord()).find('}') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The job keeps the query, which the download may need, while the stored offer below is cut at
    // the question mark: "pkg.zip?expires=7&sig=x" becomes "pkg.zip".
    EXPECT_NE(ReadAll(updaterRecord()).find("\"ZelFileName\" : \"https://files.example/pkg.zip?expires=7&sig=x\""),
              std::string::npos)
        << ReadAll(updaterRecord());
    // What the updater keeps should this one fail too: the version and the address without its query.
    EXPECT_EQ(StoredValue("QuorlaCutDataOfferedUpdate"), "V1.1.09\nhttps://files.example/pkg.zip");
}

TEST_F(ProgramRun, AnUpdateTheUpdaterCannotTakeLeavesTheRunningVersion) {
    // A package address too long for the hand-over: nothing is stored and no updater starts.
    PublishUpdate("V1.1.08", "https://files.example/" + std::string(600, 'p') + ".zip");
    // The address is 22 + 600 + 4 = 626 characters long. As no updater takes over, the program
    // goes on to its login window, and the session has to close that for Run to return.
    EXPECT_EQ(Run(service.BaseUrl(), Session("close-login.session")), 0);
    EXPECT_EQ(RequestPaths(), (std::vector<std::string>{"/api/kolt/update/list", "/api/kolt/loginout"}));
    EXPECT_FALSE(fs::exists(updaterRecord()));
    EXPECT_EQ(StoredHandover(), "");

    // An updater the shell refuses to start: the job stays stored, the program goes on.
    fs::permissions(install() / "ArdenixDudODUpdate.exe",
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
    // A plain http address gets as far as the hand-over, as the stored job below shows.
    PublishUpdate("V1.1.08", "http://files.example/new.zip");
    service.ClearRequests();
    EXPECT_EQ(Run(service.BaseUrl(), Session("close-login.session")), 0);
    EXPECT_EQ(RequestPaths(), (std::vector<std::string>{"/api/kolt/update/list", "/api/kolt/loginout"}));
    EXPECT_FALSE(fs::exists(updaterRecord()));
    // The job is stored before the updater is started, so a refused start leaves it behind. In the
    // case above the hand-over itself failed and nothing was stored.
    EXPECT_FALSE(StoredHandover().empty());
    EXPECT_EQ(ReadAll(settingsFile()), settingsBefore);
}

TEST_F(ProgramRun, NoUpdateReachesTheLoginAndSignsOut) {
    struct Case {
        const char* what;
        const char* version;  // null: no row for this edition
        const char* packageUrl;
    };
    // The updater could not install this version before.
    StoreFailedUpdate("V1.2.0\nhttps://files.example/failed.zip");
    const Case cases[] = {{"no row", nullptr, ""},
                          {"not newer", "V1.1.07", "https://files.example/old.zip"},
                          {"older by number", "V1.1.6", "https://files.example/old.zip"},
                          {"no version", "latest", "https://files.example/new.zip"},
                          {"no package", "V1.2.0", ""},
                          {"package without scheme", "V1.2.0", "update-V1.2.0.zip"},
                          {"file package", "V1.2.0", "file:///tmp/update.zip"},
                          {"the failed package", "V1.2.0", "https://files.example/failed.zip"},
                          {"the failed version, a fresh link", "V1.2.0", "https://files.example/failed.zip?expires=2"},
                          {"the failed version elsewhere", "V1.2.0.0", "https://mirror.example/other.zip"},
                          {"older than the failed version", "V1.1.9", "https://files.example/new.zip"}};
    for (const Case& c : cases) {
        // A null version publishes nothing, which means "no row" just while no earlier case has
        // published one. That case therefore has to stay first; SetUp has withdrawn the service's
        // own updates.
        if (c.version != nullptr) {
            PublishUpdate(c.version, c.packageUrl);
        }
        service.ClearRequests();
        // The cases share one install and one registry, so the failed record stored above applies
        // to each run, and a job left behind by one case would show up in the next.
        EXPECT_EQ(Run(service.BaseUrl(), Session("close-login.session")), 0) << c.what;
        EXPECT_EQ(errors, "") << c.what;
        EXPECT_EQ(sessionLog.find("failed"), std::string::npos) << sessionLog;
        EXPECT_EQ(RequestPaths(), (std::vector<std::string>{"/api/kolt/update/list", "/api/kolt/loginout"})) << c.what;
        EXPECT_FALSE(fs::exists(updaterRecord())) << c.what;
        EXPECT_EQ(ReadAll(settingsFile()), settingsBefore) << c.what;
        // The login window's reading of the remembered login opens (and so makes) the key;
        // no job is stored in it.
        EXPECT_TRUE(HandoverKeyExists()) << c.what;
        EXPECT_EQ(StoredHandover(), "") << c.what;
    }
}

TEST_F(ProgramRun, SignsInBySessionReachesTheMainWindowAndTheNextRunFindsTheFieldsFilled) {
    const fs::path picture = PictureFolder() / "ProgramRun-main-window.png";
    // The pictures' folder is not part of the test's own folder, so a picture from an earlier run
    // could otherwise satisfy the existence check below.
    fs::remove(picture);
    EXPECT_EQ(Run(service.BaseUrl(), Session("main-window.session")), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(sessionLog.find("failed"), std::string::npos) << sessionLog;
    const std::vector<std::string> paths = RequestPaths();
    // Four is the least a full run can make: update check, login, getInfo and logout. It is an
    // assertion because the indexing below needs the entries.
    ASSERT_GE(paths.size(), 4u) << testing::PrintToString(paths);
    EXPECT_EQ(paths[0], "/api/kolt/update/list");
    EXPECT_EQ(paths[1], "/api/kolt/login.json");
    EXPECT_EQ(paths[2], "/api/kolt/getInfo");
    // The main window's close: the settings are written, then the service hears the logout,
    // and nothing follows it.
    EXPECT_EQ(paths.back(), "/api/kolt/loginout");
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/kolt/loginout"), 1);
    EXPECT_EQ(service.RequestsTo("/api/kolt/cutmacparam/list").size(), 1u);  // the task ran to its end
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_NE(ReadAll(settingsFile()), settingsBefore);
    // File times use a clock of their own; the conversion to system time makes the value
    // comparable with the arrival time the service noted.
    const auto written = std::chrono::file_clock::to_sys(fs::last_write_time(settingsFile()));
    const auto logout = service.RequestsTo("/api/kolt/loginout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_LE(written, logout.front().arrived);

    // The remembered login is in the program's registry, never in clear (the store writes
    // names and values in hexadecimal).
    std::string store;
    // Joins all files of the registry folder, so the searches below do not depend on which file
    // holds the value.
    for (const auto& entry : fs::directory_iterator(registry())) {
        store += ReadAll(entry.path());
    }
    const auto hex = [](const std::string& text) {
        std::string out;
        // The byte is taken as unsigned so that values from 0x80 up do not give a negative index.
        // The high half comes first: "A" (0x41) becomes "41".
        for (unsigned char byte : text) {
            out += "0123456789abcdef"[byte >> 4];
            out += "0123456789abcdef"[byte & 0x0F];
        }
        return out;
    };
    // Proves that the store really holds the login value and that `hex` matches its spelling.
    // Without this the searches for the secrets could find nothing merely because they look for
    // the wrong form.
    EXPECT_NE(store.find(hex("ArdenixDudODDataValue")), std::string::npos);
    for (const std::string secret : {"demo-pass-1", "Zelpassword"}) {
        EXPECT_EQ(store.find(secret), std::string::npos) << secret;
        EXPECT_EQ(store.find(hex(secret)), std::string::npos) << secret;
    }

    service.ClearRequests();
    // Runs on the same install and registry, so the login remembered by the first run is what
    // fills the fields. This session does not sign in, hence no login request below.
    EXPECT_EQ(Run(service.BaseUrl(), Session("remembered-login.session")), 0);
    EXPECT_EQ(errors, "");
    // The log shows the filled password field as stars, so the field is proved to be filled
    // without its text appearing.
    EXPECT_NE(sessionLog.find("expect Mode1LoginPassword ***********"), std::string::npos) << sessionLog;
    EXPECT_EQ(sessionLog.find("failed"), std::string::npos) << sessionLog;
    EXPECT_EQ(RequestPaths(), (std::vector<std::string>{"/api/kolt/update/list", "/api/kolt/loginout"}));
    EXPECT_TRUE(fs::exists(PictureFolder() / "ProgramRun-remembered.png"));
}

}  // namespace
