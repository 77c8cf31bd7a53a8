// The basic Polhemus connection dialog: a modeless console that owns a connection to one
// tracker (discovery, data list, single reads, continuous, stylus and timed capture output,
// TCP export), logs every call, and turns one read into a digitised point for its owner.
#pragma once

#include "acquisition/digitiser/ph_digital_acquisition/PhLog.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhSession.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "core/geometry/LxyzRxyz.h"
#include "pdi/PDI.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CDlgPolhemusConnectBsc : public CDialogEx {
  DECLARE_DYNAMIC(CDlgPolhemusConnectBsc)

 public:
  enum { IDD = 1157 };
  static constexpr DWORD BUFFER_SIZE = 9979200;
  static constexpr UINT_PTR kCaptureTimer = 1;

  explicit CDlgPolhemusConnectBsc(CWnd* parent = nullptr);
  ~CDlgPolhemusConnectBsc() override;

  void connectDevice();
  void disconnectDevice();
  void stopTcpExport();
  void stopContinuousPno();
  void startStylusPno();
  void stopStylusPno();
  void stopCapture();
  // One read as a point (stylus − reference) and its station pair; always 1, the point's valid
  // flag tells a new point. Safe from a worker thread: it uses only the device and its
  // arguments.
  int readPoint(CLxyzRxyz& point, CPhRxxFloatSet& pair, CString& text);

  CWnd* m_pOwner = nullptr;  // set by the opener, not used here

  // Devices and state (public for the owner and the tests, as the dialog's members).
  CPDIdev m_pdiDev;
  CPDIg4 m_pdiG4;
  CPDIfastrak m_pdiFastrak;
  CPDIdev* m_pDev;
  CPDImdat m_pdiMDat;
  int m_nFrameSize = 0;
  CPDIser m_pdiSer;
  int m_nTrackerType = PI_TRK_UNKNOWN;
  int m_bCnxReady = 0, m_bContOn = 0, m_bStylusOn = 0, m_bCaptureOn = 0, m_bTcpExport = 0, m_bUsePdiSockList = 0;
  int m_nStylusStation = 1;
  int m_nCaptureDuration = 10;
  int m_nCaptureUnit = 1;  // 0 minutes, 1 seconds
  uint32_t m_nFramesRxd = 0, m_nFramesDropped = 0, m_nBytes = 0;
  std::atomic<uint32_t> m_nFramesDisplayed{0};
  long long m_tStart = 0, m_tStop = 0;
  UINT_PTR m_uIDTimer = 0;
  UINT m_uTimerPeriodMs = 0;
  DWORD m_dwStationMap = 0;
  CString m_strFrames, m_strElapsed = CString("00:00"), m_strCnx = CString("No connection"),
                       m_strDevice = CString("No device"), m_strTitle = CString("Polhemus connection (Basic)");
  CPhLog m_log;
  const BYTE* m_pLastPeek = nullptr;
  CEdit m_edtLog;

  // The P&O buffer shared by every basic dialog's devices, and the first frame of the capture.
  static BYTE* motionBuffer();

  // Message handlers (the SDK's messages and the timer).
  LRESULT OnRawDataReady(WPARAM size, LPARAM frame);
  LRESULT OnDataStarted(WPARAM, LPARAM);
  LRESULT OnDataStopped(WPARAM, LPARAM);
  LRESULT OnRawDataWarning(WPARAM code, LPARAM deviceError);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;      // "Exit"
  void OnCancel() override;  // "Peek Con...", Esc and the close box
  afx_msg void OnConnect();
  afx_msg void OnDisconnect();
  afx_msg void OnReadOne();
  afx_msg void OnContinuous();
  afx_msg void OnStylus();
  afx_msg void OnCapture();
  afx_msg void OnTcpExport();
  afx_msg void OnClearDisplay();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void addMsg(const CString& text);
  void addResult(const CString& what);
  PhLogTo logTo();
  PhDevices devices() { return {m_pDev, m_pdiDev, m_pdiFastrak, m_pdiG4, m_pdiSer}; }
  void setupDataList();
  void configure();
  void readStationMap(bool log);
  void showFrames(const BYTE* frames, DWORD size);
  void startCapture();
  void updateButtons();
  void showData() { UpdateData(FALSE); }
  // Serialises the device between the window's thread and readPoint's worker.
  std::recursive_mutex m_devMutex;
  const BYTE* m_pFirstCaptured = nullptr;
  DWORD m_dwFirstCapturedSize = 0;
};
