// The roads a shop takes, each played as a session through the shipped program in a fresh
// install folder against the test service, judged only from outside: the service's records,
// the bytes on the plotter's end of a pseudo-terminal (read back by hp2xx), the drawing the
// service keeps (read by the independent archive reader), the program's exit and pictures.
#include "foundation/LanguagePack.h"
#include "foundation/TextConvert.h"
#include "tests/cutting/transport/PseudoTerminal.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <dirent.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <regex>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Session(const char* name) {
    return std::string(ARDENIX_SESSIONS) + "/" + name;
}

// The shipped language pack's text of a key (UTF-8).
std::string PackText(const std::wstring& key) {
    static const TipsLanguageMap texts = [] {
        std::wstring name;
        TipsLanguageMap map;
        ParseLanguagePack(InstalledProgram::ReadAll(ARDENIX_LANGUAGE_PACK), name, map);
        return map;
    }();
    auto found = texts.find(key);
    return found == texts.end() ? std::string("NoName") : UnicodeToUtf8(found->second);
}

// Where the roads' pictures go.
fs::path PictureFolder() {
    const char* folder = std::getenv("ARDENIX_SCREENSHOT_DIR");
    return folder != nullptr && *folder ? fs::path(folder) : fs::current_path() / "screenshots";
}

// Processes still running the installed program (its path in /proc/<pid>/exe).
int ProcessesOf(const fs::path& program) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (!error && exe == program)
            ++count;
    }
    return count;
}

// Reads what the plotter's end of the pseudo-terminal receives, on its own thread.
class PlotterEnd {
public:
    explicit PlotterEnd(int fd) : fd(fd), reader([this] { Run(); }) {}
    ~PlotterEnd() {
        stop = true;
        reader.join();
    }
    std::string Received() {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }

private:
    void Run() {
        char buffer[4096];
        while (!stop) {
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, 20) <= 0 || (entry.revents & POLLIN) == 0)
                continue;
            const ssize_t count = read(fd, buffer, sizeof buffer);
            if (count > 0) {
                std::lock_guard<std::mutex> guard(lock);
                received.append(buffer, static_cast<std::size_t>(count));
            }
        }
    }

    int fd;
    std::atomic<bool> stop{false};
    std::mutex lock;  // guards received
    std::string received;
    std::thread reader;
};

// What hp2xx read of a plotter text: its pen-down paths and their box, in plotter units.
struct PlotterPaths {
    int paths = 0;
    long minX = LONG_MAX, minY = LONG_MAX, maxX = LONG_MIN, maxY = LONG_MIN;
};

// hp2xx normalises the text to HP-GL of its own ("PU x,y;" "PD x,y;"), which is read here.
PlotterPaths ReadWithHp2xx(const fs::path& folder, const std::string& text) {
    const fs::path input = folder / "cut.plt";
    const fs::path output = folder / "cut-hp2xx.hpgl";
    std::ofstream(input, std::ios::binary) << text;
    // hp2xx keeps file names in short buffers: it runs in the folder, on short names.
    const std::string command = "cd '" + folder.string() +
                                "' && hp2xx -q -m hpgl -t -x 0 -X 16000 -y 0 -Y 2000 -f cut-hp2xx.hpgl cut.plt "
                                "> /dev/null 2>&1";
    PlotterPaths seen;
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    if (status != 0)
        return seen;
    std::stringstream commands(InstalledProgram::ReadAll(output));
    std::string part;
    bool down = false;
    double upX = 0, upY = 0;
    const auto add = [&](double x, double y) {
        seen.minX = std::min(seen.minX, std::lround(x));
        seen.minY = std::min(seen.minY, std::lround(y));
        seen.maxX = std::max(seen.maxX, std::lround(x));
        seen.maxY = std::max(seen.maxY, std::lround(y));
    };
    while (std::getline(commands, part, ';')) {
        double x = 0, y = 0;
        if (part.rfind("PU", 0) == 0 && std::sscanf(part.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            down = false;
            upX = x;
            upY = y;
        } else if (part.rfind("PD", 0) == 0 && std::sscanf(part.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            if (!down) {
                ++seen.paths;
                add(upX, upY);
                down = true;
            }
            add(x, y);
        }
    }
    return seen;
}

// The independent reader's listing of a project archive: its closed curves and their box.
struct ArchiveListing {
    int closedCurves = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::string text;
};

ArchiveListing ReadArchive(const fs::path& file) {
    ArchiveListing listing;
    const std::string command = "python3 '" + std::string(ARDENIX_READ_PROJECT_ARCHIVE) + "' '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return listing;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        listing.text += buffer;
    pclose(pipe);
    std::istringstream lines(listing.text);
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        int points = 0, closed = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (line.find("  curve ") != 0 || line.find("points") == std::string::npos ||
            std::sscanf(line.c_str() + line.find("points"), "points %d closed %d box %lf %lf %lf %lf", &points, &closed,
                        &x0, &y0, &x1, &y1) != 6)
            continue;
        listing.closedCurves += closed;
        listing.minX = first ? x0 : std::min(listing.minX, x0);
        listing.minY = first ? y0 : std::min(listing.minY, y0);
        listing.maxX = first ? x1 : std::max(listing.maxX, x1);
        listing.maxY = first ? y1 : std::max(listing.maxY, y1);
        first = false;
    }
    return listing;
}

class ProgramRoads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.Start());
        fs::create_directories(PictureFolder());
    }
    void TearDown() override { service.Stop(); }

    // The road's session played to its end: exit code 0, no step failed, nothing else on
    // standard error but the message boxes the road expects.
    void PlayRoad(const char* session, const std::map<std::string, std::string>& extra = {}) {
        EXPECT_EQ(program.Run(service.BaseUrl(), Session(session), PictureFolder(), extra), 0) << program.sessionLog;
        EXPECT_EQ(program.sessionLog.find("failed"), std::string::npos) << program.sessionLog << program.errors;
        EXPECT_EQ(program.sessionLog.find("not played"), std::string::npos) << program.sessionLog;
        EXPECT_EQ(ProcessesOf(program.install() / "ArdenixDudOD.exe"), 0);
    }

    std::vector<std::string> RequestPaths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : service.Requests())
            paths.push_back(request.path);
        return paths;
    }

    TestFolder folder;
    WebTestService service;
    InstalledProgram program{folder.path(), ARDENIX_PROGRAM, ARDENIX_UPDATER_STAND_IN};
};

