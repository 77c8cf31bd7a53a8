// CStatCanvas: a static control that shows one plane of an anatomical volume through a slice
// renderer in any dialog. It draws into a memory bitmap of its client size, outlines the
// selection on top, copies the bitmap to the screen when painted, and turns a point of the
// control into the indices of the voxel shown under it.
#pragma once

#include "afxui/Controls.h"

#include "afx/Geometry.h"
#include "afx/String.h"

class CAtmDta2DRndqv;
class CBitmap;
class CDC;

class CStatCanvas : public CStatic {
  DECLARE_DYNAMIC(CStatCanvas)
 public:
  CStatCanvas() = default;
  CStatCanvas(const CStatCanvas&) = delete;
  CStatCanvas& operator=(const CStatCanvas&) = delete;
  // Also frees a buffer its owner left.
  ~CStatCanvas() override;

  // Makes the buffer again when the client size changed, clears it to black and lets the
  // renderer draw the plane into it, then the selection; 1.
  int _prepareMemoDraw();
  // Deletes the buffer; 1.
  int _cleanMemoDraw();
  // Outlines the selection (dotted, one pixel, white) with its corners kept on the image; 1.
  int drawSelectArea(CDC* dc);
  // A hook for owners that draw more into the buffer; 1.
  int drawInMemo(CDC*, CDC*, CRect) { return 1; }
  // The voxel (x, y, z) under a point of the control, by the renderer's mapping for the image
  // it last drew here; 1, or 0 after a message for a point off the image or another plane.
  int getVertex(int& a, int& b, int& c, CPoint point);

  CAtmDta2DRndqv* renderer = nullptr;  // not owned
  int reservedFlag = 1;
  CPoint selectFirst{0, 0};
  CPoint selectSecond{0, 0};
  int showSelection = 0;
  float zoom = 1.0f;  // the scale the renderer used at the last drawing
  int zoomSelectBounds = 0;
  int plane = 10;  // 10 coronal, 11 sagittal, 12 axial
  CString reservedText = CString("0");
  bool autoFit = true;
  CBitmap* memoBitmap = nullptr;  // owned
  CDC* memoDC = nullptr;          // owned
  CRect bufferRect;
  int imageHeight = 0, imageWidth = 0, imageTop = 0, imageLeft = 0;

 private:
  bool preparing = false;  // getting the window's DC may paint the canvas from inside the preparation

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // The renderer's geometry of the plane is the one of this control's last drawing.
  bool geometryIsOurs();
};
