// The drawing folder conversion over a temporary tree of the importers' fixtures (DXF written
// by ezdxf, SVG by cairo, PLT by hand): the car attributes its folders give, the groups and
// their project files (read back on a scratch view), the upload list's ids and change kinds
// over several runs, a broken drawing among good ones, and the user's own drawing untouched.
#include "ui/project/DrawingFolderConversion.h"

#include "app/DrawViews.h"
#include "files/CDrawingImport.h"
#include "foundation/text/TextConvert.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/gdi/WindowSurface.h"
#include "tests/support/TestFolder.h"
#include "thumbnail/ScratchDrawingView.h"
#include "ui/project/UploadListFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Built on a source path supplied at compile time, so the fixtures are found whatever folder the
// tests are started from.
const fs::path kData = fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data";
// A fixture's role in a test comes from the name it is copied to, not from its contents: the same
// PLT stands in for a PNG and for plain drawings below.
const fs::path kCutFixture = kData / "dxf" / "fixture_r12.dxf";
const fs::path kPartFixture = kData / "dxf" / "fixture_r2000.dxf";
const fs::path kSvgFixture = kData / "svg" / "cairo-shapes-mm.svg";
const fs::path kPltFixture = kData / "plt" / "square.plt";

std::wstring Wide(const fs::path& path) {
    return Utf8ToUnicode(path.string());
}

// Read in binary so that two results can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Y grows upwards, so the largest Y of a box is its top edge. The horizontal place is not kept, as
// no check depends on it.
struct Piece {
    double top, width, height;
};

// The pieces' boxes, highest first; car-type groups left out.
std::vector<Piece> PiecesOf(CGLDrawView& view) {
    std::vector<Piece> pieces;
    for (auto& [id, group] : view.GetModel()->GetGroupMap()) {
        if (group.IsCarTypeCurve())
            continue;
        const BoundBox box = group.GetGroupMinBox();
        pieces.push_back({box.getMaxY(), box.getMaxX() - box.getMinX(), box.getMaxY() - box.getMinY()});
    }
    // Pieces with equal tops come out in no fixed order, which is why callers compare sizes
    // through Sizes, which sorts again within its range.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top > b.top; });
    return pieces;
}

// The sizes of the pieces in whole tenths of a millimetre, sorted: the same whatever the
// pieces' places (moving them may change a size by a rounding step).
std::vector<std::pair<long, long>> Sizes(const std::vector<Piece>& pieces, std::size_t from, std::size_t count) {
    // Covers the places from `from` up to `from + count`, cut short at the end of the list. With
    // from 3 and count 2 it takes places 3 and 4; a count of 99 takes the whole of a shorter list.
    std::vector<std::pair<long, long>> sizes;
    for (std::size_t i = from; i < from + count && i < pieces.size(); ++i)
        sizes.emplace_back(std::lround(pieces[i].width * 10.0), std::lround(pieces[i].height * 10.0));
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// Equal sizes, each within a tenth of a millimetre.
void ExpectSameSizes(const std::vector<std::pair<long, long>>& a, const std::vector<std::pair<long, long>>& b) {
    // Stops this helper before b is read past its end; the calling test itself goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Two widths of 10.04 and 10.06 round to 100 and 101 tenths, so a difference of one step
        // has to pass.
        EXPECT_LE(std::labs(a[i].first - b[i].first), 1) << i;
        EXPECT_LE(std::labs(a[i].second - b[i].second), 1) << i;
    }
}

// The pieces of a drawing file as the program imports it.
std::vector<Piece> PiecesOfDrawing(const fs::path& file) {
    // The drawing is imported into a view of its own, which lives until the pieces have been
    // copied out by value.
    thumbnail::ScratchDrawingView scratch;
    // EXPECT rather than ASSERT, here and in PiecesOfProject: the ASSERT macros return without a
    // value, which a function returning a vector cannot do.
    EXPECT_TRUE(scratch.Ready());
    CDrawingImport import;
    std::vector<ImportContour> contours;
    const std::string ext = file.extension().string();
    // The ending is compared as written, in lower case, and whatever is neither .dxf nor .svg is
    // read as PLT.
    const bool read = ext == ".dxf"   ? import.ImportDxfFile(Wide(file), contours)
                      : ext == ".svg" ? import.ImportSvgFile(Wide(file), contours)
                                      : import.ImportPltFile(Wide(file), contours);
    EXPECT_TRUE(read) << file;
    EXPECT_TRUE(import.AddImportToView(&scratch.View(), contours, true));
    return PiecesOf(scratch.View());
}

