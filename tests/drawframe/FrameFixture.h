#pragma once

#include "drawframe/CGLDrawFrame.h"

#include "platform/gdi/WinGL.h"
#include "platform/gdi/WindowSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A created frame on a 400 x 400 headless window, resized and with its projection set,
// so that one pixel is 2.5 world units and the origin is at pixel (200, 200).
class FrameFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 400;

    void SetUp() override {
        window = CreateSurfaceWindow(kSize, kSize);
        frame = std::make_unique<CGLDrawFrame>(window);
        ASSERT_TRUE(frame->Create());
        ASSERT_TRUE(frame->MakeCurrent());
        frame->Resize(kSize, kSize);
        frame->ApplyProjection();
        frame->ReleaseCurrent();
    }

    void TearDown() override {
        frame.reset();
        DestroySurfaceWindow(window);
    }

    // Starts a repaint as the view does: current, cleared, projection applied.
    void BeginScene() {
        ASSERT_TRUE(frame->MakeCurrent());
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frame->ApplyProjection();
        glDisable(GL_CULL_FACE);
    }

    void EndScene() {
        glFlush();
        SwapBuffers(frame->deviceContext);
        frame->ReleaseCurrent();
        ASSERT_TRUE(ReadWindowPixels(window, width, height, pixels));
    }

    struct Rgb {
        int r, g, b;
    };
    // Window pixel (x right, y down).
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    static std::filesystem::path OutputFolder() {
        const char* tmp = std::getenv("ARDENIX_TEST_TMP");
        std::filesystem::path folder = tmp ? tmp : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(folder);
        return folder;
    }

    HWND window = nullptr;
    std::unique_ptr<CGLDrawFrame> frame;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};
