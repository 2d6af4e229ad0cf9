#include "view/ToolFactory.h"

#include <array>

namespace {
constexpr int kToolKinds = CreateObject::Pen + 1;

std::array<ToolMaker, kToolKinds>& Makers()
{
    static std::array<ToolMaker, kToolKinds> makers;
    return makers;
}
}  // namespace

void SetToolFactory(CreateObject kind, ToolMaker maker)
{
    if (kind >= 0 && kind < kToolKinds)
        Makers()[kind] = std::move(maker);
}

std::unique_ptr<CCommand> MakeTool(CreateObject kind, CGLDrawFrame* frame)
{
    if (kind < 0 || kind >= kToolKinds || !Makers()[kind])
        return nullptr;
    return Makers()[kind](frame);
}
