// CDlgIcaSettings: the ICA Std settings dialog, bound to the FastICA/SOBI controller.
#pragma once

#include "analysis/ica_process_bin/DlgIcaSettingsBase.h"

// Adapts the base settings dialog to one controller type through virtual overrides; the controller
// is held as a raw pointer, null at first and not owned here, so it must outlive the dialog.
class CMeIcaqv;

class CDlgIcaSettings : public CDlgIcaSettingsBase {
 public:
  enum { IDD = 1229 };
  CDlgIcaSettings();
  void bind(CMeIcaqv* run, CArrayMEDataSetqv* list);

 protected:
  const char* const* algorithmNames(int& count) const override;
  const char* typeFormat() const override { return "ICA Type %d"; }
  int checkCounts(int n) override;
  void storeOwn() override;
  void loadOwn() override;
  INT64 fewestSamples() const override { return 0; }

 private:
  CMeIcaqv* m_pStd = nullptr;
};
