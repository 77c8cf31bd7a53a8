// CDlgResponseSettingsSoundMC: the sound response of a response package (threshold,
// sensitivity, ignore time), tried out on a live recording from the capture input: the display
// shows the signal with the silence band, detections are counted and listed, and the recording
// can be saved as a WAV file.
#pragma once

#include "stimulus/items/stimulus_response_select/StaticSoundCaptureRspns.h"
#include "stimulus/sound/SoundDeck/DSndCapture.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/afxui.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class CDialogWorker;
class CResponsePackageqv;
class CSndWaveWriteStreamqv;
class CStimParaqvResponseSelectqv;

inline constexpr UINT IDD_DLG_RESPONSE_SETTINGS_SOUND_MC = 12075;
inline constexpr UINT IDC_COMBO_SND_MC_CHANNEL = 12040;
inline constexpr UINT IDC_COMBO_SND_MC_SAMPLE_RATE = 12041;
inline constexpr UINT IDC_COMBO_SND_MC_BITS = 12042;
inline constexpr UINT IDC_BUTTON_SND_MC_RECORD = 12043;
inline constexpr UINT IDC_BUTTON_SND_MC_STOP = 12044;
inline constexpr UINT IDC_EDIT_SND_MC_FILE_NAME = 12045;
inline constexpr UINT IDC_BUTTON_SND_MC_SETUP_STREAM = 12046;
inline constexpr UINT IDC_EDIT_SND_MC_RECORD_BUFFER = 12047;
inline constexpr UINT IDC_BUTTON_SND_MC_CONSEQUENCE = 12077;
inline constexpr UINT IDC_EDIT_SND_MC_SENSITIVITY = 12079;
inline constexpr UINT IDC_CHECK_SND_MC_SAVE_SOUND = 12086;
inline constexpr UINT IDC_STATIC_SND_MC_DISPLAY = 12090;
inline constexpr UINT IDC_EDIT_SND_MC_THRESHOLD = 12091;
inline constexpr UINT IDC_RICHEDIT_SND_MC_TRIG_LOG = 12092;
inline constexpr UINT IDC_EDIT_SND_MC_IGNORE_TIME = 12093;
inline constexpr UINT IDC_BUTTON_SND_MC_CLEAN_TRIG = 12094;

class CDlgResponseSettingsSoundMC : public CDialog {
 public:
  enum { IDD = IDD_DLG_RESPONSE_SETTINGS_SOUND_MC };
  // The window timer that shows the log and counts while recording, and its period.
  static constexpr UINT_PTR kRefreshTimer = 100;
  static constexpr UINT kRefreshMs = 100;
  // The capture worker fetches what is new this often (a blocking wait between fetches).
  static constexpr uint64_t kFetchEveryUs = 10'000;

  explicit CDlgResponseSettingsSoundMC(CWnd* parent = nullptr);
  // Stops a running recording and waits for its worker before anything it uses goes.
  ~CDlgResponseSettingsSoundMC() override;

  CResponsePackageqv* m_pResponsePkg = nullptr;
  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;
  CDSndCaptureqvStream m_capture;
  std::unique_ptr<CSndWaveWriteStreamqv> m_pWaveWriter;
  std::unique_ptr<BYTE[]> m_pSndBuffer;
  WAVEFORMATEX m_wfx{};
  CString m_strWaveFileName;
  CStaticSoundCaptureRspnsqv m_display;
  int m_nBitsPerSample = 8;
  int m_nChannels = 1;
  int m_nSamplesPerSec = 11025;
  CComboBox m_comboChannel;
  CComboBox m_comboSampleRate;
  CComboBox m_comboBits;
  int m_bSaveSound = 0;
  std::atomic<BYTE> m_bRecording{0};
  CEdit m_editFileName;
  int m_nRecordBuffer = 22050;
  short m_nThreshold = 64;
  int m_nWritePos = 0;
  float m_fSensitivity = 1.0f;
  CString m_strTrigLog;
  DWORD m_dwLastTrigTime = 0;
  BYTE m_bFirstTrig = 0;
  int m_nReadPos = 0;
  int m_nTrigCount = 0;
  DWORD m_dwIgnoreTime = 1000;

  // Threshold, sensitivity and ignore time from the package, then the enabling of Record,
  // Stop and Setup stream; the controls are refreshed.
  void loadSettings();
  // Reads the controls and stores threshold, sensitivity and ignore time in the package.
  void applySettings();
  // A new ring of m_nRecordBuffer silent samples, and a display copy of the same length.
  void prepareBuffers();
  // One pass of the capture worker: fetch what is new into the ring (and the WAV file when
  // saving), copy it to the display, run the detection step, ask for a repaint. 1 when
  // something new came.
  int captureStep();
  // Examines the samples from m_nReadPos up to m_nWritePos: 1 for a detection (counted and
  // logged), else 0. Afterwards the ring is silent again, so each step sees only new samples.
  int detectionStep();

  // The detection log and count as they are now (they change on the capture thread).
  CString trigLog() const;
  int trigCount() const;
  bool isRecording() const { return m_bRecording.load() != 0; }
  // The temporary file the WAV writer records into until the recording is kept (empty
  // without a writer).
  const std::string& waveTempPath() const { return m_waveTempPath; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnRecord();
  afx_msg void OnStop();
  afx_msg void OnSetupStream();
  afx_msg void OnSaveSound();
  afx_msg void OnThresholdChange();
  afx_msg void OnValueChange();
  afx_msg void OnCleanTrig();
  afx_msg void OnConsequence();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRecordEnded(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The format of the combo boxes ("%d" each), also kept in the three members.
  WAVEFORMATEX formatFromCombos();
  // UpdateData(TRUE), then the detection values handed to the capture thread.
  BOOL readControls();
  // UpdateData(FALSE), then the log as it is now.
  void refreshControls();
  // The log control from the log, taken under the lock.
  void showTrigLog();
  // The fields' texts that read as numbers become the members (no message while typing).
  void takeTypedValues();
  void enable(int id, bool on);
  // Record, Stop and Setup stream as "Save sound", the writer and the recording allow.
  void updateEnabling();
  // Drops the recording flag, wakes the worker and waits for it to end.
  void endRecording();
  // After the worker ended: timer off, the WAV file kept or discarded, the buttons of idle.
  void recordingEnded();
  // Renames the finished temporary WAV file over the chosen one; false (message shown,
  // temporary file removed) when the recording did not reach the file whole.
  bool keepWaveFile();
  // Releases the writer and removes its temporary file.
  void discardWaveWriter();

  struct DetectValues {
    short threshold = 64;
    float sensitivity = 1.0f;
    DWORD ignoreTime = 1000;
  };
  // Serialises the log, the count, the detection state and the detection values between the
  // capture thread and the window thread.
  mutable std::mutex m_lock;
  DetectValues m_detect;
  std::unique_ptr<CDialogWorker> m_worker;
  std::mutex m_wakeLock;
  std::condition_variable m_wake;
  bool m_bSaveWhileRecording = false;
  // Set while the controls are written: their change notifications then read nothing back.
  bool m_bExchanging = false;
  // A recording was started whose end has not been handled yet.
  bool m_bEndPending = false;
  std::string m_waveTempPath;
  // The length of m_pSndBuffer as allocated (0 without one).
  int m_nRingSize = 0;
};
