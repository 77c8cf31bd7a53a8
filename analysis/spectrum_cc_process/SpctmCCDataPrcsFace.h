// CSpctmCCDataPrcsFace and CSpctmCCDataPrcsFaceqv: the program's road to the frequency-domain
// cross-channel processor. The facade is itself the processor; it keeps one modeless settings
// dialog, made on first use, whose Start runs the processor on a worker thread, and runs the
// small settings dialog that the time-frequency analysis opens.
#pragma once

#include "analysis/spectrum_cc_process/SpctmDataCxC.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgSpctmCohSet;
class CSpctmCxcTimFreqLink;
class CTimFreqCrossChnl;

class CSpctmCCDataPrcsFace : public CSpctmDataCxCqv {
 public:
  CSpctmCCDataPrcsFace() = default;
  CSpctmCCDataPrcsFace(const CSpctmCCDataPrcsFace&) = default;
  CSpctmCCDataPrcsFace& operator=(const CSpctmCCDataPrcsFace&) = default;
  virtual ~CSpctmCCDataPrcsFace() = default;
};

class CSpctmCCDataPrcsFaceqv : public CSpctmCCDataPrcsFace {
 public:
  CSpctmCCDataPrcsFaceqv();
  // It owns its dialog: it is not copied.
  CSpctmCCDataPrcsFaceqv(const CSpctmCCDataPrcsFaceqv&) = delete;
  CSpctmCCDataPrcsFaceqv& operator=(const CSpctmCCDataPrcsFaceqv&) = delete;
  // Deletes the dialog (which stops and waits for a running worker) before the processor goes.
  ~CSpctmCCDataPrcsFaceqv() override;

  // Shows the modeless settings dialog for the list; 1, or 0 when it cannot be made.
  int computSpctmDataCoh(CArrayMEDataSetqv* list);
  // The operator, sum and causality settings of the time-frequency analysis' runs, modal; 1 on
  // Ok.
  int showDlgCwtGbtCCDSet(CArrayMEDataSetqv* list);
  CDlgSpctmCohSet* settingsDialog() const { return settingsDlg; }
  // This facade as the time-frequency analysers' cross-channel processor (owned here).
  CTimFreqCrossChnl* timeFrequencyLink();

 private:
  CDlgSpctmCohSet* settingsDlg = nullptr;
  std::unique_ptr<CSpctmCxcTimFreqLink> link;
};
