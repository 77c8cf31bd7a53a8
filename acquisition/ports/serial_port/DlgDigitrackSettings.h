// The settings window of the NDI tracker path of the digitiser command handler, with the SROM
// image file list and the system summary it opens. The window edits the handler's settings and
// saves them through the handler's serial port; it sends nothing to the tracker itself.
#pragma once

#include "afxui/afxui.h"

class CDigTrkCommandHandl1NDI;
class CDigTrkCommandHandlqv;

class CDlgSystemFeatures : public CDialog {
  DECLARE_DYNAMIC(CDlgSystemFeatures)

 public:
  enum { IDD = 3502 };
  enum : int {
    kIdVersion = 3516,
    kIdActivePorts = 3663,
    kIdWirelessPorts = 3561,
    kIdActiveWirelessPorts = 3661,
    kIdActiveWirelessLabel = 3662,
    kIdTipDetectionPorts = 3526,
  };

  explicit CDlgSystemFeatures(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Fills the values from the handler's system information (after its getSystemInfo).
  void fillFromHandler(const CDigTrkCommandHandl1NDI& handler);

  CString m_strVersion;
  int m_nActivePorts = 0;
  int m_nWirelessPorts = 0;
  int m_nActiveWirelessPorts = 0;
  int m_nTipDetectionPorts = 0;
  int m_nSystemType = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
};

class CDlgROMFile : public CDialog {
  DECLARE_DYNAMIC(CDlgROMFile)

 public:
  enum { IDD = 3512 };
  enum : int {
    kIdFileList = 3554,
    kIdRomFile = 3535,
    kIdRomFileLabel = 3536,
    kIdPort = 3558,
    kIdTestTool = 3517,
    kIdBrowse = 3657,
    kIdEdit = 3590,
    kIdSaveChange = 3533,
    kIdCancelChange = 3634,
    kIdClose = 3600,
  };

  explicit CDlgROMFile(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The row a key moves the file list's selection to from row `row` (VK_PRIOR, VK_NEXT, VK_END,
  // VK_HOME, VK_UP, VK_DOWN; other keys stay), in a list of `rows` rows showing `perPage`.
  static int rowForKey(int row, UINT virtualKey, int rows, int perPage);
  // A key pressed in the file list: the port and file of the row it moves to; "&Edit" enabled.
  void onFileListKey(UINT virtualKey);

  CListCtrl m_fileList;
  CString m_strRomFile;
  CString m_strPort;
  int m_nTestTool = 0;
  int m_nSelectionMark = 0;
  int m_nRowsPerPage = 10;  // rows one page of the file list shows
  // Values handed in from the handler; this dialog does not use them.
  int m_nHandedIn[4] = {0, 0, 0, 0};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnBrowse();
  afx_msg void OnEdit();
  afx_msg void OnCancelChange();
  afx_msg void OnSaveChange() { OnEdit(); }
  afx_msg void OnTestTool();
  afx_msg void OnCloseButton() { UpdateData(TRUE); }
  DECLARE_MESSAGE_MAP()

 private:
  // Edit mode (true) or browse mode of the file controls.
  void showEditing(bool editing);
};

class CDlgDigitrackSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgDigitrackSettings)

 public:
  enum { IDD = 3509 };
  enum : int {
    kIdOk = 3642,
    kIdStartButton = 3522,
    kIdStartTracking = 3670,
    kIdStopTracking = 3669,
    kIdRomFiles = 3673,
    kIdSystemProperties = 3668,
    kIdExit = 3678,
    kIdPortHandles = 3556,
    kIdPortNames = 3686,
    kIdSecondValues = 3685,
    kIdResetSystem = 3541,
    kIdInitSystem = 3567,
    kIdActivatePorts = 3664,
    kIdPortInitialised = 3555,
    kIdPortEnabled = 3557,
    kIdComSettings = 3674,
    kIdMenuInitSystem = 3671,
    kIdMenuActivatePorts = 3672,
    kIdIlluminatorRate = 3676,
    kIdProgramOptions = 3675,
    kIdCancel = 3655,
    kIdAbout = 3677,
    kIdTrackingList = 3520,
    kIdToolType = 3523,
    kIdManufacturer = 3564,
    kIdToolRevision = 3524,
    kIdSystemMode = 3528,
    kIdSerialNumber = 3532,
    kIdPhysicalPort = 3559,
    kIdTrackingModeTx = 3518,  // radio group: TX, BX
    kIdTrackingModeBx = 3521,
    kIdReportOutOfVolume = 3519,
    kIdFrameNumber = 3569,
    kIdPortUnoccupied = 3553,
  };
  static constexpr UINT kMenu = 3500;
  static constexpr UINT kIcon = 3501;  // the minimised window's and the drag icon
  static constexpr UINT kAccelerators = 3500;  // asked for at start; the library holds none
  static constexpr int kPortNameEntries = 9;
  static constexpr int kSecondEntries = 4;

  explicit CDlgDigitrackSettings(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Installs this window as the command handler's settings window (setupDigiTracker).
  static void installAsSettingsWindow();

  void loadSettingsFromHandler();
  void applySettings2Handler();
  void onStartTracking();
  void onStopTracking();
  // Stops tracking if it runs and closes the handler's serial ports.
  BOOL DestroyWindow() override;

  CDigTrkCommandHandl1NDI* m_pHandler = nullptr;  // not owned
  BYTE m_option = 0;
  int m_nSystemInitialised = 0;
  int m_nPortsActivated = 0;
  int m_nCurrentPortIndex = 0;
  CString m_portNameEntries[kPortNameEntries];
  CString m_secondEntries[kSecondEntries];
  CString m_strPortName;
  CString m_strSecondValue;
  int m_nDigitiserType = 0;
  CString m_strToolType, m_strManufacturer, m_strToolRevision, m_strSystemMode, m_strSerialNumber, m_strPhysicalPort;
  int m_nPortInitialised = 0;
  int m_nPortEnabled = 0;
  int m_nTrackingMode = 0;
  int m_nReportOutOfVolume = 0;
  CString m_strFrameNumber;
  int m_nPortUnoccupied = 0;
  int m_nTracking = 0;  // set by a tracking start the handler confirmed

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnOkButton();
  afx_msg void OnStartButton() { applySettings2Handler(); }
  afx_msg void OnStartTracking() { onStartTracking(); }
  afx_msg void OnStopTracking() { onStopTracking(); }
  afx_msg void OnRomFiles();
  afx_msg void OnSystemProperties();
  afx_msg void OnExit() { EndDialog(IDCANCEL); }
  afx_msg void OnPortHandleChange() { UpdateData(FALSE); }
  afx_msg void OnPortNameChange();
  afx_msg void OnSecondValueChange();
  afx_msg void OnNothing() {}
  // Keys go through the accelerator table first when one was loaded.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  DECLARE_MESSAGE_MAP()

 private:
  HACCEL m_hAccel = nullptr;  // table kAccelerators, when the program registered one
};
