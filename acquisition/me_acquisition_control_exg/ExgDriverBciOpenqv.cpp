// The complete dongle driver: its setup dialog and the sampling-rate list.
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"

#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"

// A null argument leaves the driver's present config, facade or data in place. The dialog is made
// on the first call and kept in m_pDlgSetup for later ones; 0 means that it could not be made.
int CExgDriverBciOpenqv::showDlgOpenBciSetting(CHdwrConfigqv* config, CFaceFtdiCdmqv* ftdi, CMeAcqDataqv* data) {
  if (config) setConfigUser(config);
  if (ftdi) m_pFtdi = ftdi;
  if (data) m_pData = data;
  if (!m_pDlgSetup) m_pDlgSetup = exgsetupdlg::create(this);
  if (!m_pDlgSetup) return 0;
  m_pDlgSetup->ShowWindow(SW_SHOW);
  exgsetupdlg::refresh(m_pDlgSetup);
  if (!exgsetupdlg::cleanList(m_pDlgSetup)) AfxMessageBox("Clean all items error");
  const int type = configuredType();
  if ((type == int(kTypeCyton) || type == int(kTypeDaisy)) && getDevice(0) && m_pDevice->m_pChnlGeom) {
    const int count = int(m_pDevice->m_pChnlGeom->Size());
    // A channel without a settings record is passed over, while the first row that cannot be added
    // ends the filling.
    for (int i = 0; i < count; ++i)
      if (getChnlParam(i) && !exgsetupdlg::addRow(m_pDlgSetup, i)) break;
  }
  exgsetupdlg::setListStyles(m_pDlgSetup);
  return 1;
}

int CExgDriverBciOpenqv::setCombSamplingRate(CComboBox& combo) {
  combo.ResetContent();
  const char* text = "No Device";
  if (m_pDevice) {
    const unsigned type = m_pDevice->GetType();
    // A type other than Cyton or Daisy still gets an entry, so that SetCurSel(0) has an item to
    // select.
    text = type == kTypeCyton ? "250 Hz" : type == kTypeDaisy ? "125 Hz" : "? Hz";
  }
  combo.AddString(text);
  combo.SetCurSel(0);
  return 1;
}

int CExgDriverBciOpenqv::getSampleRate(CComboBox* combo) {
  if (combo) setCombSamplingRate(*combo);
  // Without a device the stored m_dSampleRate is returned, its fraction cut off.
  return int(m_pDevice ? getCmbSampleRate() : m_dSampleRate);
}
