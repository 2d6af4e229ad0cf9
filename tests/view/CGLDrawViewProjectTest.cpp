/*
 * Checks that a drawing saved by a view to a project file or a string comes back when it is
 * opened, or joins the pieces already there when it is added. The round-trip tests fill the view,
 * save, clear it, open the result and compare sets of ids taken before and after. The group ids in
 * saved files are also read by a Python script, so a mistake shared by the saving and the opening
 * code can still show. Further tests cover failing input and paths, older archives, code pages,
 * the placing of added drawings, duplicate curves and opening from a pool task.
 */
#include "../model/LegacyArchive.h"
#include "ViewDrawingHelpers.h"
#include "ViewSurfaceFixture.h"

#include "drawframe/CGLDrawFrame.h"
#include "view/DrawingPlacement.h"

#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/CodePage.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

namespace {

// Drawings are compared as sorted sets of strings, so the order in which a reopened model holds
// its groups does not matter.
class DrawViewProjectTest : public ViewSurfaceFixture {
protected:
    void SetUp() override { Open(400, 300); }
    CGLCurveModel& Model() { return *view.GetModel(); }

    // Two pieces, one with a named, coloured domain and a hole, and a car-type group.
    void FillDrawing() {
        // The three pieces lie side by side with gaps of 100: x 0 to 100, 200 to 300 and 400 to
        // 450. The drawing is thus 450 wide, and the third group differs from a plain piece by its
        // id alone.
        CGLCurveGroup ring = RectPiece(0, 0, 100, 100, {Rect(40, 40, 60, 60)});
        std::vector<CGLCurveDomain*> domains;
        ring.GetAllDomain(domains);
        domains[0]->SetDamainDisplayName(L"hood", L"left");
        domains[0]->SetDomainClr("2");
        ASSERT_TRUE(Model().AddCurveGroup(ring, false));
        ASSERT_TRUE(Model().AddCurveGroup(RectPiece(200, 0, 300, 50), false));
        CGLCurveGroup carType = RectPiece(400, 0, 450, 50);
        carType.SetGroupGuid("#0000000A000B000C#F");
        ASSERT_TRUE(Model().AddCurveGroup(carType, false));
        Model().userStringA = "shop-a";
        // With an entry in the history, a test can tell a history left alone from one that was
        // cleared.
        view.AddHistory(0);
    }

    // Every group, domain and curve id with the domains' names, as one comparable set.
    static std::set<std::string> Listing(CGLCurveModel& model) {
        // The prefixes g, d and c keep the three kinds apart. Equal entries fold into one in a
        // set, so the number of groups has to be checked on its own.
        std::set<std::string> out;
        for (CGLCurveGroup* group : GroupsOf(model)) {
            out.insert("g " + group->GetGroupGuid());
            std::vector<CGLCurveDomain*> domains;
            group->GetAllDomain(domains);
            for (CGLCurveDomain* domain : domains) {
                std::wstring a, b;
                domain->GetDamainDisplayName(a, b);
                // The first of the two names and the colour go into the domain's entry. Each wide
                // character is cut to one byte, which loses nothing for the ASCII names used in
                // these tests.
                out.insert("d " + domain->GetDomainGuid() + " " + std::string(a.begin(), a.end()) + " " +
                           domain->GetDomainClr());
                std::vector<CGLCurve*> curves;
                domain->GetAllCurve(curves);
                for (CGLCurve* curve : curves)
                    out.insert("c " + curve->GetCurveGuid());
            }
        }
        return out;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        // Binary mode keeps the bytes as they are on disk, which the comparison with a saved
        // string needs. A file that cannot be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        // An existing file is replaced, so a test may write the same name in each round of a loop.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // The group ids that the independent Python reader lists.
    static std::set<std::string> PythonGroups(const std::filesystem::path& path) {
        // The path goes to a shell; the single quotes keep a name with a space, as in the code
        // page test, one argument.
        const std::string command = "/usr/bin/python3 " + std::string(ARDENIX_SOURCE_DIR) +
                                    "/tests/model/read_project_archive.py '" + path.string() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        std::string listing;
        char buffer[4096];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe))
            listing += buffer;
        // The exit status comes from pclose, which also waits for the script to end. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value; on failure the
        // message shows what the script printed.
        EXPECT_TRUE(pipe && pclose(pipe) == 0) << listing;
        std::set<std::string> groups;
        std::istringstream lines(listing);
        std::string line;
        while (std::getline(lines, line)) {
            // The id runs from column 6 to the next space: in "group #A#F 1" that space is at 10,
            // so 4 characters, "#A#F", are taken. Without a second space the rest of the line is
            // the id. Other lines are passed over.
            if (line.rfind("group ", 0) == 0)
                groups.insert("g " + line.substr(6, line.find(' ', 6) - 6));
        }
        return groups;
    }

