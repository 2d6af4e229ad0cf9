// The design workspace's thumbnail renderers as the uploads call them: the program's start-up
// sets the scratch-view renderer of thumbnail/ (DesignThumbnailRenderer.h), tests set recording
// ones; with none set the uploads go without a picture. A renderer works on the text or file it
// is given and never opens, replaces or clears the drawing the user has open.
//
// Thread rule: the renderer in use is swapped under a mutex of its own; a call keeps its
// renderer alive while it runs. A renderer may be called on any thread.
#pragma once

#include <memory>
#include <string>

class ThumbnailRenderer {
public:
    virtual ~ThumbnailRenderer() = default;
    // The project file at the ANSI path: the area of its car-type pieces, or of the pieces on
    // the film when it has none, and a 350 by 180 JPEG of them (empty when nothing is drawn).
    virtual void RenderProjectFileThumbnail(const std::string& localPath, double& area, std::string& picture) = 0;
    // The project string of a drawing: its area and a 350 by 180 JPEG of its outlines, with the
    // film outline when `withFilm` is set.
    virtual void RenderThumbnailInDesignView(const std::string& drawingText, double& area, std::string& picture,
                                             bool withFilm) = 0;
};

// Null leaves none set.
void SetThumbnailRenderer(std::shared_ptr<ThumbnailRenderer> renderer);
std::shared_ptr<ThumbnailRenderer> CurrentThumbnailRenderer();