std::vector<Piece> PiecesOfProject(const fs::path& project) {
    thumbnail::ScratchDrawingView scratch;
    EXPECT_TRUE(scratch.View().OpenProjectFile(Wide(project), false, false)) << project;
    return PiecesOf(scratch.View());
}

// The framework builds a new fixture object for each test, so the folder and the reference time
// are never shared between tests.
class DrawingFolderConversionTest : public testing::Test {
protected:
    // Copies a fixture to the tree's relative path; its modification time is an old one.
    fs::path Put(const std::string& relative, const fs::path& fixture) {
        // The names in this source are UTF-8, some of them Chinese, so they must be converted as
        // such and not through the system's code page.
        const fs::path target = root() / fs::u8path(relative);
        fs::create_directories(target.parent_path());
        fs::copy_file(fixture, target, fs::copy_options::overwrite_existing);
        // Set explicitly, so that a drawing counts as changed later only when a test touches or
        // rewrites it.
        fs::last_write_time(target, kOld);
        return target;
    }
    // One day after kOld is 29 days ago: a newer time than the drawing had, yet still in the past.
    void Touch(const fs::path& file) { fs::last_write_time(file, kOld + std::chrono::hours(24)); }

    fs::path root() const { return folder.path() / "drawings"; }
    // The project files lie in one flat folder whatever the depth of their drawings: group K1 of
    // Sedan/BrandA is QuorlaUploadFile/K1.quorla.
    fs::path Project(const std::string& name) const {
        return root() / "QuorlaUploadFile" / fs::u8path(name + ".quorla");
    }
    UploadRows Rows() const {
        UploadRows rows;
        ReadUploadCsv((root() / "Upload.csv").string(), rows);
        return rows;
    }
    std::string Run(std::vector<std::wstring>* problems = nullptr) { return RunBatchImport(Wide(root()), problems); }

    // Fixed once per fixture object, so a file time set to it can later be compared for equality:
    // a project file that still has it was not written in between.
    const fs::file_time_type kOld = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    TestFolder folder;
};

TEST_F(DrawingFolderConversionTest, TheFoldersGiveTheCarAttributes) {
    struct Case {
        const char* folder;
        const wchar_t *type, *brand, *year, *startYear, *endYear, *series, *model;
    };
    // Five folders are type, brand, years, series and model, and a sixth is ignored. "2015-2020"
    // gives the start and end years, and the start again as the year. With three or four folders
    // the last one becomes the series: Series3/ModelX gives ModelX, Series3 appears nowhere, and a
    // lone 2015 is taken as a series, not a year.
    const Case cases[] = {
        {"Sedan/BrandA/2015-2020/Series3/ModelX", L"Sedan", L"BrandA", L"2015", L"2015", L"2020", L"Series3",
         L"ModelX"},
        {"Sedan/BrandA/Series3/ModelX", L"Sedan", L"BrandA", L"", L"", L"", L"ModelX", L""},
        {"Sedan/BrandA", L"Sedan", L"BrandA", L"", L"", L"", L"", L""},
        {"Sedan/BrandA/2015", L"Sedan", L"BrandA", L"", L"", L"", L"2015", L""},
        {"Sedan/BrandA/2015-2020/Series3/ModelX/Below", L"Sedan", L"BrandA", L"2015", L"2015", L"2020", L"Series3",
         L"ModelX"},
        {"", L"", L"", L"", L"", L"", L"", L""},  // a file directly in the chosen folder
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string dir = c.folder;
        // The names G0 to G5 keep the cases in separate groups and lead back to them by index. The
        // slash is left out for the empty folder because a name starting with one would be a
        // rooted path and drop the tree's folder.
        Put((dir.empty() ? "" : dir + "/") + "G" + std::to_string(index++) + ".plt", kPltFixture);
    }
    DrawingGroups groups;
    ASSERT_TRUE(ScanDrawingFolder(Wide(root()), Wide(root()) + L"/", groups));
    ASSERT_EQ(groups.size(), std::size(cases));
    index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const CProjectData& car = groups[L"G" + std::to_wstring(index++)].carData;
        EXPECT_EQ(car.typeName, c.type);
        EXPECT_EQ(car.brand, c.brand);
        EXPECT_EQ(car.year, c.year);
        EXPECT_EQ(car.startYear, c.startYear);
        EXPECT_EQ(car.endYear, c.endYear);
        EXPECT_EQ(car.carSys, c.series);
        EXPECT_EQ(car.carType, c.model);
    }
}

