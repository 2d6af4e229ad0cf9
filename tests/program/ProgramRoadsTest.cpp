// The roads a shop takes, each played as a session through the shipped program in a fresh
// install folder against the test service, judged only from outside: the service's records,
// the bytes on the plotter's end of a socat pair of pseudo-terminals (read back by hp2xx), the drawing the
// service keeps (read by the independent archive reader), the program's exit and pictures.
#include "foundation/cipher/MD5.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/settings/AppSettings.h"
#include "foundation/text/TextConvert.h"
#include "tests/cutting/transport/PlotterEnd.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/SocatPair.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <geos/geom/Geometry.h>
#include <geos/io/WKTReader.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cuchar>
#include <mutex>
#include <regex>
#include <set>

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

// What hp2xx read of a plotter text: its pen-down paths and their box, in plotter units.
struct PlotterPaths {
    int paths = 0;
    long minX = LONG_MAX, minY = LONG_MAX, maxX = LONG_MIN, maxY = LONG_MIN;
    // Per path, how far its last point lies from its first: a closed outline ends where it began,
    // or past it by the knife's overcut.
    std::vector<double> endGaps;
    int ClosedWithin(double gap) const {
        return static_cast<int>(std::count_if(endGaps.begin(), endGaps.end(), [gap](double g) { return g <= gap; }));
    }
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
    double upX = 0, upY = 0, downX = 0, downY = 0, startX = 0, startY = 0;
    const auto add = [&](double x, double y) {
        seen.minX = std::min(seen.minX, std::lround(x));
        seen.minY = std::min(seen.minY, std::lround(y));
        seen.maxX = std::max(seen.maxX, std::lround(x));
        seen.maxY = std::max(seen.maxY, std::lround(y));
    };
    while (std::getline(commands, part, ';')) {
        double x = 0, y = 0;
        if (part.rfind("PU", 0) == 0 && std::sscanf(part.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            // hp2xx breaks a long polyline with a pen-up move to where it stopped: the path goes on.
            down = down && x == downX && y == downY;
            upX = x;
            upY = y;
        } else if (part.rfind("PD", 0) == 0 && std::sscanf(part.c_str() + 2, "%lf,%lf", &x, &y) == 2) {
            if (!down) {
                ++seen.paths;
                add(upX, upY);
                down = true;
                startX = upX;
                startY = upY;
                seen.endGaps.push_back(0);
            }
            add(x, y);
            downX = x;
            downY = y;
            seen.endGaps.back() = std::hypot(x - startX, y - startY);
        }
    }
    return seen;
}

// A box in drawing millimetres.
struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
    double CentreX() const { return (minX + maxX) / 2; }
    double CentreY() const { return (minY + maxY) / 2; }
};

// The independent reader's listing of a project archive: the boxes of its closed curves and the
// box of them all.
struct ArchiveListing {
    int groups = 0;
    std::vector<Box> closed;
    std::vector<std::vector<std::pair<double, double>>> outlines;  // the closed curves' points
    Box all;
    std::string text;
};

ArchiveListing ReadArchive(const fs::path& file) {
    ArchiveListing listing;
    const std::string command =
        "python3 '" + std::string(ARDENIX_READ_PROJECT_ARCHIVE) + "' --points '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return listing;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        listing.text += buffer;
    pclose(pipe);
    std::istringstream lines(listing.text);
    bool pointsFollow = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("   xy ", 0) == 0) {
            if (pointsFollow) {
                std::istringstream numbers(line.substr(6));
                std::vector<std::pair<double, double>> outline;
                for (double x = 0, y = 0; numbers >> x >> y;)
                    outline.emplace_back(x, y);
                listing.outlines.push_back(std::move(outline));
            }
            continue;
        }
        pointsFollow = false;
        if (line.rfind("group ", 0) == 0)
            ++listing.groups;
        int points = 0, closed = 0;
        Box box;
        if (line.find("  curve ") != 0 || line.find("points") == std::string::npos ||
            std::sscanf(line.c_str() + line.find("points"), "points %d closed %d box %lf %lf %lf %lf", &points, &closed,
                        &box.minX, &box.minY, &box.maxX, &box.maxY) != 6 ||
            !closed)
            continue;
        listing.all = listing.closed.empty()
                          ? box
                          : Box{std::min(listing.all.minX, box.minX), std::min(listing.all.minY, box.minY),
                                std::max(listing.all.maxX, box.maxX), std::max(listing.all.maxY, box.maxY)};
        listing.closed.push_back(box);
        pointsFollow = true;
    }
    return listing;
}

// The cut records the service holds beyond the first `before`, each with its drawing as the
// archive reader lists it (the drawings are kept under the pictures' folder, named by road).
std::vector<ArchiveListing> CutDrawings(const WebTestService& service, std::size_t before, const std::string& road) {
    std::vector<ArchiveListing> drawings;
    const Json::Value cuts = service.Collection("cutLogs");
    for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(before); i < cuts.size(); ++i) {
        const std::optional<std::string> drawing = service.StoredFile("cut-" + cuts[i]["cutid"].asString() + ".quorla");
        const fs::path file = PictureFolder() / (road + "-" + std::to_string(drawings.size() + 1) + ".quorla");
        std::ofstream(file, std::ios::binary) << drawing.value_or("");
        drawings.push_back(ReadArchive(file));
    }
    return drawings;
}