    // Uses the same "g " form as PythonGroups, so the model's groups and the script's listing can
    // be compared directly.
    static std::set<std::string> GroupIds(CGLCurveModel& model) {
        std::set<std::string> ids;
        for (CGLCurveGroup* group : GroupsOf(model))
            ids.insert("g " + group->GetGroupGuid());
        return ids;
    }

    TestFolder folder;
};

TEST_F(DrawViewProjectTest, FileAndStringRoundTripsReadAlsoByTheIndependentReader) {
    FillDrawing();
    const std::set<std::string> written = Listing(Model());
    const std::filesystem::path path = folder.path() / "drawing.quorla";
    ASSERT_EQ(view.SaveProjectFile(path.wstring(), false, false), 1);
    // A save goes through a file beside the target with ".saving" added to its name. None may be
    // left after a successful save.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "drawing.quorla.saving"));
    EXPECT_EQ(PythonGroups(path), GroupIds(Model()));
    std::string data;
    ASSERT_EQ(view.SaveProject2String(data, false, false), 1);
    // The string form and the file form give the same bytes, so tests may write a saved string to
    // disk and open it as a file.
    EXPECT_EQ(data, ReadFile(path));

    view.ClearScreen();
    ASSERT_TRUE(view.OpenProjectFile(path.string(), true, false));
    // The car-type group went aside; the rest came back with every id, name and colour.
    EXPECT_EQ(Model().GetGroupMap().size(), 2u);
    // The second argument of the open, true here, sends car-type groups to savedCarTypeGroups
    // instead of the drawing: of the three groups written, two are in the map and one is here.
    ASSERT_EQ(Model().savedCarTypeGroups.size(), 1u);
    EXPECT_EQ(Model().userStringA, "shop-a");
    EXPECT_EQ(view.GetHistory().size(), 0u);

    // A second view with its own window has nothing of the first one's model, so whatever it shows
    // after the open came from the string.
    CGLDrawView other;
    HWND otherWindow = CreateSurfaceWindow(200, 150);
    ASSERT_EQ(other.InitOpenGL(otherWindow, false, false, true, false), 1);
    // The first flag is false here, so the car-type group stays in the drawing and the whole
    // listing can equal the one taken before the save.
    ASSERT_TRUE(other.OpenProjectByString(data, false, true, true));
    EXPECT_TRUE(other.IsEmpty() == false);
    EXPECT_EQ(Listing(*other.GetModel()), written);
    for (CGLCurveGroup* group : GroupsOf(*other.GetModel())) {
        std::vector<CGLCurveDomain*> domains;
        group->GetAllDomain(domains);
        // The mesh must be there as soon as the open returns, since nothing has been drawn in this
        // view yet.
        EXPECT_FALSE(domains[0]->GetMeshVertices().empty());
    }
    // The view gives up its surface while the window still exists; the window goes after it.
    other.DestroyOpenGL();
    DestroySurfaceWindow(otherWindow);
}

