// The modeless acquisition dialog of the serial digitisers: tracker kind, port steps, the
// reading thread or points sent by message, the acquisition stages, guide files and the
// settings file.
#pragma once

#include "acquisition/digitiser/ph_digital_acquisition/PhAcqConfig.h"
#include "acquisition/ports/serial_port/StaticSerialPortLog.h"
#include "afxui/afxui.h"

#include <memory>

class CArchive;
class CDigitDataqv;
class CDigitTrackADCqv;
class CDigitTrackFaceqv;
class CDlgDigitDataManager;

inline constexpr UINT IDD_DLG_DIGIT_DATA_ACQUIRE = 30099;
// A new point: a heap CLxyzRxyz in wParam and a heap CPhRxxFloatSet in lParam.
inline constexpr UINT WM_DIGIT_NEW_POINT = 3142;

using DigitPointCallback = int (*)(float x, float y, float z);

class CDlgDigitDataAcquirePolhemus : public CDialog {
  DECLARE_DYNAMIC(CDlgDigitDataAcquirePolhemus)
 public:
  enum {
    IDD = IDD_DLG_DIGIT_DATA_ACQUIRE,
    kIdOpenGuide = 30008,
    kIdFiducialManager = 30009,
    kIdSaveGuide = 30010,
    kIdSaveGuideAs = 30011,
    kIdSensorManager = 30012,
    kIdShapeManager = 30013,
    kIdTracker = 30021,
    kIdSensor = 30023,
    kIdExit = 30024,
    kIdFiducial = 30025,
    kIdShape = 30031,
    kIdStart = 30032,
    kIdReset = 30033,
    kIdRest = 30035,
    kIdPortSetting = 30039,
    kIdStop = 30040,
    kIdInitializing = 30041,
    kIdTrack = 30042,
    kIdTrackerList = 30097,
    kIdStylusDrive = 30098,
    kIdMessages = 30099,
    kIdCleanMsg = 30100,
    kIdStatus = 30121,
  };
  static constexpr UINT_PTR kBlinkTimer = 600;
  static constexpr int kMessageLimit = 20480;

  explicit CDlgDigitDataAcquirePolhemus(CWnd* parent = nullptr);
  ~CDlgDigitDataAcquirePolhemus() override;

  // Button enabling by the reading state, and the title.
  int updateControls();
  // Appends to the message edit (only while the dialog is shown), trimming at the limit.
  int addMessage(const CString& text);
  // The configuration record "GUIDCONFIGDATA" (version 20060609) in either direction, with the
  // dataset's transform; the record and the settings file are those of the Polhemus
  // acquisition dialogs (CPhAcqConfig), the same file for all of them.
  int serializeGuideConfig(CArchive& ar);
  // The settings file: save count, then the configuration record. Reading ignores a missing
  // or damaged file; writing goes through a temporary file and shows a failure.
  int readSettingsFile();
  int writeSettingsFile();
  // CPhAcqConfig's settings file and folder.
  static CString settingsFilePath();
  static void setSettingsFolder(const CString& folder);

  // Whether the library's reading thread has been set up (its read event exists).
  static bool isReading();
  // The last result of the reading thread's reads (−2 when stopped).
  static int readStatus();

  CButton m_btSensor, m_btShape, m_btStart, m_btFiducial, m_btTrack, m_btStop, m_btExit, m_btPortSetting,
      m_btRest;
  DigitPointCallback m_pCallback = nullptr;
  CDigitTrackADCqv* m_pReader = nullptr;
  CDigitTrackFaceqv* m_pFace = nullptr;
  CDigitDataqv* m_pDigitData = nullptr;
  CStaticSerialPortLog m_stStatus;
  CComboBox m_cbTracker;
  CEdit m_edMessages;
  CString m_strTitle = CString("Acquisition");
  int m_bStylusDrive = 1;
  int m_nMessageLength = 0;
  int m_nMessageLimit = kMessageLimit;
  int m_nTick = 0;
  // The shape, sensor and fiducial point managers, made on first use and destroyed with the
  // window.
  std::unique_ptr<CDlgDigitDataManager> m_pDlgShapes, m_pDlgSensors, m_pDlgFiducials;
  // The guide file path (m_strConfigPath) and the save count read at initialisation.
  CPhAcqConfig m_config;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnInitializing();
  afx_msg void OnReset();
  afx_msg void OnPortSetting();
  afx_msg void OnTrackerSetup();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnFiducial();
  afx_msg void OnSensor();
  afx_msg void OnShape();
  afx_msg void OnTrack();
  afx_msg void OnRest();
  afx_msg void OnFiducialManager();
  afx_msg void OnSensorManager();
  afx_msg void OnShapeManager();
  afx_msg void OnSaveGuide();
  afx_msg void OnSaveGuideAs();
  afx_msg void OnOpenGuide();
  afx_msg void OnTrackerChange();
  afx_msg void OnStylusDrive();
  afx_msg void OnCleanMsg();
  afx_msg void OnExit();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Starts the device as the reader's start step does, then the fiducial stage; 0 when the
  // device did not start.
  int startDevice();
  int stopReading();
  // Dataset, reader and reading state for the stage commands; 0 ends the command.
  int commonCheck();
  // The questions before sensors, shape and track; 0 when the user said No.
  int stageQuestions();
  // Stops and joins the reading thread, closes the read event (when the window goes away).
  void endReading();
};
