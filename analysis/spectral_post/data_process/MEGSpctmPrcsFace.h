// The spectral processing facade: the processing core and the dialogs the main program shows.
#pragma once

#include "analysis/spectral_post/data_process/SpctmDataBasic.h"

class CDlgSelectClassOperator;
class CDlgSpctmDataPrcs;
class CDlgSpctmFreqJustify;
class CDlgSpctmMultiTrlPrcs;
class CDlgSpctmPowerPhaseCmpt;

class CMEGSpctmPrcsFaceqv : public CMEGSpctmPrcsFace {
 public:
  CMEGSpctmPrcsFaceqv() = default;
  ~CMEGSpctmPrcsFaceqv();
  CMEGSpctmPrcsFaceqv(const CMEGSpctmPrcsFaceqv&) = delete;
  CMEGSpctmPrcsFaceqv& operator=(const CMEGSpctmPrcsFaceqv&) = delete;

  // Shows the Spectral Processor (made on first use) on the list and refreshes it; 1.
  int showDlgSpctmDataPrcs(CArrayMEDataSetqv* list);
  // Shows the multi-trial dialog (made on first use) on the list and refills its lists; 1.
  int showDlgSpctmMultiTrlPrcs(CArrayMEDataSetqv* list);
  // Shows the class operator dialog (made on first use) on the list; 1.
  int showDlgSpctmSelectClassOperator(CArrayMEDataSetqv* list);
  // Shows the trial spectral data process dialog (made on first use) on the list; 1.
  int showDlgSpctmFreqJustify(CArrayMEDataSetqv* list);
  // Shows the power/phase dialog (made on first use) on the list; 1.
  int showDlgSpctmPowerPhaseCmpt(CArrayMEDataSetqv* list);

  CDlgSpctmDataPrcs* m_pDlgDataPrcs = nullptr;
  CDlgSelectClassOperator* m_pDlgClassOperator = nullptr;
  CDlgSpctmPowerPhaseCmpt* m_pDlgPowerPhase = nullptr;
  CDlgSpctmFreqJustify* m_pDlgFreqJustify = nullptr;
  CDlgSpctmMultiTrlPrcs* m_pDlgMultiTrl = nullptr;
};