TEST_F(DrawViewProjectTest, EmptyDrawingsWriteNothingOrAnEmptyGroupList) {
    // Starting from a filled string shows that a save with nothing to write empties its output and
    // does not just leave it alone.
    std::string data = "previous";
    EXPECT_EQ(view.SaveProject2String(data, false, false), 0);
    EXPECT_EQ(data, "");
    EXPECT_EQ(view.SaveProjectFile(std::string(), false, false), 0);

    // A group without any domain is enough to turn the save's result from 0 to 1. After the save
    // the map is empty, and the archive lists no group.
    ASSERT_TRUE(Model().AddCurveGroup(CGLCurveGroup(), false));
    ASSERT_EQ(view.SaveProject2String(data, false, false), 1);
    EXPECT_TRUE(Model().GetGroupMap().empty());
    const std::filesystem::path path = folder.path() / "empty.quorla";
    WriteFile(path, data);
    EXPECT_TRUE(PythonGroups(path).empty());
    // The piece is there to be replaced: opening an archive with an empty group list succeeds and
    // leaves no group behind.
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(0, 0, 10, 10), false));
    EXPECT_TRUE(view.OpenProjectByString(data, false, false, true));
    EXPECT_TRUE(Model().GetGroupMap().empty());
}

TEST_F(DrawViewProjectTest, UnreadableInputAndUnwritablePathsLeaveTheDrawingAsItWas) {
    FillDrawing();
    const std::filesystem::path good = folder.path() / "good.quorla";
    ASSERT_EQ(view.SaveProjectFile(good.string(), false, false), 1);
    const std::string whole = ReadFile(good);
    const std::filesystem::path truncated = folder.path() / "truncated.quorla";
    // Two thirds of a real archive start out well and break off later, so the failure comes after
    // reading has begun, not at the first bytes.
    WriteFile(truncated, whole.substr(0, whole.size() * 2 / 3));
    const std::filesystem::path garbage = folder.path() / "garbage.quorla";
    WriteFile(garbage, std::string(64, '\xff'));

    const std::set<std::string> before = Listing(Model());
    const std::size_t history = view.GetHistory().size();
    // Guards the comparison after the loops: with an empty history a clearing open would go
    // unnoticed.
    ASSERT_GT(history, 0u);
    // The last path is the folder itself, which exists but is no file.
    for (const std::filesystem::path& path : {folder.path() / "missing.quorla", truncated, garbage, folder.path()}) {
        EXPECT_FALSE(view.OpenProjectFile(path.string(), true, true)) << path;
        EXPECT_FALSE(view.AddProjectFile(path.string())) << path;
    }
    for (const std::string& data : {whole.substr(0, whole.size() / 2), std::string(64, '\xff'), std::string("x")}) {
        // The flags are all true, so a failing open has every chance to leave a trace in the
        // drawing or the history; the listing and the history size are compared after the loop.
        EXPECT_FALSE(view.OpenProjectByString(data, true, true, true));
        EXPECT_EQ(view.AddProjectByString(data, true, true, true), 0);
    }
    EXPECT_EQ(Listing(Model()), before);
    EXPECT_EQ(view.GetHistory().size(), history);
    EXPECT_EQ(Model().userStringA, "shop-a");

    // A folder in the way and a missing folder: 0, the file beside removed again.
    for (const std::filesystem::path& path : {folder.path(), folder.path() / "no" / "such.quorla"})
        EXPECT_EQ(view.SaveProjectFile(path.string(), false, false), 0) << path;
    EXPECT_FALSE(std::filesystem::exists(folder.path().string() + ".saving"));
    // A failed save keeps the file it would have replaced.
    std::filesystem::create_directory(folder.path() / "taken.quorla");
    EXPECT_EQ(view.SaveProjectFile((folder.path() / "taken.quorla").string(), false, false), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "taken.quorla"));
    // The earlier good file must still hold the bytes it had before the failed saves.
    EXPECT_EQ(ReadFile(good), whole);
}

