// CDlgDSoundDeckBasic: the basic record/play dialog: records a short sound through a full-duplex
// device pair and plays it back; the recording stays in the dialog object for its caller.
#pragma once

#include "afxui/afxui.h"

#include "dsound/DSound.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class CDialogWorker;

inline constexpr UINT IDD_DLG_DSOUND_DECK_BASIC = 7005;
inline constexpr UINT IDC_BUTTON_BASIC_STOP = 7056;
inline constexpr UINT IDC_BUTTON_BASIC_RECORD = 7106;
inline constexpr UINT IDC_BUTTON_BASIC_PLAY = 7107;
inline constexpr UINT IDC_RADIO_TIME_LIMITED = 7108;
inline constexpr UINT IDC_RADIO_SIZE_LIMITED = 7109;

class CDlgDSoundDeckBasic : public CDialog {
  DECLARE_DYNAMIC(CDlgDSoundDeckBasic)
 public:
  enum { IDD = IDD_DLG_DSOUND_DECK_BASIC };
  explicit CDlgDSoundDeckBasic(CWnd* parent = nullptr);
  // Ends a running capture or play and releases the buffers, the device pair and the recording.
  ~CDlgDSoundDeckBasic() override;

  // 0 time limited, 1 size limited.
  int m_nLimit = 0;
  int m_nTimeMs = 200;
  int m_nFrames = 300;

  // The recording (a C-heap block the caller may take over with takeRecording), its size and
  // its format.
  char* getRecordData() const { return m_pRecordData; }
  DWORD getRecordSize() const { return m_dwRecordBytes; }
  WAVEFORMATEX getRecordWfx() const { return m_wfx; }
  // Hands the recording over (the caller frees it); null without one.
  char* takeRecording();
  bool isBusy() const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnRecord();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg LRESULT OnCaptureEnded(WPARAM, LPARAM);
  afx_msg LRESULT OnPlayEnded(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void releaseDevices();
  void endWorker();
  void enable(int id, bool on);
  // Waits about 2 ms on the afx clock, or less when a stop is asked for; true on a stop.
  bool pause();

  WAVEFORMATEX m_wfx{};
  char* m_pRecordData = nullptr;
  DWORD m_dwRecordBytes = 0;
  DWORD m_dwBufferBytes = 0;
  IDirectSoundFullDuplex* m_pFullDuplex = nullptr;
  IDirectSoundCaptureBuffer8* m_pCaptureBuffer = nullptr;
  IDirectSoundBuffer8* m_pPlayBuffer = nullptr;
  std::unique_ptr<CDialogWorker> m_worker;
  std::mutex m_stopMutex;
  std::condition_variable m_stopCv;
  bool m_bStop = false;  // under m_stopMutex
  DWORD m_dwCapturedBytes = 0;  // written by the capture worker before its done message
};