// A plotter on a serial port as a person without one sets it up: a socat pair of pseudo-terminals,
// the program's end named "cutter" with ARDENIX_SERIAL_PORTS, the plotter's end read here. The
// program runs with the settings of a new install.
class CutterPort {
public:
    explicit CutterPort(const fs::path& folder)
        : pair(folder / "socat"), plotterSide{open(pair.plotter().c_str(), O_RDWR | O_NOCTTY)}, end(plotterSide.fd) {
        EXPECT_TRUE(pair.running()) << pair.Trouble();
        EXPECT_GE(plotterSide.fd, 0);
    }
    std::map<std::string, std::string> Environment() const { return {{"ARDENIX_SERIAL_PORTS", pair.port()}}; }
    // The texts received, one per cut (each starts with the dialect's "IN;").
    std::vector<std::string> Texts() {
        const std::string all = end.Settled();
        std::vector<std::string> texts;
        for (std::size_t at = all.find("IN;"); at != std::string::npos;) {
            const std::size_t next = all.find("IN;", at + 3);
            texts.push_back(all.substr(at, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        }
        return texts;
    }

private:
    struct OpenedFile {
        int fd = -1;
        ~OpenedFile() {
            if (fd >= 0)
                close(fd);
        }
    };
    SocatPair pair;
    OpenedFile plotterSide;  // outlives the reader
    PlotterEnd end;
};

class ProgramRoads : public ::testing::Test {
protected:
    void SetUp() override {
        service.WithdrawUpdates();  // these roads start as far as the login (UpdateRoadsTest.cpp updates)
        ASSERT_TRUE(service.Start());
        fs::create_directories(PictureFolder());
    }
    void TearDown() override { service.Stop(); }

    // The road's session (of scripts/sessions/, or a file the test wrote) played to its end:
    // exit code 0, no step failed, nothing else on standard error but the message boxes the
    // road expects.
    void PlayRoad(const std::string& session, const std::map<std::string, std::string>& extra = {}) {
        const std::string path = fs::path(session).is_absolute() ? session : Session(session.c_str());
        EXPECT_EQ(program.Run(service.BaseUrl(), path, PictureFolder(), extra), 0) << program.sessionLog;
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
    EXPECT_NE(program.sessionLog.find("waittext Mode1LoginMess " + PackText(L"MainWndDesignNoUserMessage")),
              std::string::npos);
    for (const char* picture : {"road-sign-in-refused.png", "road-sign-in-main-window.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, CutSendsTheDrawingToThePlotterPortAndTheServiceKeepsTheRecord) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();

    PlayRoad("road-cut.session", cutter.Environment());
    EXPECT_NE(program.errors.find("[message box] " + PackText(L"MainWndDesignPromptTips") + ": " +
                                  PackText(L"MainWndDesignCuttingSendSucc")),
              std::string::npos)
        << program.errors;

    // The service holds one cut more, with the drawing as it was cut.
    const Json::Value cuts = service.Collection("cutLogs");
    ASSERT_EQ(cuts.size(), cutsBefore + 1);
    const Json::Value& cut = cuts[cuts.size() - 1];
    EXPECT_EQ(cut["cutMac"].asString(), "cutter");
    const std::vector<ArchiveListing> drawings = CutDrawings(service, cutsBefore, "road-cut");
    ASSERT_EQ(drawings[0].closed.size(), 1u) << drawings[0].text;
    const Box& piece = drawings[0].all;
    EXPECT_NEAR(cut["cutarea"].asDouble(), piece.Width() * piece.Height() / 1e6, 0.01);

    // The plotter got the dialect's text: one path, the drawn rectangle's extents in plotter
    // units (40 a millimetre from the film's lower left corner, -7500 -760 of the default
    // film), within the knife's 1 mm overcut and the archive's rounding.
    const std::vector<std::string> texts = cutter.Texts();
    ASSERT_EQ(texts.size(), 1u);
    const PlotterPaths read = ReadWithHp2xx(folder.path(), texts[0]);
    EXPECT_EQ(read.paths, 1) << texts[0];
    constexpr double kUnits = 40.0;
    constexpr long kTolerance = 45;
    EXPECT_EQ(read.ClosedWithin(kTolerance), 1) << texts[0];
    EXPECT_NEAR(read.minX, std::lround((piece.minX + 7500) * kUnits), kTolerance) << texts[0];
    EXPECT_NEAR(read.maxX, std::lround((piece.maxX + 7500) * kUnits), kTolerance) << texts[0];
    EXPECT_NEAR(read.minY, std::lround((piece.minY + 760) * kUnits), kTolerance) << texts[0];
    EXPECT_NEAR(read.maxY, std::lround((piece.maxY + 760) * kUnits), kTolerance) << texts[0];
    for (const char* picture : {"road-cut-drawn.png", "road-cut-dialog.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;

    // The port chosen is remembered for the next cut.
    AppSettings written;
    written.LoadFile(program.settingsFile().string());
    EXPECT_EQ(written.GetPrinter(), "cutter");
}

TEST_F(ProgramRoads, EditMovesTurnsMirrorsAndUndoesWhereEachStepPutsThePieces) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-edit.session", cutter.Environment());

    // Four cuts: as drawn, moved and turned, mirrored, after two undos and a redo.
    const std::vector<ArchiveListing> steps = CutDrawings(service, cutsBefore, "road-edit");
    ASSERT_EQ(steps.size(), 4u);
    const std::vector<std::size_t> pieces = {1, 1, 2, 1};
    for (std::size_t i = 0; i < steps.size(); ++i)
        ASSERT_EQ(steps[i].closed.size(), pieces[i]) << "cut " << i + 1 << "\n" << steps[i].text;
    constexpr double kMm = 0.05;
    const Box& drawn = steps[0].closed[0];
    const Box& turned = steps[1].closed[0];
    // Four 5 mm steps right, then a quarter turn about the selection's centre.
    EXPECT_NEAR(turned.CentreX(), drawn.CentreX() + 20.0, kMm);
    EXPECT_NEAR(turned.CentreY(), drawn.CentreY(), kMm);
    EXPECT_NEAR(turned.Width(), drawn.Height(), kMm);
    EXPECT_NEAR(turned.Height(), drawn.Width(), kMm);
    // The mirror keeps the piece and adds its copy on the far side of the line, level with it.
    const std::vector<Box>& mirrored = steps[2].closed;
    const Box& copy = std::fabs(mirrored[0].CentreX() - turned.CentreX()) < kMm ? mirrored[1] : mirrored[0];
    const Box& kept = &copy == &mirrored[0] ? mirrored[1] : mirrored[0];
    EXPECT_NEAR(kept.CentreX(), turned.CentreX(), kMm);
    EXPECT_GT(copy.minX, kept.maxX);
    EXPECT_NEAR(copy.Width(), turned.Width(), kMm);
    EXPECT_NEAR(copy.minY, turned.minY, kMm);
    EXPECT_NEAR(copy.maxY, turned.maxY, kMm);
    // Undo, undo, redo: the turned piece alone again.
    const Box& redone = steps[3].closed[0];
    EXPECT_NEAR(redone.CentreX(), turned.CentreX(), kMm);
    EXPECT_NEAR(redone.Width(), turned.Width(), kMm);
    EXPECT_NEAR(redone.Height(), turned.Height(), kMm);

    // Each cut's plotter text, read back, has one path a piece.
    const std::vector<std::string> texts = cutter.Texts();
    ASSERT_EQ(texts.size(), 4u);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ReadWithHp2xx(folder.path(), texts[i]).paths, static_cast<int>(pieces[i])) << texts[i];
    for (const char* picture :
         {"road-edit-drawn.png", "road-edit-turned.png", "road-edit-mirrored.png", "road-edit-redone.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

// A closed outline as a GEOS polygon.
std::unique_ptr<geos::geom::Geometry> Polygon(const std::vector<std::pair<double, double>>& outline) {
    std::ostringstream wkt;
    wkt.precision(10);
    wkt << "POLYGON((";
    for (std::size_t i = 0; i < outline.size(); ++i)
        wkt << (i ? ", " : "") << outline[i].first << " " << outline[i].second;
    wkt << "))";
    return geos::io::WKTReader().read(wkt.str());
}

// The number a "[session] <n> <control> shows "<text>"" line logged for the control.
double ShownNumber(const std::string& log, const std::string& control) {
    const std::size_t at = log.find(" " + control + " shows \"");
    return at == std::string::npos ? -1.0 : std::atof(log.c_str() + at + control.size() + 9);
}

TEST_F(ProgramRoads, NestLaysThePiecesOnTheFilmWithoutOverlapAndShowsTheUsedLength) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-nest.session", cutter.Environment());

    const std::vector<ArchiveListing> layouts = CutDrawings(service, cutsBefore, "road-nest");
    ASSERT_EQ(layouts.size(), 1u);
    const ArchiveListing& layout = layouts[0];
    ASSERT_EQ(layout.outlines.size(), 3u) << layout.text;

    // Checked with GEOS: every piece on the default film (-7500 -760 to 7500 760), off both long
    // edges by half of what the dialog's cut width leaves of it, no two pieces meeting (2 mm apart
    // at least).
    const double cutWidth = ShownNumber(program.sessionLog, "NestingWidthValueEdits");
    EXPECT_NEAR(cutWidth, 1490.0, 0.01) << program.sessionLog;
    const double margin = (1520.0 - cutWidth) / 2;
    const auto film = Polygon({{-7500, -760 + margin},
                               {7500, -760 + margin},
                               {7500, 760 - margin},
                               {-7500, 760 - margin},
                               {-7500, -760 + margin}})
                          ->buffer(0.01);
    std::vector<std::unique_ptr<geos::geom::Geometry>> pieces;
    for (const auto& outline : layout.outlines) {
        pieces.push_back(Polygon(outline));
        ASSERT_TRUE(pieces.back()->isValid());
        EXPECT_TRUE(film->covers(pieces.back().get())) << pieces.back()->toString();
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_GE(pieces[i]->distance(pieces[j].get()), 2.0 - 0.01) << i << " " << j;

    // The used length shown is the layout's length from the film's start, in metres.
    const double shown = ShownNumber(program.sessionLog, "NestingNewLength");
    EXPECT_NEAR(shown, (layout.all.maxX + 7500) / 1000.0, 0.006) << program.sessionLog;
    EXPECT_EQ(cutter.Texts().size(), 1u);
    for (const char* picture : {"road-nest-dialog.png", "road-nest-applied.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, ImportAndNestLayTheLibraryDrawingTheDxfAndTheDrawnPieceOnTheFilmApart) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    const fs::path files = PictureFolder() / "road-import-nest";
    fs::remove_all(files);
    fs::create_directories(files);
    fs::copy_file(fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data" / "drawings" / "dxf" / "polylines.dxf",
                  files / "polylines.dxf");
    PlayRoad("road-import-nest.session", cutter.Environment());

    const ArchiveListing library = ReadArchive(fs::path(ARDENIX_SAMPLE_DATA) / "files" / "bmw-x5-full.pdd");
    const std::vector<ArchiveListing> layouts = CutDrawings(service, cutsBefore, "road-import-nest");
    ASSERT_EQ(layouts.size(), 1u);
    const ArchiveListing& layout = layouts[0];
    // The library's outlines, the DXF's and the rectangle's.
    ASSERT_GT(layout.outlines.size(), library.closed.size() + 1) << layout.text;

    // Checked with GEOS: every outline on the default film (-7500 -760 to 7500 760), off its long
    // edges by the margin of the dialog's cut width, and no two pieces nearer than the gap (an
    // outline inside another is that piece's hole).
    const double cutWidth = ShownNumber(program.sessionLog, "NestingWidthValueEdits");
    ASSERT_GT(cutWidth, 0.0) << program.sessionLog;
    const double margin = (1520.0 - cutWidth) / 2;
    const auto film = Polygon({{-7500, -760 + margin},
                               {7500, -760 + margin},
                               {7500, 760 - margin},
                               {-7500, 760 - margin},
                               {-7500, -760 + margin}})
                          ->buffer(0.01);
    std::vector<std::unique_ptr<geos::geom::Geometry>> outlines;
    for (const auto& outline : layout.outlines) {
        outlines.push_back(Polygon(outline));
        ASSERT_TRUE(outlines.back()->isValid()) << outlines.back()->toString();
        EXPECT_TRUE(film->covers(outlines.back().get())) << outlines.back()->toString();
    }
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        for (std::size_t j = i + 1; j < outlines.size(); ++j) {
            if (outlines[i]->covers(outlines[j].get()) || outlines[j]->covers(outlines[i].get()))
                continue;
            EXPECT_GE(outlines[i]->distance(outlines[j].get()), 2.0 - 0.01) << i << " " << j;
        }
    }
    EXPECT_EQ(cutter.Texts().size(), 1u);
    for (const char* picture :
         {"road-import-nest-imported.png", "road-import-nest-dialog.png", "road-import-nest-applied.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

// The area of the closed outlines, with GEOS.
double OutlineArea(const ArchiveListing& listing) {
    double area = 0;
    for (const auto& outline : listing.outlines)
        area += Polygon(outline)->getArea();
    return area;
}

TEST_F(ProgramRoads, FindAndOpenBringsTheServicesDrawingIntoTheDesignWorkspace) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-find.session", cutter.Environment());
    // Every picture the page asked for was a link (none of the pictures already fetched).
    EXPECT_EQ(program.errors.find("curl_easy_perform"), std::string::npos) << program.errors;

    // The first tile of the keyword search is the A6L's full kit, served as this file.
    const std::vector<RecordedRequest> requests = service.Requests();
    const auto opened = std::find_if(requests.begin(), requests.end(), [](const RecordedRequest& r) {
        return r.path.rfind("/files/", 0) == 0 && r.path.size() > 4 && r.path.substr(r.path.size() - 4) == ".pdd";
    });
    ASSERT_NE(opened, requests.end());
    const fs::path served = fs::path(ARDENIX_SAMPLE_DATA) / "files" / opened->path.substr(7);
    const ArchiveListing library = ReadArchive(served);
    ASSERT_GT(library.groups, 0) << served;

    // The workspace cut what it opened: the same pieces, the same area.
    const std::vector<ArchiveListing> cut = CutDrawings(service, cutsBefore, "road-find");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].groups, library.groups) << cut[0].text;
    EXPECT_EQ(cut[0].closed.size(), library.closed.size());
    EXPECT_NEAR(OutlineArea(cut[0]), OutlineArea(library), OutlineArea(library) * 1e-4);
    const std::vector<std::string> texts = cutter.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(ReadWithHp2xx(folder.path(), texts[0]).paths, static_cast<int>(library.closed.size()));
    for (const char* picture :
         {"road-find-brands.png", "road-find-selectors.png", "road-find-tiles.png", "road-find-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, RegisterSignsANewShopUpWithTheMailedCodeAndReturnsToTheSignIn) {
    service.MailVerificationCode("246810");
    fs::copy_file(ARDENIX_SHOP_PHOTO, PictureFolder() / "road-register-shop.png", fs::copy_options::overwrite_existing);
    const std::size_t before = service.Collection("registrations").size();
    PlayRoad("road-register.session");
    EXPECT_EQ(program.errors, "");

    // The service mailed the code to the typed address and holds the shop as the panel had it.
    const std::vector<RecordedRequest> sent = service.RequestsTo("/api/kolt/send-register-code");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("email"), "road_shop@example.com");
    const Json::Value registrations = service.Collection("registrations");
    ASSERT_EQ(registrations.size(), before + 1);
    const Json::Value& shop = registrations[registrations.size() - 1];
    EXPECT_EQ(shop["account"].asString(), "roadshop");
    EXPECT_EQ(shop["name"].asString(), "路边贴膜店");
    EXPECT_EQ(shop["country"].asString(), "阿尔巴尼亚");
    EXPECT_EQ(shop["city"].asString(), "都拉斯区");
    EXPECT_EQ(shop["contactNumber"].asString(), "road_shop@example.com");
    EXPECT_EQ(service.StoredFile(shop["picture"].asString()).value_or(""),
              InstalledProgram::ReadAll(ARDENIX_SHOP_PHOTO));
    // Back at the sign-in panel, its message line empty.
    EXPECT_NE(program.sessionLog.find("Mode1LoginMess shows \"\""), std::string::npos) << program.sessionLog;
    for (const char* picture : {"road-register-filled.png", "road-register-back-at-sign-in.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, ImportBringsDxfSvgAndPltFilesOntoTheCanvasAndSaysWhyAFileIsRefused) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    // The importer tests' fixtures (ezdxf, cairo and a hand-written square), where the session
    // picks them.
    const fs::path files = PictureFolder() / "road-import";
    fs::remove_all(files);
    fs::create_directories(files);
    const fs::path data = fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data";
    fs::copy_file(data / "dxf" / "fixture_r12.dxf", files / "fixture.dxf");
    fs::copy_file(data / "svg" / "cairo-shapes-mm.svg", files / "SHAPES.SVG");
    fs::copy_file(data / "plt" / "square.plt", files / "square.plt");
    std::ofstream(files / "nothing.dxf") << "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1.0\n20\n2.0\n0\nENDSEC\n0\nEOF\n";
    // 22 KB of fine circles: 2.2 million points, past what an import takes.
    std::string circles = "IN;PU400,400;";
    for (int i = 0; i < 3000; ++i)
        circles += "CI1,0.5;";
    std::ofstream(files / "circles.plt") << circles;

    PlayRoad("road-import.session", cutter.Environment());
    for (const char* why : {"The file holds no lines that can be imported.",
                            "The drawing has more than 2000000 points; the file cannot be imported."}) {
        EXPECT_NE(program.errors.find("[message box] " + PackText(L"MainWndDesignPromptTips") + ": " +
                                      PackText(L"MainWndDesignLoadFileFail") + " " + why),
                  std::string::npos)
            << program.errors;
    }

    // The cut drawing holds the three files' outlines, the PLT's 100 mm square among them.
    const std::vector<ArchiveListing> cut = CutDrawings(service, cutsBefore, "road-import");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_GE(cut[0].closed.size(), 3u) << cut[0].text;
    const bool square = std::any_of(cut[0].closed.begin(), cut[0].closed.end(), [](const Box& box) {
        return std::fabs(box.Width() - 100.0) < 0.05 && std::fabs(box.Height() - 100.0) < 0.05;
    });
    EXPECT_TRUE(square) << cut[0].text;
    EXPECT_EQ(cutter.Texts().size(), 1u);
    for (const char* picture : {"road-import-dialog.png", "road-import-imported.png"})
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

TEST_F(ProgramRoads, CloseWhileThumbnailLinksStallEndsWithoutWaitingForThem) {
    // Every thumbnail link of the favourites stalls until the service is told otherwise (or 30 s).
    std::set<std::string> stalled;
    for (const Json::Value& row : service.Collection("favourites")) {
        const std::string thumbnail = row["thumbnail"].asString();
        if (thumbnail.rfind("file:", 0) == 0)
            stalled.insert("/files/" + thumbnail.substr(5));
    }
    ASSERT_FALSE(stalled.empty());
    for (const std::string& path : stalled) {
        service.FailNext(path, AnswerFault::Stall);
        service.FailNext(path, AnswerFault::Stall);
    }
    const auto started = std::chrono::steady_clock::now();
    PlayRoad("road-close-stalled.session");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Links were asked for, and the program had ended (PlayRoad waits for it) while the service
    // still held every one of them.
    std::size_t asked = 0;
    for (const std::string& path : stalled)
        asked += service.RequestsTo(path).size();
    EXPECT_GT(asked, 0u);
    EXPECT_EQ(service.StalledAnswers(), 0u);
    EXPECT_EQ(RequestPaths().back(), "/api/kolt/loginout");
    std::printf("road with %zu stalled links asked: %.1f s\n", asked, seconds);
    EXPECT_TRUE(fs::exists(PictureFolder() / "road-close-stalled.png"));
}

TEST_F(ProgramRoads, EdgingGrowsTheSelectedPieceByTheOffsetDialogsDistance) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-edging.session", cutter.Environment());

    const std::vector<ArchiveListing> cuts = CutDrawings(service, cutsBefore, "road-edging");
    ASSERT_EQ(cuts.size(), 2u);
    for (const ArchiveListing& cut : cuts)
        ASSERT_EQ(cut.closed.size(), 1u) << cut.text;
    // Edged outwards by 10 mm on every side, about the same centre.
    const Box& drawn = cuts[0].closed[0];
    const Box& edged = cuts[1].closed[0];
    constexpr double kMm = 0.05;
    EXPECT_NEAR(edged.Width(), drawn.Width() + 20.0, kMm);
    EXPECT_NEAR(edged.Height(), drawn.Height() + 20.0, kMm);
    EXPECT_NEAR(edged.CentreX(), drawn.CentreX(), kMm);
    EXPECT_NEAR(edged.CentreY(), drawn.CentreY(), kMm);
    EXPECT_EQ(ReadWithHp2xx(folder.path(), cutter.Texts().back()).paths, 1);
    for (const char* picture : {"road-edging-dialog.png", "road-edging-edged.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

// A window as a road's texts step logged it: its class, its title and the texts it showed.
struct ShownWindow {
    std::string className, title;
    std::vector<std::pair<std::string, std::string>> texts;  // control, text
};

// The windows of the "[session] <n> title <class> "<title>"" and "[session] <n> text <control>
// "<text>"" lines, in order.
std::vector<ShownWindow> ShownWindows(const std::string& log) {
    static const std::regex titleLine(R"re(\[session\] \d+ title (\S+) "(.*)")re");
    static const std::regex textLine(R"re(\[session\] \d+ text (\S+) "(.*)")re");
    std::vector<ShownWindow> windows;
    std::istringstream lines(log);
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, titleLine))
            windows.push_back({match[1], match[2], {}});
        else if (!windows.empty() && std::regex_match(line, match, textLine))
            windows.back().texts.emplace_back(match[1], match[2]);
    }
    return windows;
}

// The characters of a UTF-8 text.
std::u32string Characters(const std::string& text) {
    std::u32string characters;
    std::mbstate_t state{};
    char32_t c = 0;
    for (const char *at = text.data(), *end = at + text.size(); at < end;) {
        const std::size_t length = std::mbrtoc32(&c, at, static_cast<std::size_t>(end - at), &state);
        if (length == 0 || length > static_cast<std::size_t>(end - at))
            break;
        characters.push_back(c);
        at += length;
    }
    return characters;
}

// Whether the fonts the program draws with (WenQuanYi Micro Hei, then DejaVu Sans for what it
// lacks) hold a glyph for a character, read by FreeType from the font files.
class ProgramFonts {
public:
    ProgramFonts() {
        FT_Init_FreeType(&library_);
        for (const char* file :
             {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
            FT_Face face = nullptr;
            if (FT_New_Face(library_, file, 0, &face) == 0)
                faces_.push_back(face);
        }
    }
    ~ProgramFonts() {
        for (FT_Face face : faces_)
            FT_Done_Face(face);
        FT_Done_FreeType(library_);
    }
    std::size_t Count() const { return faces_.size(); }
    bool HasGlyph(char32_t c) const {
        return std::any_of(faces_.begin(), faces_.end(), [c](FT_Face face) { return FT_Get_Char_Index(face, c) != 0; });
    }

private:
    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

TEST_F(ProgramRoads, TextsEveryWindowShowsThePacksTextsWithTitlesAndGlyphs) {
    CutterPort cutter(folder.path());
    std::setlocale(LC_CTYPE, "C.UTF-8");
    PlayRoad("road-texts.session", cutter.Environment());
    const std::vector<ShownWindow> windows = ShownWindows(program.sessionLog);
    std::vector<std::string> classes;
    for (const ShownWindow& window : windows)
        classes.push_back(window.className);
    // Login; the main window's home, car-film, saved drawings, cut logs and design pages; the
    // brand picker; the cutting and the nesting dialogs.
    EXPECT_EQ(classes, (std::vector<std::string>{"LoginDlg", "数据转换器", "数据转换器", "LetterWnd", "数据转换器",
                                                 "数据转换器", "数据转换器", "DesignCuttingWnd", "CarDataNestWnd"}))
        << program.sessionLog;

    const ProgramFonts fonts;
    ASSERT_EQ(fonts.Count(), 2u);
    // A pack text that the pack lacks shows as NoName; a caption of the pack's is no empty one.
    for (const ShownWindow& window : windows) {
        EXPECT_FALSE(window.title.empty()) << window.className;
        EXPECT_GT(window.texts.size(), 3u) << window.className;
        for (const auto& [control, text] : window.texts) {
            EXPECT_EQ(text.find("NoName"), std::string::npos) << window.className << " " << control;
            for (char32_t c : Characters(text))
                EXPECT_TRUE(fonts.HasGlyph(c)) << window.className << " " << control << " \"" << text << "\" U+"
                                               << std::hex << static_cast<unsigned>(c);
        }
    }
    // Texts of the pack that these windows are built with, as the pack gives them.
    const auto shows = [&](const std::string& className, const std::string& text) {
        return std::any_of(windows.begin(), windows.end(), [&](const ShownWindow& window) {
            return window.className == className && std::any_of(window.texts.begin(), window.texts.end(),
                                                                [&](const auto& t) { return t.second == text; });
        });
    };
    EXPECT_TRUE(shows("数据转换器", PackText(L"MainWndPinPaiLabel")));
    EXPECT_TRUE(shows("数据转换器", PackText(L"MainWndCheXingLabel")));
    for (const char* picture :
         {"road-texts-login.png", "road-texts-home.png", "road-texts-brands.png", "road-texts-saved.png",
          "road-texts-cut-logs.png", "road-texts-cutting.png", "road-texts-nesting.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, UnitsAndSizesReachTheCutAndTheSettingsFile) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-units.session", cutter.Environment());

    // One arrow step of the move step's 20 mm to the right.
    const std::vector<ArchiveListing> cuts = CutDrawings(service, cutsBefore, "road-units");
    ASSERT_EQ(cuts.size(), 2u);
    ASSERT_EQ(cuts[0].closed.size(), 1u) << cuts[0].text;
    ASSERT_EQ(cuts[1].closed.size(), 1u) << cuts[1].text;
    constexpr double kMm = 0.05;
    EXPECT_NEAR(cuts[1].closed[0].CentreX(), cuts[0].closed[0].CentreX() + 20.0, kMm);
    EXPECT_NEAR(cuts[1].closed[0].CentreY(), cuts[0].closed[0].CentreY(), kMm);

    // The settings the windows changed, as the program wrote them at its end.
    AppSettings written;
    written.LoadFile(program.settingsFile().string());
    EXPECT_EQ(written.GetUserUnit(), 1);
    EXPECT_EQ(written.GetOffsetEnd(), 15);
    EXPECT_EQ(written.GetScreenTri(), 1);
    EXPECT_EQ(written.GetFilmSizeText(), "40*120");
    for (const char* picture : {"road-units-move-step.png", "road-units-settings.png", "road-units-film.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

}  // namespace

TEST_F(ProgramRoads, CloudDrawingsOpenFromTheHistoryAndFromAShareByNumberAndCode) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-cloud.session", cutter.Environment());

    // The history's first entry came whole into the empty workspace: the cut holds its pieces.
    const ArchiveListing history = ReadArchive(fs::path(ARDENIX_SAMPLE_DATA) / "files" / "bmw-x5-full.pdd");
    ASSERT_GT(history.groups, 0);
    const std::vector<ArchiveListing> cut = CutDrawings(service, cutsBefore, "road-cloud");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].groups, history.groups) << cut[0].text;
    EXPECT_NEAR(OutlineArea(cut[0]), OutlineArea(history), OutlineArea(history) * 1e-4);

    // Only the shared drawing's use was recorded, under its id; both files were fetched.
    const std::vector<RecordedRequest> records = service.RequestsTo("/api/kolt/record/add");
    ASSERT_EQ(records.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(records[0].body, body));
    EXPECT_EQ(body["drawurlid"].asString(), "w5");
    const std::vector<std::string> paths = RequestPaths();
    for (const char* file : {"/files/bmw-x5-full.pdd", "/files/bmw-x5-sides.pdd"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), file), paths.end()) << file;
    const std::vector<RecordedRequest> shares = service.RequestsTo("/api/kolt/share/getShare");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].Param("sharenum"), "S5");
    EXPECT_EQ(shares[0].Param("password"), "film 55");
    // The code reaches neither the service's log nor the program's output.
    for (const std::string& line : service.LogLines())
        EXPECT_EQ(line.find("film"), std::string::npos) << line;
    EXPECT_EQ(program.errors.find("film 55"), std::string::npos);
    for (const char* picture : {"road-cloud-history.png", "road-cloud-history-opened.png", "road-cloud-shared.png",
                                "road-cloud-shared-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, TheSizeDialogStretchesThePieceAndTheTextDialogWritesAtThePickedPoint) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-text-size.session", cutter.Environment());

    const std::vector<ArchiveListing> cuts = CutDrawings(service, cutsBefore, "road-text-size");
    ASSERT_EQ(cuts.size(), 3u);
    ASSERT_EQ(cuts[0].closed.size(), 1u) << cuts[0].text;
    ASSERT_EQ(cuts[1].closed.size(), 1u) << cuts[1].text;
    constexpr double kMm = 0.05;
    // The X ratio 2 without proportions, about the piece's centre: twice as wide, as high.
    const Box& drawn = cuts[0].closed[0];
    const Box& stretched = cuts[1].closed[0];
    EXPECT_NEAR(stretched.Width(), 2 * drawn.Width(), kMm);
    EXPECT_NEAR(stretched.Height(), drawn.Height(), kMm);
    EXPECT_NEAR(stretched.CentreX(), drawn.CentreX(), kMm);
    EXPECT_NEAR(stretched.CentreY(), drawn.CentreY(), kMm);
    // The dialog showed those sizes before OK.
    EXPECT_NEAR(ShownNumber(program.sessionLog, "DesignModifyWndXResultSizeEdits"), 2 * drawn.Width(), 0.01);
    EXPECT_NEAR(ShownNumber(program.sessionLog, "DesignModifyWndYResultSizeEdits"), drawn.Height(), 0.01);

    // "AB": the stretched piece and the letters' outlines, an A with its counter and a B with
    // its two, starting at the picked point and 100 high at most.
    const ArchiveListing& written = cuts[2];
    ASSERT_EQ(written.closed.size(), 6u) << written.text;
    const double x = ShownNumber(program.sessionLog, "DesignCreateTextXCenterEdits");
    const double y = ShownNumber(program.sessionLog, "DesignCreateTextYCenterEdits");
    Box letters{1e9, 1e9, -1e9, -1e9};
    int stretchedFound = 0;
    for (const Box& box : written.closed) {
        if (std::fabs(box.Width() - stretched.Width()) < kMm && std::fabs(box.CentreX() - stretched.CentreX()) < kMm) {
            ++stretchedFound;
            continue;
        }
        letters = {std::min(letters.minX, box.minX), std::min(letters.minY, box.minY), std::max(letters.maxX, box.maxX),
                   std::max(letters.maxY, box.maxY)};
    }
    EXPECT_EQ(stretchedFound, 1) << written.text;
    EXPECT_GE(letters.minX, x - kMm) << written.text;
    EXPECT_LT(letters.minX, x + 20) << written.text;
    EXPECT_NEAR(letters.minY, y, 5) << written.text;
    EXPECT_GT(letters.Height(), 50);
    EXPECT_LE(letters.Height(), 100 + kMm);
    EXPECT_GT(letters.Width(), letters.Height());  // two letters side by side
    EXPECT_EQ(cutter.Texts().size(), 3u);
    for (const char* picture :
         {"road-text-size-size-dialog.png", "road-text-size-text-dialog.png", "road-text-size-written.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, SaveToCloudStoresANewDrawingThenOverwritesItFoundByItsName) {
    const Json::Value before = service.Collection("userDraws");
    PlayRoad("road-save-cloud.session");

    // One saved drawing more, under the typed name, for the sample user.
    const Json::Value saved = service.Collection("userDraws");
    ASSERT_EQ(saved.size(), before.size() + 1);
    const Json::Value& added = saved[saved.size() - 1];
    EXPECT_EQ(added["filename"].asString(), "我的车门");
    EXPECT_EQ(added["userid"].asInt(), 1);
    // The first save made it, the overwrite replaced it by its id and kept its name.
    const std::vector<RecordedRequest> saves = service.RequestsTo("/api/kolt/userdraw/save");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_TRUE(saves[0].PartsNamed("userUrlid").empty());
    ASSERT_EQ(saves[1].PartsNamed("userUrlid").size(), 1u);
    EXPECT_EQ(saves[1].PartsNamed("userUrlid")[0]->contents, added["userUrlid"].asString());
    ASSERT_EQ(saves[1].PartsNamed("filename").size(), 1u);
    EXPECT_EQ(saves[1].PartsNamed("filename")[0]->contents, "我的车门");
    // The search asked for the name.
    bool searched = false;
    for (const RecordedRequest& request : service.RequestsTo("/api/kolt/userdraw/list"))
        searched = searched || request.Param("searchValue") == "车门";
    EXPECT_TRUE(searched);
    // What the service keeps: both rectangles, the second the one drawn after the first save.
    const fs::path file = PictureFolder() / "road-save-cloud.quorla";
    std::ofstream(file, std::ios::binary)
        << service.StoredFile("userdraw-" + added["id"].asString() + ".quorla").value_or("");
    const ArchiveListing kept = ReadArchive(file);
    ASSERT_EQ(kept.closed.size(), 2u) << kept.text;
    EXPECT_NE(program.errors.find("[message box] " + PackText(L"MainWndDesignPromptTips") + ": " +
                                  PackText(L"MainWndSaveConverOverwrite")),
              std::string::npos)
        << program.errors;
    for (const char* picture :
         {"road-save-cloud-dialog.png", "road-save-cloud-overwrite.png", "road-save-cloud-saved.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, BatchImportConvertsADrawingFolderAndUploadsItsDrawings) {
    // The dialog opens from the design list of the project page: without its layout the road
    // fails rather than pass unplayed.
    ASSERT_TRUE(fs::exists(fs::path(ARDENIX_SOURCE_DIR) / "resources" / "skin" / "ProjDrawingDesignWnd.xml"))
        << "the project page's design list has no layout";
    // Real drawings in the folders that name the car: a cut, a part and an SVG drawing of one
    // library drawing, and a PLT drawing of another.
    const fs::path root = PictureFolder() / "road-batch-import";
    fs::remove_all(root);
    const fs::path car = root / fs::u8path("轿车/宝马/2019-2022/X5/XDRIVE30I");
    fs::create_directories(car);
    const fs::path data = fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data" / "drawings";
    fs::copy_file(data / "dxf" / "polylines.dxf", car / fs::u8path("X5前挡裁切图.dxf"));
    fs::copy_file(data / "dxf" / "arc1.dxf", car / fs::u8path("X5前挡部位图.dxf"));
    fs::copy_file(data / "svg" / "circle.svg", car / fs::u8path("X5前挡.svg"));
    fs::copy_file(data / "svg" / "polygons.svg", car / fs::u8path("X5后挡.svg"));
    const std::size_t before = service.Collection("drawings").size();

    PlayRoad("road-batch-import.session");

    // Both drawings reached the library under the MD5 of their names, with the folders' car
    // and their project files; the upload list marks them as uploaded.
    const std::vector<RecordedRequest> adds = service.RequestsTo("/api/kolt/draw/add");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].PartsNamed("file").size(), 2u);
    const Json::Value drawings = service.Collection("drawings");
    ASSERT_EQ(drawings.size(), before + 2);
    for (const char* name : {"X5前挡", "X5后挡"}) {
        const std::string id = MD5(name).ToString();
        const auto found = std::find_if(drawings.begin(), drawings.end(),
                                        [&](const Json::Value& drawing) { return drawing["urlid"].asString() == id; });
        ASSERT_NE(found, drawings.end()) << name;
        EXPECT_EQ((*found)["filename"].asString(), name);
        EXPECT_EQ((*found)["brand"].asString(), "宝马");
        EXPECT_EQ((*found)["startYear"].asString(), "2019");
        EXPECT_EQ((*found)["cartype"].asString(), "XDRIVE30I");
        EXPECT_TRUE(fs::exists(root / "QuorlaUploadFile" / fs::u8path(std::string(name) + ".quorla"))) << name;
    }
    std::ifstream list(root / "Upload.csv", std::ios::binary);
    std::string line;
    std::getline(list, line);  // the header
    int rows = 0;
    for (; std::getline(list, line); ++rows)
        EXPECT_EQ(line.substr(line.size() - 4), "0,0\r") << line;
    EXPECT_EQ(rows, 2);
    for (const char* picture : {"road-batch-import-rows.png", "road-batch-import-done.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

namespace {

// What a road's "read <control>" step logged the control showing; empty when it did not.
std::string ReadShown(const std::string& log, const std::string& control) {
    const std::regex line(R"re(\[session\] \d+ )re" + control + R"re( shows "(.*)")re");
    std::istringstream lines(log);
    std::smatch match;
    for (std::string text; std::getline(lines, text);)
        if (std::regex_match(text, match, line))
            return match[1];
    return "";
}

}  // namespace

// A DXF of 60,000 entities (15,000 10 mm squares, half polylines, half lines): the splash over
// the import dialog says what the read is doing, the loading text with its percentage, while
// the window thread stays free; the program goes on once the pieces are placed.
TEST_F(ProgramRoads, ALargeDxfImportShowsTheReadsPercentageOnTheSplash) {
    const fs::path files = PictureFolder() / "road-import-large";
    fs::remove_all(files);
    fs::create_directories(files);
    {
        std::ofstream out(files / "large.dxf", std::ios::binary);
        out << "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 15000; ++i) {
            const double x = (i % 150) * 20.0;
            const double y = (i / 150) * 20.0;
            const double corners[5][2] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
            if (i % 2 == 0) {
                out << "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n";
                for (int corner = 0; corner < 4; ++corner)
                    out << "10\n" << corners[corner][0] << "\n20\n" << corners[corner][1] << "\n";
                continue;
            }
            for (int side = 0; side < 4; ++side)
                out << "0\nLINE\n8\n0\n10\n"
                    << corners[side][0] << "\n20\n"
                    << corners[side][1] << "\n30\n0\n11\n"
                    << corners[side + 1][0] << "\n21\n"
                    << corners[side + 1][1] << "\n31\n0\n";
        }
        out << "0\nENDSEC\n0\nEOF\n";
    }

    PlayRoad("road-import-large.session");
    const std::string shown = ReadShown(program.sessionLog, "SplashLabel");
    const std::string loading = PackText(L"MainWndDesignLoadingDrawing") + " ";
    ASSERT_EQ(shown.rfind(loading, 0), 0u) << program.sessionLog;
    ASSERT_EQ(shown.back(), '%') << shown;
    const int percent = std::atoi(shown.c_str() + loading.size());
    EXPECT_GE(percent, 0) << shown;
    EXPECT_LE(percent, 100) << shown;
    EXPECT_TRUE(fs::exists(PictureFolder() / "road-import-large-imported.png"));
}

TEST_F(ProgramRoads, SavedFilesShareDeleteAndOpenThroughTheirTiles) {
    PlayRoad("road-saved-files.session");

    // The first own drawing is shared under the typed password and the number the dialog
    // proposed, which its tile shows afterwards.
    const std::string number = ReadShown(program.sessionLog, "ShareFileIdEdits");
    ASSERT_EQ(number.size(), 7u) << program.sessionLog;
    EXPECT_GE(std::stoi(number), 1000000);
    const Json::Value shares = service.Collection("shares");
    ASSERT_GT(shares.size(), 0u);
    const Json::Value& share = shares[shares.size() - 1];
    EXPECT_EQ(share["sourcetype"].asInt(), 1);
    EXPECT_EQ(share["sourceid"].asString(), "w0");
    EXPECT_EQ(share["sharenum"].asString(), number);
    EXPECT_EQ(share["sharepwd"].asString(), "road-pw");
    EXPECT_EQ(ReadShown(program.sessionLog, "label_shareGuidFile"), "分享编号：" + number);

    // The second is gone from the service; the first keeps its share.
    std::vector<std::string> own;
    for (const Json::Value& row : service.Collection("userDraws")) {
        if (row["userid"].asInt() == 1)
            own.push_back(row["userUrlid"].asString());
        if (row["userUrlid"].asString() == "w0") {
            EXPECT_EQ(row["password"].asString(), "road-pw");
        }
    }
    EXPECT_EQ(own, (std::vector<std::string>{"w0", "w2", "w3", "w4"}));
    const std::vector<RecordedRequest> removed = service.RequestsTo("/api/kolt/userdraw/remove");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].body, "w1");

    // The double-clicked favourite: its use recorded as a favourite's, its file fetched.
    const std::vector<RecordedRequest> records = service.RequestsTo("/api/kolt/record/add");
    ASSERT_EQ(records.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(records[0].body, body));
    EXPECT_EQ(body["drawurlid"].asString(), "u1000");
    EXPECT_EQ(body["type"].asInt(), 0);
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/files/bmw-x5-full.pdd"), paths.end());

    // The password reaches neither the service's log nor the program's output.
    for (const std::string& line : service.LogLines())
        EXPECT_EQ(line.find("road-pw"), std::string::npos) << line;
    EXPECT_EQ(program.errors.find("road-pw"), std::string::npos);
    for (const char* picture :
         {"road-saved-files-favourites.png", "road-saved-files-own.png", "road-saved-files-share.png",
          "road-saved-files-shared.png", "road-saved-files-deleted.png", "road-saved-files-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, ADrawingSharedAMomentAgoOpensByItsNumberAndPasswordOnTheNextStart) {
    PlayRoad("road-share.session");
    // The share went out under the proposed number for the first own drawing, by its userUrlid.
    const std::string number = ReadShown(program.sessionLog, "ShareFileIdEdits");
    ASSERT_EQ(number.size(), 7u) << program.sessionLog;
    const std::vector<RecordedRequest> shares = service.RequestsTo("/api/kolt/share/share");
    ASSERT_EQ(shares.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(shares[0].body, body));
    EXPECT_EQ(body["sourcetype"].asInt(), 1);
    EXPECT_EQ(body["sourceid"].asString(), "w0");
    EXPECT_EQ(body["sharenum"].asString(), number);
    EXPECT_EQ(body["phone"].asString(), "13900000001");

    // The next start: the designer types that number and the password.
    std::string opening = InstalledProgram::ReadAll(Session("road-share-open.session"));
    const std::string typed = "OpenShareFileIdEdits {number}";
    ASSERT_NE(opening.find(typed), std::string::npos);
    opening.replace(opening.find(typed), typed.size(), "OpenShareFileIdEdits " + number);
    const fs::path session = folder.path() / "road-share-open.session";
    std::ofstream(session, std::ios::binary) << opening;
    service.ClearRequests();
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad(session.string(), cutter.Environment());

    // The service found the drawing by the share, its use was recorded under its id, and its
    // file came into the workspace and was cut.
    const std::vector<RecordedRequest> opens = service.RequestsTo("/api/kolt/share/getShare");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].Param("sharenum"), number);
    EXPECT_EQ(opens[0].Param("password"), "road share 7");
    const std::vector<RecordedRequest> records = service.RequestsTo("/api/kolt/record/add");
    ASSERT_EQ(records.size(), 1u);
    Json::Value record;
    ASSERT_TRUE(Json::Reader().parse(records[0].body, record));
    EXPECT_EQ(record["drawurlid"].asString(), "w0");
    const ArchiveListing shared = ReadArchive(fs::path(ARDENIX_SAMPLE_DATA) / "files" / "bmw-x5-full.pdd");
    ASSERT_GT(shared.groups, 0);
    const std::vector<ArchiveListing> cut = CutDrawings(service, cutsBefore, "road-share");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].groups, shared.groups) << cut[0].text;
    EXPECT_NEAR(OutlineArea(cut[0]), OutlineArea(shared), OutlineArea(shared) * 1e-4);
    EXPECT_EQ(cutter.Texts().size(), 1u);

    // The password reaches neither the service's log nor the program's output.
    for (const std::string& line : service.LogLines())
        EXPECT_EQ(line.find("road share 7"), std::string::npos) << line;
    EXPECT_EQ(program.errors.find("road share 7"), std::string::npos);
    for (const char* picture : {"road-share-dialog.png", "road-share-open.png", "road-share-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, TheDesignListSubmitsADrawingToReviewAndOpensAnotherInTheWorkspace) {
    PlayRoad("road-library.session");

    // The find asked for the drawings waiting for design, and only the first found moved on.
    const std::vector<RecordedRequest> lists = service.RequestsTo("/api/kolt/draw/list");
    EXPECT_TRUE(std::any_of(lists.begin(), lists.end(), [](const RecordedRequest& list) {
        return list.Param("usestatus") == "0" && list.Param("pageNum") == "1";
    }));
    const std::vector<RecordedRequest> approvals = service.RequestsTo("/api/kolt/draw/approve");
    ASSERT_EQ(approvals.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(approvals[0].body, body));
    EXPECT_EQ(body["urlid"].asString(), "u1006");
    EXPECT_EQ(body["usestatus"].asString() == "1" || (body["usestatus"].isInt() && body["usestatus"].asInt() == 1),
              true);
    std::map<std::string, std::string> states;
    for (const Json::Value& drawing : service.Collection("drawings"))
        states[drawing["urlid"].asString()] =
            drawing["usestatus"].isString() ? drawing["usestatus"].asString() : drawing["usestatus"].toStyledString();
    EXPECT_EQ(states["u1006"].substr(0, 1), "1");
    EXPECT_EQ(states["u1018"].substr(0, 1), "0");
    // The other drawing's file came into the workspace.
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/files/audi-a6l-rear.pdd"), paths.end())
        << testing::PrintToString(paths);
    for (const char* picture : {"road-library-list.png", "road-library-submitted.png", "road-library-modify.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, PasswordChangeFromTheAccountButtonGivesTheServiceTheNewPassword) {
    PlayRoad("road-password.session");
    EXPECT_EQ(service.PasswordOf("demo"), "Road-Pass-7");
    // The case-only mismatch sent nothing; the wrong old password and the change went out.
    const std::vector<RecordedRequest> changes = service.RequestsTo("/api/kolt/user/updatePwd");
    EXPECT_EQ(changes.size(), 2u);
    for (const char* box : {"两次输入密码不一致", "修改密码失败，旧密码错误"})
        EXPECT_NE(program.errors.find(std::string("[message box] 警告: ") + box), std::string::npos) << program.errors;
    // No password in clear in a request, the service's log or the program's output.
    std::vector<std::string> seen = service.LogLines();
    for (const RecordedRequest& request : service.Requests()) {
        seen.push_back(request.query + "\n" + request.body);
        seen.insert(seen.end(), request.headerLines.begin(), request.headerLines.end());
    }
    seen.push_back(program.errors);
    for (const std::string& text : seen)
        for (const char* password : {"Road-Pass-7", "road-pass-7", "wrong-pass"})
            EXPECT_EQ(text.find(password), std::string::npos) << text;
    for (const char* picture : {"road-password-dialog.png", "road-password-refused.png", "road-password-changed.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, SystemSettingsAddEditAndDeleteAMachineModelAndRefuseToPublish) {
    const Json::Value machinesBefore = service.Collection("machines");
    PlayRoad("road-system-settings.session");
    // The new model went out with every field, then with its id and the longer remark, then
    // its id alone; the service's list is as it was.
    const std::vector<RecordedRequest> adds = service.RequestsTo("/api/kolt/cutmacparam/add");
    ASSERT_EQ(adds.size(), 1u);
    Json::Value added;
    ASSERT_TRUE(Json::Reader().parse(adds[0].body, added));
    EXPECT_EQ(added["paramname"].asString(), "路试刻字机");
    EXPECT_EQ(added["model"].asString(), "4");
    EXPECT_EQ(added["pid"].asString(), "0x7529");
    EXPECT_EQ(added["vid"].asString(), "0x1a86");
    EXPECT_EQ(added["factoryname"].asString(), "路试厂家");
    EXPECT_EQ(added["remark"].asString(), "路试");
    const std::vector<RecordedRequest> edits = service.RequestsTo("/api/kolt/cutmacparam/edit");
    ASSERT_EQ(edits.size(), 1u);
    Json::Value edited;
    ASSERT_TRUE(Json::Reader().parse(edits[0].body, edited));
    EXPECT_FALSE(edited["paramid"].asString().empty());
    EXPECT_EQ(edited["paramname"].asString(), "路试刻字机");
    EXPECT_EQ(edited["remark"].asString(), "路试改");
    const std::vector<RecordedRequest> removes = service.RequestsTo("/api/kolt/cutmacparam/remove");
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].body, edited["paramid"].asString());
    EXPECT_EQ(service.Collection("machines"), machinesBefore);
    // Each change reloaded the list; opening the page did not, and nothing was published.
    EXPECT_EQ(service.RequestsTo("/api/kolt/cutmacparam/list").size(), 4u);
    for (const std::string& path : RequestPaths())
        EXPECT_EQ(path.find("update/add"), std::string::npos) << path;
    for (const char* picture : {"road-settings-updates.png", "road-settings-machines.png", "road-settings-dialog.png",
                                "road-settings-added.png", "road-settings-deleted.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

// The cut log of the sample data with the id, or null.
Json::Value SampleCutLog(const WebTestService& service, const std::string& id) {
    for (const Json::Value& cut : service.Collection("cutLogs"))
        if (cut["cutid"].asString() == id)
            return cut;
    return Json::Value();
}

// The path the service serves a record's "file:<name>" link at.
std::string ServedPath(const Json::Value& record, const char* key) {
    return "/files/" + record[key].asString().substr(std::string("file:").size());
}

TEST_F(ProgramRoads, CuttingLogsPageOpensTheDoubleClickedLogsDrawing) {
    PlayRoad("road-cutting-logs.session");
    EXPECT_EQ(program.errors, "");

    // The page listed the signed-in user's logs; the double click asked for one of them by its
    // id and fetched its drawing.
    const std::vector<RecordedRequest> lists = service.RequestsTo("/api/kolt/cut/list");
    ASSERT_FALSE(lists.empty());
    for (const RecordedRequest& list : lists)
        EXPECT_EQ(list.Param("cutmanid"), "1");
    const std::vector<RecordedRequest> details = service.RequestsTo("/api/kolt/cut/detail");
    ASSERT_EQ(details.size(), 1u);
    const Json::Value cut = SampleCutLog(service, details[0].Param("id"));
    ASSERT_FALSE(cut.isNull()) << details[0].Param("id");
    EXPECT_EQ(cut["userid"].asString(), "1");
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), ServedPath(cut, "cuturl")), paths.end());
    for (const char* picture : {"road-cutting-logs-tiles.png", "road-cutting-logs-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, ACustomerOpenedFromTheCustomerPageShowsItsFilesAndOpensItsLog) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-customers.session", cutter.Environment());

    // The find asked for the first page of all customers; the opened customer's pages listed
    // shop1's (user 11) saved files and logs, once each.
    const std::vector<RecordedRequest> customers = service.RequestsTo("/api/kolt/customer/list");
    ASSERT_FALSE(customers.empty());
    EXPECT_EQ(customers[0].Param("pageNum"), "1");
    EXPECT_EQ(customers[0].Param("searchValue"), "");
    const auto listedFor = [this](const char* path, const char* key) {
        std::vector<std::string> ids;
        for (const RecordedRequest& list : service.RequestsTo(path))
            ids.push_back(list.Param(key));
        return std::count(ids.begin(), ids.end(), "11");
    };
    EXPECT_EQ(listedFor("/api/kolt/userdraw/list", "userid"), 1);
    EXPECT_EQ(listedFor("/api/kolt/cut/list", "cutmanid"), 1);
    // Shop1's share code, listed with its saved drawing, stays out of the program's output.
    EXPECT_EQ(program.errors.find("film 55"), std::string::npos);

    // The double-clicked log was asked for by its id, shop1's, and its drawing fetched.
    const std::vector<RecordedRequest> details = service.RequestsTo("/api/kolt/cut/detail");
    ASSERT_EQ(details.size(), 1u);
    const Json::Value log = SampleCutLog(service, details[0].Param("id"));
    ASSERT_FALSE(log.isNull()) << details[0].Param("id");
    EXPECT_EQ(log["userid"].asString(), "11");
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), ServedPath(log, "cuturl")), paths.end());

    // The workspace cut that drawing as the service serves it.
    const ArchiveListing served = ReadArchive(fs::path(ARDENIX_SAMPLE_DATA) / ServedPath(log, "cuturl").substr(1));
    ASSERT_GT(served.groups, 0);
    const std::vector<ArchiveListing> cut = CutDrawings(service, cutsBefore, "road-customers");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].groups, served.groups) << cut[0].text;
    EXPECT_NEAR(OutlineArea(cut[0]), OutlineArea(served), OutlineArea(served) * 1e-4);
    for (const char* picture : {"road-customers-list.png", "road-customers-saved-files.png",
                                "road-customers-cut-logs.png", "road-customers-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, ACutsLogNamesItsDrawingAndOpensItToBeCutAgain) {
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-cut-log.session", cutter.Environment());

    // Both cuts are recorded under the opened library drawing's link id and kind: the second
    // one cut the drawing that the first one's log opened.
    const Json::Value cuts = service.Collection("cutLogs");
    ASSERT_EQ(cuts.size(), cutsBefore + 2);
    const Json::Value& first = cuts[static_cast<Json::ArrayIndex>(cutsBefore)];
    const Json::Value& second = cuts[static_cast<Json::ArrayIndex>(cutsBefore + 1)];
    Json::Value opened;
    for (const Json::Value& drawing : service.Collection("drawings"))
        if (drawing["urlid"].asString() == first["cutUrlId"].asString())
            opened = drawing;
    ASSERT_FALSE(opened.isNull()) << first.toStyledString();
    EXPECT_NE(opened["filename"].asString().find("天窗"), std::string::npos) << opened.toStyledString();
    EXPECT_EQ(first["cutDrawType"].asInt(), opened["isCert"].asInt());
    EXPECT_EQ(second["cutUrlId"], first["cutUrlId"]);
    EXPECT_EQ(second["cutDrawType"], first["cutDrawType"]);
    EXPECT_EQ(second["filename"], first["filename"]);

    // The log asked for was the first cut's, its drawing the one the service kept of that cut.
    const std::vector<RecordedRequest> details = service.RequestsTo("/api/kolt/cut/detail");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].Param("id"), first["cutid"].asString());
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), ServedPath(first, "cuturl")), paths.end())
        << testing::PrintToString(paths);
    const std::vector<ArchiveListing> drawings = CutDrawings(service, cutsBefore, "road-cut-log");
    ASSERT_EQ(drawings.size(), 2u);
    ASSERT_GT(drawings[0].groups, 0) << drawings[0].text;
    EXPECT_EQ(drawings[1].groups, drawings[0].groups) << drawings[1].text;
    EXPECT_EQ(drawings[1].closed.size(), drawings[0].closed.size());
    EXPECT_NEAR(OutlineArea(drawings[1]), OutlineArea(drawings[0]), OutlineArea(drawings[0]) * 1e-4);

    // Each recorded cut (its drawing and its thumbnail uploaded) loaded the user's logs and
    // account record again, next.
    std::vector<std::string> calls;  // the service's requests without the files fetched
    std::copy_if(paths.begin(), paths.end(), std::back_inserter(calls),
                 [](const std::string& path) { return path.rfind("/files/", 0) != 0; });
    std::vector<std::vector<std::string>> afterCuts;
    for (std::size_t i = 1; i < calls.size(); ++i)
        if (calls[i] == "/api/kolt/cut/add" && calls[i - 1] == "/api/kolt/cut/add")
            afterCuts.emplace_back(calls.begin() + static_cast<long>(i) + 1,
                                   calls.begin() + static_cast<long>(std::min(i + 3, calls.size())));
    const std::vector<std::string> reloaded = {"/api/kolt/cut/list", "/api/kolt/user/getInfo"};
    EXPECT_EQ(afterCuts, (std::vector<std::vector<std::string>>{reloaded, reloaded})) << testing::PrintToString(calls);
    EXPECT_EQ(cutter.Texts().size(), 2u);
    for (const char* picture : {"road-cut-log-found.png", "road-cut-log-logs.png", "road-cut-log-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, SaveAndReopenBringsTheSavedPiecesBackAfterARestart) {
    PlayRoad("road-save-reopen.session");
    const Json::Value saved = service.Collection("userDraws");
    ASSERT_GT(saved.size(), 0u);
    const Json::Value& added = saved[saved.size() - 1];
    ASSERT_EQ(added["filename"].asString(), "再开的后挡");
    EXPECT_EQ(added["userid"].asInt(), 1);
    const fs::path file = PictureFolder() / "road-save-reopen.quorla";
    std::ofstream(file, std::ios::binary)
        << service.StoredFile("userdraw-" + added["id"].asString() + ".quorla").value_or("");
    const ArchiveListing kept = ReadArchive(file);
    ASSERT_EQ(kept.closed.size(), 2u) << kept.text;

    // The second start opens the saved drawing and cuts it: the cut holds the same two pieces.
    service.ClearRequests();
    CutterPort cutter(folder.path());
    const std::size_t cutsBefore = service.Collection("cutLogs").size();
    PlayRoad("road-save-reopen-open.session", cutter.Environment());
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/files/userdraw-" + added["id"].asString() + ".quorla"),
              paths.end())
        << testing::PrintToString(paths);
    const std::vector<ArchiveListing> cuts = CutDrawings(service, cutsBefore, "road-save-reopen");
    ASSERT_EQ(cuts.size(), 1u);
    const auto sizes = [](const ArchiveListing& listing) {
        std::vector<std::pair<long, long>> found;
        for (const Box& box : listing.closed)
            found.emplace_back(std::lround(box.Width()), std::lround(box.Height()));
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(sizes(cuts[0]), sizes(kept)) << cuts[0].text;
    // The plotter got both pieces, as far apart as they were drawn.
    const std::vector<std::string> texts = cutter.Texts();
    ASSERT_EQ(texts.size(), 1u);
    const PlotterPaths read = ReadWithHp2xx(folder.path(), texts[0]);
    EXPECT_EQ(read.paths, 2) << texts[0];
    constexpr double kUnits = 40.0;
    constexpr long kTolerance = 90;
    EXPECT_NEAR(read.maxX - read.minX, std::lround(kept.all.Width() * kUnits), kTolerance) << texts[0];
    EXPECT_NEAR(read.maxY - read.minY, std::lround(kept.all.Height() * kUnits), kTolerance) << texts[0];
    for (const char* picture :
         {"road-save-reopen-drawn.png", "road-save-reopen-found.png", "road-save-reopen-opened.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

namespace {

// The (urlid, usestatus) of each approval request, in order.
std::vector<std::pair<std::string, int>> Approvals(const WebTestService& service) {
    std::vector<std::pair<std::string, int>> sent;
    for (const RecordedRequest& request : service.RequestsTo("/api/kolt/draw/approve")) {
        Json::Value body;
        Json::Reader().parse(request.body, body);
        const Json::Value& state = body["usestatus"];
        sent.emplace_back(body["urlid"].asString(), state.isString() ? std::stoi(state.asString()) : state.asInt());
    }
    return sent;
}

}  // namespace

TEST_F(ProgramRoads, TheReviewShareAndTestPagesMoveTheirDrawingsOnAndShareOneUnderTheLibrarysType) {
    PlayRoad("road-library-pages.session");

    // The first drawing waiting for review is passed and then published; the first drawing
    // waiting for test goes to sharing. Nothing else changes state.
    EXPECT_EQ(Approvals(service), (std::vector<std::pair<std::string, int>>{{"u1007", 2}, {"u1007", 6}, {"u1016", 5}}));
    std::map<std::string, std::string> states;
    for (const Json::Value& drawing : service.Collection("drawings"))
        states[drawing["urlid"].asString()] =
            drawing["usestatus"].isString() ? drawing["usestatus"].asString() : drawing["usestatus"].toStyledString();
    EXPECT_EQ(states["u1007"].substr(0, 1), "6");
    EXPECT_EQ(states["u1016"].substr(0, 1), "5");
    EXPECT_EQ(states["u1028"].substr(0, 1), "4");
    // After the publication the published car data is fetched again, for the car-film library.
    const std::vector<std::string> paths = RequestPaths();
    std::size_t publishAt = 0, lastCarData = 0;
    for (std::size_t i = 0, approvals = 0; i < paths.size(); ++i) {
        if (paths[i] == "/api/kolt/draw/approve" && ++approvals == 2)
            publishAt = i;
        if (paths[i] == "/api/kolt/draw/getPubf")
            lastCarData = i;
    }
    ASSERT_GT(publishAt, 0u);
    EXPECT_GT(lastCarData, publishAt) << testing::PrintToString(paths);
    // Its keyword search, without a restart, finds the model's published drawings with the new one.
    int published = 0;
    for (const Json::Value& drawing : service.Collection("drawings"))
        published += drawing["cartype"].asString() == "xDrive40i" && states[drawing["urlid"].asString()][0] == '6';
    EXPECT_EQ(published, 2);
    EXPECT_EQ(ReadShown(program.sessionLog, "CarFilmFindTotalPageNum"), std::to_string(published));

    // The first drawing waiting to be shared: shared under the library's source type with the
    // number the dialog proposed and the typed password, then withdrawn under the same type.
    const std::string number = ReadShown(program.sessionLog, "ShareFileIdEdits");
    ASSERT_EQ(number.size(), 7u) << program.sessionLog;
    EXPECT_GE(std::stoi(number), 1000000);
    for (const char* path : {"/api/kolt/share/share", "/api/kolt/share/cancelshare"}) {
        const std::vector<RecordedRequest> requests = service.RequestsTo(path);
        ASSERT_EQ(requests.size(), 1u) << path;
        Json::Value body;
        ASSERT_TRUE(Json::Reader().parse(requests[0].body, body)) << requests[0].body;
        EXPECT_EQ(body["sourcetype"].asInt(), 0) << path;
        EXPECT_EQ(body["sourceid"].asString(), "u1017") << path;
        EXPECT_EQ(body["sharenum"].asString(), number) << path;
    }
    for (const Json::Value& share : service.Collection("shares"))
        EXPECT_NE(share["sourceid"].asString(), "u1017") << share.toStyledString();
    for (const Json::Value& drawing : service.Collection("drawings")) {
        if (drawing["urlid"].asString() == "u1017") {
            EXPECT_FALSE(drawing.isMember("shareNum")) << drawing.toStyledString();
        }
    }
    for (const std::string& line : service.LogLines())
        EXPECT_EQ(line.find("road-lib-pw"), std::string::npos) << line;
    EXPECT_EQ(program.errors.find("road-lib-pw"), std::string::npos);

    // The other drawing waiting for test came into the workspace.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/files/toyota-camry-rear.pdd"), paths.end())
        << testing::PrintToString(paths);
    for (const char* picture :
         {"road-library-review.png", "road-library-published.png", "road-library-found.png", "road-library-share.png",
          "road-library-shared.png", "road-library-test.png", "road-library-test-modify.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}

TEST_F(ProgramRoads, TheRecordDialogSavesAnEditedSubModelOfADrawingWaitingForDesign) {
    PlayRoad("road-design-record.session");

    // The dialog opened on the first row's record, its sub-model as the service had it.
    EXPECT_EQ(ReadShown(program.sessionLog, "DesignAddCheXing"), "xDrive40i") << program.sessionLog;

    // One modify, for that drawing, with the re-entered sub-model and the record's other texts.
    const std::vector<RecordedRequest> modifies = service.RequestsTo("/api/kolt/draw/modify");
    ASSERT_EQ(modifies.size(), 1u) << program.sessionLog;
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(modifies[0].body, body)) << modifies[0].body;
    EXPECT_EQ(body["urlid"].asString(), "u1006");
    EXPECT_EQ(body["cartype"].asString(), "xDrive30i 运动版");
    EXPECT_EQ(body["brand"].asString(), "宝马");
    EXPECT_EQ(body["carsys"].asString(), "X5");
    EXPECT_EQ(body["filename"].asString(), "2019 宝马 X5 xDrive40i 前挡.pdd");
    EXPECT_EQ(service.RequestsTo("/api/kolt/draw/add").size(), 0u);
    for (const Json::Value& drawing : service.Collection("drawings"))
        if (drawing["urlid"].asString() == "u1006") {
            EXPECT_EQ(drawing["cartype"].asString(), "xDrive30i 运动版");
            EXPECT_EQ(drawing["cartypeen"].asString(), "xDrive40i");
        }

    // The list shows the saved sub-model without another find.
    EXPECT_NE(program.sessionLog.find("\"xDrive30i 运动版\""), std::string::npos) << program.sessionLog;
    EXPECT_EQ(program.errors.find("[message box]"), std::string::npos) << program.errors;
    for (const char* picture : {"road-design-record-edit.png", "road-design-record-saved.png"})
        EXPECT_TRUE(fs::exists(PictureFolder() / picture)) << picture;
}
