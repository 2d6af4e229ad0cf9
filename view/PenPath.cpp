/*
 * Writes the pen's paths to a byte string and reads them back. Both functions must keep the same
 * field order, since the layout carries no field names.
 */
#include "view/PenPath.h"

#include "model/archive/ArchiveStream.h"

#include <exception>
#include <sstream>

std::string SavePenPaths(const std::vector<PenPath>& paths, int currentPath) {
    std::ostringstream out(std::ios::binary);
    {
        // The writer's scope ends before out.str() takes the bytes.
        ArchiveWriter writer(out);
        writer.Count(paths.size());
        for (const PenPath& path : paths) {
            writer.Points(path.controlPoints);
            writer.Points(path.sampledPoints);
            writer.Byte(path.closed);
        }
        writer.Int32(currentPath);
    }
    return out.str();
}

bool LoadPenPaths(const std::string& data, std::vector<PenPath>& paths, int& currentPath) {
    try {
        std::istringstream in(data, std::ios::binary);
        ArchiveReader reader(in);
        // A path takes at least its two counts and its flag.
        const std::uint64_t count = reader.Count(2 * kCountBytes + 1);
        std::vector<PenPath> read(count);
        for (PenPath& path : read) {
            path.controlPoints = reader.Points();
            path.sampledPoints = reader.Points();
            path.closed = reader.Byte();
        }
        const int current = reader.Int32();
        // With a count of 0 no index qualifies, so a snapshot without paths does not load.
        if (current < 0 || static_cast<std::uint64_t>(current) >= count)
            return false;
        // The caller's values change only here, after the last read and test have passed.
        paths = std::move(read);
        currentPath = current;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
