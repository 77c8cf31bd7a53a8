// CAtmDta2DRnd: the first layer of the 2D slice renderer: the volume it draws, the view plane,
// one zoom and image rectangle per plane, pixel / millimetre / voxel conversions, the fit-to-
// window layouts and the mask-drawn ellipse outlines.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include <algorithm>
#include <cmath>

class CAnaDataqv;
class CDC;
struct HDC__;
typedef HDC__* HDC;

// Plane codes of the renderer; -1 stands for the current view plane.
inline constexpr int kPlaneCoronal = 10;
inline constexpr int kPlaneSagittal = 11;
inline constexpr int kPlaneAxial = 12;
inline bool isViewPlane(int plane) { return plane == kPlaneCoronal || plane == kPlaneSagittal || plane == kPlaneAxial; }
// isViewPlane, telling the user "Wrong paint plane" when it is not.
bool warnUnlessViewPlane(int plane);
// Index of a plane in imgLeft ... imgBottom: 0 axial, 1 coronal, 2 sagittal; -1 for another code.
inline int planeSlot(int plane) {
  return plane == kPlaneAxial ? 0 : plane == kPlaneCoronal ? 1 : plane == kPlaneSagittal ? 2 : -1;
}
// The voxel of a volume (anatomical or bio-image) under a view plane's pixel: the pixel's column
// and its row counted up from the plane's bottom, the plane's own slice for the third index.
template <class Volume>
void planeVoxel(const Volume& v, int plane, INT64 column, INT64 up, INT64& vx, INT64& vy, INT64& vz) {
  if (plane == kPlaneCoronal) vx = column, vy = up, vz = v.planeZ;
  else if (plane == kPlaneSagittal) vx = v.planeX, vy = up, vz = column;
  else vx = column, vy = v.planeY, vz = up;
}
// The voxel's indices held inside the volume (0 on an empty side).
template <class Volume>
void heldVoxel(const Volume& v, INT64 vx, INT64 vy, INT64 vz, int& x, int& y, int& z) {
  auto held = [](INT64 i, INT64 size) { return static_cast<int>(std::max<INT64>(0, std::min(i, size - 1))); };
  x = held(vx, v.dimX);
  y = held(vy, v.dimY);
  z = held(vz, v.dimZ);
}
// The whole image pixel under a screen offset at a zoom (1 for a zoom not above 0), rounded down
// on both sides of the origin, so that a point left of or above the plane gets a negative index
// instead of pixel 0.
inline INT64 pixelUnderOffset(double offset, double zoom) {
  return static_cast<INT64>(std::floor(offset / (zoom > 0 ? zoom : 1.0)));
}
// The voxel under a screen point of a plane of `rows` rows drawn in left..right by top..bottom
// at zoom (rows run bottom-up). With clampAndTest the indices are held inside the volume and the
// result is 1 only for a point on the drawn plane; otherwise they are as they fall, and 1.
template <class Volume>
int voxelUnderPoint(const Volume& v, int plane, INT64 rows, CPoint pt, INT32 left, INT32 top, INT32 right,
                    INT32 bottom, double zoom, bool clampAndTest, int& x, int& y, int& z) {
  const INT64 column = pixelUnderOffset(pt.x - left, zoom);
  const INT64 up = rows - 1 - pixelUnderOffset(pt.y - top, zoom);
  INT64 vx, vy, vz;
  planeVoxel(v, plane, column, up, vx, vy, vz);
  if (!clampAndTest) {
    x = static_cast<int>(vx), y = static_cast<int>(vy), z = static_cast<int>(vz);
    return 1;
  }
  heldVoxel(v, vx, vy, vz, x, y, z);
  return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom ? 1 : 0;
}
// The drawing rectangle of a plane from the per-plane arrays (indexed by planeSlot) and its
// zoom into the outputs; nothing for a code without a slot.
inline void copyPlaneView(int plane, double zoom, const INT32 (&l)[3], const INT32 (&t)[3], const INT32 (&r)[3],
                          const INT32 (&b)[3], int& left, int& top, int& right, int& bottom, float& zoomOut) {
  const int k = planeSlot(plane);
  if (k < 0) return;
  left = l[k], top = t[k], right = r[k], bottom = b[k];
  zoomOut = static_cast<float>(zoom);
}
// The default place of a w x h plane in a window: centred at zoom 1, or with fit at the whole
// number min(width / w, height / h) (at least 1) when integerFit, else at `zoom`. The chosen
// zoom into d; false, with nothing set, for an empty plane.
inline bool defaultPlacement(CRect window, INT64 w, INT64 h, bool fit, bool integerFit, double zoom, double& d,
                             INT32& left, INT32& top) {
  if (w <= 0 || h <= 0) return false;
  const INT64 ww = window.Width(), wh = window.Height();
  d = 1.0;
  if (fit) d = integerFit ? static_cast<double>(std::max<INT64>(1, std::min(ww / w, wh / h))) : zoom;
  const INT64 sw = static_cast<INT64>(w * d), sh = static_cast<INT64>(h * d);
  left = static_cast<INT32>((ww - sw) * 0.5);
  top = static_cast<INT32>((wh - sh) * 0.5);
  return true;
}
// The three planes prepared again, their headers and colour buffers released first when asked.
template <class Renderer>
int updateAllPlanes(Renderer& r, bool releaseHeaders, bool releaseBuffers) {
  if (releaseHeaders) r._clean3BMhdr();
  if (releaseBuffers) r._clean3PlaneColor();
  return r.prepare2DisplayAll();
}

