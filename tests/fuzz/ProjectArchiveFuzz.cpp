// A drawing's bytes as a project file or string, a clipboard string or a history entry:
// the project archive, the group-list archive and the older project layout, each read
// from the same bytes; whatever reads is written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/OldCurveModel.h"
#include "model/ProjectArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        std::istringstream stream(bytes, std::ios::in | std::ios::binary);
        ArchiveReader in(stream);
        ProjectArchiveFields fields = LoadProjectArchive(in);
        std::stringstream again(std::ios::in | std::ios::out | std::ios::binary);
        {
            ArchiveWriter out(again);
            SaveProjectArchive(out, fields.userStringA, fields.userStringB, fields.groups, fields.selectionBox);
        }
        ArchiveReader back(again);
        if (LoadProjectArchive(back).groups.size() != fields.groups.size())
            std::abort();
    } catch (const std::exception&) {
    }
    std::vector<CGLCurveGroup> groups;
    if (LoadCurveGroupListFromString(bytes, groups)) {
        std::vector<CGLCurveGroup> again;
        if (!LoadCurveGroupListFromString(SaveCurveGroupListToString(groups), again) || again.size() != groups.size())
            std::abort();
    }
    OldCurveModel legacy;
    std::vector<CGLCurveDomain> domains;
    LoadOldProjectString(&legacy, bytes, domains);
    return 0;
}
