// A thumbnail renderer that gives a set JPEG and area and records what it was handed.
// Install makes a new one the renderer in use; tests put none back when they end.
#pragma once

#include "service/ThumbnailRenderer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RecordingThumbnailRenderer final : public ThumbnailRenderer {
public:
    struct Call {
        bool fromFile;      // RenderProjectFileThumbnail, else the project string's
        std::string input;  // the path or the drawing text
        bool withFilm;
    };

    // A JPEG's first and last bytes around some body bytes, a NUL among them.
    static std::string SampleJpeg() {
        return std::string("\xFF\xD8\xFF\xE0", 4) + std::string("body\0bytes", 10) + std::string("\xFF\xD9", 2);
    }

    static std::shared_ptr<RecordingThumbnailRenderer> Install(std::string picture = SampleJpeg(), double area = 1.5) {
        auto renderer = std::make_shared<RecordingThumbnailRenderer>();
        renderer->picture_ = std::move(picture);
        renderer->area_ = area;
        SetThumbnailRenderer(renderer);
        return renderer;
    }

    void RenderProjectFileThumbnail(const std::string& localPath, double& area, std::string& picture) override {
        Render({true, localPath, false}, area, picture);
    }
    void RenderThumbnailInDesignView(const std::string& drawingText, double& area, std::string& picture,
                                     bool withFilm) override {
        Render({false, drawingText, withFilm}, area, picture);
    }

    std::vector<Call> Calls() const {
        std::lock_guard<std::mutex> guard(lock_);
        return calls_;
    }
    const std::string& Picture() const { return picture_; }

private:
    void Render(Call call, double& area, std::string& picture) {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(std::move(call));
        area = area_;
        picture = picture_;
    }

    std::string picture_;  // set before the renderer is installed
    double area_ = 0.0;
    mutable std::mutex lock_;
    std::vector<Call> calls_;  // guarded by lock_
};
