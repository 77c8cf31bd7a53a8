// The basic record/play dialog: its template, the full-duplex recording and playing, and the
// workers that wait for the capture or the play to end.
#include "stimulus/sound/SoundDeck/DlgDSoundDeckBasic.h"

#include "stimulus/sound/SoundDeck/DirectSnd2DBuff.h"
#include "stimulus/sound/SoundDeck/DlgDSndCapturePro.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/DialogWorker.h"

#include <cstdlib>
#include <cstring>

namespace {

using afxui::Control;

// Each button handler prepares a DirectSound buffer, disables buttons that would interfere, and
// hands a polling loop to m_worker, whose end message brings the buttons back. OnRecord creates
// the capture and play buffers as a pair, OnCaptureEnded copies the captured bytes to a heap
// block, and OnPlay copies that block into the play buffer, so a play needs a finished recording
// first. Stopping goes through m_bStop, which the loops check in pause(). The buffers must stay
// alive until the worker has ended, since its loop holds only a raw pointer.
constexpr UINT WM_BASIC_CAPTURE_ENDED = WM_APP + 705;
constexpr UINT WM_BASIC_PLAY_ENDED = WM_APP + 706;

// The first radio button opens a group and the seconds field opens the next one, so DDX_Radio sees
// exactly two buttons and numbers them 0 and 1 for m_nLimit. Keep that order and those WS_GROUP
// flags.
const afxui::DialogTemplateRegistration registerDeckBasic({
    .id = IDD_DLG_DSOUND_DECK_BASIC,
    .caption = "Sound Basic",
    .cx = 236,
    .cy = 150,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_RADIO_TIME_LIMITED, Control::RadioButton, "Time limited", 7, 9, 70, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_SIZE_LIMITED, Control::RadioButton, "Size  limited", 7, 28, 70, 10},
        {IDC_EDIT_RECORD_SECONDS, Control::Edit, "", 90, 7, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP},
        {0, Control::Text, "Seconds", 155, 9, 40, 8},
        {IDC_EDIT_RECORD_BYTES, Control::Edit, "", 90, 26, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Bytes", 155, 28, 40, 8},
        {0, Control::Text, "Channel", 7, 50, 50, 8},
        {IDC_COMBO_CHANNEL, Control::DropDown, "", 7, 60, 60, 60, CBS_SORT | WS_TABSTOP},
        {0, Control::Text, "Sampling rate", 80, 50, 60, 8},
        {IDC_COMBO_SAMPLING_RATE, Control::DropDown, "", 80, 60, 60, 60, CBS_SORT | WS_TABSTOP},
        {0, Control::Text, "Bits per sample", 153, 50, 60, 8},
        {IDC_COMBO_BITS_PER_SAMPLE, Control::DropDown, "", 153, 60, 60, 60, CBS_SORT | WS_TABSTOP},
        {IDC_CHECK_TIME_CRITICAL, Control::CheckBox, "Time critical", 7, 84, 60, 10, WS_TABSTOP},
        {IDC_CHECK_DIRECT_RECORD, Control::CheckBox, "Direct record", 80, 84, 60, 10, WS_TABSTOP},
        {IDC_CHECK_RECORD_NEW, Control::CheckBox, "Record new", 153, 84, 60, 10, WS_TABSTOP},
        {IDC_BUTTON_BASIC_RECORD, Control::PushButton, "Record", 7, 104, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_BASIC_PLAY, Control::PushButton, "Play", 88, 104, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_BASIC_STOP, Control::PushButton, "Stop", 169, 104, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 50, 128, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 136, 128, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDSoundDeckBasic, CDialog)

BEGIN_MESSAGE_MAP(CDlgDSoundDeckBasic, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_BASIC_RECORD, &CDlgDSoundDeckBasic::OnRecord)
  ON_BN_CLICKED(IDC_BUTTON_BASIC_PLAY, &CDlgDSoundDeckBasic::OnPlay)
  ON_BN_CLICKED(IDC_BUTTON_BASIC_STOP, &CDlgDSoundDeckBasic::OnStop)
  ON_MESSAGE(WM_BASIC_CAPTURE_ENDED, &CDlgDSoundDeckBasic::OnCaptureEnded)
  ON_MESSAGE(WM_BASIC_PLAY_ENDED, &CDlgDSoundDeckBasic::OnPlayEnded)
END_MESSAGE_MAP()

CDlgDSoundDeckBasic::CDlgDSoundDeckBasic(CWnd* parent)
    : CDialog(IDD, parent), m_worker(std::make_unique<CDialogWorker>()) {}

// The worker has to end first, because its loop still calls the buffers that releaseDevices lets
// go.
CDlgDSoundDeckBasic::~CDlgDSoundDeckBasic() {
  endWorker();
  releaseDevices();
  std::free(m_pRecordData);
}

// Clearing the pointer keeps the destructor and the next capture from freeing a block that now
// belongs to the caller. The size goes to 0 with it, so read getRecordSize before this call.
char* CDlgDSoundDeckBasic::takeRecording() {
  char* data = m_pRecordData;
  m_pRecordData = nullptr;
  m_dwRecordBytes = 0;
  return data;
}

bool CDlgDSoundDeckBasic::isBusy() const { return m_worker->busy(); }

void CDlgDSoundDeckBasic::enable(int id, bool on) {
  if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
}

void CDlgDSoundDeckBasic::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO_TIME_LIMITED, m_nLimit);
  DDX_Text(pDX, IDC_EDIT_RECORD_SECONDS, m_nTimeMs);
  DDX_Text(pDX, IDC_EDIT_RECORD_BYTES, m_nFrames);
}

BOOL CDlgDSoundDeckBasic::OnInitDialog() {
  CDialog::OnInitDialog();
  initRecordFormatLists(*this);
  return TRUE;
}

// Call this only with no worker running. The pointers are nulled, so a second call does nothing
// and OnPlay can tell that there is no buffer.
void CDlgDSoundDeckBasic::releaseDevices() {
  if (m_pCaptureBuffer) m_pCaptureBuffer->Release();
  m_pCaptureBuffer = nullptr;
  if (m_pPlayBuffer) m_pPlayBuffer->Release();
  m_pPlayBuffer = nullptr;
  if (m_pFullDuplex) m_pFullDuplex->Release();
  m_pFullDuplex = nullptr;
}

void CDlgDSoundDeckBasic::endWorker() {
  {
    // The flag changes under the mutex that pause() waits with, so a worker about to sleep cannot
    // miss the notification.
    std::lock_guard lock(m_stopMutex);
    m_bStop = true;
  }
  m_stopCv.notify_all();
  if (m_worker->busy()) m_worker->wait();
  // The flag is lowered only after the worker is gone; left raised, it would stop the next capture
  // or play at its first pause.
  std::lock_guard lock(m_stopMutex);
  m_bStop = false;
}

// Runs on the worker thread, as both the polling interval and the stop check of the two loops. The
// deadline is in microseconds.
bool CDlgDSoundDeckBasic::pause() {
  std::unique_lock lock(m_stopMutex);
  afx::Clock& clock = afx::clock();
  return clock.waitUntil(lock, m_stopCv, clock.nowUs() + 2000, [this] { return m_bStop; });
}

void CDlgDSoundDeckBasic::OnRecord() {
  if (m_worker->busy() || !UpdateData(TRUE)) return;
  releaseDevices();
  m_wfx = recordFormatFromLists(*this);
  const DWORD align = m_wfx.nBlockAlign;
  uint64_t bytes = 0;
  if (m_nLimit == 1) {
    // Size is counted in sample frames: 300 frames of 16-bit stereo (4 bytes each) make 1200
    // bytes. Zero or a negative entry gives 0 and is turned away below.
    bytes = m_nFrames > 0 ? uint64_t(m_nFrames) * align : 0;
  } else if (m_nTimeMs > 0) {
    bytes = uint64_t(double(m_nTimeMs) / 1000.0 * m_wfx.nAvgBytesPerSec);
  }
  // Cuts the size to whole frames: 15 ms at 44100 bytes per second is 661 bytes, and with 4-byte
  // frames 660 remain. The test avoids a division by zero.
  if (align) bytes -= bytes % align;
  // Only a time too short for one block is said; a size the devices cannot take ends quietly,
  // as their creation would.
  if (m_nLimit != 1 && bytes < align) {
    AfxMessageBox("Error in pass buffer size");
    return;
  }
  // The upper bound also ensures that the casts to DWORD below lose nothing.
  if (align == 0 || bytes < align || bytes > DSBSIZE_MAX) return;
  // Both buffers get the same size and format, so that what is captured can be played without
  // conversion.
  DSCBUFFERDESC capture{sizeof(DSCBUFFERDESC), 0, DWORD(bytes), 0, &m_wfx, 0, nullptr};
  DSBUFFERDESC play{};
  play.dwSize = sizeof(DSBUFFERDESC);
  play.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPAN;
  play.dwBufferBytes = DWORD(bytes);
  play.lpwfxFormat = &m_wfx;
  if (DirectSoundFullDuplexCreate(nullptr, nullptr, &capture, &play, GetSafeHwnd(), DSSCL_NORMAL, &m_pFullDuplex,
                                  &m_pCaptureBuffer, &m_pPlayBuffer, nullptr) != DS_OK) {
    releaseDevices();
    return;
  }
  DSCBCAPS caps{sizeof(DSCBCAPS), 0, 0, 0};
  // The buffer's own report of its size is preferred; the requested size stands in if the query
  // fails.
  m_dwBufferBytes = m_pCaptureBuffer->GetCaps(&caps) == DS_OK ? caps.dwBufferBytes : DWORD(bytes);
  // Without the looping flag the capture stops by itself at the end of the buffer, which is what
  // ends the worker's loop.
  if (m_pCaptureBuffer->Start(0) != DS_OK) return;
  // Record stays enabled here, but the busy check at the top ignores a second press.
  enable(IDC_BUTTON_BASIC_PLAY, false);
  enable(IDOK, false);
  enable(IDCANCEL, false);
  IDirectSoundCaptureBuffer8* buffer = m_pCaptureBuffer;
  m_dwCapturedBytes = 0;
  m_worker->start(GetSafeHwnd(), WM_BASIC_CAPTURE_ENDED, [this, buffer] {
    DWORD status = DSCBSTATUS_CAPTURING;
    bool stopped = false;
    while (buffer->GetStatus(&status) == DS_OK && (status & DSCBSTATUS_CAPTURING)) {
      if (pause()) {
        buffer->Stop();
        stopped = true;
        break;
      }
    }
    DWORD cursor = 0;
    buffer->GetCurrentPosition(&cursor, nullptr);
    // A capture that ran its course has filled the whole buffer; a stopped one up to its cursor.
    m_dwCapturedBytes = stopped ? cursor : m_dwBufferBytes;
  });
}

LRESULT CDlgDSoundDeckBasic::OnCaptureEnded(WPARAM, LPARAM) {
  // A message that comes in while a worker is running must not enable the buttons or touch the
  // capture buffer.
  if (m_worker->busy()) return 0;
  enable(IDC_BUTTON_BASIC_PLAY, true);
  enable(IDC_BUTTON_BASIC_RECORD, true);
  enable(IDOK, true);
  enable(IDCANCEL, true);
  // The previous recording goes even if the copy below fails, so after an error or an empty
  // capture there is nothing to play.
  std::free(m_pRecordData);
  m_pRecordData = nullptr;
  m_dwRecordBytes = 0;
  if (!m_pCaptureBuffer || m_dwCapturedBytes == 0) return 0;
  void* p1 = nullptr;
  DWORD n1 = 0;
  // It has to be malloc, since the block is released with std::free here and in the destructor.
  char* data = static_cast<char*>(std::malloc(m_dwCapturedBytes));
  // DSCBLOCK_ENTIREBUFFER ignores the offset and size given and yields the buffer in one piece
  // from its start, so no second region is asked for.
  if (!data || m_pCaptureBuffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSCBLOCK_ENTIREBUFFER) != DS_OK ||
      n1 < m_dwCapturedBytes) {
    // p1 is set when the lock worked but covered too few bytes; that lock must still be undone.
    if (p1) m_pCaptureBuffer->Unlock(p1, n1, nullptr, 0);
    std::free(data);
    AfxMessageBox("Copy Direct Sound Data error");
    return 0;
  }
  std::memcpy(data, p1, m_dwCapturedBytes);
  m_pCaptureBuffer->Unlock(p1, n1, nullptr, 0);
  m_pRecordData = data;
  m_dwRecordBytes = m_dwCapturedBytes;
  return 0;
}

