// The professional Polhemus acquisition window: digitises a dataset's stages through the
// serial tracker reader, either by a polling worker or by stylus messages (3142), and reports
// each stored point to the front end's callback.
#pragma once

#include "acquisition/digitiser/ph_digital_acquisition/PhAcqConfig.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhAcqStage.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhLog.h"
#include "acquisition/ports/serial_port/StaticSerialPortLog.h"
#include "afx/Event.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CAdcPhComqv;
class CDlgDigitDataManager;
class CDlgPolhemusConnectPro;
class CDigitDataqv;
class CDigitTrackFaceqv;

using PhPointCallback = int (*)(float x, float y, float z);

class CDlgAcqPolhemusPro : public CDialog {
  DECLARE_DYNAMIC(CDlgAcqPolhemusPro)

 public:
  enum { IDD = 30099 };
  static constexpr UINT WM_NEW_POINT = 3142;
  static constexpr UINT_PTR kInfoTimer = 600;

  explicit CDlgAcqPolhemusPro(CWnd* parent = nullptr);
  ~CDlgAcqPolhemusPro() override;

  int updateControls();
  // True while the polling worker's reading event exists.
  bool polling() const { return m_pReading != nullptr; }
  int readingStatus() const { return m_nStatus.load(); }

  CAdcPhComqv* m_pReader = nullptr;  // the facade's shared reader
  CDigitDataqv* m_pDataset = nullptr;
  CDigitTrackFaceqv* m_pFace = nullptr;
  PhPointCallback m_pCallback = nullptr;
  int m_bStylusDrive = 1;
  int m_nBlink = 0;
  UINT_PTR m_uTimer = 0;
  CString m_strTitle = CString("AcqPro:");
  CPhAcqConfig m_config;
  CEdit m_edtLog;
  CStaticSerialPortLog m_strip;
  // The professional connection console, opened by "Port Setting..." and owned here alone (the
  // basic one belongs to the reader).
  std::unique_ptr<CDlgPolhemusConnectPro> m_pDlgConnectPro;
  // The fiducial, sensor and shape point managers, made on first use and destroyed with the
  // window.
  std::unique_ptr<CDlgDigitDataManager> m_pDlgFiducials, m_pDlgSensors, m_pDlgShapes;

  void addMsg(const CString& text);
  CString logText() const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;  // "Exit"
  void OnCancel() override;
  afx_msg void OnTracker();
  afx_msg void OnPortSetting();
  afx_msg void OnReset();
  afx_msg void OnInitializing();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnFiducial();
  afx_msg void OnSensor();
  afx_msg void OnShape();
  afx_msg void OnTrack();
  afx_msg void OnRest();
  afx_msg void OnTrackerSel();
  afx_msg void OnStylusDrive();
  afx_msg void OnSave();
  afx_msg void OnSaveAs();
  afx_msg void OnOpen();
  afx_msg void OnFiducialData();
  afx_msg void OnSensorData();
  afx_msg void OnShapeData();
  afx_msg void OnCleanMsg();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNewPoint(WPARAM point, LPARAM raw);
  afx_msg LRESULT OnTrackNative(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void askResetStage(CDigitDataqv* ds);
  int stopPolling();
  void joinWorker();
  void work();
  bool stageReady();
  bool askFiducialsDone();
  void showManager(std::unique_ptr<CDlgDigitDataManager>& slot, int list);

  CPhLog m_log{0, 20480};
  // The polling worker: it reads, stores and reports each point itself (one consumer), and
  // waits on the stop request between reads that gave nothing.
  std::unique_ptr<CEvent> m_pReading;
  std::thread m_worker;
  std::atomic<int> m_nStop{1};
  std::atomic<int> m_nStatus{-2};
  std::mutex m_stopMutex;
  std::condition_variable m_stopCv;
};
