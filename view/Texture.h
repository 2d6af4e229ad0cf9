#pragma once

#include "drawframe/CCommand.h"

#include "geometry/BoundBox.h"
#include "geometry/Matrix4D.h"
#include "geometry/Position3D.h"
#include "model/CGLManipulator.h"

#include <opencv2/core/mat.hpp>

#include <vector>

class CGLDrawFrame;

// One placed picture. Sizes and position are drawing units (millimetres).
struct PictureRecord {
    int textureSlot = 0;                           // index of its name in the frame's texture names
    Position3D position{0.0f, 0.0f, 0.01f, 1.0f};  // lower-left corner
    int width = 0;
    int height = 0;
    bool selected = false;
    Matrix4D transform;  // turn of the image inside its quad
};

// The picture layer of a frame: pictures drawn as textured quads under the drawing, to
// trace over. Not part of the drawing (not saved, undone or cut). While the view's pictures
// are unlocked it takes the mouse and keys first: left drags move the selection, right
// drags turn the selected images, the arrows stretch and Delete removes them. The texture
// names are the frame's (500, handed out once each over the frame's life). UI thread only;
// every GL call runs with the frame's context current.
class Texture : public CCommand {
public:
    explicit Texture(CGLDrawFrame* frame);
    ~Texture() override;

    int OnLButtonDown(unsigned flags, const CPoint& point) override;
    int OnLButtonUp(unsigned flags, const CPoint& point) override;
    int OnMButtonDown(unsigned flags, const CPoint& point) override;
    int OnMButtonUp(unsigned flags, const CPoint& point) override;
    int OnRButtonDown(unsigned flags, const CPoint& point) override;
    int OnRButtonUp(unsigned flags, const CPoint& point) override;
    int OnMouseMove(unsigned flags, const CPoint& point) override;
    int OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    virtual int OnKeyUp(unsigned key, unsigned repeat, unsigned flags);

    // False when the texture names are used up or the file gives no picture (a PNG, JPEG or
    // BMP within the program's picture limits, view/PictureBytes.h).
    bool ImportPictureFile(const char* path);
    // Adds a picture of 1, 3 or 4 channels of bytes, at least 4 pixels each way: its record
    // is (columns div 4) x 16 by (rows div 4) x 16 units large, its texture the picture at
    // its own size, reduced to the GL texture limit. False, with nothing added, otherwise.
    bool AddPicture(const cv::Mat& image);
    // Draws every picture; called by the scene with the context current.
    void DrawPictures();
    void ClearPictures();
    void DeleteSelected();
    void ScaleSelected(double sx, double sy, double cx, double cy);
    void UnselectAll();
    // a the y extent and b the x extent of the selection, (cx, cy) its centre; false and
    // (-1, -1, 0, 0) without a selection.
    bool GetSelectedSize(double& a, double& b, double& cx, double& cy) const;
    bool HasSelected() const;
    void TranslatePicture(int index, double dx, double dy);
    void ScalePicture(int index, double sx, double sy, double cx, double cy);
    void GetPictureSize(int index, int& w, int& h) const;
    bool SelectAtPoint(unsigned flags, int x, int y);
    bool SelectInRect(unsigned flags, int x1, int y1, int x2, int y2);

    const std::vector<PictureRecord>& GetPictures() const { return pictures; }
    const BoundBox& GetSelectionBox() const { return selectionBox; }
    bool ShowsHandles() const { return showHandles != 0; }

private:
    int UsedSlots() const;
    bool Upload(int slot, const cv::Mat& picture);
    void ScaleRecord(PictureRecord& picture, double sx, double sy, double cx, double cy);
    void AddToSelection(PictureRecord& picture);
    // The turn of one repaint while the right button is held, from the rotate points.
    void UpdateRotationStep();
    void Invalidate();

    CGLManipulator manipulator;
    std::vector<PictureRecord> pictures;
    BoundBox selectionBox;
    CPoint pressPoint{0, 0};
    CPoint currentPoint{0, 0};
    CPoint rotatePressPoint{0, 0};
    CPoint rotateReferencePoint{0, 0};
    bool rotating = false;
    bool pressed = false;
    bool moved = false;
    Matrix4D layerRotation;
    Matrix4D rotationStep;  // worked out in the mouse handlers, applied by each repaint
    int showHandles = 1;
};

// The frame's picture layer, made on first use; null without a frame.
Texture* GetPictureLayer(CGLDrawFrame* frame);