TEST_F(DrawingFolderConversionTest, AGroupsProjectFileHoldsItsCutDrawingFirst) {
    const std::string dir = "Sedan/BrandA/2015-2020/Series3/ModelX/";
    // The endings 部位图, 裁切图 and 位置图 are dropped from the group's name, so these four files form the
    // one group ABC123. The cut drawing is put after the part drawing and the SVG but must still
    // come first in the project.
    Put(dir + "ABC123部位图.dxf", kPartFixture);
    Put(dir + "ABC123.svg", kSvgFixture);
    Put(dir + "ABC123裁切图.dxf", kCutFixture);
    Put(dir + "ABC123位置图.png", kPltFixture);  // not a drawing: an empty one
    // Neither this folder nor its file may give a group; the count of one below would show it.
    Put("Upload.csv.bak/skip.csv", kPltFixture);
    DrawingGroups groups;
    ASSERT_TRUE(ScanDrawingFolder(Wide(root()), Wide(root()) + L"/", groups));
    ASSERT_EQ(groups.size(), 1U);
    ASSERT_EQ(groups.begin()->first, L"ABC123");
    // The PNG is listed among the group's files although it adds no pieces to the project.
    EXPECT_EQ(groups.begin()->second.files.size(), 4U);
    EXPECT_EQ(groups.begin()->second.pathName, L"Sedan/BrandA/2015-2020/Series3/ModelX");

    const std::string list = Run();
    EXPECT_EQ(list, UnicodeToAnsi(Wide(root())) + "/Upload.csv");
    // The cut drawing's pieces stand above the SVG's, the part drawing's are car-type groups.
    const std::vector<Piece> project = PiecesOfProject(Project("ABC123"));
    const std::vector<Piece> cut = PiecesOfDrawing(kCutFixture);
    const std::vector<Piece> svg = PiecesOfDrawing(kSvgFixture);
    // The part drawing's groups are left out by PiecesOf, so the cut and SVG pieces alone must
    // make up the count.
    ASSERT_EQ(project.size(), cut.size() + svg.size());
    // The project's pieces are sorted by top edge, so the first ones must be the cut drawing's.
    // With 3 cut and 2 SVG pieces, places 0 to 2 are compared here and 3 and 4 on the next line.
    ExpectSameSizes(Sizes(project, 0, cut.size()), Sizes(cut, 0, cut.size()));
    ExpectSameSizes(Sizes(project, cut.size(), svg.size()), Sizes(svg, 0, svg.size()));
    const UploadRows rows = Rows();
    ASSERT_EQ(rows.size(), 1U);
    const CProjectData& row = rows.at(L"ABC123");
    // A fixed value, so a group's id must be repeatable and not drawn from the clock or a random
    // source.
    EXPECT_EQ(row.urlid, "bbf2dead374654cbb32a917afd236656");
    EXPECT_EQ(row.typeName, L"Sedan");
    EXPECT_EQ(row.carType, L"ModelX");
    EXPECT_EQ(row.remark, L"3");
    EXPECT_EQ(row.useStatus, L"1");
    // The value depends on when the run took place, so its length is checked instead: 19
    // characters, as in "2024-03-01 10:00:00".
    EXPECT_EQ(row.credate.size(), 19U);
}

TEST_F(DrawingFolderConversionTest, OfTwoCutDrawingsTheFirstListedGoesIn) {
    Put("Sedan/BrandA/K1裁切图.dxf", kCutFixture);
    Put("Sedan/BrandA/K1裁切图.plt", kPltFixture);
    DrawingGroups groups;
    ASSERT_TRUE(ScanDrawingFolder(Wide(root()), Wide(root()) + L"/", groups));
    // Taken from the scan itself, since the order in which a directory lists its files is not
    // something to assume.
    const fs::path first = fs::u8path(UnicodeToUtf8(groups[L"K1"].files.at(0)));
    Run();
    // The sizes must match in number too, so pieces of the second cut drawing would fail the
    // check.
    ExpectSameSizes(Sizes(PiecesOfProject(Project("K1")), 0, 99), Sizes(PiecesOfDrawing(first), 0, 99));
}

