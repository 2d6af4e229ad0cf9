// The built updater, copied into an installation of its own beside an old, running program and
// its settings, run as a process against the test service with registry and runtime folders of
// its own; a session confirms the finished download as a user would.
#include "app/shared/UpdateAttempt.h"
#include "app/shared/UpdateHandover.h"
#include "foundation/cipher/CBm53AES.h"
#include "foundation/system/RegistryValues.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"
#include "tests/updater/PackageFixture.h"
#include "updater/PackageSignature.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// ShowedFailureBox searches the updater's error output for exactly this text, so the two must
// agree byte for byte.
constexpr const char* kFailureBox = "[message box] 错误: 软件更新失败请重试或联系技术支持人员处理！";
// RunUpdater writes these steps to the file that ARDENIX_SESSION names. ShowedWindow looks for
// "[session] 1 wait", so the wait has to stay the first step.
constexpr const char* kConfirmSession = "wait ProjAttSetAddDlg\nshown SecondPage 60000\nclick Update_OkBtn\n";

// Every file below the folder with its bytes, and every folder (with a trailing '/').
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    // The folder must exist: the iterator throws on a missing one.
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(item.path(), folder).string();
        // Asked before is_directory, which would follow a link to a folder.
        if (item.is_symlink()) {
            tree[relative] = "-> " + fs::read_symlink(item.path()).string();
        } else if (item.is_directory()) {
            tree[relative + "/"] = "";
        } else {
            tree[relative] = ReadFileBytes(item.path());
        }
    }
    return tree;
}