TEST_F(DrawViewProjectTest, SavedCarTypesGoInForASaveAndComeOutAgainWhenItFails) {
    // The group goes into the model's saved car types, not into its drawing, so the listing taken
    // below does not contain it.
    Model().SetSaveCarTypeGroup({[] {
        CGLCurveGroup carType = RectPiece(0, 0, 40, 40);
        carType.SetGroupGuid("#00000001000200030#B");
        return carType;
    }()});
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(100, 0, 200, 100), false));
    const std::set<std::string> before = Listing(Model());

    // The last argument asks for the saved car types to be put into the drawing for the save. The
    // path is a folder, so the save fails, and the listing must be the same as before.
    EXPECT_EQ(view.SaveProjectFile(folder.path().string(), false, true), 0);
    EXPECT_EQ(Listing(Model()), before);

    const std::filesystem::path path = folder.path() / "car.quorla";
    // The result is 2 here, where the saved group was taken in and stays in the drawing. The
    // string save below takes none in and gives 1.
    ASSERT_EQ(view.SaveProjectFile(path.string(), true, true), 2);
    EXPECT_TRUE(Model().GetGroupMap().count("#00000001000200030#B"));
    // Already holding a car-type group, the drawing takes no saved one.
    std::string data;
    EXPECT_EQ(view.SaveProject2String(data, false, true), 1);
    EXPECT_EQ(PythonGroups(path).count("g #00000001000200030#B"), 1u);
}

TEST_F(DrawViewProjectTest, OlderLayoutOpensThroughTheFallbackWithStatuses) {
    // One square across the film's lower edge (y -760): its status becomes 2.
    const std::filesystem::path path = folder.path() / "legacy.quorla";
    WriteFile(path, LegacyArchive({Square(0, 0, 10, 100), Square(500, -770, 20, 400)}));
    // This piece must be gone after the open; the two groups counted below are the two of the
    // archive.
    ASSERT_TRUE(Model().AddCurveGroup(RectPiece(0, 0, 5, 5), false));
    ASSERT_TRUE(view.OpenProjectFile(path.wstring(), false, false));
    // Without the join the statuses could be counted before the thread had set them.
    ASSERT_TRUE(Model().StartStatusThread());  // joins the one the open started
    ASSERT_EQ(GroupsOf(Model()).size(), 2u);
    int conflicts = 0;
    for (CGLCurveGroup* group : GroupsOf(Model()))
        conflicts += group->GetGroupStatic() == GroupStaticConflict ? 1 : 0;
    EXPECT_EQ(conflicts, 1);

    const std::string legacy = ReadFile(path);
    EXPECT_TRUE(view.OpenProjectByString(legacy, false, false, true));
    EXPECT_EQ(GroupsOf(Model()).size(), 2u);
    // OpenProjectByString replaced the drawing and left 2 groups, while the two OpenOld calls each
    // add theirs to what is there: 2 + 2 + 2 = 6.
    EXPECT_TRUE(view.OpenOldProjectByString(legacy, true));
    EXPECT_TRUE(view.OpenOldProjectFile(path.string()));
    EXPECT_FALSE(view.IsEmpty());
    EXPECT_EQ(GroupsOf(Model()).size(), 6u);
    EXPECT_FALSE(view.OpenOldProjectFile((folder.path() / "missing").string()));
}