TEST_F(DrawingFolderConversionTest, RunsMarkNewTouchedAndMovedGroupsAndLeaveTheRestAlone) {
    const fs::path touched = Put("Sedan/BrandA/2015-2020/S/M/T1.plt", kPltFixture);
    Put("Sedan/BrandA/2015-2020/S/M/MV1.plt", kPltFixture);
    const fs::path both = Put("Sedan/BrandA/2015-2020/S/M/TM1.plt", kPltFixture);
    // A name beyond ASCII: the project file's path goes through its file-system form.
    Put("Sedan/BrandA/2015-2020/S/M/前挡U1.plt", kPltFixture);
    Put("Sedan/BrandA/2015-2020/S/M/GONE.plt", kPltFixture);
    Run();
    UploadRows first = Rows();
    ASSERT_EQ(first.size(), 5U);
    for (const auto& [name, row] : first) {
        EXPECT_EQ(row.remark, L"3") << UnicodeToUtf8(name);
        EXPECT_EQ(row.useStatus, L"1");
        EXPECT_EQ(row.urlid.size(), 32U);
    }
    // Uploaded since: every mark "0"; the project files' times show whether a run writes them.
    for (auto& [name, row] : first)
        row.useStatus = row.remark = L"0";
    ASSERT_TRUE(WriteResultCsv((root() / "Upload.csv").string(), first));
    // Dated back after the first run wrote them: a later run that rewrites one gives it a new
    // time, and one left alone keeps kOld.
    for (const char* name : {"T1", "MV1", "TM1", "前挡U1", "GONE"})
        fs::last_write_time(Project(name), kOld);
    const std::string before = Bytes(root() / "Upload.csv");
    Run();
    EXPECT_EQ(Bytes(root() / "Upload.csv"), before);  // an unchanged folder changes no row
    EXPECT_EQ(fs::last_write_time(Project("前挡U1")), kOld);

    Touch(touched);
    // Touched before it is renamed below, because `both` no longer names a file afterwards.
    // Renaming keeps the new time, so TM1 counts as both touched and moved.
    Touch(both);
    // Renaming does not create the target's folders.
    fs::create_directories(root() / "Sedan/BrandB/2015-2020/S/M");
    fs::rename(root() / "Sedan/BrandA/2015-2020/S/M/MV1.plt", root() / "Sedan/BrandB/2015-2020/S/M/MV1.plt");
    fs::rename(both, root() / "Sedan/BrandB/2015-2020/S/M/TM1.plt");
    fs::remove(root() / "Sedan/BrandA/2015-2020/S/M/GONE.plt");
    Run();
    const UploadRows after = Rows();
    // GONE keeps its row and its project file although its drawing has been deleted.
    ASSERT_EQ(after.size(), 5U);
    struct Expected {
        const wchar_t* name;
        const wchar_t *kind, *flag, *brand;
        bool rewritten;
    };
    // Kind 1 is a touched drawing, 2 a moved one, and 3 both, the same mark a new group gets. A
    // move alone changes the row's brand but leaves the project file unwritten; GONE and the
    // unchanged group keep the "0" marks set above.
    for (const Expected& e :
         {Expected{L"T1", L"1", L"1", L"BrandA", true}, Expected{L"MV1", L"2", L"1", L"BrandB", false},
          Expected{L"TM1", L"3", L"1", L"BrandB", true}, Expected{L"前挡U1", L"0", L"0", L"BrandA", false},
          Expected{L"GONE", L"0", L"0", L"BrandA", false}}) {
        SCOPED_TRACE(UnicodeToUtf8(e.name));
        const CProjectData& row = after.at(e.name);
        EXPECT_EQ(row.remark, e.kind);
        EXPECT_EQ(row.useStatus, e.flag);
        EXPECT_EQ(row.brand, e.brand);
        // The id must survive a move to another brand, so that a moved group is still the same
        // entry.
        EXPECT_EQ(row.urlid, first.at(e.name).urlid);
        EXPECT_EQ(fs::last_write_time(Project(UnicodeToUtf8(e.name))) != kOld, e.rewritten);
    }
    EXPECT_GT(after.at(L"T1").credate, first.at(L"T1").credate);
}

