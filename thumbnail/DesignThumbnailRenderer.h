// The workspace's thumbnail functions behind the uploads' renderer seam of service/ (set by
// the program's start-up): each call loads the drawing into a scratch view of its own on the
// calling thread.
#pragma once

#include "service/ThumbnailRenderer.h"

class DesignThumbnailRenderer final : public ThumbnailRenderer {
public:
    void RenderProjectFileThumbnail(const std::string& localPath, double& area, std::string& picture) override;
    void RenderThumbnailInDesignView(const std::string& drawingText, double& area, std::string& picture,
                                     bool withFilm) override;
};
