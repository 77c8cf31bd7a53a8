// The professional Polhemus connection dialog: a modeless console for a Fastrak with one
// button per tracker call (connection, identity, built-in test errors, units, station map,
// output data list, single and continuous reading, pipe and UDP export, text commands), each
// call logged with its result. Its opener owns it: the close box destroys only the window, and
// the opener makes the window again when it shows the console next time.
#pragma once

#include "acquisition/digitiser/ph_digital_acquisition/PhLog.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "pdi/PDI.h"

#include <memory>

class CDlgPolhemusConnectPro : public CDialogEx {
  DECLARE_DYNAMIC(CDlgPolhemusConnectPro)

 public:
  enum { IDD = 1158 };
  static constexpr DWORD kBufferSize = 619008;

  explicit CDlgPolhemusConnectPro(CWnd* parent = nullptr);
  ~CDlgPolhemusConnectPro() override;

  // Makes the window when there is none (first use, or after the close box) and shows it.
  BOOL showConsole(CWnd* parent = nullptr);

  CPDIfastrak m_pdiDev;
  CPDImdat m_pdiMDat;
  CPDIbiterrFT m_pdiBITErr;
  int m_bCnxReady = 0, m_bContOn = 0, m_bPipeExport = 0, m_bUdpExport = 0, m_bUsePdiSockList = 1, m_bAppendCr = 0;
  DWORD m_dwLastHostFrameCount = 0;
  int m_nUnits = -1;    // 0 inches, 1 centimetres
  int m_nStation = 0;   // 0 ... 3 stations 1 ... 4, 4 all
  int m_nStylusMode = -1;  // 0 "Marker", 1 "Track"
  int m_bAllStations = 0;
  int m_bStationMap[4] = {0, 0, 0, 0};
  int m_bDetected[4] = {0, 0, 0, 0};
  int m_bPos = 0, m_bEuler = 0, m_bDirCos = 0, m_bQuaternion = 0, m_bStylus = 0;
  CString m_strWhoAmI, m_strBITErr, m_strTxtCmd, m_strCfgLabel;
  LONGLONG m_llFrameRate = 0;
  int m_nSync = 0;     // 0 internal, 1 external, 2 video
  int m_nPreset = -1;  // 0 none, 1 light, 2 medium, 3 heavy, 4 custom
  CPDIfilter m_attFilter, m_posFilter;
  float m_fIncrement = 0.0f;
  PDI3vec m_hemisphere, m_sourceFrame, m_boresight, m_alignOrigin, m_alignX, m_alignY, m_tipOffset;
  int m_bHemiTrack = 0;
  CString m_strMaxSensors = CString("MaxSensors: "), m_strTrackerType = CString("TrackerType: "),
          m_strStationCount = CString("StationCount: ");
  CPhLog m_log;
  CEdit m_edtLog;

  // Fastrak records (3-byte header '0' or 'P', station digit, error code, then the data
  // list's items) as log lines; a record of another type, or one not whole, ends the display.
  void showRecords(const BYTE* records, DWORD size);

  LRESULT OnDataStarted(WPARAM, LPARAM);
  LRESULT OnDataStopped(WPARAM, LPARAM);
  LRESULT OnRawDataError(WPARAM code, LPARAM deviceError);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnDiscover();
  afx_msg void OnWhoAmI();
  afx_msg void OnResetTracker();
  afx_msg void OnGetBITErr();
  afx_msg void OnClearBITErr();
  afx_msg void OnUnits();
  afx_msg void OnGetMetric();
  afx_msg void OnStationBox1();
  afx_msg void OnStationBox2();
  afx_msg void OnStationBox3();
  afx_msg void OnStationBox4();
  afx_msg void OnGetStationMap();
  afx_msg void OnSetStationMap();
  afx_msg void OnStationRadio();
  afx_msg void OnGetCfgLabel();
  afx_msg void OnSetCfgLabel();
  afx_msg void OnResetCfg();
  afx_msg void OnSaveStartupCfg();
  afx_msg void OnGetFrameRate();
  afx_msg void OnSync();
  afx_msg void OnGetSyncMode();
  afx_msg void OnPreset();
  afx_msg void OnSetPresetFilters();
  afx_msg void OnGetAttFilter();
  afx_msg void OnGetPosFilter();
  afx_msg void OnSetAttFilter();
  afx_msg void OnSetPosFilter();
  afx_msg void OnDisableAtt();
  afx_msg void OnDisablePos();
  afx_msg void OnGetSIncrement();
  afx_msg void OnSetSIncrement();
  afx_msg void OnGetSBoresight();
  afx_msg void OnSetSBoresight();
  afx_msg void OnClearSBoresight();
  afx_msg void OnSetSBAngles();
  afx_msg void OnBoresightSta();
  afx_msg void OnGetSHemisphere();
  afx_msg void OnSetSHemisphere();
  afx_msg void OnGetSSourceFrame();
  afx_msg void OnSetSSourceFrame();
  afx_msg void OnGetSAlignment();
  afx_msg void OnSetSAlignment();
  afx_msg void OnResetSAlignment();
  afx_msg void OnGetSTipOffset();
  afx_msg void OnSetSTipOffset();
  afx_msg void OnGetSStylusMode();
  afx_msg void OnSetSStylusMode();
  afx_msg void OnGetSDataList();
  afx_msg void OnSetSDataList();
  afx_msg void OnReadSingle();
  afx_msg void OnContinuous();
  afx_msg void OnPipeExport();
  afx_msg void OnUdpExport();
  afx_msg void OnTxtCmd();
  afx_msg void OnClearDisplay();
  afx_msg void OnExit();
  afx_msg void OnPeek();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void addMsg(const CString& text);
  void addResult(const char* what);
  void addStationResult(const char* what, int station);
  int getStation() const { return m_bAllStations ? 1 : m_nStation + 1; }
  int setStation() const { return m_bAllStations ? -1 : m_nStation + 1; }
  void enableStation(int n);
  void boxesFromList();
  void readEverythingBack();
  void fitLogWindow();
  void showData() { UpdateData(FALSE); }
  std::unique_ptr<BYTE[]> m_buffer;
};
