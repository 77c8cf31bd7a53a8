// CDlgSoundStreamRecord: the stream recorder window: a format, a WAV file, and a worker that
// writes the capture stream to the file until the user stops it.
#pragma once

#include "stimulus/sound/SoundDeck/DSndCapture.h"

#include "afxui/afxui.h"

#include <atomic>
#include <memory>

class CSndWaveWriteStreamqv;
class CDialogWorker;

inline constexpr UINT IDD_DLG_SOUND_STREAM_RECORD = 7001;
inline constexpr UINT IDC_BUTTON_STREAM_RECORD = 7057;
inline constexpr UINT IDC_BUTTON_STREAM_STOP = 7058;
inline constexpr UINT IDC_EDIT_STREAM_FILE = 7059;
inline constexpr UINT IDC_BUTTON_SETUP_STREAM = 7060;

class CDlgSoundStreamRecord : public CDialog {
  DECLARE_DYNAMIC(CDlgSoundStreamRecord)
 public:
  enum { IDD = IDD_DLG_SOUND_STREAM_RECORD };
  explicit CDlgSoundStreamRecord(CWnd* parent = nullptr);
  // Stops a running recording (the file is closed with what was written) before going.
  ~CDlgSoundStreamRecord() override;

  CDSndCaptureqvStream& captureStream() { return m_captureStream; }
  bool isRecording() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSetupStream();
  afx_msg void OnRecord();
  afx_msg void OnStop();
  afx_msg LRESULT OnRecordEnded(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Ends the worker and waits for it; the stream is stopped and the file closed.
  void endRecording();
  void enable(int id, bool on);

  CDSndCaptureqvStream m_captureStream;
  std::unique_ptr<CSndWaveWriteStreamqv> m_pWaveWriteStream;
  std::unique_ptr<CDialogWorker> m_worker;
  std::atomic<bool> m_bRun{false};
};
