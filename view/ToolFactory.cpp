#include "view/ToolFactory.h"

#include <array>

namespace {
constexpr int kToolKinds = static_cast<int>(CreateObject::Pen) + 1;

std::array<ToolMaker, kToolKinds>& Makers() {
    static std::array<ToolMaker, kToolKinds> makers;
    return makers;
}
}  // namespace

void SetToolFactory(CreateObject kind, ToolMaker maker) {
    const int index = static_cast<int>(kind);
    if (index >= 0 && index < kToolKinds)
        Makers()[index] = std::move(maker);
}

std::unique_ptr<CCommand> MakeTool(CreateObject kind, CGLDrawFrame* frame) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kToolKinds || !Makers()[index])
        return nullptr;
    return Makers()[index](frame);
}
