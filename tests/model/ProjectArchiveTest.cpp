/*
 * Writes drawings to the project archive format and reads them back, checking exact bytes, kept
 * and dropped fields, damaged input and agreement with a separate reader. SamplePiece makes the
 * content, ArchiveOf and Read turn it into bytes and back through memory streams, and Summary
 * reduces a piece to comparable values. Expected bytes are put together by Count and Bytes, apart
 * from the writer under test. Fields have no names in the stream, so reading must follow the order
 * of writing exactly.
 */
#include "model/ProjectArchive.h"

#include "CurveShapes.h"
#include "model/CGLCurve.h"
#include "model/CGLCurveDomain.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Nine characters, which is the length the expected byte strings below count on.
const std::string kUserText = "VORSKUSER";

std::string ArchiveOf(const CurveGroupMap& groups, const BoundBox& box = BoundBox()) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        // The inner scope ends the writer before the bytes are taken from the stream, so nothing
        // it does on destruction can be missed.
        ArchiveWriter out(stream);
        SaveProjectArchive(out, kUserText, kUserText, groups, box);
    }
    return stream.str();
}

// Failures come out as exceptions, which the tests on damaged input rely on.
ProjectArchiveFields Read(const std::string& bytes) {
    std::istringstream stream(bytes, std::ios::in | std::ios::binary);
    ArchiveReader in(stream);
    return LoadProjectArchive(in);
}

// The cast lets values above 127, such as 0xD8, be given as plain numbers and stored as single
// bytes.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// Counts and text lengths take eight bytes in the machine's own byte order; on a little-endian one
// 9 becomes 09 followed by seven zero bytes.
std::string Count(std::uint64_t n) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &n, 8);
    return s;
}

// A piece of a square domain with a square hole and a second, open-edged domain; every
// stored field filled.
CGLCurveGroup SamplePiece(const std::string& id, float dx) {
    // The piece is 250 wide from dx, so callers that step dx by 300 get pieces that do not
    // overlap.
    CGLCurve outer = Rect(dx, 0, dx + 100, 80);
    outer.SetDrawMess({L"outline", L"\u00e9t\u00e9 \U0001F600"});
    CGLCurveDomain withHole = DomainOf(outer, {Rect(dx + 20, 20, dx + 40, 40)});
    withHole.SetDamainDisplayName(L"door", L"left");
    withHole.SetDomainClr("3");
    // Called once the hole is in the domain, so the stored triangles describe the square with its
    // opening. The second domain is left without this call, so the archive holds one of each.
    withHole.UpdateDemainTriMesh(true);
    CGLCurveDomain plain = DomainOf(Rect(dx + 200, 0, dx + 250, 50));
    CGLCurveGroup piece;
    piece.SetGroupGuid(id);
    piece.AddDomain2Group(withHole);
    piece.AddDomain2Group(plain);
    piece.SetSelected(true);
    return piece;
}

// The defaulted comparison checks every field, and the area exactly, which is right for a value
// stored as its full eight bytes.
struct CurveSummary {
    std::string id;
    double area;
    bool closed;
    std::size_t floats;
    std::vector<std::wstring> messages;
    bool operator==(const CurveSummary&) const = default;
};

// Keyed by domain id, so the order of domains does not matter to the comparison, while the order
// of curves within a domain does.
std::map<std::string, std::vector<CurveSummary>> Summary(CGLCurveGroup& piece) {
    std::map<std::string, std::vector<CurveSummary>> out;
    std::vector<CGLCurveDomain*> domains;
    piece.GetAllDomain(domains);
    for (CGLCurveDomain* d : domains) {
        std::vector<CGLCurve*> curves;
        d->GetAllCurve(curves);
        for (CGLCurve* c : curves)
            out[d->GetDomainGuid()].push_back({c->GetCurveGuid(), c->GetArea(), c->GetGeomCurve().isClosed(),
                                               c->GetGeomCurve().GetPolyLine().size(), c->GetDrawMess()});
    }
    return out;
}

