/*
 * Builds the picture of a window in memory from the toolkit raster and the pixels of its child
 * windows. CaptureWindowImage paints if it may, copies the raster, then has ComposeChildren walk
 * down the child tree and copy each visible child over it. ComposeOwnedWindows captures each owned
 * popup the same way and blends it on top, so it needs an image that is already filled. Pixels
 * stay premultiplied throughout; only Pixel converts them to straight colour.
 */
#include "platform/ui/WindowImage.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gdi/WindowSurface.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/WindowTable.h"

std::uint32_t TWindowImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    const std::uint32_t a = p >> 24;
    if (a == 0 || a == 255)
        return a == 0 ? 0 : p;
    // Undoes the premultiplication, with a / 2 added to round to nearest: alpha 128 and channel 64
    // give (64 * 255 + 64) / 128 = 128. The cap at 255 holds a channel that is larger than its
    // alpha, which would otherwise spill into the next one.
    auto straight = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
    return (a << 24) | (straight(16) << 16) | (straight(8) << 8) | straight(0);
}

namespace {

// Draws a child's shown GL pixels (RGBA, top row first) at an offset, then its own children.
void ComposeChildren(HWND parent, int originX, int originY, TWindowImage& image, bool toolkitChildren) {
    // The list comes in ascending handle order, so where siblings overlap the later created one is
    // drawn on top.
    for (HWND child : CWindowTable::Children(parent)) {
        auto record = CWindowTable::Get(child);
        // Skipping a hidden child skips its whole subtree too, as the recursion below is not
        // reached.
        if (!record || !(record->style & WS_CHILD) || !(record->style & WS_VISIBLE))
            continue;
        const int x = originX + record->rect.left, y = originY + record->rect.top;
        const int cw = record->rect.right - record->rect.left, ch = record->rect.bottom - record->rect.top;
        TWindowImage own;
        // Without toolkitChildren the paint managers are left alone, so nothing is painted here
        // and the walk can run on any thread.
        CPaintManagerUI* manager = toolkitChildren ? CPaintManagerUI::FromWindow(child) : nullptr;
        if (manager != nullptr)
            ::UpdateWindow(child);
        if (manager != nullptr && manager->GetRaster() != nullptr) {
            manager->GetRaster()->CopyTo(own);
        } else {
            std::vector<std::uint8_t> rgba;
            int w = 0, h = 0;
            // When no pixels can be read, own stays 0 by 0 and the copy loops do nothing, but the
            // child's own children are still visited.
            if (ReadWindowPixels(child, w, h, rgba) && w > 0 && h > 0) {
                own.width = w;
                own.height = h;
                own.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
                for (size_t i = 0; i < own.argb.size(); ++i) {
                    const std::uint8_t* p = &rgba[i * 4];
                    // The source's alpha byte is dropped and the pixel made opaque, so GL content
                    // covers what lies under it.
                    own.argb[i] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) |
                                  (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
                }
            }
        }
        // The smaller of picture and window rectangle counts, so a picture left from a larger size
        // does not spill over its neighbours.
        const int w = std::min(own.width, cw), h = std::min(own.height, ch);
        // Starts past the part that lies above the image: with y = -10 the first row copied is 10,
        // which lands on image row 0. Columns work alike.
        for (int row = std::max(0, -y); row < h && y + row < image.height; ++row)
            for (int col = std::max(0, -x); col < w && x + col < image.width; ++col)
                image.argb[static_cast<size_t>(y + row) * static_cast<size_t>(image.width) +
                           static_cast<size_t>(x + col)] =
                    own.argb[static_cast<size_t>(row) * static_cast<size_t>(own.width) + static_cast<size_t>(col)];
        ComposeChildren(child, x, y, image, toolkitChildren);
    }
}

}  // namespace

bool ardenix::CaptureWindowImage(HWND window, TWindowImage& image) {
    auto record = CWindowTable::Get(window);
    if (!record)
        return false;
    // Painting runs only on the window's own thread; a caller on another thread gets the raster as
    // the last paint left it. The same test decides below whether the children's rasters are used.
    if (record->thread == std::this_thread::get_id())
        ::UpdateWindow(window);
    CPaintManagerUI* manager = CPaintManagerUI::FromWindow(window);
    if (manager == nullptr || manager->GetRaster() == nullptr)
        return false;
    manager->GetRaster()->CopyTo(image);
    if (!image)
        return false;
    ComposeChildren(window, 0, 0, image, record->thread == std::this_thread::get_id());
    return true;
}

void ardenix::ComposeOwnedWindows(HWND window, TWindowImage& image) {
    RECT ownerRect{};
    if (!image || !::GetWindowRect(window, &ownerRect))
        return;
    for (HWND owned : CWindowTable::Children(window)) {
        auto record = CWindowTable::Get(owned);
        // Children returns owned popups as well as real children, since both keep their window in
        // parent; WS_CHILD tells them apart.
        if (!record || (record->style & WS_CHILD) || !(record->style & WS_VISIBLE))
            continue;
        TWindowImage own;
        if (!CaptureWindowImage(owned, own))
            continue;
        // Both rectangles are in screen coordinates, so their difference is the popup's place
        // within the owner's image.
        const int x = record->rect.left - ownerRect.left, y = record->rect.top - ownerRect.top;
        for (int row = std::max(0, -y); row < own.height && y + row < image.height; ++row)
            for (int col = std::max(0, -x); col < own.width && x + col < image.width; ++col) {
                // Premultiplied "over": the source plus what its alpha leaves of the destination.
                const std::uint32_t src =
                    own.argb[static_cast<size_t>(row) * static_cast<size_t>(own.width) + static_cast<size_t>(col)];
                std::uint32_t& dst = image.argb[static_cast<size_t>(y + row) * static_cast<size_t>(image.width) +
                                                static_cast<size_t>(x + col)];
                // Half-transparent example: source alpha 128 with channel 64 over 255 keeps 127,
                // so the channel becomes 64 + (255 * 127 + 127) / 255 = 191. The loop treats alpha
                // like the colours.
                const std::uint32_t keep = 255 - (src >> 24);
                std::uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const std::uint32_t channel =
                        ((src >> shift) & 0xFF) + (((dst >> shift) & 0xFF) * keep + 127) / 255;
                    out |= std::min<std::uint32_t>(channel, 255) << shift;
                }
                dst = out;
            }
    }
}

void ardenix::ComposeChildSurfaces(HWND window, TWindowImage& image) {
    ComposeChildren(window, 0, 0, image, false);
}

bool ardenix::WriteWindowImagePng(const TWindowImage& image, const std::string& path) {
    if (!image)
        return false;
    // Cairo takes a writable buffer and does not own it, so the copy has to live until the surface
    // is destroyed. The pixel layout already matches ARGB32, which is premultiplied too.
    TWindowImage copy = image;
    const int stride = image.width * 4;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(copy.argb.data()), CAIRO_FORMAT_ARGB32, image.width, image.height, stride);
    bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