void CDlgDSoundDeckBasic::OnPlay() {
  if (m_worker->busy() || !m_pRecordData || !m_pPlayBuffer) return;
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // The play starts at 0, so the recording goes to the buffer's start.
  HRESULT hr = m_pPlayBuffer->Lock(0, m_dwRecordBytes, &p1, &n1, &p2, &n2, 0);
  // A lost buffer has to be restored before it can be locked. Its contents are gone, which does
  // not matter here because they are written next.
  if (hr == DSERR_BUFFERLOST) {
    m_pPlayBuffer->Restore();
    hr = m_pPlayBuffer->Lock(0, m_dwRecordBytes, &p1, &n1, &p2, &n2, 0);
  }
  if (hr != DS_OK) {
    AfxMessageBox("CDirectSndDeviceqv::copyWaveSndData2DSndBuffer error");
    return;
  }
  std::memcpy(p1, m_pRecordData, n1);
  // A lock may come back in two pieces; the second continues the recording where the first ended,
  // at n1.
  if (p2 && n2) std::memcpy(p2, m_pRecordData + n1, n2);
  if (m_pPlayBuffer->Unlock(p1, n1, p2, n2) != DS_OK) {
    AfxMessageBox("CDirectSndDeviceqv::copyWaveSndData2DSndBuffer error");
    return;
  }
  // A play stopped halfway leaves the position where it was, so it is put back to the start.
  m_pPlayBuffer->SetCurrentPosition(0);
  hr = m_pPlayBuffer->Play(0, 0, 0);
  if (hr == DSERR_BUFFERLOST) {
    m_pPlayBuffer->Restore();
    hr = m_pPlayBuffer->Play(0, 0, 0);
  }
  if (hr != DS_OK) return;
  // A new recording would release the buffer that the worker is polling.
  enable(IDC_BUTTON_BASIC_RECORD, false);
  enable(IDOK, false);
  enable(IDCANCEL, false);
  IDirectSoundBuffer8* buffer = m_pPlayBuffer;
  m_worker->start(GetSafeHwnd(), WM_BASIC_PLAY_ENDED, [this, buffer] {
    DWORD status = DSBSTATUS_PLAYING;
    while (buffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING)) {
      if (pause()) {
        buffer->Stop();
        break;
      }
    }
  });
}

