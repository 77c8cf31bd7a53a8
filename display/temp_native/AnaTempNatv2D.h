// CAnaTempNatv2D to CAnaTempNatv2D09File: draws the slices of a template volume and of a native
// (individual) volume of a template-native pair over each other in the three standard planes.
// Both are placed in the head millimetres they share: every plane has one zoom in screen
// pixels per millimetre and one screen point of millimetre 0, so volumes of different voxel
// sizes and extents line up, and the native is shown at the slice that lies at the template's
// slice position. The renderer reads the volumes and never writes into them.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"
#include "anatomy/image_process_basic/Basic2PassScale.h"
#include "core/colour/AnaMutiDataIndex2Color.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

class CAnaDataqv;
class CAnaTempNativeDataqv;
class CDC;
class CFiduciaryPtqv;

class CAnaTempNatv2D {
 public:
  // Data kinds: the slot of every per-kind array.
  enum : int { kTemplate = 0, kNative = 1, kMerged = 2, kThird = 3, kKinds = 4 };

  CAnaTempNatv2D();
  CAnaTempNatv2D(const CAnaTempNatv2D&) = delete;
  CAnaTempNatv2D& operator=(const CAnaTempNatv2D&) = delete;
  ~CAnaTempNatv2D();

  int _clean3BMhdr();
  int _clean3PlaneColor();
  int _cleanPlaneColor(int plane);

  // The current volume of the template (0), native (1) or third (3) list; -1: the active kind.
  CAnaDataqv* getActData(int kind) const;
  unsigned getShowFocusScale() const { return static_cast<unsigned>(focusScale); }
  // Centre and width of the grey display window of the template's (templ != 0) or native's
  // current volume; -1 without pair, -2 without that list, -3 without a current volume.
  int getViewPoint(int templ) const;
  int getViewRange(int templ) const;

  int drawEllipse(CDC* dc, int left, int top, int right, int bottom);
  int drawEllipseR(CDC* dc, int cx, int cy, int rx, int ry, double angle);
  int drawRect(CDC* dc, CPoint p1, CPoint p2);
  int drawPolygon(CDC* dc, CPolyGonqv* shape);

  // Screen point of a plane and millimetres relative to the active volume's centre.
  int centerPt4showPlanePt(int px, int py, double& x, double& y, double& z, int plane);
  int centerPt2showPlanePt(double x, double y, double z, int& px, int& py, int plane);
  // The 12-bit grey of the active volume at in-plane voxel (a, b) of a slice (-1: the current
  // one); 0 outside the volume; -1 without voxels or for another plane.
  int getPixel4Pt(int a, int b, float unused, int slice, int plane);

  int getCurrentViewPlane() const { return currentPlane; }
  int setCurrentViewPlane(int plane);

  // Fit a plane of vol (null: the active volume) into a rectangle; the zoom is never below one
  // screen pixel per voxel.
  int autoFit2Dshow(CRect r, int autoZoom, int centre, int plane, CAnaDataqv* vol);
  int autofit2DShowX(CRect r, double wx, double wy, double wz, double ox, double oy, double oz, int plane,
                     CAnaDataqv* vol);
  int autoFit2DShowRectCnt(CRect r, int autoZoom, int plane, CAnaDataqv* vol);

  // The zoom (screen pixels per millimetre) of a plane; -1: the current plane; 0 for another code.
  double planeZoom(int plane) const;
  // The slice of vol shown in a plane: for the native of a pair whose template has a current
  // volume, the native slice nearest the template's slice position (-1 when that position lies
  // outside the native); otherwise vol's current slice. -1 without vol or for another plane.
  INT64 shownSlice(const CAnaDataqv* vol, int plane) const;
  // The plane image of a kind (columns x rows, bottom row first) and its header, or null.
  const RGBQUAD* planePixels(int plane, int kind) const;
  const BITMAPINFO* planeHeader(int plane, int kind) const;

  CAnaTempNativeDataqv* pair = nullptr;  // not owned
  int activeKind = kTemplate;
  BITMAPINFO* headers[3][kKinds] = {};   // owned; [plane slot][kind]
  RGBQUAD* colours[3][kKinds] = {};      // owned (malloc)
  CMBitmapx mergeBitmaps[3][kKinds];
  CBitmapHighQualityDrawqv drawers[3][kKinds];
  CAnaMutiDataIndex2Colorqv ramps;
  int centredInRect = 0;
  int focusScale = 0;
  COLORREF textColour = 0xFFFFFF;
  CFont font;
  int highQuality = 1;
  CPolyGonqv polygon;
  int autoZoom = 1;
  int centring = 1;
  int currentPlane = 10;
  double zoom[3] = {2.0, 2.0, 2.0};  // coronal, sagittal, axial: screen pixels per millimetre
  // Per plane (coronal, sagittal, axial): the screen point of millimetre 0 and the end point.
  int originX[3] = {}, originY[3] = {}, endX[3] = {}, endY[3] = {};
  double mergeWeight = 1.0;

