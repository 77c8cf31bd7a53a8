// CDlgSetupQuSpinMagsns ("Setup QuSpin Magnetic Sensors"): the modeless console of the QuSpin
// driver: the sensor list refreshed five times a second while the status reader runs, and the
// sensor commands sent to all sensors at once.
#pragma once

#include "acquisition/me_acquisition_control_mxg/MfcListMagsns.h"
#include "afxui/afxui.h"

class CQuSpinDriver03Setup;
class CQuSpinDriverqv;

class CDlgSetupQuSpinMagsns : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupQuSpinMagsns)
 public:
  enum { IDD = 27000, IDR_MENU = 27001 };
  enum : int {
    kIdAutoStart = 27000,
    kIdFieldZeroOn = 27001,
    kIdCalibrate = 27002,
    kIdQuickCalibrate = 27003,
    kIdZeroXyz = 27004,
    kIdZeroYz = 27005,
    kIdFieldReset = 27006,
    kIdAxisZ = 27007,
    kIdAxisY = 27008,
    kIdAxisYz = 27009,
    kIdGain = 27010,
    kIdReboot = 27011,
    kIdSetAllChnl = 27012,
    kIdEdit1 = 27013,
    kIdRescan = 27014,
    kIdCombo2 = 27015,
    kIdSetActChnl = 27016,
    kIdEdit2 = 27017,
    kIdSelected = 27018,
    kIdUpdate = 27019,
    kIdMonitor = 27020,
    kIdFieldZeroOff = 27021,
    kIdStreamStart = 27022,
    kIdStreamStop = 27023,
    kIdClosePorts = 27024,
    kIdList = 28000,
    // Menu commands.
    kIdOpenSetting = 32779,
    kIdSaveSetting = 32780,
    kIdGeomManager = 32781,
    kIdRecordResponses = 32776,
    kIdRecordReadSpeed = 32782,
    kIdConfigMaster = 32773,
    kIdConfigSlave = 32774,
    kIdFirmware = 32777,
    kIdSerialNumber = 32772,
  };
  static constexpr UINT kIdIcon = 3501;
  static constexpr UINT kIdTimer = 200;

  explicit CDlgSetupQuSpinMagsns(CWnd* parent = nullptr);
  ~CDlgSetupQuSpinMagsns() override;

  BOOL OnInitDialog() override;

  // Attaches the driver to the dialog and its list (once; it never changes afterwards).
  void setDriver(CQuSpinDriverqv* driver);
  // Refills the list from the sensor list (the "Update" button); 1 when every row went in.
  int fillList();
  // One refresh of the timer (also callable by tests).
  void refreshOnTimer();

  CQuSpinDriverqv* m_pDriver = nullptr;  // not owned
  CMfcListMagsnsqv m_listMagsns;
  CComboBox m_comboGain;
  int32_t m_nGainIndex = 0;
  CString m_sSelected;
  int32_t m_nRecordResponses = 0;
  int32_t m_nTitleCount = 0;
  int32_t m_nRefreshMs = 200;
  UINT_PTR m_nTimer = 0;
  CButton m_btnMonitor;
  CButton m_btnAutoStart;
  CButton m_btnFieldZeroOn;
  CButton m_btnFieldZeroOff;
  CButton m_btnCalibrate;
  CButton m_btnStreamStart;
  CButton m_btnStreamStop;
  CButton m_btnRescan;
  HICON m_hIcon = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Sends one command to all sensors with the status reader paused.
  template <class F>
  void sendPaused(F&& command);
  // Sends a command to all sensors with the status reader paused.
  using CommandToAll = CStringA (CQuSpinDriver03Setup::*)(int index, int all, int logReplies);
  void sendToAll(CommandToAll command);
  // Shows the menu option's check mark while it is on.
  void toggleOption(UINT menuId, int on);

  afx_msg void OnAutoStart();
  afx_msg void OnFieldZeroOn();
  afx_msg void OnFieldZeroOff();
  afx_msg void OnCalibrate();
  afx_msg void OnZeroXyz();
  afx_msg void OnZeroYz();
  afx_msg void OnFieldReset();
  afx_msg void OnAxisZ();
  afx_msg void OnAxisY();
  afx_msg void OnAxisYz();
  afx_msg void OnSelchangeGain();
  afx_msg void OnReboot();
  afx_msg void OnRescan();
  afx_msg void OnMonitor();
  afx_msg void OnStreamStart();
  afx_msg void OnStreamStop();
  afx_msg void OnClosePorts();
  afx_msg void OnUpdateList();
  afx_msg void OnChangeEdit();
  afx_msg void OnOpenSetting();
  afx_msg void OnSaveSetting();
  afx_msg void OnGeomManager();
  afx_msg void OnRecordResponses();
  afx_msg void OnRecordReadSpeed();
  afx_msg void OnConfigMaster();
  afx_msg void OnConfigSlave();
  afx_msg void OnFirmware();
  afx_msg void OnSerialNumber();
  afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
