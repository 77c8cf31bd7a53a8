// The modeless setup window of the radio-dongle EEG board driver: finding and opening the
// dongle's port, connecting, channel on/off and settings, test signals, board queries, radio
// channel and poll time, impedance commands, and the electrode list with the board's replies.
#pragma once

#include "acquisition/me_acquisition_control_exg/MfcListOpenBciElctSns.h"
#include "acquisition/openbci_board_core/OpenBciSetupFields.h"
#include "afx/String.h"
#include "afxui/afxui.h"

#include <cstdint>

class CExgDeviceBci;
class CExgDriverBciOpenqv;

class CDlgSetupOpenBciCytonDaisy : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupOpenBciCytonDaisy)

 public:
  enum { IDD = 17000 };
  using enum openbci_setup::ControlId;
  enum : int {
    kIdReadStreamMode = 17018,
    kIdGetRadioChnl = 17023,
    kIdSetRadioChnl = 17024,
    kIdRadioChnl = 17025,
    kIdGetPollTime = 17026,
    kIdSetPollTime = 17027,
    kIdPollTime = 17028,
    kIdDongleDevice = 17029,
    kIdImpedanceInput = 17031,
    kIdPort = 17032,
    kIdSynch = 17033,
    kIdOpenConnect = 17034,
    kIdClose = 17035,
    kIdFindDevice = 17037,
    kIdBoardType = 17038,
    kIdPin = 17043,
    kIdReadAttempts = 17044,
    kIdOpenAllPorts = 32771,
    kIdCloseAllPorts = 32772,
  };
  static constexpr UINT kMenu = 17001;
  static constexpr UINT kIcon = 17002;
  static constexpr UINT_PTR kTimerId = 200;
  // The sensor-status delay set while a paused command talks to the board.
  static constexpr int32_t kPausedSnsDelay = 160;
  // The colours of a blinking button (COLORREF: 0x00BBGGRR).
  static constexpr COLORREF kGreen = 0x00FF00;
  static constexpr COLORREF kRed = 0x0000FF;

  explicit CDlgSetupOpenBciCytonDaisy(CWnd* parent = nullptr);
  ~CDlgSetupOpenBciCytonDaisy() override;

  int refreshFromDriver();
  int fillChannelCombo();
  int fillPortCombo();
  int blinkRescan(CWnd* button, CString text);

  CExgDriverBciOpenqv* m_pDriver = nullptr;  // not owned, set by the driver
  CMfcListOpenBciElctSnsqv m_listElct;
  CComboBox m_cmbTestSignal;
  CComboBox m_cmbChannel;
  int32_t m_nChnlIdx = 0;
  int32_t m_nTestSignalIdx = 0;
  CComboBox m_cmbGain;
  CComboBox m_cmbInputType;
  int32_t m_nPowerDown = 0;
  int32_t m_nWithinBias = 0;
  int32_t m_nInput2Srb2 = 0;
  int32_t m_nAllNInput2Srb1 = 0;
  int32_t m_nAllElctDurationMs = 100;
  int32_t m_nGainIdx = 6;
  int32_t m_nInputTypeIdx = 0;
  CComboBox m_cmbReadStreamMode;
  int32_t m_nReadStreamModeIdx = 0;
  uint8_t m_ucRadioChnl = 9;
  uint8_t m_ucPollTime = 100;
  CComboBox m_cmbWorkModality;
  int32_t m_nWorkModalityIdx = 0;
  int32_t m_nSynch = 1;
  CComboBox m_cmbPort;
  int32_t m_nInputTypeSelInit = 0;
  CButton m_btnClose;
  CButton m_btnOpenConnect;
  CButton m_btnFindDevice;
  CComboBox m_cmbBoardType;
  UINT_PTR m_uTimer = 0;
  int32_t m_nTimerPeriodMs = 200;
  CButton m_btnMonitor;
  int32_t m_nBlinkCount = 0;
  CFont m_fontButton;
  CWnd* m_pBlinkLast = nullptr;
  int32_t m_nReport = 1;
  CString m_strPin;
  CComboBox m_cmbImpedanceInput;
  int32_t m_nImpedanceInputIdx = 0;
  int32_t m_nReadAttempts = 0;
  // The driver's read-stream mode (0 "RSM2 Standard", 1 "RSM3 Professional"): only this dialog
  // uses it, so it lives here, beside the driver's dialog.
  int32_t m_nDriverReadStreamMode = 0;
  // Fill and text colour of the last blink drawn.
  COLORREF m_lastBlinkFill = 0;
  COLORREF m_lastBlinkText = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void OnItemChangedList(NMHDR* notify, LRESULT* result);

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
  afx_msg void OnGetRadioChnl();
  afx_msg void OnSetRadioChnl();
  afx_msg void OnGetPollTime();
  afx_msg void OnSetPollTime();
  afx_msg void OnDongleDevice();
  afx_msg void OnStartImp();
  afx_msg void OnStopImp();
  afx_msg void OnAllElectrodes();

  afx_msg void OnSelChannel();
  afx_msg void OnSelGain();
  afx_msg void OnSelInputType();
  afx_msg void OnSelTestSignal();
  afx_msg void OnSelImpedanceInput();
  afx_msg void OnSelReadStreamMode();
  afx_msg void OnSelBoardType();
  afx_msg void OnSelPort();
  afx_msg void OnSelWorkModality();
  afx_msg void OnFieldChanged();

  afx_msg void OnFindDevice();
  afx_msg void OnOpenConnect();
  afx_msg void OnClosePort();
  afx_msg void OnMonitor();
  afx_msg void OnOpenAllPorts();
  afx_msg void OnCloseAllPorts();
  afx_msg void OnRecordResponses();
  DECLARE_MESSAGE_MAP()

 private:
  // Runs a board command with the sensor-status reading paused around it.
  template <class Command>
  void paused(Command command);
  void turnAll(int on);
  // The device record of the configured type, made the driver's current device; null for
  // other types or without a driver.
  CExgDeviceBci* pickDevice();
  // Sends channel `index`'s settings from the dialog's fields and stores them in its settings
  // record; false when the channel has no geometry.
  bool sendStoreChannel(CExgDeviceBci* device, int index);

  // True while a search or a connection runs on a worker: the buttons that start one wait.
  bool m_bWorking = false;
  // A driver to work with and no worker running on it.
  bool idle() const { return m_pDriver && !m_bWorking; }
  // True while the data exchange writes the fields into the controls.
  bool m_bWritingFields = false;
};
