// CAnaDatAnalyze4PixelSPM: the analyser layer that counts the voxels of a mark class or of the
// grey display window, on the slice the renderer shows or over the whole volume, and writes the
// figures to the analyser's result window through the same header and result steps as the
// measurements.
#pragma once

#include "anatomy/analysis_data_analyze/AnaDatAnalyze2calculate.h"

class CAnaDatAnalyze4PixelSPM : public CAnaDatAnalyze2calculate {
 public:
  CAnaDatAnalyze4PixelSPM() = default;
  ~CAnaDatAnalyze4PixelSPM() override = default;

  // Slice forms: 0 without renderer or volume, or (after "Measuring Wrong paint plane") on a
  // plane other than 10, 11, 12; else 1, or for the visible range the count inside the window.
  int getMk1PointInfo2D();
  int getMk2PointInfo2D();
  int getMk3PointInfo2D();
  int getMksPointInfo2D();
  int getVisiblePointInfo2D();
  // Volume forms: 0 without renderer or volume; else the count of the class (inside the window).
  int getMk1PointInfo3D();
  int getMk2PointInfo3D();
  int getMk3PointInfo3D();
  int getMksPointInfo3D();
  int getVisiblePointInfo3D();

 private:
  // The header step of a count: the later header is the first one after a newline.
  void countHeader(int kind, const char* header, const char* firstCaption, const char* laterCaption);
  int markSlice(int mark, int kind, const char* name);
  int markVolume(int mark, int kind, const char* name);
  int visible(bool slice);
};
