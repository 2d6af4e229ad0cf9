#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What one import may take from a file: the bytes read, and the points and contours the
// reader makes of them (entities discretised, curves flattened, block copies placed). The
// defaults keep an import's peak memory to a few hundred megabytes; tests lower them.
struct ImportLimits {
    static constexpr std::uintmax_t kDefaultFileBytes = std::uintmax_t{64} << 20;
    static constexpr std::size_t kDefaultPoints = 2'000'000;
    static constexpr std::size_t kDefaultContours = 200'000;

    std::uintmax_t fileBytes = kDefaultFileBytes;
    std::size_t points = kDefaultPoints;
    std::size_t contours = kDefaultContours;
};

// What a read has made so far against its limits. Once over, it stays over and says what
// it counted.
class ImportBudget {
public:
    enum class Over { None, Points, Contours };

    explicit ImportBudget(const ImportLimits& given) : limits(given) {}

    // False once the total passes its limit.
    bool AddPoints(std::size_t count);
    bool AddContours(std::size_t count);
    // Points that may still be made before the limit is passed (one more passes it).
    std::size_t PointsLeft() const { return points < limits.points ? limits.points - points : 0; }
    std::size_t Points() const { return points; }
    const ImportLimits& Limits() const { return limits; }
    std::size_t Contours() const { return contours; }
    bool IsOver() const { return over != Over::None; }
    Over What() const { return over; }
    // The refusal naming what was counted; empty while within the limits.
    std::string Failure() const;

private:
    ImportLimits limits;
    std::size_t points = 0;
    std::size_t contours = 0;
    Over over = Over::None;
};

// "The drawing has more than N points; the file cannot be imported." and the same for contours.
std::string TooManyPointsText(std::size_t limit);
std::string TooManyContoursText(std::size_t limit);
// The refusal of a file past the byte limit, by its kind ("DXF", "SVG", "PLT").
std::string FileTooLargeText(const char* kind, std::uintmax_t limit);
