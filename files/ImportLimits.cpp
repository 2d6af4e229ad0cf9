/*
 * Counts points and contours against the limits of one import and words the refusals. The first
 * limit passed is remembered in over; from then on both Add methods return false, and Failure
 * names that first one.
 */
#include "files/ImportLimits.h"

#include <algorithm>

bool ImportBudget::AddPoints(std::size_t count) {
    // The subtraction avoids overflow in the sum. With a limit of 10 and 7 counted, 3 more give 10
    // and pass; 4 more are stored as 11, the mark for over.
    points = count > limits.points - std::min(points, limits.points) ? limits.points + 1 : points + count;
    if (points > limits.points && over == Over::None)
        over = Over::Points;
    return over == Over::None;
}

bool ImportBudget::AddContours(std::size_t count) {
    contours = count > limits.contours - std::min(contours, limits.contours) ? limits.contours + 1 : contours + count;
    if (contours > limits.contours && over == Over::None)
        over = Over::Contours;
    return over == Over::None;
}

std::string ImportBudget::Failure() const {
    switch (over) {
    case Over::Points:
        return TooManyPointsText(limits.points);
    case Over::Contours:
        return TooManyContoursText(limits.contours);
    case Over::None:
        break;
    }
    return {};
}

std::string TooManyPointsText(std::size_t limit) {
    return "The drawing has more than " + std::to_string(limit) + " points; the file cannot be imported.";
}

std::string TooManyContoursText(std::size_t limit) {
    return "The drawing has more than " + std::to_string(limit) + " contours; the file cannot be imported.";
}

std::string FileTooLargeText(const char* kind, std::uintmax_t limit) {
    // Whole megabytes only: 67108864 reads "64 MB", while 1572864 would lose its half and is given
    // in bytes.
    const std::uintmax_t megabytes = limit >> 20;
    const std::string size = megabytes > 0 && (megabytes << 20) == limit ? std::to_string(megabytes) + " MB"
                                                                         : std::to_string(limit) + " bytes";
    return std::string("The ") + kind + " file is larger than " + size + "; it cannot be imported.";
}
