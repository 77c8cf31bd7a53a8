// CFaceVirtualSensorAnalysisqv: the statistics facade of virtual sensor waves; the document
// holds one per wave group. It opens the statistics dialog of one wave set of the current trial.
#pragma once

class CArrayMEDataSetqv;
class CCoordinateProcessqv;
class CDialog;
class CDlgVirtualSensorAnalysisStatistic;
class CWnd;

class CFaceVirtualSensorAnalysis {
 public:
  CFaceVirtualSensorAnalysis() = default;
  CFaceVirtualSensorAnalysis(const CFaceVirtualSensorAnalysis&) = delete;
  CFaceVirtualSensorAnalysis& operator=(const CFaceVirtualSensorAnalysis&) = delete;
  virtual ~CFaceVirtualSensorAnalysis();

  CDlgVirtualSensorAnalysisStatistic* statDlg = nullptr;  // owned; null until first shown
  CDialog* entropyDlg = nullptr;                          // owned; never made
};

class CFaceVirtualSensorAnalysisqv : public CFaceVirtualSensorAnalysis {
 public:
  // Shows the statistics dialog (made on the first call) for wave set packageID of the current
  // trial; 1, or 0 when the dialog or its analyzer cannot be made. parent is not used.
  int showDlgVsaStatist(int packageID, CArrayMEDataSetqv* dataSets, CCoordinateProcessqv* coordinateProcess,
                        CWnd* parent);
  int showDlgVsaEntropy(int, CArrayMEDataSetqv*, CCoordinateProcessqv*, CWnd*) { return 1; }
};