// Starts the program without waiting for it and gives its process id, or -1 if it could not be
// started. The caller has to reap the child: Child does so for the old programs, RunUpdater for
// the updater.
pid_t Spawn(const fs::path& program, const std::vector<std::string>& arguments, char** environment,
            const fs::path& errorFile = {}) {
    std::vector<std::string> texts = {program.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of texts, so they are taken once that vector is complete;
    // a later insertion could move the strings.
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty()) {
        // Descriptor 2 is the child's standard error. O_TRUNC drops the output of an earlier run,
        // so a loop of cases reads just the latest.
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t child = 0;
    // posix_spawn returns the error number itself, with 0 for success, and does not use errno for
    // it.
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

// Polls the condition until it holds; the cap is a safety net that a passing run never reaches.
template <typename Condition> bool Eventually(Condition condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            // Looks once more after the deadline, so a condition that came true during the last
            // sleep still counts.
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return true;
}

// A child process of the test: still running, or ended (and then reaped).
class Child {
public:
    // Takes over the duty to reap the process. A failed Spawn's -1 may be passed in too; the
    // destructor then does nothing.
    explicit Child(pid_t id) : id_(id) {}
    ~Child() {
        // The id is tested first, because for -1 both calls mean something else: waitpid would
        // take any child, and kill would signal every process it may. After SIGKILL the blocking
        // waitpid collects the child, so no zombie stays.
        if (id_ > 0 && Running()) {
            kill(id_, SIGKILL);
            waitpid(id_, nullptr, 0);
        }
    }
    bool Running() {
        // Once a child is reaped, the system may give its id to another process. The flag
        // therefore keeps this object from waiting for or killing that id again.
        if (ended_) {
            return false;
        }
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs. Its id comes back once, when the
        // child has ended, and that call also reaps it.
        if (waitpid(id_, &status, WNOHANG) == id_) {
            ended_ = true;
        }
        return !ended_;
    }
    pid_t id() const { return id_; }

private:
    pid_t id_;
    bool ended_ = false;
};

// A test publishes a package at the service, stores a hand-over in the registry, takes a snapshot
// of root(), runs the updater and compares. The programs started by StartOldPrograms are children
// of the test, so their end shows through Child. The new program is started by the updater, so it
// shows only through "started.txt".
class UpdaterRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kPublisherKeyVariableHonoured) {
            GTEST_SKIP() << "the updater takes the test's publisher key only in a build with ARDENIX_TEST_HOOKS";
        }
        for (const fs::path& made : {install(), elsewhere(), registry(), runtime()}) {
            fs::create_directories(made);
        }
        fs::copy_file(ARDENIX_UPDATER, install() / "ArdenixDudODUpdate.exe");
        fs::copy_file(ARDENIX_TEST_PROGRAM, install() / "ArdenixDudOD.exe");
        // The same program under the same name in another folder: ending the installed one by name
        // alone would hit this one too.
        fs::copy_file(ARDENIX_TEST_PROGRAM, elsewhere() / "ArdenixDudOD.exe");
        WriteFileBytes(install() / "version.txt", "old");
        WriteFileBytes(install() / "ArdenixDudOD.exe.Ini", "[NestParm]\r\nNestWidth=1200 ; roll\r\n");
        // Only the public half is written out; the private key stays in this process, where
        // Publish signs with it.
        WriteFileBytes(keyFile(), publisher.PublicPem());
        ASSERT_TRUE(service.Start());
        // Old and new program are the same bytes. Which version ran shows in "started.txt", which
        // the program fills from the "version.txt" beside it.
        newProgram = ReadFileBytes(ARDENIX_TEST_PROGRAM);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped the test, and then the service was
        // never started.
        if (kPublisherKeyVariableHonoured) {
            if (HasFailure()) {
                for (const std::string& line : service.LogLines()) {
                    std::cerr << "[service] " << line << "\n";
                }
            }
            service.Stop();
        }
    }

    fs::path root() const { return folder.path() / "root"; }  // all that the updater may change
    fs::path install() const { return root() / "Programs" / "Film"; }
    fs::path elsewhere() const { return root() / "elsewhere"; }
    // Registry, runtime folder and key file lie beside root(), so changes in them do not disturb
    // the comparisons of Tree(root()).
    fs::path registry() const { return folder.path() / "registry"; }
    fs::path runtime() const { return folder.path() / "runtime"; }
    fs::path keyFile() const { return folder.path() / "publisher.pem"; }
    std::string modulePath() const { return (install() / "ArdenixDudOD.exe").string(); }
    std::string zipPath() const { return (install() / "ArdenixDudOD.zip").string(); }

    // Starts the old program in the installation and its namesake elsewhere.
    void StartOldPrograms() {
        // With "--stay" a program ends by itself after 60 seconds, so checks that it still runs
        // hold only within that time.
        installed = std::make_unique<Child>(Spawn(install() / "ArdenixDudOD.exe", {"--stay"}, environ));
        namesake = std::make_unique<Child>(Spawn(elsewhere() / "ArdenixDudOD.exe", {"--stay"}, environ));
        ASSERT_GT(installed->id(), 0);
        ASSERT_GT(namesake->id(), 0);
        // Goes on once /proc shows the child as the installed program. The kernel gives the
        // resolved path there, so the test folder's own path must contain no symbolic link.
        ASSERT_TRUE(Eventually([&] {
            return fs::exists("/proc/" + std::to_string(installed->id()) + "/exe") &&
                   fs::read_symlink("/proc/" + std::to_string(installed->id()) + "/exe") ==
                       install() / "ArdenixDudOD.exe";
        }));
    }

    // The registry of the installation's user, opened in this process for a moment.
    template <typename Work> void WithRegistry(Work work) {
        // Set just for the span of the call, so that this process opens the same registry folder
        // that RunUpdater names to the updater. The key is closed before the variable goes.
        setenv("ARDENIX_REGISTRY_DIR", registry().c_str(), 1);
        HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
        work(key);
        CloseRegKey(key);
        unsetenv("ARDENIX_REGISTRY_DIR");
    }
    void StoreHandover(const std::string& text) {
        // A failing ASSERT returns from the lambda alone, so WithRegistry still closes the key and
        // clears the variable.
        WithRegistry([&](HKEY key) { ASSERT_TRUE(RegWriteString(key, kUpdateHandoverValueName, text)); });
    }
    // Leaves the job where the updater looks for it: package address, path for the download and
    // path of the program to replace, encoded into one registry value.
    void HandOver(const std::string& url, const std::string& zip, const std::string& module) {
        std::string text;
        ASSERT_TRUE(EncodeUpdateHandover(url, zip, module, text));
        StoreHandover(text);
    }
    std::string StoredHandover() {
        std::string value;
        // The result of the read is not looked at; the tests take an empty text to mean that no
        // hand-over is left.
        WithRegistry([&](HKEY key) { RegReadString(key, kUpdateHandoverValueName, value); });
        return value;
    }

    // Serves a package made of the entries as `name`, signed by `signer` (none: no signature,
    // which the service then answers with 404).
    std::string Publish(const std::vector<ZipEntryData>& entries, const TestKeyPair* signer,
                        const std::string& name = "pkg.zip") {
        // Built outside root(), so the publisher's copy never shows up in a comparison of the
        // installation.
        const fs::path built = folder.path() / "built.zip";
        fs::remove(built);
        WriteZip(built, entries);
        const std::string bytes = ReadFileBytes(built);
        service.AddLinkFile(name, bytes);
        if (signer != nullptr) {
            // The signature covers the very bytes that are served. One published earlier under the
            // same name is not withdrawn when signer is null, so an unsigned package needs a name
            // of its own.
            service.AddLinkFile(name + ".sig", signer->Sign(bytes));
        }
        return service.FileUrl(name);
    }
    // The program carries mode 0755 because the updater has to start it after unpacking. The
    // version file ends in CR LF, which the version check has to cope with.
    std::vector<ZipEntryData> NewVersion() const {
        return {{"ArdenixDudOD.exe", newProgram, 0100755},
                {"version.txt", "new"},
                {"skin/res.xml", "<Res/>"},
                {"ArdenixDudOD.version", "V1.2.0\r\n"}};
    }
    std::string StoredValue(const char* name) {
        std::string value;
        WithRegistry([&](HKEY key) { RegReadString(key, name, value); });
        return value;
    }
    std::string FailedPackage() { return StoredValue(kFailedUpdateValueName); }

    // Runs the installed updater to its end with the session; its exit code.
    int RunUpdater(const std::string& session = kConfirmSession) {
        const fs::path sessionFile = folder.path() / "confirm.session";
        WriteFileBytes(sessionFile, session);
        std::map<std::string, std::string> variables;
        // Going through a map makes each name unique, so the settings below replace inherited ones
        // and do not stand beside them as duplicates.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            // Splits at the first '=' only: "A=b=c" gives the name "A" and the value "b=c".
            const std::size_t equals = text.find('=');
            variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
        }
        // Without the display variables the run does not depend on the desktop the tests are
        // started from.
        variables.erase("DISPLAY");
        variables.erase("WAYLAND_DISPLAY");
        variables["ARDENIX_SESSION"] = sessionFile.string();
        variables["ARDENIX_REGISTRY_DIR"] = registry().string();
        variables["ARDENIX_RUNTIME_DIR"] = runtime().string();
        variables[kPublisherKeyVariable] = keyFile().string();
        std::vector<std::string> texts;
        for (const auto& [name, value] : variables) {
            texts.push_back(name + "=" + value);
        }
        std::vector<char*> environment;
        for (std::string& text : texts) {
            environment.push_back(text.data());
        }
        environment.push_back(nullptr);
        const fs::path errorFile = folder.path() / "stderr.txt";
        // No arguments are passed; the job reaches the updater through the registry value alone.
        const pid_t child = Spawn(install() / "ArdenixDudODUpdate.exe", {}, environment.data(), errorFile);
        if (child <= 0) {
            ADD_FAILURE() << "cannot start the updater";
            return -1;
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // 0 means the updater is still running. Polling, unlike a blocking wait, lets the deadline
        // end an updater that hangs; it is then killed and reaped.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the updater did not end";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Read after the end, when the output is complete. It replaces the text of the run before,
        // so ShowedFailureBox and ShowedWindow speak of the last run.
        errors = ReadFileBytes(errorFile);
        // An updater ended by a signal has no exit code and gives -1, which no expected result
        // matches.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool ShowedFailureBox() const { return errors.find(kFailureBox) != std::string::npos; }
    bool ShowedWindow() const { return errors.find("[session] 1 wait") != std::string::npos; }
    // Empty until the program has run. The program writes a temporary file and renames it, so
    // polling never sees half a text.
    std::string Started() const { return ReadFileBytes(install() / "started.txt"); }
    bool NewProgramStarted() const { return Started() == "new"; }
    // Waits for the old program to be started again; then forgets that start.
    bool OldProgramRestarted() {
        const bool restarted = Eventually([&] { return Started() == "old"; });
        // Without this the file would show up as a change in the comparison with the earlier
        // snapshot, and the next case would take it for a start of its own.
        fs::remove(install() / "started.txt");
        return restarted;
    }

    // Members are destroyed in reverse order, so the folder outlives the Child objects, which end
    // their processes first.
    TestFolder folder;
    WebTestService service;
    TestKeyPair publisher;
    std::string newProgram;
    std::string errors;
    std::unique_ptr<Child> installed;
    std::unique_ptr<Child> namesake;
};

