// The modeless window "Setup Electrodes through WiFi": per-channel front-end settings of the
// Cyton (8 channels) or Cyton with Daisy (16 channels) behind the Wi-Fi shield, test signals,
// impedance commands, board resets, and the electrode list refreshed while the controller
// monitors the sensor status.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/MCMfcListElectrodeWifi.h"
#include "acquisition/openbci_board_core/OpenBciSetupFields.h"
#include "afx/String.h"
#include "afxui/afxui.h"

#include <cstdint>

class CFaceBoardShimqv;
class CMeBoardqvWifiOBqv;

class CDlgSetupElectrodeWifi : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupElectrodeWifi)

 public:
  enum { IDD = 16690 };
  using enum openbci_setup::ControlId;
  enum : int { kIdPin = 17031 };
  static constexpr UINT kMenu = 17001;
  static constexpr UINT kIcon = 17002;
  static constexpr UINT_PTR kTimerId = 200;
  // The connection state in which the controller monitors the sensor status.
  static constexpr int kLinkMonitoring = 3;

  explicit CDlgSetupElectrodeWifi(CWnd* parent = nullptr);
  ~CDlgSetupElectrodeWifi() override;

  // Selects the channel, test signal and gain in their lists and writes the fields.
  int syncChoices();
  int fillChannelList();
  // The board the channel operations go to: the controller's Cyton for type 4, its Daisy
  // board for type 5; null otherwise.
  CMeBoardqvWifiOBqv* selectedBoard() const;

  CFaceBoardShimqv* m_pController = nullptr;  // not owned, set by the controller
  CMCMfcListElectrodeWifiqv m_listElectrode;
  CComboBox m_cmbTestSignal;
  CComboBox m_cmbChannel;
  int m_nChannel = 0;
  int m_nTestSignal = 0;
  CComboBox m_cmbGain;
  CComboBox m_cmbInputType;
  int m_bPowerDown = 0;
  int m_bBias = 0;
  int m_bSrb2 = 0;
  int m_bSrb1 = 0;
  int m_nDurationMs = 100;
  int m_nGain = 6;  // index into the gain list (6: gain 24)
  int m_nInputType = 0;
  CComboBox m_cmbModality;
  int m_nModality = 0;
  UINT_PTR m_nTimerId = 0;
  int m_nTimerMs = 200;
  CButton m_btnMonitor;
  int m_bRecordResponses = 1;
  CComboBox m_cmbPin;
  // 0 P channel, 1 N channel, 2 both: the list shows "Both NP Channels" at start, and so does this.
  int m_nPin = 2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void onChannelRowSelected(NMHDR* notify, LRESULT* result);

  afx_msg void OnTurnOn();
  afx_msg void OnTurnOff();
  afx_msg void OnTurnAllOn();
  afx_msg void OnTurnAllOff();
  afx_msg void OnTestSignal();
  afx_msg void OnSetChnlSelect();
  afx_msg void OnSetAllChnls();
  afx_msg void OnAllChnlDefault();
  afx_msg void OnGetDefaultInfo();
  afx_msg void OnQuerySettings();
  afx_msg void OnReset();
  afx_msg void OnAttachDaisy();
  afx_msg void OnRemoveDaisy();
  afx_msg void OnStartImp();
  afx_msg void OnStopImp();
  afx_msg void OnAllElectrodes();
  afx_msg void OnMonitor();
  afx_msg void OnRecordResponses();

  afx_msg void OnSelChannel();
  afx_msg void OnSelGain();
  afx_msg void OnSelInputType();
  afx_msg void OnSelTestSignal();
  afx_msg void OnSelPin();
  afx_msg void onModalityChange();
  afx_msg void OnFieldChanged();
  DECLARE_MESSAGE_MAP()

 private:
  // Sends channel `index`'s settings from the fields and stores them in its settings record;
  // false when the channel has no geometry.
  bool sendStoreChannel(int index);
  void turnAll(int on);
  // True while the data exchange writes the fields into the controls.
  bool m_bWritingFields = false;
};
