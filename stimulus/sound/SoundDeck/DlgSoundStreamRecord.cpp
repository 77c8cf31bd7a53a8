// The stream recorder's template and commands: setting up the file and the stream, and the
// worker that waits on the stream's notifications and writes what they announce.
#include "stimulus/sound/SoundDeck/DlgSoundStreamRecord.h"

#include "stimulus/sound/SoundDeck/DlgDSndCapturePro.h"
#include "stimulus/sound/sound_data_read_write/SndWaveWriteStream.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DialogWorker.h"

namespace {

using afxui::Control;

// Recording takes two steps. OnSetupStream picks the format and file, opens the writer and
// attaches it to m_captureStream; OnRecord starts the capture and a worker that serves the
// stream's events until m_bRun is cleared, the capture ends or writing the file stops. The dialog
// owns the writer while m_captureStream only points to it, so set-up and closing detach it before
// destroying it. endRecording is the common way to end the worker, and it must run before the
// stream or the writer is touched.
constexpr UINT WM_STREAM_RECORD_ENDED = WM_APP + 701;

const afxui::DialogTemplateRegistration registerStreamRecord({
    .id = IDD_DLG_SOUND_STREAM_RECORD,
    .caption = "Direct sound record stream",
    .cx = 236,
    .cy = 120,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::Text, "Channel", 7, 7, 50, 8},
        {IDC_COMBO_CHANNEL, Control::DropDown, "", 7, 17, 60, 60, CBS_SORT | WS_TABSTOP},
        {0, Control::Text, "Sampling rate", 80, 7, 60, 8},
        {IDC_COMBO_SAMPLING_RATE, Control::DropDown, "", 80, 17, 60, 60, CBS_SORT | WS_TABSTOP},
        {0, Control::Text, "Bits per sample", 153, 7, 60, 8},
        {IDC_COMBO_BITS_PER_SAMPLE, Control::DropDown, "", 153, 17, 60, 60, CBS_SORT | WS_TABSTOP},
        {0, Control::Text, "File name", 7, 42, 50, 8},
        {IDC_EDIT_STREAM_FILE, Control::Edit, "", 7, 52, 222, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_BUTTON_SETUP_STREAM, Control::PushButton, "Setup stream", 7, 76, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_STREAM_RECORD, Control::PushButton, "Record", 88, 76, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_STREAM_STOP, Control::PushButton, "Stop", 169, 76, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 93, 99, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSoundStreamRecord, CDialog)

BEGIN_MESSAGE_MAP(CDlgSoundStreamRecord, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_SETUP_STREAM, &CDlgSoundStreamRecord::OnSetupStream)
  ON_BN_CLICKED(IDC_BUTTON_STREAM_RECORD, &CDlgSoundStreamRecord::OnRecord)
  ON_BN_CLICKED(IDC_BUTTON_STREAM_STOP, &CDlgSoundStreamRecord::OnStop)
  ON_MESSAGE(WM_STREAM_RECORD_ENDED, &CDlgSoundStreamRecord::OnRecordEnded)
END_MESSAGE_MAP()

CDlgSoundStreamRecord::CDlgSoundStreamRecord(CWnd* parent)
    : CDialog(IDD, parent), m_worker(std::make_unique<CDialogWorker>()) {}

// Detaching the writer after the worker has ended leaves the capture stream with no pointer to it
// while the members are destroyed.
CDlgSoundStreamRecord::~CDlgSoundStreamRecord() {
  endRecording();
  m_captureStream.setWaveWriteStream(nullptr);
}

bool CDlgSoundStreamRecord::isRecording() const { return m_worker->busy(); }

void CDlgSoundStreamRecord::enable(int id, bool on) {
  if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
}

BOOL CDlgSoundStreamRecord::OnInitDialog() {
  CDialog::OnInitDialog();
  initRecordFormatLists(*this);
  enable(IDC_BUTTON_SETUP_STREAM, true);
  // Record is enabled only by a successful set-up, as it needs an open file and a prepared stream.
  enable(IDC_BUTTON_STREAM_RECORD, false);
  enable(IDC_BUTTON_STREAM_STOP, false);
  return TRUE;
}

void CDlgSoundStreamRecord::OnSetupStream() {
  const WAVEFORMATEX wfx = recordFormatFromLists(*this);
  CFileDialog save(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   CString("Wave sound files(*.WAV)|*.WAV|All files(*.*)|*.*||"), this);
  if (save.DoModal() != IDOK) return;
  // The whole path as chosen: no change of case, no reliance on the current folder.
  SetDlgItemText(IDC_EDIT_STREAM_FILE, save.GetPathName());
  // A second set-up replaces the writer of the first, and the assignment below destroys the old
  // one, so the stream must let go of it beforehand.
  m_captureStream.setWaveWriteStream(nullptr);
  m_pWaveWriteStream = std::make_unique<CSndWaveWriteStreamqv>();
  // Open takes a pointer to a format that is not const, so it gets a copy and wfx still holds the
  // chosen format for the capture.
  WAVEFORMATEX format = wfx;
  if (m_pWaveWriteStream->Open(GetDlgItemText(IDC_EDIT_STREAM_FILE), &format) != 0) {
    m_pWaveWriteStream.reset();
    AfxMessageBox("Open sound file error");
    return;
  }
  m_captureStream.setWaveWriteStream(m_pWaveWriteStream.get());
  // The buffer holds two seconds of sound: 16-bit stereo at 44100 Hz is 176400 bytes per second,
  // so 352800 bytes.
  if (!m_captureStream.initCapture2stream(wfx, 2 * wfx.nAvgBytesPerSec) ||
      !m_captureStream.initNotifyEvtStreamRecord()) {
    // Undoes the set-up in reverse: detach, close, destroy. With the writer null, OnRecord refuses
    // to start.
    m_captureStream.setWaveWriteStream(nullptr);
    m_pWaveWriteStream->Close(0);
    m_pWaveWriteStream.reset();
    AfxMessageBox("setup record object error");
    return;
  }
  enable(IDC_BUTTON_STREAM_RECORD, true);
  enable(IDC_BUTTON_SETUP_STREAM, true);
}

void CDlgSoundStreamRecord::OnRecord() {
  // Starting the capture is the last test, so it is not tried while a worker runs or without a
  // file.
  if (m_worker->busy() || !m_pWaveWriteStream || !m_captureStream.startCaptureStream()) return;
  enable(IDC_BUTTON_STREAM_STOP, true);
  enable(IDC_BUTTON_STREAM_RECORD, false);
  enable(IDC_BUTTON_SETUP_STREAM, false);
  // Must be set before the worker starts, or its loop would end at the first check.
  m_bRun = true;
  CDSndCaptureqvStream* stream = &m_captureStream;
  std::atomic<bool>* run = &m_bRun;
  m_worker->start(GetSafeHwnd(), WM_STREAM_RECORD_ENDED, [stream, run] {
    while (run->load() && stream->isRecording() && !stream->isStreamFileStopped()) stream->waitRecordStreamEvt();
    // Whichever condition ended the loop, the capture is stopped on the worker thread, so it has
    // stopped by the time wait() returns in endRecording.
    stream->stopCaptureStream();
  });
}

void CDlgSoundStreamRecord::endRecording() {
  // The flag is cleared before the wake-up; a worker woken earlier could find it still set and go
  // back to waiting for an event.
  m_bRun = false;
  if (m_worker->busy()) {
    m_captureStream.wakeRecordStreamEvt();
    m_worker->wait();
  }
}

void CDlgSoundStreamRecord::OnStop() {
  endRecording();
  // The result is handled at once instead of waiting for the worker's message, which runs the same
  // handler again when it arrives.
  OnRecordEnded(0, 0);
}

LRESULT CDlgSoundStreamRecord::OnRecordEnded(WPARAM, LPARAM) {
  if (m_worker->busy()) return 0;
  // Stop and Setup stream come back. Record stays off: the stream's file is closed, and a
  // recording started now would write into it (a new recording needs a new set-up).
  enable(IDC_BUTTON_STREAM_STOP, true);
  enable(IDC_BUTTON_STREAM_RECORD, false);
  enable(IDC_BUTTON_SETUP_STREAM, true);
  // Dropping the writer also makes sure that the error is shown once, even though this handler can
  // run twice for one recording.
  if (m_captureStream.isStreamFileStopped() && m_pWaveWriteStream) {
    m_pWaveWriteStream.reset();
    AfxMessageBox("Write sound file error");
  }
  return 0;
}

void CDlgSoundStreamRecord::OnOK() {
  // The order matters: the worker may be writing through the writer, so it ends first, then the
  // stream lets go, and only then is the writer destroyed.
  endRecording();
  m_captureStream.setWaveWriteStream(nullptr);
  m_pWaveWriteStream.reset();
  EndDialog(IDOK);
}

// Reached by Escape or the close box, as the template has only an OK button. Detaching the writer
// is left to the destructor.
void CDlgSoundStreamRecord::OnCancel() {
  endRecording();
  CDialog::OnCancel();
}