// A narrow path is in the ANSI code page, UTF-8 or CP936: a name beyond ASCII is written and
// read under that name, by every narrow and wide entry alike.
TEST_F(DrawViewProjectTest, NarrowPathsAreInTheAnsiCodePageWhicheverItIs) {
    // The code page holds for the whole process. The destructor puts the old one back even when an
    // ASSERT leaves the test early, so later tests are not affected.
    struct CodePageKept {
        UINT saved = GetACP();
        ~CodePageKept() { ardenix::SetAnsiCodePage(saved); }
    } kept;
    for (const UINT codePage : {CP_UTF8, CP_GBK}) {
        ASSERT_TRUE(ardenix::SetAnsiCodePage(codePage));
        view.ClearScreen();
        FillDrawing();
        const std::set<std::string> written = GroupIds(Model());
        // Wide text of the path (std::filesystem's own would throw in the C locale).
        const std::wstring name = Utf8ToUnicode(folder.path().string()) + L"/导出 图纸" + std::to_wstring(codePage);
        const std::wstring wide = name + L".quorla";
        const std::filesystem::path file(UnicodeToUtf8(wide));
        const std::string ansi = UnicodeToAnsi(wide);
        // If the path could not be carried by the code page without loss, the checks below would
        // say nothing about the view, so the test stops here.
        ASSERT_EQ(AnsiToUnicode(ansi), wide) << codePage;
        // Under CP936 the narrow path has other bytes than the name on disk, so a save that used
        // those bytes unconverted would not create the file looked for below.
        ASSERT_EQ(codePage == CP_UTF8, ansi == file.string()) << codePage;  // CP936 bytes differ

        ASSERT_EQ(view.SaveProjectFile(ansi, false, false), 1) << codePage;
        EXPECT_TRUE(std::filesystem::exists(file)) << codePage;
        // One entry in the folder means that no second file was written under a wrongly converted
        // name and no ".saving" file stayed behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << codePage;
        EXPECT_EQ(PythonGroups(file), written) << codePage;
        view.ClearScreen();
        ASSERT_TRUE(view.OpenProjectFile(ansi, false, false)) << codePage;
        EXPECT_EQ(GroupIds(Model()), written) << codePage;
        ASSERT_TRUE(view.AddProjectFile(ansi)) << codePage;
        // The file form of adding brings in every group again, the car-type one too: 3 + 3 = 6.
        EXPECT_EQ(GroupsOf(Model()).size(), 2 * written.size()) << codePage;
        view.ClearScreen();
        ASSERT_TRUE(view.OpenProjectFile(wide, false, false)) << codePage;
        EXPECT_EQ(GroupIds(Model()), written) << codePage;
        double area = 0;
        BoxedCurveList curves;
        view.GetDrawMessage(ansi, area, curves);
        // GetDrawMessage is given the path of a drawing and must leave the one in the view as it
        // is.
        EXPECT_EQ(GroupIds(Model()), written) << codePage;

        const std::filesystem::path legacy(UnicodeToUtf8(name + L".old"));
        WriteFile(legacy, LegacyArchive({Square(0, 0, 10, 100)}));
        view.ClearScreen();
        EXPECT_TRUE(view.OpenOldProjectFile(UnicodeToAnsi(name + L".old"))) << codePage;
        EXPECT_FALSE(view.IsEmpty()) << codePage;
        // Both files go before the next round, whose check counts on a folder with a single entry.
        std::filesystem::remove(file);
        std::filesystem::remove(legacy);
    }
}