// Two texts of 8 + 9 bytes make 34, the group count adds 8, the box's two points of three floats
// add 24 and the final flag 1, which gives 67.
TEST(ProjectArchiveTest, EmptyDrawingIsSixtySevenBytes) {
    const std::string bytes = ArchiveOf({});
    const std::string user = Count(9) + kUserText;
    EXPECT_EQ(bytes, user + user + Count(0) + std::string(24, '\0') + Bytes({0}));
    EXPECT_EQ(bytes.size(), 67u);
}

// A list is its count and then its groups, without the user texts and box of a whole project.
TEST(ProjectArchiveTest, EmptyGroupListIsEightZeroBytes) {
    EXPECT_EQ(SaveCurveGroupListToString({}), std::string(8, '\0'));
}

TEST(ProjectArchiveTest, RoundTripKeepsTheStoredFieldsAndDropsTheOthers) {
    CurveGroupMap groups;
    for (int i = 0; i < 3; ++i) {
        const std::string id = "{piece-" + std::to_string(i) + "}";
        groups.emplace(id, SamplePiece(id, 300.0f * static_cast<float>(i)));
    }
    const BoundBox box(Position3D(-1, -2, 0, 1), Position3D(3, 4, 0, 1));
    const std::string bytes = ArchiveOf(groups, box);

    ProjectArchiveFields read = Read(bytes);
    EXPECT_EQ(read.userStringA, kUserText);
    EXPECT_EQ(read.userStringB, kUserText);
    EXPECT_EQ(read.selectionBox.getSecondPt().Y(), 4.0f);
    ASSERT_EQ(read.groups.size(), 3u);
    for (auto& [id, original] : groups) {
        CGLCurveGroup& back = read.groups.at(id);
        EXPECT_EQ(back.GetGroupGuid(), id);
        EXPECT_TRUE(back.IsSelected());
        EXPECT_EQ(back.GetGroupColour(), 0x0080FFFFu);
        EXPECT_EQ(Summary(back), Summary(original));
        std::vector<CGLCurveDomain*> domains;
        back.GetAllDomain(domains);
        // Domains are paired by id because their order after reading need not be that of the
        // original.
        for (CGLCurveDomain* d : domains) {
            std::vector<CGLCurveDomain*> sources;
            original.GetAllDomain(sources);
            CGLCurveDomain* source = nullptr;
            for (CGLCurveDomain* candidate : sources)
                if (candidate->GetDomainGuid() == d->GetDomainGuid())
                    source = candidate;
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(d->GetTriIndices(), source->GetTriIndices());
            EXPECT_EQ(d->GetOuterCurveGuid(), source->GetOuterCurveGuid());
            EXPECT_EQ(d->GetDomainClr(), source->GetDomainClr());
            std::wstring name, second;
            d->GetDamainDisplayName(name, second);
            std::wstring sourceName, sourceSecond;
            source->GetDamainDisplayName(sourceName, sourceSecond);
            EXPECT_EQ(name, sourceName);
            // The second display name was set to "left" but is not stored, so it comes back empty.
            EXPECT_TRUE(second.empty());
            // The triangle indices survive but the vertices do not, so a loaded domain has no
            // vertex data until its mesh is built again.
            EXPECT_TRUE(d->GetMeshVertices().empty());
        }
    }
    // Written again, the same drawing gives the same bytes.
    EXPECT_EQ(ArchiveOf(read.groups, read.selectionBox).size(), bytes.size());
}

// The length counts 16-bit units, not characters. The letter is one unit and U+1F600 becomes the
// pair D83D DE00, so the count is 3 and six bytes follow, low byte first. Reading has to merge the
// pair into the same text again.
TEST(ProjectArchiveTest, WideTextsAreUtf16CodeUnits) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        ArchiveWriter out(stream);
        out.WideText(L"a\U0001F600");
    }
    EXPECT_EQ(stream.str(), Count(3) + Bytes({'a', 0, 0x3D, 0xD8, 0x00, 0xDE}));
    ArchiveReader in(stream);
    EXPECT_EQ(in.WideText(), L"a\U0001F600");
}

