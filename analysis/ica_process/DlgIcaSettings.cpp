// The ICA Std dialog's own list, checks and settings.
#include "analysis/ica_process/DlgIcaSettings.h"

#include "analysis/ica_process/MeIca.h"

#include "afx/MessageBox.h"

namespace {
// The constant exists for its initialiser, which registers the dialog template during static
// initialisation.
const bool registered = CDlgIcaSettingsBase::registerTemplate(CDlgIcaSettings::IDD, "ICA Setting Std",
                                                              "Compute IC Sources with Trained Data", true);
}

CDlgIcaSettings::CDlgIcaSettings() : CDlgIcaSettingsBase(IDD, "ICA Settings") { m_nAlgorithm = 1; }

void CDlgIcaSettings::bind(CMeIcaqv* run, CArrayMEDataSetqv* list) {
  // Set before bindRun, so that a loadOwn or storeOwn reached from there already finds the run.
  m_pStd = run;
  bindRun(run, list);
}

const char* const* CDlgIcaSettings::algorithmNames(int& count) const {
  static const char* const names[] = {"Fast ICA", "Info ICA", "Neur ICA"};
  count = 3;
  return names;
}

// Both ends of the range count, so 0 to 99 is 100 samples. With 10 channels, up to 10 samples are
// refused, 11 to 99 need the user's consent and 100 pass silently.
int CDlgIcaSettings::checkCounts(int n) {
  m_nCount = m_nLast - m_nFirst + 1;
  CString text;
  if (m_nCount <= n) {
    text.Format("Selected sample size must be larger than number of channels (%d)", n);
    AfxMessageBox(text);
    return 0;
  }
  if (m_nCount < static_cast<INT64>(n) * n) {
    text.Format("It is recommended that sample size = Channels^2 (%d->%d), continue?", n, n * n);
    if (AfxMessageBox(text, MB_YESNO) != IDYES) return 0;
  }
  return 1;
}

// Mirrors loadOwn field by field; without a bound run both do nothing.
void CDlgIcaSettings::storeOwn() {
  if (!m_pStd) return;
  m_pStd->lagCount = m_nLagCount;
  m_pStd->trainedData = m_nOption;
}

void CDlgIcaSettings::loadOwn() {
  if (!m_pStd) return;
  m_nLagCount = m_pStd->lagCount;
  m_nOption = m_pStd->trainedData;
}
