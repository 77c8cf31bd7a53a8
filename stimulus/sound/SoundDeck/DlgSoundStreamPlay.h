// CDlgSoundStreamPlay: the large-file player window: a WAV file streamed through a two-second
// buffer by a worker that refills each half as the play passes it.
#pragma once

#include "afxui/afxui.h"

#include "dsound/DSound.h"

#include <memory>

class CDialogWorker;
class CDirectSnd3DBuffqv;
class CDirectSndDeviceqv;
class CSndDataReadqvStream;

inline constexpr UINT IDD_DLG_SOUND_STREAM_PLAY = 7029;
inline constexpr UINT IDC_BUTTON_STREAM_OPEN_FILE = 7053;
inline constexpr UINT IDC_BUTTON_STREAM_PLAY = 7055;
inline constexpr UINT IDC_BUTTON_STREAM_PLAY_STOP = 7056;

class CDlgSoundStreamPlay : public CDialog {
  DECLARE_DYNAMIC(CDlgSoundStreamPlay)
 public:
  enum { IDD = IDD_DLG_SOUND_STREAM_PLAY };
  explicit CDlgSoundStreamPlay(CWnd* parent = nullptr);
  // Stops a running play and waits for its worker.
  ~CDlgSoundStreamPlay() override;

  CString getFilePath() const { return m_strPath; }
  bool isPlaying() const;
  CDirectSnd3DBuffqv& player() { return *m_pPlayer; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnOpenFile();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg LRESULT OnPlayEnded(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Opens the file with the reader and primes the player with its format; false on failure
  // (reported).
  bool primePlayer();
  void stopPlay();
  void enable(int id, bool on);

  CString m_strPath;
  // The window's own output device: the player's cooperative level and primary format
  // changes do not reach the device of the stimulus buffers.
  std::unique_ptr<CDirectSndDeviceqv> m_pDevice;
  std::unique_ptr<CSndDataReadqvStream> m_pReader;
  std::unique_ptr<CDirectSnd3DBuffqv> m_pPlayer;
  std::unique_ptr<CDialogWorker> m_worker;
};