TEST_F(DrawingFolderConversionTest, ABrokenDrawingIsReportedAndKeepsItsGroupsEarlierFileAndRow) {
    Put("Sedan/BrandA/OK1.dxf", kCutFixture);
    const fs::path kept = Put("Sedan/BrandA/KEPT.dxf", kPartFixture);
    Run();
    const std::string keptProject = Bytes(Project("KEPT"));
    const UploadRows first = Rows();

    // A DXF cut off in the middle, in a new group and in place of an existing group's file.
    const std::string whole = Bytes(kPartFixture);
    // The unnamed stream is closed at the end of the statement, so the half file is complete on
    // disk before the run reads it.
    std::ofstream(root() / "Sedan/BrandA/NEW.dxf", std::ios::binary) << whole.substr(0, whole.size() / 2);
    // Writing also gives the file the present time, so the group counts as changed and the run
    // tries to convert it again.
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    // A good drawing added beside the broken ones shows that the run carries on past them.
    Put("Sedan/BrandA/OK2.svg", kSvgFixture);
    Put("Sedan/Brand,B/COMMA.plt", kPltFixture);  // a brand the list cannot hold
    std::vector<std::wstring> problems;
    Run(&problems);
    // Must hold before the three entries are indexed. Their order is part of the check: COMMA,
    // then KEPT, then NEW.
    ASSERT_EQ(problems.size(), 3U);
    EXPECT_NE(problems[0].find(L"COMMA"), std::wstring::npos) << UnicodeToUtf8(problems[0]);
    EXPECT_NE(problems[1].find(L"KEPT.dxf"), std::wstring::npos) << UnicodeToUtf8(problems[1]);
    EXPECT_NE(problems[2].find(L"NEW.dxf"), std::wstring::npos) << UnicodeToUtf8(problems[2]);
    const UploadRows after = Rows();
    EXPECT_EQ(after.count(L"NEW"), 0U);
    EXPECT_EQ(after.count(L"COMMA"), 0U);
    // Looked for in the raw text, as a comma inside a brand would be split between fields when the
    // list is read back.
    EXPECT_EQ(Bytes(root() / "Upload.csv").find("Brand,B"), std::string::npos);
    EXPECT_FALSE(fs::exists(Project("NEW")));
    EXPECT_EQ(after.at(L"KEPT").credate, first.at(L"KEPT").credate);
    EXPECT_EQ(after.at(L"KEPT").remark, L"3");
    // Byte equality shows that the failed conversion neither replaced nor truncated the earlier
    // project file.
    EXPECT_EQ(Bytes(Project("KEPT")), keptProject);
    EXPECT_EQ(after.count(L"OK2"), 1U);
    ExpectSameSizes(Sizes(PiecesOfProject(Project("OK2")), 0, 99), Sizes(PiecesOfDrawing(kSvgFixture), 0, 99));
}

TEST_F(DrawingFolderConversionTest, TheUsersDrawingAndItsHistoryStayAsTheyWere) {
    const HWND surface = CreateSurfaceWindow(400, 300);
    // The view the program itself designs in, not a scratch one; it outlives this test, hence the
    // clearing at the end.
    CGLDrawView& design = GetDesignView();
    ASSERT_EQ(design.InitOpenGL(surface, false, true, true, false), 1);
    CDrawingImport import;
    std::vector<ImportContour> contours;
    ASSERT_TRUE(import.ImportPltFile(Wide(kPltFixture), contours));
    ASSERT_TRUE(import.AddImportToView(&design, contours, true));
    std::string drawing;
    // The saved text serves as a snapshot of the drawing and the history's length as one of its
    // undo steps; both are taken before the run and compared after it.
    design.SaveProject2String(drawing, false, false);
    const std::size_t steps = design.GetHistory().size();

    Put("Sedan/BrandA/D1裁切图.dxf", kCutFixture);
    Put("Sedan/BrandA/D1部位图.dxf", kPartFixture);
    Run();
    ASSERT_TRUE(fs::exists(Project("D1")));
    std::string after;
    design.SaveProject2String(after, false, false);
    EXPECT_EQ(after, drawing);
    EXPECT_EQ(design.GetHistory().size(), steps);
    // Undone in reverse order: the drawing goes while its OpenGL context still exists, then the
    // context, then the window it was made on.
    design.ClearScreen();
    design.DestroyOpenGL();
    DestroySurfaceWindow(surface);
}

}  // namespace