TEST_F(DrawViewProjectTest, AddedDrawingsGoOnTheFilmBesideTheDrawingAndCarTypeIdsAreRefusedTwice) {
    FillDrawing();
    std::string data;
    ASSERT_EQ(view.SaveProject2String(data, false, false), 1);
    const std::filesystem::path path = folder.path() / "add.quorla";
    WriteFile(path, data);
    view.ClearScreen();
    std::vector<Position3D> filmPoints;
    view.GetCarFilmPt(filmPoints);
    const BoundBox film(filmPoints);
    ASSERT_FALSE(film.isEmpty());

    EXPECT_EQ(view.AddProjectByString(data, false, false, false), 1);  // an empty view opens it
    // The box of the drawing as first opened is the measure for the placements below.
    const BoundBox first = view.GetModelMinBox();
    ASSERT_EQ(GroupsOf(Model()).size(), 3u);
    EXPECT_EQ(view.AddProjectByString(data, false, true, false), 1);
    EXPECT_FALSE(view.IsEmpty());
    // The plain pieces came in under new ids, 200 to the right on the film's lower edge; the
    // car-type id is taken.
    ASSERT_EQ(GroupsOf(Model()).size(), 5u);
    BoundBox added;
    int carTypes = 0;
    for (CGLCurveGroup* group : GroupsOf(Model())) {
        carTypes += group->IsCarTypeCurve() ? 1 : 0;
        // A group that starts to the right of the first drawing can only be one just added; their
        // boxes are joined into one.
        if (group->GetGroupMinBox().getMinX() > first.getMaxX())
            added += group->GetGroupMinBox();
    }
    EXPECT_EQ(carTypes, 1);
    EXPECT_FLOAT_EQ(added.getMinX(), first.getMaxX() + 200.0f);
    EXPECT_FLOAT_EQ(added.getMinY(), film.getMinY());

    // The file form: 50 to the right of everything, every group renamed.
    const BoundBox two = view.GetModelMinBox();
    ASSERT_TRUE(view.AddProjectFile(path.string()));
    EXPECT_FALSE(view.IsEmpty());
    // All three groups come in this time, as the car-type one gets a new id as well: 5 + 3 = 8.
    EXPECT_EQ(GroupsOf(Model()).size(), 8u);
    // The right edge moves by the gap and the width of the drawing, 50 + 450 = 500.
    EXPECT_FLOAT_EQ(view.GetModelMinBox().getMaxX(), two.getMaxX() + 50.0f + (first.getMaxX() - first.getMinX()));
    EXPECT_FLOAT_EQ(view.GetModelMinBox().getMinY(), std::min(two.getMinY(), film.getMinY()));

    // A drawing added in place keeps its coordinates and the saved car-type groups.
    const BoundBox three = view.GetModelMinBox();
    EXPECT_EQ(view.AddProjectByStringInPlace(data), 1);
    // 8 + 2 = 10: the plain pieces are added, the car-type group is not. They lie where the first
    // drawing already is, so the box of the model does not change.
    EXPECT_EQ(GroupsOf(Model()).size(), 10u);
    const BoundBox four = view.GetModelMinBox();
    EXPECT_EQ(four.getMinX(), three.getMinX());
    EXPECT_EQ(four.getMaxX(), three.getMaxX());
    EXPECT_EQ(four.getMinY(), three.getMinY());
    EXPECT_EQ(four.getMaxY(), three.getMaxY());
    EXPECT_EQ(view.AddProjectByStringInPlace(""), 0);
}

// Where an added drawing goes, on a film and without one.
TEST(DrawingPlacement, BesideTheDrawingOnTheFilmElseBelowIt) {
    const BoundBox film(-7500, -760, 7500, 760);
    const BoundBox added(1000, 1000, 1100, 1200);  // 100 by 200 where it was read
    struct Case {
        BoundBox drawing;
        BoundBox film;
        double minX, minY;  // where the added box lands
    } cases[] = {
        {BoundBox(-7460, -700, -2589, 672), film, -2589 + 200, -760},  // to the right, on the lower edge
        {BoundBox(-9000, -900, -8000, -800), film, -7500, -760},       // a drawing before the film: its start
        {BoundBox(0, 0, 300, 50), BoundBox(), 0, -200 - 200},          // no film: below, left edges aligned
    };
    for (const Case& c : cases) {
        // In the first case the box must start at -2589 + 200 = -2389, so the move is -3389 in x
        // and -760 - 1000 = -1760 in y. In the second, -8000 + 200 = -7800 lies before the film,
        // whose start at -7500 wins. In the third, the gap of 200 and the box's own height of 200
        // put its lower edge at -400.
        const Vector3D move = PlacementBeside(c.drawing, added, c.film, 200.0f);
        EXPECT_FLOAT_EQ(added.getMinX() + move.X(), c.minX);
        EXPECT_FLOAT_EQ(added.getMinY() + move.Y(), c.minY);
    }
}