TEST_F(ProgramRoads, SignInRefusesAWrongPasswordThenReachesTheMainWindow) {
    PlayRoad("road-sign-in.session");
    EXPECT_EQ(program.errors, "");
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/kolt/login.json"), 2) << testing::PrintToString(paths);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/kolt/getInfo"), 1);
    EXPECT_EQ(paths.back(), "/api/kolt/loginout");
    // The refusal is the pack's text for the service's message, on the login window.
    EXPECT_NE(program.sessionLog.find("expect Mode1LoginMess " + PackText(L"MainWndDesignNoUserMessage")),
              std::string::npos);
    for (const char* picture : {"road-sign-in-refused.png", "road-sign-in-main-window.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, CutSendsTheDrawingToThePlotterPortAndTheServiceKeepsTheRecord) {
    // A plotter on a pseudo-terminal, named as the user names a port that sysfs does not list;
    // it has no modem lines, so the settings send without waiting for clear-to-send.
    PseudoTerminal plotter;
    ASSERT_FALSE(plotter.path().empty());
    const fs::path port = folder.path() / "cutter";
    fs::create_symlink(plotter.path(), port);
    std::ofstream(program.settingsFile(), std::ios::binary) << "[PrintParm1]\r\nPrintCut=2\r\n";
    PlotterEnd plotterEnd(plotter.near());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();

    PlayRoad("road-cut.session", {{"ARDENIX_SERIAL_PORTS", port.string()}});
    EXPECT_NE(program.errors.find("[message box] " + PackText(L"MainWndDesignPromptTips") + ": " +
                                  PackText(L"MainWndDesignCuttingSendSucc")),
              std::string::npos)
        << program.errors;

    // The service holds one cut more, with the drawing as it was cut.
    const Json::Value cuts = service.Collection("cutLogs");
    ASSERT_EQ(cuts.size(), cutsBefore + 1);
    const Json::Value& cut = cuts[cuts.size() - 1];
    EXPECT_EQ(cut["cutMac"].asString(), "cutter");
    EXPECT_GT(cut["cutarea"].asDouble(), 0.0);
    const std::optional<std::string> drawing = service.StoredFile("cut-" + cut["cutid"].asString() + ".quorla");
    ASSERT_TRUE(drawing.has_value());
    const fs::path drawingFile = PictureFolder() / "road-cut-record.quorla";
    std::ofstream(drawingFile, std::ios::binary) << *drawing;
    const ArchiveListing pieces = ReadArchive(drawingFile);
    ASSERT_EQ(pieces.closedCurves, 1) << pieces.text;

    // The plotter got the dialect's text: one path, the drawn rectangle's extents in plotter
    // units (40 a millimetre from the film's lower left corner, -7500 -760 of the default
    // film), within the knife's 1 mm overcut and the archive's rounding.
    std::this_thread::sleep_for(200ms);
    const std::string sent = plotterEnd.Received();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.rfind("IN;", 0), 0u) << sent;
    const PlotterPaths read = ReadWithHp2xx(folder.path(), sent);
    EXPECT_EQ(read.paths, 1) << sent;
    constexpr double kUnits = 40.0;
    constexpr long kTolerance = 45;
    EXPECT_NEAR(read.minX, std::lround((pieces.minX + 7500) * kUnits), kTolerance) << sent;
    EXPECT_NEAR(read.maxX, std::lround((pieces.maxX + 7500) * kUnits), kTolerance) << sent;
    EXPECT_NEAR(read.minY, std::lround((pieces.minY + 760) * kUnits), kTolerance) << sent;
    EXPECT_NEAR(read.maxY, std::lround((pieces.maxY + 760) * kUnits), kTolerance) << sent;
    for (const char* picture : {"road-cut-drawn.png", "road-cut-dialog.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, CloseEndsCleanAndTheSecondStartFindsTheRememberedLogin) {
    PlayRoad("road-sign-in.session");
    service.ClearRequests();
    PlayRoad("road-close.session");
    EXPECT_EQ(program.errors, "");
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/api/kolt/login.json"), 1) << testing::PrintToString(paths);
    EXPECT_EQ(paths.back(), "/api/kolt/loginout");
    EXPECT_TRUE(fs::exists(PictureFolder() / "road-close-main-window.png"));
}

}  // namespace
