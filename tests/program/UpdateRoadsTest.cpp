// The update's road through the shipped program and the shipped updater, in a fresh install
// folder against the test service: the program finds the newer version the service offers at
// its start and hands it to the updater, which downloads it, shows it downloaded, and installs
// it after the user's OK, or refuses it. The updater and the program it starts again play the
// session file that the environment names, each from its start: the test gives the file the
// next process's steps while the service holds the package's answer (the updater has read its
// steps by then and the next program has not started).
#include "foundation/system/BuildSettings.h"
#include "foundation/system/RegistryValues.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace update_roads {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kPackage = "ArdenixDudOD-V1.1.08.zip";  // the sample's offer to this edition
constexpr const char* kFailureBox = "[message box] 错误: 软件更新失败请重试或联系技术支持人员处理！";
// The updater's steps: the download shown, finished, confirmed.
constexpr const char* kConfirmSteps = "wait ProjAttSetAddDlg 20000\n"
                                      "screenshot road-update-downloading.png\n"
                                      "shown SecondPage 30000\n"
                                      "screenshot road-update-downloaded.png\n"
                                      "click Update_OkBtn\n";

fs::path PictureFolder() {
    const char* folder = std::getenv("ARDENIX_SCREENSHOT_DIR");
    return folder != nullptr && *folder ? fs::path(folder) : fs::current_path() / "screenshots";
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A shell command's success.
bool Runs(const std::string& command) {
    return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

// The processes running the file (by /proc/<pid>/exe).
std::vector<pid_t> ProcessesOf(const fs::path& program) {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) == program && !error)
            found.push_back(static_cast<pid_t>(std::atoi(entry.path().filename().c_str())));
    }
    return found;
}

template <typename Condition> bool Eventually(Condition condition, std::chrono::seconds cap = 60s) {
    for (const auto end = std::chrono::steady_clock::now() + cap; std::chrono::steady_clock::now() < end;) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        tree[fs::relative(item.path(), folder).string()] = item.is_regular_file() ? ReadFileBytes(item.path()) : "/";
    return tree;
}

class UpdateRoads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Start());
        fs::create_directories(PictureFolder());
    }
    void TearDown() override {
        // Nothing the road started in its installation outlives it.
        if (!Eventually([&] { return !Running(); }, 30s)) {
            ADD_FAILURE() << "the road's programs still run";
            for (const char* file : {"ArdenixDudOD.exe", "ArdenixDudODUpdate.exe"})
                for (const pid_t left : ProcessesOf(program.install() / file))
                    kill(left, SIGKILL);
        }
        service.Stop();
    }

    fs::path sessionFile() const { return folder.path() / "road-update.session"; }
    bool Running() const {
        return !ProcessesOf(program.install() / "ArdenixDudOD.exe").empty() ||
               !ProcessesOf(program.install() / "ArdenixDudODUpdate.exe").empty();
    }
    // The next process's steps, replacing the file whole.
    void WriteSteps(const std::string& steps) const {
        const fs::path written = sessionFile().string() + ".new";
        WriteFileBytes(written, steps);
        fs::rename(written, sessionFile());
    }
    std::string RegistryValue(const char* name) const {
        setenv("ARDENIX_REGISTRY_DIR", program.registry().c_str(), 1);
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
        std::string value;
        RegReadString(key, name, value);
        CloseRegKey(key);
        unsetenv("ARDENIX_REGISTRY_DIR");
        return value;
    }
    std::vector<std::string> RequestPaths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : service.Requests())
            paths.push_back(request.path);
        return paths;
    }
    // Everything the program, the updater and the program started again wrote on standard error.
    std::string Errors() const { return ReadFileBytes(folder.path() / "stderr.txt"); }

    // Starts the program as a user does, with the updater's steps; the first start ends at once.
    void StartProgram(const std::map<std::string, std::string>& extra = {}) {
        WriteSteps(kConfirmSteps);
        EXPECT_EQ(program.Run(service.BaseUrl(), sessionFile().string(), PictureFolder(), extra), 0) << program.errors;
    }

    TestFolder folder;
    WebTestService service;
    InstalledProgram program{folder.path(), ARDENIX_PROGRAM, ARDENIX_UPDATER};
};