TEST_F(DrawViewProjectTest, DuplicateCurvesGoButEveryOtherIdAndNameStays) {
    FillDrawing();
    CGLCurveGroup twin = RectPiece(200, 0, 300, 50);  // the second piece's very curve
    std::vector<CGLCurveDomain*> domains;
    twin.GetAllDomain(domains);
    // The curves of the twins are equal but their ids and this name are not, so the listing shows
    // that one of them went, whichever it was.
    domains[0]->SetDamainDisplayName(L"twin", L"");
    ASSERT_TRUE(Model().AddCurveGroup(twin, false));
    const std::set<std::string> before = Listing(Model());
    std::string data;
    ASSERT_EQ(view.SaveProject2String(data, false, false), 1);

    for (bool fromString : {false, true}) {
        view.ClearScreen();
        const std::filesystem::path path = folder.path() / "twins.quorla";
        WriteFile(path, data);
        ASSERT_TRUE(fromString ? view.OpenProjectByString(data, false, false, true)
                               : view.OpenProjectFile(path.string(), false, false));
        const std::set<std::string> after = Listing(Model());
        // One piece of the twins went; the others kept all their ids, names and colours.
        EXPECT_EQ(GroupsOf(Model()).size(), 3u);
        std::size_t kept = 0;
        for (const std::string& entry : after)
            kept += before.count(entry);
        // Each entry after the open was there before it, so no id was renewed and no name changed
        // on the way.
        EXPECT_EQ(kept, after.size());
        EXPECT_EQ(after.size(), before.size() - 3);  // a group, a domain and a curve
        EXPECT_TRUE(after.count("g #0000000A000B000C#F"));
    }
}

// An open path saved twice with another between is cut once after the open.
TEST_F(DrawViewProjectTest, AnOpenPathSavedTwiceOpensOnce) {
    FillDrawing();
    const std::vector<std::pair<float, float>> slit{{500, 0}, {520, 0}, {520, 30}};
    // The other path is saved between the two equal ones, so a search that compared neighbours
    // alone would miss the duplicate.
    for (const auto& points : {slit, std::vector<std::pair<float, float>>{{600, 0}, {640, 0}}, slit}) {
        CGLCurveGroup piece;
        piece.AddDomain2Group(DomainOf(Polyline(points)));
        ASSERT_TRUE(Model().AddCurveGroup(piece, false));
    }
    std::string data;
    ASSERT_EQ(view.SaveProject2String(data, false, false), 1);
    view.ClearScreen();
    ASSERT_TRUE(view.OpenProjectByString(data, false, false, true));
    int slits = 0;
    int open = 0;
    for (CGLCurveGroup* group : GroupsOf(Model())) {
        std::vector<CGLCurve*> curves;
        group->GetAllCurve(curves);
        for (CGLCurve* curve : curves) {
            // The closed curves of the filled drawing are passed over; open paths alone are
            // counted.
            if (curve->IsClosed())
                continue;
            ++open;
            slits += PointsOf(*curve) == slit;
        }
    }
    // Three open paths were saved, and two are left: one slit and the path between.
    EXPECT_EQ(open, 2);
    EXPECT_EQ(slits, 1);
}

// A pool task opens a string into the view while the view's thread pumps its messages
// and keeps starting the group-status thread.
TEST_F(DrawViewProjectTest, OpenByStringFromAPoolTaskWhileTheStatusThreadRuns) {
    // Each piece is 50 wide on a pitch of 60, so no two overlap or are equal, and none is dropped
    // as a duplicate.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Model().AddCurveGroup(RectPiece(i * 60.0f, 0, i * 60.0f + 50, 50), false));
    std::string data;
    ASSERT_EQ(view.SaveProject2String(data, false, false), 1);

    CThreadPool pool(1, 2);
    std::atomic<int> opened{0};
    std::atomic<bool> done{false};
    pool.PostTask(
        [&](WPARAM, LPARAM) {
            for (int i = 0; i < 10; ++i) {
                // Over the ten rounds i % 2 and i % 3 pair the first and last flags in all four
                // ways. The save that follows reads the model from the same pool thread.
                opened += view.OpenProjectByString(data, i % 2 == 0, true, i % 3 == 0) ? 1 : 0;
                std::string saved;
                view.SaveProject2String(saved, false, false);
            }
            return 0;
        },
        0, 0, [&](int) { done = true; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    // The deadline ends the loop if the task hangs, and the check of done then fails.
    while (!done && std::chrono::steady_clock::now() < until) {
        Model().StartStatusThread();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(opened, 10);
    // Each open replaces the drawing; had one added to it, there would be more than 20 groups.
    EXPECT_EQ(GroupsOf(Model()).size(), 20u);
}

}  // namespace
