// The pixels of a window as shown: its toolkit image with the GL canvases among its child
// windows drawn over it from their last SwapBuffers, and PNG files of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/WinDef.h"

struct TWindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // premultiplied 0xAARRGGBB per pixel, top row first

    explicit operator bool() const { return width > 0 && height > 0; }
    // The pixel as straight 0xAARRGGBB; 0 outside the image.
    std::uint32_t Pixel(int x, int y) const;
};

namespace ardenix {
// The window's last painted toolkit image (painting what waits first, on the window's own
// thread) with its child windows over it; false for an unknown window or one never painted.
bool CaptureWindowImage(HWND window, TWindowImage& image);
// Draws the child windows of a window that show GL pixels over the image, at their places.
// Reads only the window table and the surfaces, so any thread may call it.
void ComposeChildSurfaces(HWND window, TWindowImage& image);
// Draws the visible popup windows that the window owns (floating tool bars) over the image
// at their places relative to the window, blended by their alpha; their own children
// included. On the windows' own thread.
void ComposeOwnedWindows(HWND window, TWindowImage& image);
// Writes the image as a PNG file; false when the file cannot be written.
bool WriteWindowImagePng(const TWindowImage& image, const std::string& path);
}  // namespace ardenix
