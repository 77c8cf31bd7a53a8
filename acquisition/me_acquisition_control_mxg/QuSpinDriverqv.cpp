// The QuSpin driver as the facade holds it: the rate list and the setup dialog.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"

#include "acquisition/me_acquisition_control_mxg/DlgSetupQuSpinMagsns.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"

#include <new>

CQuSpinDriverqv::CQuSpinDriverqv() = default;

// Stopping takes two steps because requestStop only raises the flag; the joins that follow wait
// until nothing else uses the records freed below.
CQuSpinDriverqv::~CQuSpinDriverqv() {
  // The readers end first: the dialog's refresh and the readers share the sensor records.
  requestStop(m_nStopAcq);
  joinAcquisition();
  stopStatusReader();
  if (m_pDlgSetup) {
    if (m_pDlgSetup->GetSafeHwnd()) m_pDlgSetup->DestroyWindow();
    delete m_pDlgSetup;
    m_pDlgSetup = nullptr;
  }
  cleanDevice();
}

int CQuSpinDriverqv::setCombSamplingRate(CComboBox& combo) {
  combo.ResetContent();
  if (!m_pDevice)
    combo.AddString(CString("No Device"));
  else if (m_pDevice->m_nLinkType == LINK_QUSPIN_OPM)
    combo.AddString(CString("200 Hz"));
  else
    combo.AddString(CString("? Hz"));
  combo.SetCurSel(0);
  return 1;
}

int CQuSpinDriverqv::showDlgQuspinSetting(CHdwrConfigqv*, CMeAcqDataqv*) {
  // Read once, before the message box, so that the question and the later choice about the status
  // reader rest on the same answer.
  const bool acquiring = isMonitRecordStream() == 1;
  if (acquiring && AfxMessageBox("Data Moinitoring/Recording in progress!!! Continue", MB_YESNO) == IDNO) return 0;
  if (!m_pDlgSetup) {
    auto* dlg = new (std::nothrow) CDlgSetupQuSpinMagsns(nullptr);
    if (!dlg) return 0;
    // The member is set only after Create succeeds, so a failed attempt leaves it null and the
    // next call tries again.
    if (!dlg->Create(CDlgSetupQuSpinMagsns::IDD, nullptr)) {
      delete dlg;
      return 0;
    }
    m_pDlgSetup = dlg;
  }
  m_pDlgSetup->setDriver(this);
  m_pDlgSetup->ShowWindow(SW_SHOW);
  // With m_nCurSns 0 and a sensor there, the label reads "ZFM0"; it reaches the control only
  // through the UpdateData(FALSE) below.
  if (getMagsnsParam(m_nCurSns))
    m_pDlgSetup->m_sSelected.Format("ZFM%d", m_nCurSns);
  else
    m_pDlgSetup->m_sSelected = "No Select";
  m_pDlgSetup->UpdateData(FALSE);
  m_pDlgSetup->fillList();
  // The status reader is started only when no acquisition was running on entry.
  if (!acquiring) {
    CWaitCursor wait;
    m_pDlgSetup->UpdateData(TRUE);
    checkStartReadQzfmStat();
    m_pDlgSetup->UpdateData(FALSE);
  }
  return 1;
}
