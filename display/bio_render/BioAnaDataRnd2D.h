// CBioAnaDataRnd2D: the first layer of the bio-image 2D renderer: the bio-image it draws, the
// view plane with one zoom and one drawing rectangle per plane, the plane colour buffers and
// their smooth drawers, the fits into a window, screen / millimetre / pixel conversions and the
// outline primitives.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"
#include "anatomy/image_process_basic/Basic2PassScale.h"
#include "display/slice_renderer/AtmDta2DRndBase.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include <memory>

class CBioAnaDataqv;
class CDC;

// The image axes of a plane: the horizontal (left to right), the vertical (bottom to top) and
// the slice axis, each 0 for X, 1 for Y, 2 for Z.
struct BioPlaneAxes {
  int horizontal, vertical, slice;
};
// Coronal (X, Y, Z), sagittal (Z, Y, X), axial (X, Z, Y); false for another plane code.
bool bioPlaneAxes(int plane, BioPlaneAxes& axes);

// Truncation toward zero that saturates at the type's limits and gives 0 for NaN: a zero zoom or
// spacing, which the setters accept, divides to an infinity that a plain cast leaves undefined.
INT64 bioTruncate64(double value);
int bioTruncate32(double value);

class CBioAnaDataRnd2D {
 public:
  CBioAnaDataRnd2D();
  CBioAnaDataRnd2D(const CBioAnaDataRnd2D&) = delete;
  CBioAnaDataRnd2D& operator=(const CBioAnaDataRnd2D&) = delete;
  ~CBioAnaDataRnd2D();

  // Detaches the image (it belongs to its owner and is left as it is); 0 without one, else 1.
  int _resetRender();
  // Releases the three plane colour buffers and the smooth drawers' scaled copies. 1.
  int _clean3PlaneColor();
  unsigned getShowFocusScale() const { return static_cast<unsigned>(showFocusScale); }
  int getViewPoint() const;
  int getViewRange() const;
  int getCurrentViewPlane() const { return currentViewPlane; }
  // 10, 11 or 12 become current (1); any other code changes nothing (0).
  int setCurrentViewPlane(int plane);

  int autoFit2Dshow(CRect window, int fit, int centre, int plane);
  // Lays out a plane for a physical extent in the image's spacing; the image itself keeps its
  // sizes and plane positions (its word array is not reallocated here).
  int autofit2DShowX(CRect window, double extentX, double extentY, double extentZ, double offsetX, double offsetY,
                     double offsetZ, int plane);
  int autoFit2DShowRectCnt(CRect window, int fit, int plane);
  // Window pixel to millimetres from the image centre and back; another plane code leaves the
  // outputs as they are. Both return 1.
  int centerPt4showPlanePt(int sx, int sy, double& x, double& y, double& z, int plane);
  int centerPt2showPlanePt(double x, double y, double z, int& sx, int& sy, int plane);
  // The 24-bit value of an in-plane pixel: 0 outside the image, -1 without words or for
  // another plane code. Slice -1 is the plane's current slice.
  int getPixel4Pt(int i, int j, float unused, int slice, int plane);

  int drawEllipse(CDC* dc, int left, int top, int right, int bottom);
  int drawEllipseR(CDC* dc, int cx, int cy, int rx, int ry, double angle);
  int drawRect(CDC* dc, CPoint p1, CPoint p2);
  // The given polygon, or the renderer's own when null, with the current pen.
  int drawPolygon(CDC* dc, CPolyGonqv* shape = nullptr);

  // The plane code for -1, else the code itself.
  int resolvePlane(int plane) const { return plane == -1 ? currentViewPlane : plane; }
  // The zoom of a plane (10, 11, 12), written through; null for another code.
  double* planeZoomOf(int plane);
  double planeZoom(int plane) const;
  // In-plane sizes of a plane of the attached image (horizontal, vertical); false without an
  // image or for another plane code (the sizes are then 0).
  bool planeSize(int plane, INT64& w, INT64& h) const;
  // The image's plane position on the plane's slice axis (Z, X, Y); null without an image or
  // for another plane code.
  INT64* planeSliceOf(int plane) const;
  // The colour buffer of a plane and the number of pixels it holds (0 when there is none).
  RGBQUAD* planePixels(int plane) const;
  INT64 planePixelCount(int plane) const;
  // The smooth drawer of a plane; null for another code.
  CBitmapHighQualityDrawqv* planeDrawer(int plane);

  CBioAnaDataqv* bioImage = nullptr;  // the image drawn; not owned
  INT32 rectCentredMode = 0;
  INT32 reserved1 = 0;
  INT32 lowCutFlag = 0;
  INT32 showFocusScale = 0;  // 0 g256 with marks, 1 g512, 2 g768, 3 g1024, 4 windowed, 6 plain grey
  INT32 reserved2 = 0;
  CPen dashPen1, dashPen2;
  INT32 showNotes = 1;
  CPolyGonqv polygon;
  INT32 highQualityDraw = 1;
  INT32 autoFit = 1;
  INT32 centreImage = 1;
  INT32 currentViewPlane = kPlaneCoronal;
  double zoomCoronal = 1.0, zoomSagittal = 1.0, zoomAxial = 1.0;
  // Indexed axial, coronal, sagittal (planeSlot).
  INT32 drawLeft[3] = {}, drawTop[3] = {}, drawRight[3] = {}, drawBottom[3] = {};
  // The plane colour buffers (owned), w x h pixels from the bottom row.
  std::unique_ptr<RGBQUAD[]> axialPixels, coronalPixels, sagittalPixels;
  INT32 showColorCodeMarks = 0;
  CBitmapHighQualityDrawqv hqAxial, hqCoronal, hqSagittal;

 protected:
  // The buffer of a plane, written through, with its pixel count; null for another code.
  std::unique_ptr<RGBQUAD[]>* planeBufferOf(int plane);
  INT64* planeCountOf(int plane);

 private:
  INT64 m_pixelCount[3] = {};  // pixels held by the axial, coronal, sagittal buffers
};
