// CAnaDatAnalyzeqv: the volume analyser as the MRI viewer holds it, with the operations that
// bring up its result window.
#pragma once

#include "anatomy/analysis_data_analyze/AnaDatAnalyze2calculate.h"

class CWnd;

class CAnaDatAnalyzeqv : public CAnaDatAnalyze2calculate {
 public:
  CAnaDatAnalyzeqv() = default;
  ~CAnaDatAnalyzeqv() override = default;

  // Shows the result window (made on first need) in front; next to the caller's client area
  // (right edges aligned, 10 pixels below its top) when one is given. 1.
  int setForegroundWindow(CWnd* caller);
  // Shows the result window (made on first need) and makes this analyser its owner, so that
  // its "Reset" also starts a new result text here. 1.
  int showAnalyzeResult(CWnd* parent);
};