class CAtmDta2DRnd {
 public:
  CAtmDta2DRnd();
  CAtmDta2DRnd(const CAtmDta2DRnd&) = delete;
  CAtmDta2DRnd& operator=(const CAtmDta2DRnd&) = delete;
  virtual ~CAtmDta2DRnd();

  int getCurrentViewPlane() const { return static_cast<int>(currentViewPlane); }
  // 10, 11 or 12 become current (1); any other code changes nothing (0).
  int setCurrentViewPlane(int code);
  unsigned getShowFocusScale() const { return focusScale; }
  int getViewPoint() const;
  int getViewRange() const;

  int drawEllipse(CDC* dc, int left, int top, int right, int bottom);
  int drawEllipseR(CDC* dc, int cx, int cy, int a, int b, double angle);
  int drawRect(CDC* dc, CPoint p1, CPoint p2);
  // The given polygon, or the working polygon when null, with the current pen; 0 without a
  // device context.
  int drawPolygon(CDC* dc, const CPolyGonqv* shape = nullptr) const;

  // Window pixel to centre-relative mm and back; another plane code leaves the outputs as
  // they are. Both return 1.
  int centerPt4showPlanePt(int px, int py, double& x, double& y, double& z, int plane);
  int centerPt2showPlanePt(double x, double y, double z, int& px, int& py, int plane);
  // Grey value of an in-plane voxel: 0 outside the volume, -1 without voxels or for another
  // plane code. Slice -1 is the plane's current slice.
  int getPixel4Pt(int i, int j, float unused, int slice, int plane);

  int autoFit2Dshow(CRect window, int autoZoomOn, int autoCentreOn, int plane);
  // Lays out a physical extent; the volume's sizes and slices stay as they are (its voxel
  // block is not reallocated here, so it must not be told other sizes).
  int autofit2DShowX(CRect window, double sizeX, double sizeY, double sizeZ, double offsetX, double offsetY,
                     double offsetZ, int plane);
  int autoFit2DShowRectCnt(CRect window, int autoZoomOn, int plane);

  // The plane code for -1, else the code itself.
  int resolvePlane(int plane) const { return plane == -1 ? static_cast<int>(currentViewPlane) : plane; }
  // The zoom of a plane (10, 11, 12); 0 for another code.
  double planeZoom(int plane) const;
  // In-plane sizes (horizontal, vertical) of a plane of the volume; 0 without one.
  bool planeSize(int plane, INT64& w, INT64& h) const;

  CAnaDataqv* anaData = nullptr;  // the volume drawn; not owned
  INT32 centreAnchored = 0;
  INT32 reservedSettingA = 0;
  INT32 focusShown = 0;
  UINT32 focusScale = 0;  // 0 g256, 1 c512, 2 c768, 3 c1024, 4 gRaw
  INT32 reservedSettingB = 0;
  CPen dashDotPen1, dashDotPen2;
  UINT32 notesShown = 1;
  UINT32 highQualityScaling = 1;
  INT32 autoZoom = 1;
  UINT32 autoCentre = 1;
  UINT32 currentViewPlane = kPlaneCoronal;
  // What the MRI viewer takes over into its view when a volume is attached: its mouse-tool code
  // and background colour (the viewer's own starting values).
  INT32 viewerMouseTool = 16;
  COLORREF viewerBackground = 0;
  double zoomCoronal = 1.0, zoomSagittal = 1.0, zoomAxial = 1.0;
  INT32 imgLeft[3] = {}, imgTop[3] = {}, imgRight[3] = {}, imgBottom[3] = {};
  INT32 displaySwitches[6] = {0, 0, 1, 1, 0, 0};
  // The working polygon, in the (u, v) pixels of the current plane; the segmentation tools
  // build it and ask which voxels lie inside.
  CPolyGonqv polygon;

};