TEST_F(UpdaterRun, InstallsTheSignedPackageAndStartsTheNewProgram) {
    StartOldPrograms();
    HandOver(Publish(NewVersion(), &publisher), zipPath(), modulePath());
    const std::string settings = ReadFileBytes(install() / "ArdenixDudOD.exe.Ini");

    EXPECT_EQ(RunUpdater(), 0);
    EXPECT_FALSE(ShowedFailureBox()) << errors;
    // Running also reaps the ended child, so the test has to ask through it; an unreaped process
    // would keep its entry in /proc.
    EXPECT_TRUE(Eventually([&] { return !installed->Running(); })) << "the installed program still runs";
    EXPECT_TRUE(namesake->Running());  // the same name elsewhere is not the installed program
    ASSERT_TRUE(Eventually([&] { return NewProgramStarted(); })) << errors;
    EXPECT_EQ(ReadFileBytes(install() / "started.txt"), "new");
    EXPECT_EQ(ReadFileBytes(install() / "version.txt"), "new");
    EXPECT_EQ(ReadFileBytes(install() / "skin" / "res.xml"), "<Res/>");
    EXPECT_EQ(ReadFileBytes(install() / "ArdenixDudOD.exe.Ini"), settings);
    EXPECT_FALSE(fs::exists(zipPath()));
    EXPECT_EQ(StoredHandover(), "");
    // Nothing but the installation's own folder holds anything new.
    EXPECT_EQ(Tree(root()).count("Programs/"), 1u);
    for (const auto& [path, bytes] : Tree(root())) {
        // rfind from position 0 can match only at the start, which makes it a test for a prefix.
        EXPECT_TRUE(path.rfind("Programs/Film", 0) == 0 || path.rfind("elsewhere", 0) == 0 || path == "Programs/")
            << path;
    }
}

