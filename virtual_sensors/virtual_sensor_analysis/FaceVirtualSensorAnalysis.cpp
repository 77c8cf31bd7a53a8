// The statistics facade: makes its dialog on first use and shows it for a wave set.
#include "virtual_sensors/virtual_sensor_analysis/FaceVirtualSensorAnalysis.h"

#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_analysis/DlgVirtualSensorAnalysisStatistic.h"

CFaceVirtualSensorAnalysis::~CFaceVirtualSensorAnalysis() {
  delete statDlg;
  delete entropyDlg;
}

int CFaceVirtualSensorAnalysisqv::showDlgVsaStatist(int packageID, CArrayMEDataSetqv* dataSets,
                                                    CCoordinateProcessqv* coordinateProcess, CWnd*) {
  CDlgVirtualSensorAnalysisStatistic* dlg = settingsparts::modelessDialog(statDlg, nullptr, false);
  if (!dlg || !dlg->ensureAnalyzer()) return 0;
  dlg->bindData(packageID, dataSets, coordinateProcess);
  dlg->ShowWindow(SW_SHOW);
  dlg->reload();
  dlg->SetForegroundWindow();
  return 1;
}
