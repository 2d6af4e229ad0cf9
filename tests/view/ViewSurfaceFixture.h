// A drawing view initialised on a headless GL window, driven by direct calls.
#pragma once

#include "view/CGLDrawView.h"

#include "platform/gdi/WindowSurface.h"

#include <gtest/gtest.h>

class ViewSurfaceFixture : public ::testing::Test {
protected:
    void Open(int width, int height, bool workspace = false) {
        window = CreateSurfaceWindow(width, height);
        ASSERT_EQ(view.InitOpenGL(window, false, workspace, true, false), 1);
        view.ResizeOpenGL(width, height);
    }

    void TearDown() override {
        view.DestroyOpenGL();
        if (window)
            DestroySurfaceWindow(window);
    }

    CGLDrawView view;
    HWND window = nullptr;
};
