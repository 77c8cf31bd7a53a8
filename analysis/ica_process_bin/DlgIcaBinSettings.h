// CDlgIcaBinSettings: the ICA Pro settings dialog, bound to the Infomax/FastICA controller.
#pragma once

#include "analysis/ica_process_bin/DlgIcaSettingsBase.h"

// Adapts the shared ICA settings dialog to the Infomax/FastICA controller through the base's
// hooks, keeping a typed pointer that it does not own.
class CMeIcaBinqv;

class CDlgIcaBinSettings : public CDlgIcaSettingsBase {
 public:
  enum { IDD = 1239 };
  CDlgIcaBinSettings();
  void bind(CMeIcaBinqv* run, CArrayMEDataSetqv* list);

 protected:
  const char* const* algorithmNames(int& count) const override;
  const char* typeFormat() const override { return "Algorithm Type %d"; }
  int checkCounts(int n) override;
  void storeOwn() override;
  void loadOwn() override;
  // OnStart also refuses exactly this many samples, so four pass.
  INT64 fewestSamples() const override { return 3; }

 private:
  CMeIcaBinqv* m_pBin = nullptr;
};