TEST_F(UpdaterRun, APackageThatIsNotThePublishersIsNeitherInstalledNorStarted) {
    StartOldPrograms();
    TestKeyPair stranger;
    struct Case {
        const char* what;
        // A function and not a finished address, because the cases share the name "pkg.zip" at the
        // service; published up front, they would overwrite each other.
        std::function<std::string()> publish;
    };
    const Case cases[] = {
        {"changed byte",
         [&] {
             // Publish signs the intact bytes first. Then one bit of the served package is flipped
             // while the signature stays, so the two no longer belong together.
             const std::string url = Publish(NewVersion(), &publisher);
             std::string bytes = *service.StoredFile("pkg.zip");
             bytes[bytes.size() / 2] ^= 0x20;
             service.AddLinkFile("pkg.zip", bytes);
             return url;
         }},
        {"another key", [&] { return Publish(NewVersion(), &stranger); }},
        {"no signature", [&] { return Publish(NewVersion(), nullptr, "unsigned.zip"); }},
        {"empty signature",
         [&] {
             const std::string url = Publish(NewVersion(), &publisher);
             // Replaces the good signature that Publish has just stored, so the file exists but
             // holds nothing.
             service.AddLinkFile("pkg.zip.sig", "");
             return url;
         }},
    };
    for (const Case& c : cases) {
        HandOver(c.publish(), zipPath(), modulePath());
        const auto before = Tree(root());
        // The updater ends with 0 after a refusal too, so the exit code tells nothing about
        // success; the box and the tree do.
        EXPECT_EQ(RunUpdater(), 0) << c.what;
        EXPECT_TRUE(ShowedWindow()) << c.what;
        EXPECT_TRUE(ShowedFailureBox()) << c.what << "\n" << errors;
        EXPECT_EQ(Tree(root()), before) << c.what;
        // The refusal comes before the installed program is ended, which is why one start serves
        // all the cases.
        EXPECT_TRUE(installed->Running()) << c.what;
        EXPECT_FALSE(NewProgramStarted()) << c.what;
        EXPECT_EQ(StoredHandover(), "") << c.what;
    }
}