TEST_F(UpdateRoads, TheOfferIsRefusedWithoutThePublishersSignatureAndNotHandedOverAgainUnderAFreshLink) {
    const std::string packageUrl = service.FileUrl(kPackage);
    const std::string packagePath = "/files/" + std::string(kPackage);
    // Every update list names the package under a link of its own.
    service.SignUpdateLinks();
    service.HoldAnswers(packagePath);
    const auto installed = Tree(program.install());
    StartProgram();
    // The first start asked for the update list only, and handed the package over (the updater
    // it started may be asking for the package already).
    std::vector<std::string> programs = RequestPaths();
    std::erase(programs, packagePath);
    EXPECT_EQ(programs, std::vector<std::string>{"/api/kolt/update/list"});

    // The updater fetches the package: the program it starts again signs nobody in.
    ASSERT_TRUE(Eventually([&] { return !service.RequestsTo(packagePath).empty(); })) << Errors();
    WriteSteps("wait LoginDlg 20000\nscreenshot road-update-started-again.png\nclose\n");
    service.ReleaseAnswers(packagePath);
    ASSERT_TRUE(Eventually([&] { return !service.RequestsTo("/api/kolt/loginout").empty() && !Running(); }))
        << Errors();

    const std::string errors = Errors();
    EXPECT_NE(errors.find(kFailureBox), std::string::npos) << errors;
    EXPECT_NE(errors.find("[updater] the package's signature does not verify"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("failed ("), std::string::npos) << errors;  // every step of both sessions played
    // Its signature was looked for beside it, by the same link; the program started again was
    // offered the failed version under a fresh link and did not hand it over.
    EXPECT_EQ(RequestPaths(), (std::vector<std::string>{"/api/kolt/update/list", packagePath, packagePath + ".sig",
                                                        "/api/kolt/update/list", "/api/kolt/loginout"}));
    EXPECT_EQ(service.RequestsTo(packagePath).at(0).query, "expires=1&sig=x");
    EXPECT_EQ(service.RequestsTo(packagePath + ".sig").at(0).query, "expires=1&sig=x");
    EXPECT_EQ(Tree(program.install()), installed);
    EXPECT_EQ(RegistryValue("QuorlaCutDataVersion"), "");
    EXPECT_EQ(RegistryValue("QuorlaCutDataOfferedUpdate"), "");
    EXPECT_EQ(RegistryValue("QuorlaCutDataFailedPackage"), "V1.1.08\n" + packageUrl);
    for (const char* picture :
         {"road-update-downloading.png", "road-update-downloaded.png", "road-update-started-again.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(UpdateRoads, APackageSignedByTheKeyOfATestBuildIsInstalledAndTheNewProgramStarts) {
#ifndef ARDENIX_TEST_HOOKS
    GTEST_SKIP() << "the updater takes a test's publisher key only in a build with ARDENIX_TEST_HOOKS";
#endif
    // A publisher of the test's own, with OpenSSL's key and the publishing script's signature
    // over a package that Python's zipfile writes: a program that notes its start, with its
    // version files.
    const fs::path key = folder.path() / "publisher.pem";
    const fs::path publicKey = folder.path() / "publisher-public.pem";
    const fs::path package = folder.path() / "signed.zip";
    ASSERT_TRUE(Runs("openssl ecparam -genkey -name prime256v1 -noout -out '" + key.string() + "'"));
    ASSERT_TRUE(Runs("openssl ec -in '" + key.string() + "' -pubout -out '" + publicKey.string() + "'"));
    ASSERT_TRUE(Runs("python3 -c 'import sys, zipfile\n"
                     "with zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
                     "    program = zipfile.ZipInfo(\"ArdenixDudOD.exe\", (2024, 7, 1, 10, 0, 0))\n"
                     "    program.external_attr = 0o100755 << 16\n"
                     "    z.writestr(program, open(sys.argv[2], \"rb\").read())\n"
                     "    z.writestr(\"version.txt\", \"new\")\n"
                     "    z.writestr(\"ArdenixDudOD.version\", \"V1.1.08\\r\\n\")' '" +
                     package.string() + "' '" + ARDENIX_UPDATE_TEST_PROGRAM + "'"));
    ASSERT_TRUE(Runs("'" + std::string(ARDENIX_SIGN_PACKAGE) + "' '" + key.string() + "' '" + package.string() + "'"));
    service.AddLinkFile("signed.zip", ReadFileBytes(package));
    service.AddLinkFile("signed.zip.sig", ReadFileBytes(package.string() + ".sig"));
    Json::Value offer;
    offer["version"] = "V1.1.08";
    offer["filename"] = "signed.zip";
    offer["file"] = "signed.zip";
    offer["remark"] = GetBuildSetting("EditionIdentifier");
    Json::Value offers(Json::arrayValue);
    offers.append(offer);
    service.SetCollection("updates", offers);
    service.SignUpdateLinks();  // the signature is fetched by the package's signed link
    const std::string settings = ReadFileBytes(program.settingsFile());

    StartProgram({{"ARDENIX_UPDATE_PUBLIC_KEY", publicKey.string()}});
    ASSERT_TRUE(Eventually([&] { return ReadFileBytes(program.install() / "started.txt") == "new"; })) << Errors();
    ASSERT_TRUE(Eventually([&] { return !Running(); })) << Errors();
    EXPECT_EQ(Errors().find(kFailureBox), std::string::npos) << Errors();
    ASSERT_EQ(service.RequestsTo("/files/signed.zip.sig").size(), 1u);
    EXPECT_EQ(service.RequestsTo("/files/signed.zip.sig")[0].query, "expires=1&sig=x");
    EXPECT_EQ(ReadFileBytes(program.install() / "ArdenixDudOD.exe"), ReadFileBytes(ARDENIX_UPDATE_TEST_PROGRAM));
    EXPECT_EQ(ReadFileBytes(program.install() / "ArdenixDudOD.version"), "V1.1.08\r\n");
    EXPECT_EQ(ReadFileBytes(program.install() / "ArdenixDudODUpdate.exe"), ReadFileBytes(ARDENIX_UPDATER));
    EXPECT_EQ(ReadFileBytes(program.settingsFile()), settings);
    EXPECT_FALSE(fs::exists(program.install() / "ArdenixDudOD.zip"));
    EXPECT_EQ(RegistryValue("QuorlaCutDataVersion"), "");
    EXPECT_EQ(RegistryValue("QuorlaCutDataOfferedUpdate"), "");
    EXPECT_EQ(RegistryValue("QuorlaCutDataFailedPackage"), "");
}

}  // namespace
}  // namespace update_roads
