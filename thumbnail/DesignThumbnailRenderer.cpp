#include "thumbnail/DesignThumbnailRenderer.h"

#include "thumbnail/DrawingThumbnails.h"

void DesignThumbnailRenderer::RenderProjectFileThumbnail(const std::string& localPath, double& area,
                                                         std::string& picture) {
    // The upload's path is in the ANSI code page, as the view's narrow paths are.
    thumbnail::RenderProjectFileThumbnail(localPath, area, picture, false);
}

void DesignThumbnailRenderer::RenderThumbnailInDesignView(const std::string& drawingText, double& area,
                                                          std::string& picture, bool withFilm) {
    thumbnail::RenderThumbnailInDesignView(drawingText, area, picture, withFilm);
}
