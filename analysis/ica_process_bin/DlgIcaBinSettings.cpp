// The ICA Pro dialog's own list, checks and settings.
#include "analysis/ica_process_bin/DlgIcaBinSettings.h"

#include "analysis/ica_process_bin/MeIcaBin.h"

#include "afx/MessageBox.h"

namespace {
// Fits the ICA Pro dialog to its controller. The template is registered during static
// initialisation, and the base class then calls back for the algorithm list, the count checks and
// the two settings stored here. Storing and loading these do nothing until bind has supplied the
// controller.
const bool registered =
    CDlgIcaSettingsBase::registerTemplate(CDlgIcaBinSettings::IDD, "ICA Setting Prof", "Infomax ICA Extended", false);
}

CDlgIcaBinSettings::CDlgIcaBinSettings() : CDlgIcaSettingsBase(IDD, "ICA Setting Pro") { m_nAlgorithm = 0; }

void CDlgIcaBinSettings::bind(CMeIcaBinqv* run, CArrayMEDataSetqv* list) {
  m_pBin = run;
  bindRun(run, list);
}

const char* const* CDlgIcaBinSettings::algorithmNames(int& count) const {
  static const char* const names[] = {"Infomax ICA", "Fast ICA"};
  count = 2;
  return names;
}

int CDlgIcaBinSettings::checkCounts(int n) {
  if (m_nCount < static_cast<INT64>(m_nIcaNumber) * m_nIcaNumber) {
    CString text;
    text.Format("It is recommended that sample size >= ICs^2 (%d->%d), continue?", m_nIcaNumber,
                m_nIcaNumber * m_nIcaNumber);
    if (AfxMessageBox(text, MB_YESNO) != IDYES) return 0;
  }
  // Index 0 is Infomax, which must have as many components as channels; Fast ICA, index 1, skips
  // this test.
  if (m_nAlgorithm == 0 && m_nIcaNumber != n) {
    AfxMessageBox("ICA Informax assumes ICs == channels");
    return 0;
  }
  m_nCount = m_nLast - m_nFirst + 1;
  // Equality is refused too: with 32 channels, 32 samples fail and 33 pass.
  if (m_nCount <= n) {
    CString text;
    text.Format("Selected sample size must be larger than number of channels (%d)", n);
    AfxMessageBox(text);
    return 0;
  }
  return 1;
}

void CDlgIcaBinSettings::storeOwn() {
  if (!m_pBin) return;
  m_pBin->channelCount = m_nChannelNumber;
  m_pBin->extended = m_nOption;
}

void CDlgIcaBinSettings::loadOwn() {
  if (m_pBin) m_nOption = m_pBin->extended;
}
