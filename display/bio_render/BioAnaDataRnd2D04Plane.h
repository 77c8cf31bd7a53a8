// CBioAnaDataRnd2D04Plane: drawing a plane of the bio-image with its overlays, the plane sizes
// and view parameters, screen points to image pixels, slice moves and the cross-hair readout.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D03FidCnt04Mri.h"

class CBioAnaDataRnd2D04Plane : public CBioAnaDataRnd2D03FidCnt07CoordinateTest {
 public:
  // The plane's preparation (-1: current; a valid code becomes current); "Wrong paint plane"
  // and 0 for another code.
  int prepare2Display(int slice, int plane);
  int prepare2DisplayAll();
  int update3PlaneDisplay(bool releaseHeaders, bool releaseBuffers);
  int updateVisiblePlaneDisplay();

  // Draws a plane with its information text, orientation letters and notes; the slice index,
  // 0 without words, -1 with "Wrong paint plane" for another plane code.
  int show2Plane(HDC hdc, CRect* window, int& left, int& top, int& width, int& height, float& zoom, int fit,
                 int centre, int plane);
  int displayCoronal(HDC hdc, CRect* window, int& left, int& top, int& width, int& height, float& zoom, int fit,
                     int centre);
  int displaySagital(HDC hdc, CRect* window, int& left, int& top, int& width, int& height, float& zoom, int fit,
                     int centre);
  int displayAxial(HDC hdc, CRect* window, int& left, int& top, int& width, int& height, float& zoom, int fit,
                   int centre);
  int showStructImag2DPlane(CDC* dc, CRect unused, int plane);

  int getPlaneSize(unsigned plane, int* w, int* h) const;
  int getPlaneViewPm(int& left, int& top, int& right, int& bottom, float& zoom, int plane) const;
  int setViewPlaneZoom(float zoom, int plane);
  float getViewPlaneZoom(int plane) const;
  int moveShowOrigin(int dx, int dy, int plane);
  int movePlaneViewPt(int step, int plane);
  int getDefaultLocationPlane(CRect window, bool fit, bool integerFit, int plane);

  int getVoxel4PtPlane(int& x, int& y, int& z, CRect window, CPoint point, int plane);
  int getVoxel4PtPlaneX(int& x, int& y, int& z, CPoint point, int plane, bool clampAndTest);
  int getVoxelOnPlane4cntPtX(double, double, double, int&, int&, int&, int) { return 1; }
  int _showPt2DataPt(CPoint screen, CPoint& image, CRect window, int unused, int plane);
  // A new point (the caller's) in image indices of the plane; "Wrong paint plane" and null for
  // another plane code.
  CPoint* correctPtOnPlane(CPoint* point, int plane);
  int correct2PtsOnPlane(CPoint& p1, CPoint& p2, int plane);
  int drawMousePtrInf(CDC* dc, CRect window, CPoint point, int plane);

  int setShowColorCodeMarks(bool v) {
    showColorCodeMarks = v ? 1 : 0;
    return v ? 1 : 0;
  }
  int getShowColorCodeMarks() const { return showColorCodeMarks; }

 private:
  int displayPlane(int plane, HDC hdc, CRect* window, int& left, int& top, int& width, int& height, float& zoom,
                   int fit, int centre);
  // Copies the plane's buffer into its rectangle (smooth drawer first when asked).
  void blitPlane(CDC& dc, int plane, int left, int top, int width, int height);
  bool correctPoint(CPoint& p, int plane) const;
};
