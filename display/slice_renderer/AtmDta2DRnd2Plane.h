// CAtmDta2DRnd2Plane: one slice of the volume on a device context: the slice image of a plane
// fitted or kept at its zoom and origin, the orientation letters, the digitiser and note
// overlays; window points back to voxels and image pixels; slice stepping, moving and zooming.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt10CoordinateTest.h"

#include <memory>

class CAtmDta2DRnd2Plane : public CAtmDta2DRnd2FidCnt10CoordinateTest {
 public:
  CAtmDta2DRnd2Plane() = default;
  ~CAtmDta2DRnd2Plane() override;

  // Builds the image of a plane (-1: current; a valid code becomes current) for a slice; 0 with
  // "Wrong paint plane" for another code, which is not stored.
  int prepare2Display(int slice, int plane);
  int prepare2DisplayAll();
  int update3PlaneDisplay(bool cleanHeaders, bool cleanImages);
  // Rebuilds only the current plane's image; 0 without volume or with its 2D switch off.
  int updateVisiblePlaneDisplay();

  // Paints a plane into rect and reports where its image went. The slice index; 0 without
  // voxels; -1 for another plane code (not stored, no box: this runs while painting).
  int show2Plane(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom, int fitZoom, int centre,
                 int plane);
  // Only the slice image, at the stored geometry. Results as show2Plane; 0 also with the
  // volume's 2D switch off.
  int showStructImag2DPlane(CDC* dc, CRect rect, int plane);

  int getPlaneSize(unsigned plane, int* width, int* height);
  int getPlaneViewPm(int& x0, int& y0, int& x1, int& y1, float& zoom, int plane);
  int getDefaultLocationPlane(CRect rect, bool zoomed, bool fitToRect, int plane);
  int setViewPlaneZoom(float zoom, int plane);
  float getViewPlaneZoom(int plane);
  int moveShowOrigin(int dx, int dy, int plane);
  // Steps the plane's slice; past either end it wraps to the other end. The new slice.
  int movePlaneViewPt(int step, int plane);

  // The voxel under a window point of an image fitted into rect (zoom and centring as the
  // auto switches say): its grey value, -1 without voxels or, for another plane code, when the
  // indices passed in lie outside the volume.
  int getVoxel4PtPlane(int& x, int& y, int& z, CRect rect, CPoint pt, int plane);
  // The voxel under a window point at the stored geometry. With clampAndTest the indices are
  // clamped into the volume and the result is 1 only for a point on the drawn image.
  int getVoxel4PtPlaneX(int& x, int& y, int& z, CPoint pt, int plane, bool clampAndTest);
  int getVoxelOnPlane4cntPtX(double, double, double, int&, int&, int&, int) { return 1; }
  // The coronal image pixel (rows from the top) under a window point of the fitted image; the
  // other planes leave out as it is.
  int _showPt2DataPt(CPoint pt, CPoint& out, CRect rect, int plane, int unused);
  // Window points to the image pixels under them (rows from the top), clamped into the image.
  int correct2PtsOnPlane(CPoint& a, CPoint& b, int plane, int unused);
  std::unique_ptr<CPoint> correctPtOnPlane(const CPoint* pt, int plane, int unused);
  // The cross-hair through pt and the voxel readout in the top-left corner.
  int drawMousePtrInf(CDC* dc, CRect rect, CPoint pt, int plane);

 protected:
  // The current slice of a plane of the volume and the size of the axis its slices run along;
  // null and 0 without volume or for another plane code.
  INT64* sliceRef(int plane);
  INT64 axisSize(int plane) const;

  int displayCoronal(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom, int fitZoom,
                     int centre);
  int displaySagital(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom, int fitZoom,
                     int centre);
  int displayAxial(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom, int fitZoom,
                   int centre);

 private:
  int displayPlane(CDC* dc, CRect rect, int& x, int& y, int& width, int& height, float& zoom, int fitZoom,
                   int centre, int plane);
  int drawImage(CDC* dc, int plane);
  // The image pixel (column, row from the top) under a window point for a zoom and origin.
  static void pixelUnder(CPoint pt, int x0, int y0, double zoom, INT64& column, INT64& row);
  // Zoom and origin of an image fitted into rect by the auto switches.
  void fittedGeometry(CRect rect, INT64 cols, INT64 rows, double& zoom, int& x0, int& y0) const;
  bool volumeReady() const;
};
