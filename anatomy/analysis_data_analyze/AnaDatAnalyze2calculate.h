// CAnaDatAnalyze2calculate: the analyser's polygon, which the viewer fills while the user
// draws, and its area written to the result window.
#pragma once

#include "anatomy/analysis_data_analyze/AnaDatAnalyze.h"
#include "anatomy/analysis_data_analyze/ROI.h"

class CAnaDatAnalyze2calculate : public CAnaDatAnalyze1Measurement {
 public:
  CAnaDatAnalyze2calculate() = default;
  ~CAnaDatAnalyze2calculate() override = default;

  // Area in mm² of the polygon, written to the result window; pt is not used. The area
  // truncated to a whole number; 0 at once without renderer or volume.
  int getRoiArea(CPoint pt);

  CROIqv polygon;
};
