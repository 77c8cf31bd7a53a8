// The standard Polhemus acquisition window: drives the USB tracker reader through the stages
// of one dataset (fiducials, sensors, head shape, track), in one of four reading modes, shows
// the stage by a blinking button, logs the reader and keeps the configuration record.
#pragma once

#include "acquisition/digitiser/ph_digital_acquisition/DlgAcqPolhemusPro.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhAcqConfig.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhAcqStage.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhLog.h"
#include "acquisition/ports/serial_port/StaticSerialPortLog.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class CUsbComPhFastRakqv;
class CDigitDataqv;
class CDigitTrackFaceqv;

class CDlgAcqPolhemusStd : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqPolhemusStd)

 public:
  enum { IDD = 30122 };
  static constexpr UINT_PTR kInfoTimer = 600;

  explicit CDlgAcqPolhemusStd(CWnd* parent = nullptr);
  ~CDlgAcqPolhemusStd() override;

  int updateControls();
  // The reader, made on first request; null after "Initialize Polhemus connection failed ".
  CUsbComPhFastRakqv* getUsbReader();
  // Connects the reader and sets the dataset's stage to its start (with keepLiveStage, only when
  // the reader was not connected yet).
  int connectTracker(bool keepLiveStage = false);
  int setAcquisitionStage(int stage);
  CEdit* logControl() { return &m_edtLog; }
  void addMsg(const CString& text);
  CString logText() const;

  CUsbComPhFastRakqv* m_pReader = nullptr;  // kept for the dialog's life
  CDigitDataqv* m_pDataset = nullptr;
  CDigitTrackFaceqv* m_pFace = nullptr;
  PhPointCallback m_pCallback = nullptr;  // kept, not called here
  int m_nReadMode = 1;
  int m_bAutoSetIM = 1;
  int m_nCaptureDuration = 180;
  int m_nBlink = 0;
  int m_nStripStatus = 0;
  UINT_PTR m_uTimer = 0;
  CString m_strTitle = CString("AcqStd");
  CPhAcqConfig m_config;
  CEdit m_edtLog;
  CStaticSerialPortLog m_strip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;  // "Exit"
  void OnCancel() override;
  afx_msg void OnOpenTracker();
  afx_msg void OnCloseTracker();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnFiducial();
  afx_msg void OnSensor();
  afx_msg void OnShape();
  afx_msg void OnNavigate();
  afx_msg void OnRest();
  afx_msg void OnClickRead();
  afx_msg void OnReadLast();
  afx_msg void OnModeSel();
  afx_msg void OnDurationChange();
  afx_msg void OnFiducialData();
  afx_msg void OnSensorData();
  afx_msg void OnShapeData();
  afx_msg void OnTrackData();
  afx_msg void OnSaveConfig();
  afx_msg void OnSaveAsConfig();
  afx_msg void OnOpenConfig();
  afx_msg void OnCleanMsg();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnDataStopped(WPARAM w, LPARAM l);
  afx_msg LRESULT OnDataStarted(WPARAM w, LPARAM l);
  afx_msg LRESULT OnRawDataReady(WPARAM w, LPARAM l);
  afx_msg LRESULT OnDataError(WPARAM w, LPARAM l);
  afx_msg LRESULT OnDataWarning(WPARAM w, LPARAM l);
  afx_msg LRESULT OnNativeData(WPARAM w, LPARAM l);
  afx_msg LRESULT OnSendData(WPARAM w, LPARAM l);
  afx_msg LRESULT OnUpdateInfo(WPARAM w, LPARAM l);
  DECLARE_MESSAGE_MAP()

 private:
  bool ready();
  bool askFiducials(const char* stageQuestion);
  void startMode(int mode);
  void showMode();
  CPhLog m_log{0, 20480};
};
