// The complete controller on the Wi-Fi shield: the sampling-rate list of the built-in tables and
// the two setup dialogs, reached through the dialog operations.
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"

#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "core/tables/AcquisitionLists.h"

FaceBoardShimDialogOps CFaceBoardShimqv::s_dialogOps;

CFaceBoardShimqv::~CFaceBoardShimqv() {
  // The reader ends first: the dialogs and the utility may be looked at while it runs.
  m_nAcqStop.store(1);
  joinAcqThreads();
  if (m_pDlgShield && m_dialogOps.destroyShield) m_dialogOps.destroyShield(m_pDlgShield);
  if (m_pDlgElectrode && m_dialogOps.destroyElectrode) m_dialogOps.destroyElectrode(m_pDlgElectrode);
  m_pDlgShield = nullptr;
  m_pDlgElectrode = nullptr;
  if (m_pWifi && m_dialogOps.destroyWifi) {
    m_dialogOps.destroyWifi(m_pWifi);
    m_pWifi = nullptr;
  }
}

int CFaceBoardShimqv::setCombSamplingRate(CComboBox& combo) {
  combo.ResetContent();
  CMeBoardqvWifiOBqv* board = getDevice(0);
  if (!board) return 0;
  for (const BOARD_SAMPLE_RATE& rate : g_wifiBoardSampleRates) combo.AddString(rate.label);
  combo.SetCurSel(board->m_nSampleRateIndex);
  return 1;
}

double CFaceBoardShimqv::getSampleRate(CComboBox* combo) {
  const int type = configuredType();
  if (type != kTypeCyton && type != kTypeDaisy) return 500.0;
  CMeBoardqvWifiOBqv* board = getDevice(0);
  if (!board) return 500.0;
  if (combo) board->m_pBoxSampleRate = combo;
  return board->getSampleRate();
}

void CFaceBoardShimqv::takeConfigData(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (config) setConfigUser(config);
  if (data) m_pAcqData = data;
}

bool CFaceBoardShimqv::checkInitWifi() {
  if (!m_pWifi && m_dialogOps.createWifi) m_pWifi = m_dialogOps.createWifi();
  return m_pWifi != nullptr;
}

int CFaceBoardShimqv::showDlgOpenBciSetting(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  takeConfigData(config, data);
  checkInitWifi();
  if (!m_pDlgShield) {
    if (!m_dialogOps.createShield) return 0;
    m_pDlgShield = m_dialogOps.createShield(this, m_pWifi);
    if (!m_pDlgShield) return 0;
  }
  if (m_dialogOps.showShield) m_dialogOps.showShield(m_pDlgShield);
  if (m_dialogOps.autoConnectRequested && m_dialogOps.autoConnectRequested(m_pDlgShield)) {
    if (m_dialogOps.findWifi) {
      CWaitCursor wait;
      m_dialogOps.findWifi(m_pDlgShield);
    }
    if (m_dialogOps.clearAutoConnect) m_dialogOps.clearAutoConnect(m_pDlgShield);
  }
  return 1;
}

int CFaceBoardShimqv::showDlgSetupElectrodeWif(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  takeConfigData(config, data);
  checkInitWifi();
  if (!m_pDlgElectrode) {
    if (!m_dialogOps.createElectrode) return 0;
    m_pDlgElectrode = m_dialogOps.createElectrode(this, m_pWifi);
    if (!m_pDlgElectrode) return 0;
  }
  if (m_dialogOps.showElectrode) m_dialogOps.showElectrode(m_pDlgElectrode);
  if (!m_dialogOps.cleanElectrodeRows || !m_dialogOps.cleanElectrodeRows(m_pDlgElectrode))
    AfxMessageBox(kCleanItemsError);
  CMeBoardqvWifiOBqv* board = getDevice(0);
  ACQ_CHNL_GEOM_LIST* list = board ? board->m_pChnlGeom : nullptr;
  if (list) {
    for (uint32_t k = 0; k < list->Size(); ++k) {
      OPENBCIPARAMV1 param;
      if (!openbci::readParam((*list)[k], param)) continue;
      if (!m_dialogOps.addElectrodeRow || !m_dialogOps.addElectrodeRow(m_pDlgElectrode, int(k))) return 0;
    }
  }
  return m_dialogOps.setElectrodeListStyle ? m_dialogOps.setElectrodeListStyle(m_pDlgElectrode) : 0;
}

void CFaceBoardShimqv::hideShieldDialog() {
  if (!m_pDlgShield || !m_dialogOps.isShieldVisible || !m_dialogOps.hideShield) return;
  if (m_dialogOps.isShieldVisible(m_pDlgShield)) m_dialogOps.hideShield(m_pDlgShield);
}
