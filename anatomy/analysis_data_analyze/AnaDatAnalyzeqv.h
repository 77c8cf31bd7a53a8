// CAnaDatAnalyzeqv: the volume analyser as the MRI viewer holds it, with the operations that
// bring up its result window and the toolbar of the voxel counts.
#pragma once

#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount4PixelSPM.h"

class CDlgSgmntSPMAnalyze;
class CWnd;

class CAnaDatAnalyzeqv : public CAnaDatAnalyze4PixelSPM {
 public:
  CAnaDatAnalyzeqv() = default;
  // The toolbar belongs to one analyser; a copy would destroy it twice.
  CAnaDatAnalyzeqv(const CAnaDatAnalyzeqv&) = delete;
  CAnaDatAnalyzeqv& operator=(const CAnaDatAnalyzeqv&) = delete;
  // Destroys the toolbar and its window.
  ~CAnaDatAnalyzeqv() override;

  // Shows the result window (made on first need) in front; next to the caller's client area
  // (right edges aligned, 10 pixels below its top) when one is given. 1.
  int setForegroundWindow(CWnd* caller);
  // Shows the result window (made on first need) and makes this analyser its owner, so that
  // its "Reset" also starts a new result text here. 1.
  int showAnalyzeResult(CWnd* parent);

  // Makes the renderer the analyser's, creates the toolbar on first use, hands it the analyser
  // and the result window (created beside the viewer when there is none) and shows both; 1.
  int showSgmntSPMToolbar(CWnd* viewer, CAtmDta2DRndqv* renderer);
  CDlgSgmntSPMAnalyze* getSgmntSPMToolbar() const { return m_toolbar; }

 private:
  CDlgSgmntSPMAnalyze* m_toolbar = nullptr;  // owned
};