LRESULT CDlgDSoundDeckBasic::OnPlayEnded(WPARAM, LPARAM) {
  if (m_worker->busy()) return 0;
  enable(IDC_BUTTON_BASIC_RECORD, true);
  enable(IDOK, true);
  enable(IDCANCEL, true);
  return 0;
}

// Ends a running capture (keeping what was captured) or play.
void CDlgDSoundDeckBasic::OnStop() {
  // The buttons are not touched here: they come back when the worker's end message reaches its
  // handler.
  if (!m_worker->busy()) return;
  endWorker();
}

// ---------------------------------------------------------------------------------------------
// The 2D stimulus buffer's way into the dialog.

CSoundBankx* CDirectSnd2DBuffqv::showSoundDeckerBasic() {
  CDlgDSoundDeckBasic dlg;
  if (dlg.DoModal() != IDOK || !dlg.getRecordData() || dlg.getRecordSize() == 0) return nullptr;
  // Size and format are copied first because takeRecording resets the size, and the order in which
  // call arguments are evaluated is not fixed.
  const DWORD bytes = dlg.getRecordSize();
  const WAVEFORMATEX wfx = dlg.getRecordWfx();
  auto* sound = new CSoundBankx();
  sound->setNewSndData(dlg.takeRecording(), bytes, wfx);
  return sound;
}
