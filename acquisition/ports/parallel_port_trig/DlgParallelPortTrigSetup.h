// The parallel trigger setup dialog: port mode, port, trigger size and pulse settings of one
// parallel trigger facade; connect and disconnect, single triggers and timed test sweeps, pin
// reads and data-pin writes, port information and the printer names of the printer driver.
#pragma once

#include "afxui/afxui.h"

#include <cstdint>

class CParallelPortTrigFaceqv;
class CTrigParalPort02Basic;
class CUsbParallelPrintqv;

// A three-band heartbeat: each repaint shifts the colours by one band.
class CStaticPortLog : public CStatic {
  DECLARE_DYNAMIC(CStaticPortLog)
 public:
  CStaticPortLog() = default;

  int m_nColorIndex = 0;
  COLORREF m_color[3] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue

  // The band colours of the next repaint, top to bottom, and the index it leaves behind;
  // what OnPaint paints.
  void nextBands(COLORREF bands[3]);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgParallelPortTrigSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgParallelPortTrigSetup)

 public:
  enum { IDD = 3001, IDD_ADDRESS = 3000, IDR_MENU = 3005 };
  enum : int {
    kIdLog = 3001,
    kIdTriggerReset = 3002,
    kIdConnect = 3003,
    kIdDisconnect = 3004,
    kIdTestTrigs = 3005,
    kIdPortInfo = 3006,
    kIdTrigger = 3007,
    kIdSendTrig = 3008,
    kIdName = 3009,
    kIdTrigStatus = 3010,
    kIdReset = 3011,
    kIdTrials = 3012,
    kIdDec2Hex = 3013,
    kIdMode = 3014,
    kIdCloseAll = 3015,
    kIdU2Prn = 3016,
    kIdAddPrint = 3017,
    kIdAddressD = 3018,
    kIdTimeMs = 3019,
    kIdTriggerSize = 3020,
    kIdStep = 3021,
    kIdPortPath = 3022,
    kIdAddressH = 3023,
    kIdDeletePrint = 3024,
    kIdAddPort = 3025,
    kIdTestPorts = 3026,
    kIdPrinterName = 3027,
    kIdCtlPin01 = 3028,  // control pins: bits 0-3 are 3028, 3029, 3031, 3032
    kIdCtlPin14 = 3029,
    kIdTriggerUp = 3030,
    kIdCtlPin16 = 3031,
    kIdCtlPin17 = 3032,
    kIdStPin10 = 3033,
    kIdUpdateInfo = 3034,
    kIdCleanInfo = 3035,
    kIdStPin11 = 3036,
    kIdStPin12 = 3037,
    kIdStPin13 = 3038,
    kIdStPin15 = 3039,
    kIdDataPin02 = 3040,  // data pins 02-09 are 3040-3047, bits 0-7
    kIdDataPin09 = 3047,
    kIdControlPins = 3048,
    kIdStatusPins = 3049,
    kIdDataPins = 3050,
    kIdGetSetting = 3051,
    kIdHex2Dec = 3052,
    kIdSetSize = 3053,
    kIdEnableRead = 3054,
    kIdOverlap = 3055,
    kIdTestMode = 3056,
    kIdTrigRangeLimit = 3057,
    kIdTpdTime = 3058,
    kIdSetTrigPulseDuration = 3059,
    kIdPulseMode = 3060,
    kIdTpdCount = 3061,
    kIdConverter = 3013,  // of the address template 3000
    kCmdResetPins = 32771,
  };
  // The drivers' debug message: a line of debug text is waiting (WM_APP + 9).
  static constexpr UINT kMsgDebugInfo = 0x8009;
  static constexpr UINT_PTR kStatusTimer = 600;
  static constexpr UINT kStatusTimerMs = 600;
  static constexpr UINT_PTR kTestTimer = 300;

  explicit CDlgParallelPortTrigSetup(CWnd* parent = nullptr);
  ~CDlgParallelPortTrigSetup() override;

  // Shows the active driver's state; 0 without a facade or a driver.
  int refreshPortInfo();
  // Hands the dialog's settings to the active driver before connecting; 0 without a facade.
  int applySettings();
  // Hexadecimal text ('0'-'9', 'A'-'F', upper case) to a number; 0 for an empty text or one
  // longer than 256 characters. Other characters count nothing.
  static unsigned int hexText2Number(const CString& text);

  CParallelPortTrigFaceqv* m_pFace = nullptr;  // not owned

  int m_nPortMode = 1;
  UINT m_nAddressD = 888;
  CString m_sAddressH = "0x000";
  BYTE m_byTrigSize = 4;
  CString m_sPortPath;
  CString m_sPrinterName;
  int m_nTestMode = 0;  // 0 "Raw", 1 "Pin"
  int m_nTrigger = 1;
  int m_nTrials = 10;
  int m_nTimeMs = 300;
  int m_nStep = 1;
  int m_bTrigReset = 1;
  int m_bTriggerUp = 1;
  int m_bCtlPin[4] = {};     // Pin 01, 14, 16, 17: control bits 0-3
  int m_bStatusPin[5] = {};  // Pin 10, 11, 12, 13, 15: status bits 6, 7, 5, 4, 3
  int m_bDataPin[8] = {};    // Pin 02-09: data bits 0-7
  int m_bTrigRangeLimit = 1;
  int m_bEnableRead = 0;
  int m_bOverlap = 0;
  int m_nPulseMode = 0;  // 0 "Wait", 1 "Count"
  int m_nTpdCount = 0;
  UINT m_nTpdTime = 1;
  CString m_sPortInfo = "Port information:\n";
  CString m_sTrigStatus = "Trig Status";
  int m_nPin = 1;
  int m_nTestRunning = 0;
  int m_nTrialsDone = 0;

  CStaticPortLog m_log;
  CComboBox m_cbName;
  CComboBox m_cbU2Prn;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg LRESULT OnDebugInfo(WPARAM wParam, LPARAM lParam);
  afx_msg void OnConnect();
  afx_msg void OnDisconnect();
  afx_msg void OnCloseAll();
  afx_msg void OnReset();
  afx_msg void OnSendTrig();
  afx_msg void OnTestTrigs();
  afx_msg void OnAddPort();
  afx_msg void OnSetSize();
  afx_msg void OnDec2Hex();
  afx_msg void OnChangeAddressH();
  afx_msg void OnHex2Dec();
  afx_msg void OnSelchangeName();
  afx_msg void OnSelchangeMode();
  afx_msg void OnSelchangeTestMode();
  afx_msg void OnSelchangePulseMode();
  afx_msg void OnSetTrigPulseDuration();
  afx_msg void OnResetPins();
  afx_msg void OnControlPins();
  afx_msg void OnStatusPins();
  afx_msg void OnDataPins();
  afx_msg void OnDataPin(UINT id);
  afx_msg void OnControlPin(UINT id);
  afx_msg void OnUpdateInfo();
  afx_msg void OnCleanInfo();
  afx_msg void OnGetSetting();
  afx_msg void OnAddPrint();
  afx_msg void OnDeletePrint();
  afx_msg void OnSelchangeU2Prn();
  afx_msg void OnTestPorts();
  afx_msg void OnReadOnly();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CTrigParalPort02Basic* driver() const;
  CUsbParallelPrintqv* printer() const;
  void testSweepStep();
  void statusTick();
  // UpdateData(FALSE) without the edits' change handlers answering it.
  void show();

  bool m_initialised = false;

  uint64_t m_testStartUs = 0;  // the sweep's schedule: trial k goes out at start + (k + 1) * interval
};
