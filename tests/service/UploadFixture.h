// A signed-in test service with a recording thumbnail renderer in use, and what the upload
// tests read of the requests.
#pragma once

#include "service/ThumbnailUpload.h"
#include "tests/service/FailureTable.h"
#include "tests/service/RecordingThumbnailRenderer.h"

#include <memory>
#include <string>
#include <vector>

class UploadFixture : public FailureTableFixture {
protected:
    void SetUp() override {
        FailureTableFixture::SetUp();
        SignIn();
        renderer = RecordingThumbnailRenderer::Install();
    }
    void TearDown() override {
        SetThumbnailRenderer(nullptr);
        FailureTableFixture::TearDown();
    }

    static std::vector<std::string> PartNames(const RecordedRequest& request) {
        std::vector<std::string> names;
        for (const RecordedPart& part : request.parts) {
            names.push_back(part.name);
        }
        return names;
    }

    std::shared_ptr<RecordingThumbnailRenderer> renderer;
};
