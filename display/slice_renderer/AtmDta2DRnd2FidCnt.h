// CAtmDta2DRnd2FidCnt00Basic to CAtmDta2DRnd2FidCnt02Dpl: head coordinates (mm) to voxels and
// window pixels in the fiducial-centred displays, the fiducial points, and the digitiser
// overlay (head shape, sensors, fiducials and the live tracking pointer).
#pragma once

#include "display/slice_renderer/AtmDta2DRnd02Notes.h"

#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"

#include <memory>

class CDigitDataqv;
class CLxyzRxyz;

class CAtmDta2DRnd2FidCnt00Basic : public CAtmDta2DRnd02Notes {
 public:
  CAtmDta2DRnd2FidCnt00Basic() = default;
  ~CAtmDta2DRnd2FidCnt00Basic() override = default;

  // Head mm to window pixel and slice index; the outputs start at 0. 0 without a volume or
  // for another plane code (no message: this runs while painting).
  int fidCntPtMm2ImgPixelZoom(int plane, double x, double y, double z, int& px, int& py, int& slice);
  int fidCntPtMm2ImgPixel_NoZoom(int plane, double x, double y, double z, int& px, int& py, int& slice);
  int fidCntPtMm2ImgVoxel(double x, double y, double z, INT64& vx, INT64& vy, INT64& vz);
  int imgVoxel2fidCntPtMm(INT64 vx, INT64 vy, INT64 vz, double& x, double& y, double& z);
  // The voxel under a window point; the outputs are written in any case, 1 only inside.
  int mousePt2ImgVxlFidCnt(CPoint pt, int plane, INT64& vx, INT64& vy, INT64& vz);

  int showSnsSrcFids2FidCnt(CDC* dc, CFiducialqv* set, int plane);
  int drawSnsSrcFidPts2FidCnt(CDC* dc, CFiduciaryPtqv* pt, COLORREF colour, int plane);
  int showAnaVoxelFids2FidCnt(CDC* dc, CAnaDataqv* volume, int plane);
  int drawAnaVoxelFidPts2FidCnt(CDC* dc, CFiduciaryPtqv* pt, COLORREF colour, int plane);

  // The current slice of a plane of the volume (coronal planeZ, sagittal planeX, axial planeY).
  INT64 planeSlice(int plane) const;

 private:
  int pixelOf(int plane, double x, double y, double z, double zoomFactor, int& px, int& py, int& slice);
  // Draws a point of the given style and size at (px, py) when it lies within one slice.
  int drawFidShape(CDC& dc, const CFiduciaryPtqv& pt, COLORREF colour, int px, int py, INT64 sliceOfPoint,
                   int plane);
};

class CAtmDta2DRnd2FidCnt01Digit : public CAtmDta2DRnd2FidCnt00Basic {
 public:
  CAtmDta2DRnd2FidCnt01Digit() = default;
  ~CAtmDta2DRnd2FidCnt01Digit() override = default;

  int setDigitData(CDigitDataqv* data) {
    digitData = data;
    return 1;
  }
  bool setShowSphereDigitPtr(bool show) {
    const bool was = showTrackPointer;
    showTrackPointer = show;
    return was;
  }
  bool getShowSphereDigitPtr() const { return showTrackPointer; }
  int setDigitTrackPtrSize(float size);
  int setDisplayPlanes4DigitTrakPtr(float x, float y, float z);
  int showDigit(CDC* dc, int x0, int y0, float zoom, int plane, int slice);

  CDigitDataqv* digitData = nullptr;  // not owned
  std::unique_ptr<CSphereqv> trackPointer;
  bool showTrackPointer = true;
  bool showFiducialPts = true;
  bool showSensorPts = true;
  bool showShapePts = true;
  bool showDigitOverlay = true;

 private:
  int showDigitShape(CDC* dc, int x0, int y0, float zoom, int plane, int slice);
  int showDigitSensor(CDC* dc, int x0, int y0, float zoom, int plane, int slice);
  int showDigitFiduciaryPts(CDC* dc, int x0, int y0, float zoom, int plane, int slice);
  int showDigitPtr(CDC* dc, int x0, int y0, float zoom, int plane, int slice);
  int drawDigitFiduciaryPts(CDC* dc, int x0, int y0, float zoom, int plane, int slice, CLxyzRxyz* location,
                            COLORREF colour);
  void makeTrackPointer();
};

class CAtmDta2DRnd2FidCnt02Dpl : public CAtmDta2DRnd2FidCnt01Digit {
 public:
  CAtmDta2DRnd2FidCnt02Dpl() = default;
  ~CAtmDta2DRnd2FidCnt02Dpl() override = default;
};