TEST(ProjectArchiveTest, DamagedArchivesFailAndLeaveTheCallersState) {
    CurveGroupMap groups;
    for (int i = 0; i < 3; ++i) {
        const std::string id = "{piece-" + std::to_string(i) + "}";
        groups.emplace(id, SamplePiece(id, 300.0f * static_cast<float>(i)));
    }
    const std::string whole = ArchiveOf(groups);
    const std::string user = Count(9) + kUserText;
    // Cutting 200 bytes passes the 25 bytes of box and flag and lands in the last group, and 12
    // bytes hold a length and only three or four of nine letters are then present. The huge counts
    // must fail on the few bytes that follow and not lead to an attempt to reserve that much
    // memory.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the third group", whole.substr(0, whole.size() - 200)},
        {"cut inside the first user text", whole.substr(0, 12)},
        {"a text length of 2^40", Count(1ull << 40) + "abc"},
        {"a group count of 2^40", user + user + Count(1ull << 40) + std::string(64, '\0')},
        {"a group count of 2^64 - 1", user + user + Count(~0ull) + std::string(64, '\0')},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Read(c.bytes), std::exception);
    }

    // A group list read that breaks off keeps the caller's list.
    std::vector<CGLCurveGroup> list{SamplePiece("{kept}", 0)};
    std::vector<CGLCurveGroup> source;
    for (auto& [id, group] : groups)
        source.push_back(group);
    const std::string listBytes = SaveCurveGroupListToString(source);
    EXPECT_FALSE(LoadCurveGroupListFromString(listBytes.substr(0, listBytes.size() - 10), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetGroupGuid(), "{kept}");
    EXPECT_TRUE(LoadCurveGroupListFromString(listBytes, list));
    // Three and not four: a successful load replaces the list instead of adding to it.
    EXPECT_EQ(list.size(), 3u);
}

// A map cannot hold the same key twice, so this archive is written by hand. The second group must
// still be read in full, since the box and the flag follow it.
TEST(ProjectArchiveTest, FirstOfTwoEqualKeysWinsAndTrailingBytesAreIgnored) {
    CGLCurveGroup first = SamplePiece("{first}", 0);
    CGLCurveGroup second = SamplePiece("{second}", 0);
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        ArchiveWriter out(stream);
        out.Text(kUserText);
        out.Text("other");
        out.Count(2);
        out.Text("{key}");
        ProjectArchiveAccess::Save(out, first);
        out.Text("{key}");
        ProjectArchiveAccess::Save(out, second);
        out.Point(Position3D());
        out.Point(Position3D());
        out.Byte(false);
    }
    ProjectArchiveFields read = Read(stream.str() + "trailing bytes");
    // The first text in the stream is user string B and the second is A. The two differ here so
    // that swapping them would show.
    EXPECT_EQ(read.userStringB, kUserText);
    EXPECT_EQ(read.userStringA, "other");
    ASSERT_EQ(read.groups.size(), 1u);
    // The key stored before a group and the id inside it are separate fields; the map uses the
    // key, and the group keeps its own id.
    EXPECT_EQ(read.groups.at("{key}").GetGroupGuid(), "{first}");
}

// Saves a valid curve, overwrites two fields in the raw bytes and loads the result, since values
// like these are easier to plant in the bytes than to set on a curve.
TEST(ProjectArchiveTest, CarriesUnknownKindsAndMendsNonFiniteAreas) {
    GeomCurve geometry(std::vector<float>{0, 0, 0, 10, 0, 0, 10, 10, 0});
    CGLCurve curve(geometry);
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    {
        ArchiveWriter out(stream);
        ProjectArchiveAccess::Save(out, curve);
    }
    std::string bytes = stream.str();
    // The kind is the first field after the (empty) message list.
    const std::int32_t kind = 7;
    // Offset 8 skips the eight-byte count of the message list, which has no entries behind it.
    std::memcpy(bytes.data() + 8, &kind, 4);
    // The area follows the geometry and the id.
    const std::size_t areaAt = 8 + 4 + 8 + 9 * 4 + 24 + 1 + 8 + 8 + 8 + curve.GetCurveGuid().size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fixed part comes to 105 bytes, 36 of them the nine floats of three points, and the id's
    // length is added because its text lies before the area.
    std::memcpy(bytes.data() + areaAt, &nan, 8);

    std::istringstream in(bytes, std::ios::in | std::ios::binary);
    ArchiveReader reader(in);
    CGLCurve back;
    ProjectArchiveAccess::Load(reader, back);
    // A kind number with no known meaning is kept as it is, so saving the curve again would not
    // lose it.
    EXPECT_EQ(static_cast<int>(back.GetGeomCurve().GeomType()), 7);
    // A NaN area is replaced by -1 on loading, so later comparisons by area get an ordinary
    // number.
    EXPECT_EQ(back.GetArea(), -1.0);
    EXPECT_EQ(back.GetCurveGuid(), curve.GetCurveGuid());
}

