/*
 * Checks the model's film geometry: segment positions and lines, alignment of pieces to a film
 * corner, and the choice of a PLT generator. The fixture's film has its lower left corner at
 * (-7500, -760) and is 15000 long, which explains the expected numbers. For the PLT test,
 * recording generators replace the real ones and store their arguments in a shared list. Resetting
 * the frame's film rectangle shows what the calls do without a film.
 */
#include "model/CGLCurveModel.h"

#include "ModelFixture.h"

namespace {

using CGLCurveModelFilmTest = ModelFixture;

// What the recording generators saw.
struct GeneratorCall {
    PltDialect dialect;
    std::vector<BoxRecord> records;
    Position3D origin;
};
// The list sits outside the fixture because the generators are free functions with no test object
// to write to.
std::vector<GeneratorCall> generatorCalls;

// The dialect is a template argument, so each installed function can report which slot was called.
template <PltDialect D>
void RecordingGenerator(CGLCurveModel&, int, const std::vector<CGLCurve*>&, std::string& out, double,
                        const std::vector<BoxRecord>& records, const Position3D& origin, double, double, double,
                        double) {
    generatorCalls.push_back({D, records, origin});
    out = "recorded";
}

void InstallRecordingGenerators() {
    CGLCurveModel::SetPltGenerator(PltDialect::Type1, RecordingGenerator<PltDialect::Type1>);
    CGLCurveModel::SetPltGenerator(PltDialect::Gunner, RecordingGenerator<PltDialect::Gunner>);
    CGLCurveModel::SetPltGenerator(PltDialect::Summa, RecordingGenerator<PltDialect::Summa>);
    CGLCurveModel::SetPltGenerator(PltDialect::GunnerPlate, RecordingGenerator<PltDialect::GunnerPlate>);
    CGLCurveModel::SetPltGenerator(PltDialect::Type4, RecordingGenerator<PltDialect::Type4>);
    CGLCurveModel::SetPltGenerator(PltDialect::Strip, RecordingGenerator<PltDialect::Strip>);
    CGLCurveModel::SetPltGenerator(PltDialect::Type7, RecordingGenerator<PltDialect::Type7>);
    CGLCurveModel::SetPltGenerator(PltDialect::Mimaki, RecordingGenerator<PltDialect::Mimaki>);
}

TEST_F(CGLCurveModelFilmTest, SegmentPositions) {
    // Positions start at -7500 and advance by the step. With 5000 they land exactly on 7500; with
    // 2000 they stop at 6500 and a last entry of 15000 follows.
    const struct {
        double step;
        std::vector<double> expected;
    } cases[] = {
        {5000.0, {-7500, -2500, 2500, 7500}},
        {2000.0, {-7500, -5500, -3500, -1500, 500, 2500, 4500, 6500, 15000}},
        {0.0, {42.0}},  // kept as it was
        {-10.0, {42.0}},
    };
    for (const auto& c : cases) {
        // The marker value 42 shows that a zero or negative step leaves the old list untouched.
        model->segmentPositions = {42.0};
        model->CalcSegmentPos(c.step);
        EXPECT_EQ(model->segmentPositions, c.expected) << c.step;
    }
}

TEST_F(CGLCurveModelFilmTest, SegmentLinesStopAtTheLaidOutPieces) {
    // With no pieces laid out there is no line to draw.
    EXPECT_EQ(model->SetSegPtByDet(1.0), 0);
    AddPiece(Rect(-7000, 0, -1000, 100));
    // The piece ends at x = -1000, so the lines stop at -1500; the next would be at 500. The
    // film's start at -7500 gets no line.
    ASSERT_EQ(model->SetSegPtByDet(2000.0), 3);
    const float expected[] = {-5500.0f, -3500.0f, -1500.0f};
    for (size_t i = 0; i < 3; ++i) {
        // Points come in pairs: 2i is the lower end of line i and 2i + 1 the upper end.
        EXPECT_FLOAT_EQ(model->segmentLinePoints[2 * i].X(), expected[i]);
        EXPECT_FLOAT_EQ(model->segmentLinePoints[2 * i].Y(), -760.0f);
        EXPECT_FLOAT_EQ(model->segmentLinePoints[2 * i + 1].Y(), 760.0f);
    }
    frame->carFilmRect.reset();
    EXPECT_EQ(model->SetSegPtByDet(2000.0), -1);
}

TEST_F(CGLCurveModelFilmTest, AlignmentRefusalsAndNoHistoryInPlace) {
    const std::string selected = AddPiece(Rect(0, 0, 100, 100), true);
    const std::string other = AddPiece(Rect(500, 0, 600, 100));
    // An unselected piece beside the selected one makes the call answer -1.
    EXPECT_EQ(model->AlignGroupInCarFilm(0, false), -1);

    model->ClearModel();
    // This id has the form of a side group: a tag between two '#' and a letter.
    AddPiece(Rect(0, 0, 100, 100), true, "#0123456789ABCDEF#A");
    EXPECT_EQ(model->AlignGroupInCarFilm(0, true), -2);

    model->ClearModel();
    const std::string inCorner = AddPiece(Rect(-7500, -760, -7400, -660), true);
    // The piece already touches corner 0 (min x, min y), so the call succeeds without a history
    // entry.
    EXPECT_EQ(model->AlignGroupInCarFilm(0, false), 1);
    EXPECT_EQ(History(), 0);

    // Corner 1 (min x, max y) moves it up to the film's far edge, with history.
    EXPECT_EQ(model->AlignGroupInCarFilm(1, false), 1);
    EXPECT_EQ(History(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(Piece(inCorner).GetGroupMinBox().getMaxY()), 760.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(Piece(inCorner).GetGroupMinBox().getMinX()), -7500.0f);
}

TEST_F(CGLCurveModelFilmTest, DispatchByDialectCodeWithBoxRecords) {
    InstallRecordingGenerators();
    CGLCurve empty;
    CGLCurve square = Rect(10, 20, 30, 40);
    // The null pointer gets no record but still uses up index 0, so the records carry 1 and 2.
    const std::vector<CGLCurve*> curves{nullptr, &empty, &square};
    const struct {
        // Codes outside 0 to 7, here 9 and -1, fall back to Type1.
        int code;
        PltDialect dialect;
    } cases[] = {{0, PltDialect::Type1}, {1, PltDialect::Gunner}, {2, PltDialect::Summa}, {3, PltDialect::GunnerPlate},
                 {4, PltDialect::Type4}, {5, PltDialect::Strip},  {6, PltDialect::Type7}, {7, PltDialect::Mimaki},
                 {9, PltDialect::Type1}, {-1, PltDialect::Type1}};
    for (const auto& c : cases) {
        generatorCalls.clear();
        std::string out;
        model->Curve2PLTString(0, curves, out, c.code, -1.0, 0.0, 0.0, 1.0, 1.0);
        ASSERT_EQ(generatorCalls.size(), 1u) << c.code;
        EXPECT_EQ(generatorCalls[0].dialect, c.dialect) << c.code;
        EXPECT_EQ(out, "recorded");
    }
    // The list is cleared in each round, so this is the call made for code -1.
    const GeneratorCall& call = generatorCalls[0];
    ASSERT_EQ(call.records.size(), 2u);
    EXPECT_EQ(call.records[0].index, 1);
    EXPECT_TRUE(call.records[0].corner.isEqual(kEmptyBoxCorner));
    EXPECT_EQ(call.records[1].index, 2);
    // The record keeps the box's max corner, (30, 40) for the square from (10, 20).
    EXPECT_TRUE(call.records[1].corner.isEqual(Position3D(30, 40, 0, 1)));
    EXPECT_TRUE(call.origin.isEqual(Position3D(-7500, -760, 0, 1)));

    generatorCalls.clear();
    frame->carFilmRect.reset();
    std::string out;
    model->Curve2PLTString(0, curves, out, 0, -1.0, 0.0, 0.0, 1.0, 1.0);
    EXPECT_TRUE(generatorCalls.empty());
    // The generators are set on the class, not on one model, so they would stay installed for
    // later tests.
    for (int d = 0; d < 8; ++d)
        CGLCurveModel::SetPltGenerator(static_cast<PltDialect>(d), nullptr);
}

}  // namespace