 protected:
  // Index of a plane in zoom, originX ... (0 coronal, 1 sagittal, 2 axial); -1 otherwise.
  static int geometrySlot(int plane);
  int resolvePlane(int plane) const { return plane == -1 ? currentPlane : plane; }
  // The volume's in-plane sizes, spacings and millimetre origin components of a plane.
  struct PlaneAxes {
    INT64 cols = 0, rows = 0, depth = 0;
    double spaceH = 1, spaceV = 1, spaceD = 1;
    double originH = 0, originV = 0, originD = 0;
  };
  static bool axesOf(const CAnaDataqv& v, int plane, PlaneAxes& a);
  static INT64 currentSliceOf(const CAnaDataqv& v, int plane);
  // The zoom of a fit: the smaller of the two axes' fits, at least one pixel per voxel.
  static double fitZoom(int width, int height, const PlaneAxes& a);
  // Draws point pt of vol's voxel fiducials as a marker.
  int drawVoxelFid(CDC* dc, const CAnaDataqv& vol, CFiduciaryPtqv* pt, COLORREF colour, int plane);
};

class CAnaTempNatv2D02Basic : public CAnaTempNatv2D {
 public:
  int fidCntPtMm2ImgPixelZoom(int plane, double x, double y, double z, int& px, int& py, int& slice);
  int fidCntPtMm2ImgPixel_NoZoom(int plane, double x, double y, double z, int& px, int& py, int& slice);
  int fidCntPtMm2ImgVoxel(double x, double y, double z, INT64& vx, INT64& vy, INT64& vz);
  int imgVoxel2fidCntPtMm(INT64 vx, INT64 vy, INT64 vz, double& x, double& y, double& z);
  // The voxel of the active volume under a screen point (the slice axis at the shown slice);
  // 1 only when it lies inside the volume.
  int mousePt2ImgVxlFidCnt(CPoint point, int plane, INT64& vx, INT64& vy, INT64& vz);
  // The six voxel fiducials of vol as markers; 0 without DC or volume or with none set.
  int showAnaVoxelFids2FidCnt(CDC* dc, CAnaDataqv* vol, int plane);
  // One voxel fiducial of the active volume.
  int drawAnaVoxelFidPts2FidCnt(CDC* dc, CFiduciaryPtqv* pt, COLORREF colour, int plane);
  int set3PlaneZoom(double f);

 private:
  int mm2Pixel(int plane, double x, double y, double z, double f, int& px, int& py, int& slice);
};

class CAnaTempNatv2D03Temp : public CAnaTempNatv2D02Basic {
 public:
  // The plane image of vol (null: the current volume of kind; -1: the active kind) at a slice
  // (-1: the volume's current one; clamped into the volume) into the kind's buffers; the slice
  // used becomes the volume's current one. 0 without voxels, with a size not above 0 or when
  // memory runs out.
  int prepare2DisplayCoronal(CAnaDataqv* vol, int kind, int slice);
  int prepare2DisplaySagittal(CAnaDataqv* vol, int kind, int slice);
  int prepare2DisplayAxial(CAnaDataqv* vol, int kind, int slice);
  int prepare2DisplayPlane(CAnaDataqv* vol, int kind, int slice, int plane);
  // Prepare and draw the kind's image at its shown slice; the slice index, -1 when nothing was
  // drawn.
  int drawFidCntMriCoronal(int kind, CDC* dc);
  int drawFidCntMriSagital(int kind, CDC* dc);
  int drawFidCntMriAxial(int kind, CDC* dc);
  // The kind's image in a plane (-1: current; a valid code becomes current): the slice shown;
  // -1 with "Wrong paint plane" for another code; 0 without a current volume or voxels, with
  // the volume's 2D show switch off, or when the native has no slice at the template's position.
  int showStrImg2FidCnt(int kind, CDC* dc, int plane);

 private:
  int drawPlane(int kind, CDC* dc, int plane);
};

class CAnaTempNatv2D04Natv : public CAnaTempNatv2D03Temp {};

class CAnaTempNatv2D06MergTmpNtv : public CAnaTempNatv2D04Natv {
 public:
  // The template and native images of a plane averaged into the merged bitmap (kind 2), the
  // native placed by millimetres; 0 without both volumes or when the native has no slice there.
  int mergeAnaTmpNtv(CAnaDataqv* templ, CAnaDataqv* native, int plane);
  static RGBQUAD combineColorTmpNtv(RGBQUAD a, RGBQUAD b, double wa, double wb);
};

class CAnaTempNatv2D08Show : public CAnaTempNatv2D06MergTmpNtv {
 public:
  // The template, then the native over it; 0 without pair, else 1.
  int showAnaTmpNtv(CDC* dc, int plane);
  // Remembers the plane and prepares vol's image into the template's buffers.
  int prepare2Display(CAnaDataqv* vol, int plane, int slice);
};

class CAnaTempNatv2D09File : public CAnaTempNatv2D08Show {};