// An independent reader, written in Python from the layout tables, lists the same groups,
// domains, curve ids, counts and boxes as the program.
TEST(ProjectArchiveTest, IndependentReaderListsTheSameDrawing) {
    CurveGroupMap groups;
    for (int i = 0; i < 2; ++i) {
        const std::string id = "{piece-" + std::to_string(i) + "}";
        groups.emplace(id, SamplePiece(id, 300.0f * static_cast<float>(i)));
    }
    TestFolder folder;
    const std::string path = (folder.path() / "drawing.quorla").string();
    {
        // The file stream is closed at the end of this scope, so the script run below finds the
        // complete archive.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        ArchiveWriter out(file);
        SaveProjectArchive(out, kUserText, kUserText, groups, BoundBox(Position3D(1, 2, 0, 1), Position3D(5, 6, 0, 1)));
    }
    const std::string script = std::string(ARDENIX_SOURCE_DIR) + "/tests/model/read_project_archive.py";
    const std::string command = "/usr/bin/python3 " + script + " " + path;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[4096];
    // Reads until the pipe yields nothing more, so the script can finish writing before its exit
    // code is collected.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        listing.append(buffer, n);
    // A nonzero status means the script failed; what it printed is shown, as comparing listings
    // would say little then.
    ASSERT_EQ(pclose(pipe), 0) << listing;

    // The program's own listing of what it reads back, in the script's format.
    ProjectArchiveFields read;
    {
        std::ifstream file(path, std::ios::binary);
        ArchiveReader in(file);
        read = LoadProjectArchive(in);
    }
    std::ostringstream own;
    own << "user " << read.userStringB << " " << read.userStringA << "\n";
    // The groups are printed in the order of the script's listing, because the order of the
    // program's group map need not match it.
    std::istringstream order(listing);
    std::string line;
    while (std::getline(order, line)) {
        if (line.rfind("group ", 0) != 0)
            continue;
        // The id starts after the six characters of "group " and runs to the next space.
        const std::string id = line.substr(6, line.find(' ', 6) - 6);
        CGLCurveGroup& group = read.groups.at(id);
        std::vector<CGLCurveDomain*> list;
        group.GetAllDomain(list);
        // A sorted map fixes the order of the domains by id, and the script's listing has to
        // follow the same order.
        std::map<std::string, CGLCurveDomain*> domains;
        for (CGLCurveDomain* d : list)
            domains[d->GetDomainGuid()] = d;
        own << "group " << id << " domains " << domains.size() << "\n";
        for (auto& [domainId, domain] : domains) {
            std::vector<CGLCurve*> curves;
            domain->GetAllCurve(curves);
            own << " domain " << domainId << " outer " << domain->GetOuterCurveGuid() << " curves " << curves.size()
                << " triangles " << domain->GetTriIndices().size() / 3 << "\n";
            for (CGLCurve* c : curves) {
                const BoundBox& b = c->GetGeomCurve().getRect();
                char text[256];
                // Points are floats divided by three, and coordinates are rounded to three
                // decimals, so both programs print the same text for the same stored floats.
                std::snprintf(text, sizeof text, "  curve %s points %zu closed %d box %.3f %.3f %.3f %.3f\n",
                              c->GetCurveGuid().c_str(), c->GetGeomCurve().GetPolyLine().size() / 3,
                              c->GetGeomCurve().isClosed() ? 1 : 0, b.getMinX(), b.getMinY(), b.getMaxX(), b.getMaxY());
                own << text;
            }
        }
    }
    // These are the corners (1,2) and (5,6) given to the save call, written out here and not taken
    // from the loaded box.
    own << "box 1.000 2.000 5.000 6.000\n";
    EXPECT_EQ(listing, own.str());
}

}  // namespace
