/*
 * Forwards both calls to the functions of the same names in the thumbnail namespace, which get the
 * caller's area and picture by reference; the project file call fixes the last argument at false.
 */
#include "service/DesignThumbnailRenderer.h"

#include "thumbnail/DrawingThumbnails.h"

void DesignThumbnailRenderer::RenderProjectFileThumbnail(const std::string& localPath, double& area,
                                                         std::string& picture) {
    thumbnail::RenderProjectFileThumbnail(localPath, area, picture, false);
}

void DesignThumbnailRenderer::RenderThumbnailInDesignView(const std::string& drawingText, double& area,
                                                          std::string& picture, bool withFilm) {
    thumbnail::RenderThumbnailInDesignView(drawingText, area, picture, withFilm);
}
