// A nesting job decoded from the fuzz bytes (a sheet with margins and defects, a few part
// types with outlines, arcs, circles and holes) given to the engine: nx_init, then when the
// first byte asks for it a short run, a query and nx_stop until closed, then the final query
// and nx_free. Sizes and run times are small so each input ends in well under a second;
// another bit of the first byte lets a few values be any double.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "nesting-engine/nxe.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
constexpr int kMaxPartTypes = 4;
constexpr int kMaxQuantity = 5;
constexpr int kMaxPoints = 12;
constexpr int kMaxHoles = 2;
constexpr int kMaxDefects = 2;
constexpr double kRunSeconds = 0.02;
constexpr int kCloseWaitMilliseconds = 10000;

class JobDecoder {
public:
    JobDecoder(const uint8_t* data, size_t size) : input_(data, size) {
        const uint8_t flags = input_.Byte();
        raw_ = (flags & 0x80) != 0;
        run_ = (flags & 0x01) != 0;
    }
    bool Run() const { return run_; }

    // Tenths of a millimetre from -3276.8 to 3276.7, or any double with the flag set and a
    // matching byte.
    double Coordinate() {
        if (raw_ && input_.Byte() == 0xFF)
            return input_.RawDouble();
        return static_cast<int16_t>(input_.Word()) / 10.0;
    }
    // Tenths of a millimetre up to `limit` millimetres.
    double Length(unsigned limit) {
        if (raw_ && input_.Byte() == 0xFF)
            return input_.RawDouble();
        return input_.Below(limit * 10 + 1) / 10.0;
    }

    nx_contour* Contour() {
        auto contour = std::make_unique<nx_contour>();
        const unsigned count = 1 + input_.Byte() % kMaxPoints;
        for (unsigned k = 0; k < count; ++k) {
            const uint8_t flags = input_.Byte();
            const double x = Coordinate();
            const double y = Coordinate();
            contour->points.emplace_back(x, y, (flags & 1) != 0, count == 1 ? Length(500) : 0.0);
        }
        return contour.release();
    }

    void Sheet(nx_strip_with_hole& sheet) {
        sheet.set_size(Length(2000), Length(6000));
        sheet.set_margins(Length(50), Length(50), Length(50), Length(50));
        if (input_.Byte() % 4 == 0)
            sheet.bar_interval = 3000 + Length(3000);
        const unsigned defects = input_.Byte() % (kMaxDefects + 1);
        for (unsigned k = 0; k < defects; ++k)
            sheet.add_defect(Contour());
    }

    std::unique_ptr<nx_part> Part() {
        auto part = std::make_unique<nx_part>();
        const uint8_t idKind = input_.Byte();
        part->id = idKind % 16 == 0 ? 65536 + input_.Word() : input_.Word();
        part->quantity = input_.Byte() % (kMaxQuantity + 1);
        part->rotation = input_.Byte() % 5;  // 4 is no rotation mode
        part->outline = Contour();
        const unsigned holes = input_.Byte() % (kMaxHoles + 1);
        for (unsigned k = 0; k < holes; ++k)
            part->holes.push_back(Contour());
        return part;
    }

    unsigned PartTypes() { return 1 + input_.Byte() % kMaxPartTypes; }
    double Gap() { return Length(20); }
    int FirstGroupCount(int partTypes) { return static_cast<int>(input_.Byte() % (partTypes + 1)); }

private:
    fuzz::FuzzInput input_;
    bool raw_ = false;
    bool run_ = false;
};

void UsePrivateRuntimeFolder() {
    static const bool done = [] {
        setenv("XDG_RUNTIME_DIR", fuzz::ScratchFolder().c_str(), 1);
        return true;
    }();
    (void)done;
}

bool WaitClosed() {
    for (int k = 0; k < kCloseWaitMilliseconds && !nx_closed(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return nx_closed();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UsePrivateRuntimeFolder();
    JobDecoder decoder(data, size);
    nx_strip_with_hole sheet;
    decoder.Sheet(sheet);
    const double gap = decoder.Gap();
    const unsigned partTypes = decoder.PartTypes();
    std::vector<std::unique_ptr<nx_part>> owned;
    std::vector<nx_part*> parts;
    int copies = 0;
    for (unsigned k = 0; k < partTypes; ++k) {
        owned.push_back(decoder.Part());
        parts.push_back(owned.back().get());
        copies += owned.back()->quantity;
    }
    const int firstGroupCount = decoder.FirstGroupCount(static_cast<int>(partTypes));

    const int init = nx_init(&sheet, firstGroupCount, &parts, gap);
    if (init == NX_INIT_OK) {
        std::vector<nx_placement> placements(static_cast<size_t>(copies) + 1);
        nx_result result{0, 0, placements.data(), 0.0, 1e12, static_cast<int32_t>(placements.size())};
        if (decoder.Run() && nx_run(kRunSeconds, 2 * kRunSeconds, 1)) {
            nx_query(&result, false);
            nx_stop();
            if (!WaitClosed())
                std::abort();  // a stopped run must end
        }
        nx_query(&result, true);
        if (result.count < 0 || result.count > result.capacity)
            std::abort();
    } else if (init != NX_INIT_JOB_REFUSED) {
        std::abort();  // nothing else holds the engine here
    }
    nx_free();
    return 0;
}