TEST_F(UpdaterRun, AnEntryLeadingOutOfTheInstallationFailsTheWholePackage) {
    const std::vector<ZipEntryData> escapes = {
        {"../x", "escaped"},
        {"/abs/x", "escaped"},
        {"C:\\x", "escaped"},
        {"a\\..\\..\\x", "escaped"},
        {"link", "../../elsewhere", 0120777},
    };
    for (const ZipEntryData& escape : escapes) {
        // The rest of the package is good and the whole is signed by the publisher, so the
        // signature check passes and the extra entry alone makes it fail.
        std::vector<ZipEntryData> package = NewVersion();
        package.push_back(escape);
        HandOver(Publish(package, &publisher), zipPath(), modulePath());
        const auto before = Tree(folder.path() / "root");
        EXPECT_EQ(RunUpdater(), 0) << escape.name;
        EXPECT_TRUE(ShowedFailureBox()) << escape.name << "\n" << errors;
        // Must come before the comparison below: the restarted program writes "started.txt", and
        // this call removes it again.
        EXPECT_TRUE(OldProgramRestarted()) << escape.name;
        EXPECT_EQ(Tree(folder.path() / "root"), before) << escape.name;
        // An absolute path would land outside the test folder, where no snapshot looks.
        EXPECT_FALSE(fs::exists("/abs/x"));
        EXPECT_FALSE(NewProgramStarted()) << escape.name;
    }
}

TEST_F(UpdaterRun, ATruncatedDownloadClosesTheWindowAndChangesNothing) {
    StartOldPrograms();
    HandOver(Publish(NewVersion(), &publisher), zipPath(), modulePath());
    // The fault has to be set before the run; the package itself stays intact at the service.
    service.FailNext("/files/pkg.zip", AnswerFault::Truncated);
    const auto before = Tree(root());
    EXPECT_EQ(RunUpdater(), 0);
    EXPECT_TRUE(ShowedWindow()) << errors;
    EXPECT_FALSE(ShowedFailureBox()) << errors;
    EXPECT_EQ(Tree(root()), before);  // the partial zip is gone too
    EXPECT_TRUE(installed->Running());
    EXPECT_FALSE(NewProgramStarted());
    EXPECT_EQ(StoredHandover(), "");
}

TEST_F(UpdaterRun, AFileThatCannotReplaceAFolderRestoresTheOldVersion) {
    StartOldPrograms();
    // A folder with content cannot be replaced by the file of the same name added to the package
    // below.
    fs::create_directories(install() / "data");
    WriteFileBytes(install() / "data" / "cuts.csv", "1,2");
    std::vector<ZipEntryData> package = NewVersion();
    package.push_back({"data", "a file where a folder with files is"});
    HandOver(Publish(package, &publisher), zipPath(), modulePath());
    const auto before = Tree(root());
    EXPECT_EQ(RunUpdater(), 0);
    EXPECT_TRUE(ShowedFailureBox()) << errors;
    EXPECT_TRUE(OldProgramRestarted()) << errors;  // it was ended for the installation
    EXPECT_EQ(Tree(root()), before);
    EXPECT_EQ(ReadFileBytes(install() / "version.txt"), "old");
    // This test stores no offer, so the failed attempt is recorded with an empty version and the
    // package's address.
    EXPECT_EQ(FailedPackage(), EncodeUpdateAttempt({"", service.FileUrl("pkg.zip")}));
}

