// A picture imported into the design view, as the program imports one: the bytes through
// CGLDrawView::ImportPicture (OpenCV's decoders, then the picture layer's textures), and the
// same bytes as a picture file chosen in the file dialog. The view lives for the whole run.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/gdi/WindowSurface.h"
#include "tests/fuzz/FuzzInput.h"
#include "view/CGLDrawView.h"
#include "view/Texture.h"

namespace {

constexpr int kViewSize = 64;

CGLDrawView* View() {
    static CGLDrawView* view = [] {
        auto* made = new CGLDrawView;  // kept to the end of the process
        made->InitOpenGL(CreateSurfaceWindow(kViewSize, kViewSize), false, false, true, false);
        made->ResizeOpenGL(kViewSize, kViewSize);
        return made;
    }();
    return view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CGLDrawView* view = View();
    view->ImportPicture(bytes);
    const std::filesystem::path path = fuzz::ScratchFolder() / "picture";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    view->ImportPicture(path.string().c_str());
    if (CGLDrawFrame* frame = view->getGLDrawFrame()) {
        GetPictureLayer(frame)->ClearPictures();  // the slots are free for the next input
    }
    return 0;
}
