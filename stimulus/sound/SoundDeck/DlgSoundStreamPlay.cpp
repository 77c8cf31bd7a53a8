// The large-file player's template and commands: open, play through the streaming player of the
// 3D buffer with a refilling worker, stop.
#include "stimulus/sound/SoundDeck/DlgSoundStreamPlay.h"

#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DialogWorker.h"

namespace {

using afxui::Control;

// A file is opened by the reader, its format primes the player, and a worker then keeps calling
// the player until the stream ends. primePlayer runs when a file is chosen, which checks it, and
// again before each play. Every way out of a play goes through stopPlay, which first stops the
// stream and then waits for the worker. The reader, player, worker and output device belong to the
// dialog and are shared by its commands, so the buttons are switched to keep opening and playing
// apart.
constexpr UINT WM_STREAM_PLAY_ENDED = WM_APP + 729;

const afxui::DialogTemplateRegistration registerStreamPlay({
    .id = IDD_DLG_SOUND_STREAM_PLAY,
    .caption = "Huge sound file player",
    .cx = 236,
    .cy = 60,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_BUTTON_STREAM_OPEN_FILE, Control::PushButton, "Open file", 7, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_STREAM_PLAY, Control::PushButton, "Play", 64, 7, 50, 14, WS_TABSTOP},
        {IDC_BUTTON_STREAM_PLAY_STOP, Control::PushButton, "Stop", 121, 7, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "Exit", 178, 7, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSoundStreamPlay, CDialog)

BEGIN_MESSAGE_MAP(CDlgSoundStreamPlay, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_STREAM_OPEN_FILE, &CDlgSoundStreamPlay::OnOpenFile)
  ON_BN_CLICKED(IDC_BUTTON_STREAM_PLAY, &CDlgSoundStreamPlay::OnPlay)
  ON_BN_CLICKED(IDC_BUTTON_STREAM_PLAY_STOP, &CDlgSoundStreamPlay::OnStop)
  ON_MESSAGE(WM_STREAM_PLAY_ENDED, &CDlgSoundStreamPlay::OnPlayEnded)
END_MESSAGE_MAP()

CDlgSoundStreamPlay::CDlgSoundStreamPlay(CWnd* parent)
    : CDialog(IDD, parent),
      m_pReader(std::make_unique<CSndDataReadqvStream>()),
      m_pPlayer(std::make_unique<CDirectSnd3DBuffqv>()),
      m_worker(std::make_unique<CDialogWorker>()) {
  // The player gets a plain pointer to the reader, so the reader has to outlive it.
  m_pPlayer->m_pSndStream = m_pReader.get();
}

// The worker calls the player through a raw pointer, so it is ended before the player is
// destroyed. The player in turn goes before the reader and the device it was given.
CDlgSoundStreamPlay::~CDlgSoundStreamPlay() {
  stopPlay();
  m_pPlayer.reset();
}

bool CDlgSoundStreamPlay::isPlaying() const { return m_worker->busy(); }

void CDlgSoundStreamPlay::enable(int id, bool on) {
  if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
}

BOOL CDlgSoundStreamPlay::OnInitDialog() {
  CDialog::OnInitDialog();
  enable(IDC_BUTTON_STREAM_OPEN_FILE, true);
  enable(IDOK, true);
  enable(IDC_BUTTON_STREAM_PLAY, false);
  enable(IDC_BUTTON_STREAM_PLAY_STOP, false);
  return TRUE;
}

bool CDlgSoundStreamPlay::primePlayer() {
  DWORD size = 0;
  WAVEFORMATEX wfx{};
  // The reader and the player say what failed.
  if (!m_pReader->initStream2Read(m_strPath, &size, &wfx)) return false;
  // The device is made once and kept for later files. It is stored only after both steps succeed,
  // so a failed attempt leaves m_pDevice null and the next call tries again.
  if (!m_pDevice) {
    auto device = std::make_unique<CDirectSndDeviceqv>();
    if (!device->createDSndObject(nullptr) || !device->createDSndBuff1Primary()) {
      AfxMessageBox("Please initialize sound card first!");
      return false;
    }
    m_pDevice = std::move(device);
  }
  m_pPlayer->setDSndDevice(m_pDevice.get());
  return m_pPlayer->initPlayStream(GetSafeHwnd(), wfx) != 0;
}

void CDlgSoundStreamPlay::OnOpenFile() {
  CFileDialog open(TRUE, CString(), CString(), OFN_HIDEREADONLY, CString("All Files(*.*)|*.*|Wave Files(*.wav)|*.wav||"),
                   this);
  if (open.DoModal() != IDOK) return;
  // The path as chosen: Linux file names are case-sensitive.
  m_strPath = open.GetPathName();
  // On failure the buttons stay as they were, but m_strPath already names the new file.
  if (!primePlayer()) return;
  enable(IDC_BUTTON_STREAM_PLAY, true);
  enable(IDC_BUTTON_STREAM_OPEN_FILE, true);
  enable(IDOK, true);
  enable(IDC_BUTTON_STREAM_PLAY_STOP, false);
}

void CDlgSoundStreamPlay::OnPlay() {
  // Priming comes last in the test, so a running play is never primed again underneath its worker.
  if (m_worker->busy() || m_strPath.IsEmpty() || !primePlayer()) return;
  enable(IDC_BUTTON_STREAM_PLAY_STOP, true);
  enable(IDC_BUTTON_STREAM_PLAY, false);
  enable(IDC_BUTTON_STREAM_OPEN_FILE, false);
  enable(IDOK, false);
  CDirectSnd3DBuffqv* player = m_pPlayer.get();
  // The worker starts before the play does, so it is there to serve the stream from the beginning.
  // It leaves when waitStreamEvt returns false.
  m_worker->start(GetSafeHwnd(), WM_STREAM_PLAY_ENDED, [player] {
    while (player->waitStreamEvt()) {
    }
  });
  m_pPlayer->playDSnd2ndBufLargeFileStream();
}

void CDlgSoundStreamPlay::stopPlay() {
  // The stop has to come before the wait: the worker looks at nothing but the player, so waiting
  // first would last as long as the stream does.
  m_pPlayer->stopDSnd2ndBufLargeFileStream();
  if (m_worker->busy()) m_worker->wait();
}

void CDlgSoundStreamPlay::OnStop() {
  stopPlay();
  enable(IDC_BUTTON_STREAM_PLAY_STOP, false);
  enable(IDC_BUTTON_STREAM_PLAY, true);
  enable(IDC_BUTTON_STREAM_OPEN_FILE, true);
  enable(IDOK, true);
  Invalidate();
}

// The worker ended: the file has been played out, or the play was stopped.
LRESULT CDlgSoundStreamPlay::OnPlayEnded(WPARAM, LPARAM) {
  // After a press of Stop the worker's message still arrives, and OnStop then runs a second time
  // with no worker left to wait for.
  if (m_worker->busy()) return 0;
  OnStop();
  return 0;
}

// The play ends before the window closes, as the worker reports to this window's handle.
void CDlgSoundStreamPlay::OnOK() {
  stopPlay();
  EndDialog(IDOK);
}

// There is no Cancel button in the template, but Escape and the close box end up here.
void CDlgSoundStreamPlay::OnCancel() {
  stopPlay();
  CDialog::OnCancel();
}
