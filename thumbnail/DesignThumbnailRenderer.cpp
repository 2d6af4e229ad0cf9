#include "thumbnail/DesignThumbnailRenderer.h"

#include "foundation/system/SystemPath.h"
#include "thumbnail/DrawingThumbnails.h"

void DesignThumbnailRenderer::RenderProjectFileThumbnail(const std::string& localPath, double& area,
                                                         std::string& picture) {
    // The upload's path is in the ANSI code page; the view opens file-system paths.
    thumbnail::RenderProjectFileThumbnail(SystemPathOfAnsi(localPath), area, picture, false);
}

void DesignThumbnailRenderer::RenderThumbnailInDesignView(const std::string& drawingText, double& area,
                                                          std::string& picture, bool withFilm) {
    thumbnail::RenderThumbnailInDesignView(drawingText, area, picture, withFilm);
}