TEST_F(UpdaterRun, AnOlderOrProtectedPackageIsRefusedAndTheOldProgramComesBack) {
    struct Case {
        const char* what;
        std::vector<ZipEntryData> change;  // replaces or adds entries of the new version
        const char* installedVersion;      // the installation's version file; null: none
    };
    // Each package is properly signed, so the refusal has to come from its content. V1.2.0 against
    // V1.10.0 is decided by number, 2 before 10; as text the order would be the other way round.
    // The settings file is named in other letter case and has to be recognised all the same.
    const Case cases[] = {
        {"older than the build", {{"ArdenixDudOD.version", "V1.1.6"}}, nullptr},
        {"older than the installed", {}, "V1.10.0"},
        {"no version", {{"ArdenixDudOD.version", ""}}, nullptr},
        {"no version text", {{"ArdenixDudOD.version", "latest"}}, nullptr},
        {"replaces the updater", {{"ArdenixDudODUpdate.exe", "#!/bin/sh\n"}}, nullptr},
        {"replaces the settings", {{"ardenixdudod.exe.INI", "[NestParm]\r\n"}}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<ZipEntryData> package;
        // Keeps the entries the case does not name, then adds the case's own unless they are
        // empty. Of the 4 entries, "V1.1.6" swaps one and leaves 4, an empty version file leaves
        // 3, and the updater's name makes 5.
        for (const ZipEntryData& entry : NewVersion()) {
            bool replaced = false;
            for (const ZipEntryData& changed : c.change) {
                replaced = replaced || changed.name == entry.name;
            }
            if (!replaced) {
                package.push_back(entry);
            }
        }
        for (const ZipEntryData& changed : c.change) {
            if (!changed.data.empty()) {
                package.push_back(changed);
            }
        }
        // The cases share one installation, so the version file of the case before has to go
        // first. This happens ahead of the snapshot, which then holds the case's true starting
        // state.
        fs::remove(install() / "ArdenixDudOD.version");
        if (c.installedVersion != nullptr) {
            WriteFileBytes(install() / "ArdenixDudOD.version", c.installedVersion);
        }
        const std::string url = Publish(package, &publisher);
        HandOver(url, zipPath(), modulePath());
        const auto before = Tree(root());
        EXPECT_EQ(RunUpdater(), 0) << c.what;
        EXPECT_TRUE(ShowedFailureBox()) << c.what << "\n" << errors;
        EXPECT_TRUE(OldProgramRestarted()) << c.what << "\n" << errors;
        EXPECT_EQ(Tree(root()), before) << c.what;
        EXPECT_EQ(FailedPackage(), EncodeUpdateAttempt({"", url})) << c.what;
    }
}

TEST_F(UpdaterRun, ANewerInstalledVersionFileAllowsTheSameOrANewerPackage) {
    // The package's V1.2.0 has one part more than V1.2 and must not count as older.
    WriteFileBytes(install() / "ArdenixDudOD.version", "V1.2");
    HandOver(Publish(NewVersion(), &publisher), zipPath(), modulePath());
    EXPECT_EQ(RunUpdater(), 0);
    EXPECT_FALSE(ShowedFailureBox()) << errors;
    EXPECT_TRUE(Eventually([&] { return NewProgramStarted(); })) << errors;
    EXPECT_EQ(ReadFileBytes(install() / "ArdenixDudOD.version"), "V1.2.0\r\n");
    // An installation that succeeds leaves no record of a failed package.
    EXPECT_EQ(FailedPackage(), "");
}

TEST_F(UpdaterRun, AFailedDownloadIsRecordedByTheOffersVersionAndTheOldProgramComesBack) {
    const std::string url = Publish(NewVersion(), &publisher);
    struct Case {
        const char* what;
        AnswerFault fault;
        const char* offeredPackage;  // the package file of the offer the program stored beside the job
        const char* recordedVersion;
    };
    // The offer's version is recorded only when the offer is for the package that failed. With
    // "other.zip" on offer, the version stays empty.
    const Case cases[] = {
        {"error status", AnswerFault::ServerError, "pkg.zip", "V1.2.0"},
        {"HTML page", AnswerFault::HtmlPage, "pkg.zip", "V1.2.0"},
        {"an offer of another package", AnswerFault::ServerError, "other.zip", ""},
    };
    for (const Case& c : cases) {
        // A link of its own each time, as a service that signs its download links gives.
        const std::string link = url + "?expires=" + std::to_string(&c - cases) + "&sig=a%2Fb";
        HandOver(link, zipPath(), modulePath());
        WithRegistry([&](HKEY key) {
            // The offer's query differs from the one in the link, so the two can be matched only
            // by the address without its query.
            ASSERT_TRUE(StoreOfferedUpdate(key, "V1.2.0", service.FileUrl(c.offeredPackage) + "?expires=0"));
        });
        service.FailNext("/files/pkg.zip", c.fault);
        const auto before = Tree(root());
        EXPECT_EQ(RunUpdater(), 0) << c.what;
        EXPECT_TRUE(ShowedWindow()) << c.what;
        EXPECT_FALSE(ShowedFailureBox()) << c.what << "\n" << errors;  // the window showed it
        EXPECT_TRUE(OldProgramRestarted()) << c.what << "\n" << errors;
        EXPECT_EQ(Tree(root()), before) << c.what;
        // The record holds url, without the query: a link signed anew for the same package would
        // otherwise look like another package.
        EXPECT_EQ(FailedPackage(), EncodeUpdateAttempt({c.recordedVersion, url})) << c.what;
        EXPECT_EQ(StoredValue(kOfferedUpdateValueName), "") << c.what;
        EXPECT_EQ(StoredHandover(), "") << c.what;
    }
}

TEST_F(UpdaterRun, HandOversItCannotTakeEndItAtOnceAndKeepTheValue) {
    const std::string url = Publish(NewVersion(), &publisher);
    // Encrypts any text, so a value can be decrypted properly and still hold something other than
    // the expected JSON object.
    auto cipher = [](const std::string& text) {
        std::string out;
        AesEncryptUpdateData(text, out);
        return out;
    };
    auto handover = [](const std::string& packageUrl, const std::string& zip, const std::string& module) {
        std::string out;
        EncodeUpdateHandover(packageUrl, zip, module, out);
        return out;
    };
    struct Case {
        const char* what;
        std::string stored;
        bool box;
    };
    // A value that yields no usable job ends the updater silently. A complete one with a refused
    // scheme or path shows the box. In the last case the download path names the settings file,
    // which the download would overwrite.
    const Case cases[] = {
        {"empty", "", false},
        {"undecryptable", "0123456789ABCDEFXYZ", false},
        {"no JSON object", cipher(R"(["ZelFileName", "x"])"), false},
        {"no URL", handover("", zipPath(), modulePath()), false},
        {"file URL", handover("file:///etc/passwd", zipPath(), modulePath()), true},
        {"ftp URL", handover("ftp://127.0.0.1/pkg.zip", zipPath(), modulePath()), true},
        {"another folder",
         handover(url, (elsewhere() / "ArdenixDudOD.zip").string(), (elsewhere() / "ArdenixDudOD.exe").string()), true},
        {"another zip", handover(url, (install() / "ArdenixDudOD.exe.Ini").string(), modulePath()), true},
    };
    for (const Case& c : cases) {
        StoreHandover(c.stored);
        const auto before = Tree(root());
        EXPECT_EQ(RunUpdater(), 0) << c.what;
        EXPECT_FALSE(ShowedWindow()) << c.what << "\n" << errors;
        EXPECT_EQ(ShowedFailureBox(), c.box) << c.what << "\n" << errors;
        // The value is still there, while the runs that got as far as the window leave it empty.
        EXPECT_EQ(StoredHandover(), c.stored) << c.what;
        EXPECT_EQ(Tree(root()), before) << c.what;
    }
    // Looked at after all the cases: none of them may have fetched the package, though two of them
    // carry its valid address.
    EXPECT_TRUE(service.RequestsTo("/files/pkg.zip").empty());
}

}  // namespace
