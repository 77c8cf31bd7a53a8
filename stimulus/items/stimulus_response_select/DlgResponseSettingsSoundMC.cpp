// The sound-capture response dialog: its template, the settings of the package, the capture
// worker with the detection step, and the WAV file of a saved recording.
#include "stimulus/items/stimulus_response_select/DlgResponseSettingsSoundMC.h"

#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/sound/sound_data_read_write/SndWaveWriteStream.h"
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DialogWorker.h"
#include "afxui/RichEdit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

namespace {

using afxui::Control;

// Handed to the worker at its start as the message that reports the end of a recording;
// OnRecordEnded receives it in the window's thread. The value lies in the WM_APP range, which is
// meant for an application's private messages.
constexpr UINT WM_SND_MC_RECORD_ENDED = WM_APP + 714;

// Buffer length and file name are read-only edits, changed by code alone. The combo boxes are
// empty here and get their single entries in OnInitDialog.
const afxui::DialogTemplateRegistration registerSoundMC({
    .id = IDD_DLG_RESPONSE_SETTINGS_SOUND_MC,
    .caption = "Sound Capture Card Settings",
    .cx = 330,
    .cy = 262,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::Text, "Channel", 7, 7, 50, 8},
        {IDC_COMBO_SND_MC_CHANNEL, Control::DropDownList, "", 7, 17, 55, 60, WS_TABSTOP},
        {0, Control::Text, "Sampling rate", 70, 7, 55, 8},
        {IDC_COMBO_SND_MC_SAMPLE_RATE, Control::DropDownList, "", 70, 17, 55, 60, WS_TABSTOP},
        {0, Control::Text, "Bits per sample", 133, 7, 55, 8},
        {IDC_COMBO_SND_MC_BITS, Control::DropDownList, "", 133, 17, 55, 60, WS_TABSTOP},
        {0, Control::Text, "Recording Buffer", 196, 7, 60, 8},
        {IDC_EDIT_SND_MC_RECORD_BUFFER, Control::Edit, "", 196, 17, 60, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, Control::Text, "File name", 7, 37, 50, 8},
        {IDC_EDIT_SND_MC_FILE_NAME, Control::Edit, "", 7, 47, 249, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_CHECK_SND_MC_SAVE_SOUND, Control::CheckBox, "Save sound", 7, 68, 55, 10, WS_TABSTOP},
        {IDC_BUTTON_SND_MC_SETUP_STREAM, Control::PushButton, "Setup stream", 70, 66, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_SND_MC_RECORD, Control::PushButton, "Record", 138, 66, 55, 14, WS_TABSTOP},
        {IDC_BUTTON_SND_MC_STOP, Control::PushButton, "Stop", 201, 66, 55, 14, WS_TABSTOP},
        {IDC_STATIC_SND_MC_DISPLAY, Control::Text, "", 7, 86, 316, 90},
        {0, Control::Text, "Threshold (0-126)", 7, 184, 70, 8},
        {IDC_EDIT_SND_MC_THRESHOLD, Control::Edit, "", 7, 194, 70, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Sensitivity(0.001-100)", 85, 184, 80, 8},
        {IDC_EDIT_SND_MC_SENSITIVITY, Control::Edit, "", 85, 194, 80, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, Control::Text, "Ignore Time(ms)", 173, 184, 70, 8},
        {IDC_EDIT_SND_MC_IGNORE_TIME, Control::Edit, "", 173, 194, 70, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_RICHEDIT_SND_MC_TRIG_LOG, Control::RichEdit, "", 7, 214, 180, 41,
         ES_MULTILINE | ES_READONLY | WS_VSCROLL},
        {IDC_BUTTON_SND_MC_CLEAN_TRIG, Control::PushButton, "Clean Trig...", 196, 214, 60, 14, WS_TABSTOP},
        {IDC_BUTTON_SND_MC_CONSEQUENCE, Control::PushButton, "Consequence", 263, 214, 60, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 196, 241, 60, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 263, 241, 60, 14, WS_TABSTOP},
    }});

// The data chunk's length in a WAV file, when the file holds exactly its chunks; -1 otherwise.
long long wavDataBytes(const std::string& path) {
  // Walks the chunk list and demands that it end exactly at the file's end. With a 16-byte format
  // chunk and 100 data bytes the file has 144 bytes: the walk goes from 12 to 36 to 144 and
  // returns 100. A file without a data chunk gives -1.
  std::error_code ec;
  const auto length = std::filesystem::file_size(path, ec);
  // The RIFF size field has 32 bits and does not count its own 8-byte header, hence the upper
  // limit. The 12 bytes are the RIFF header with its WAVE tag.
  if (ec || length < 12 || length > 0xFFFFFFFFull + 8) return -1;
  std::ifstream in(path, std::ios::binary);
  auto u32 = [](const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  };
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12)) return -1;
  // Adding 8ull makes the sum 64 bits wide, so a size field near the 32-bit maximum cannot wrap
  // round to a small length.
  if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0 || u32(head + 4) + 8ull != length)
    return -1;
  uint64_t at = 12;
  long long data = -1;
  while (at + 8 <= length) {
    unsigned char chunk[8];
    if (!in.seekg(std::streamoff(at)) || !in.read(reinterpret_cast<char*>(chunk), 8)) return -1;
    const uint64_t n = u32(chunk + 4);
    // The loop condition guarantees at + 8 <= length, so this subtraction cannot go below zero.
    // The test rejects a chunk that claims more bytes than the file has left.
    if (n > length - at - 8) return -1;
    if (std::memcmp(chunk, "data", 4) == 0) data = (long long)n;
    // Chunks are padded to an even length: one of 101 bytes moves the position by 8 + 101 + 1 =
    // 110. If the pad byte is absent at the end, the position passes the file's length and the
    // result is -1.
    at += 8 + n + (n & 1);
  }
  return at == length ? data : -1;
}

bool syncFile(const std::string& path) {
  // Pushes the recording to disk before keepWaveFile renames it, so the final name does not come
  // to stand for data still waiting to be written.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// Threshold changes have a handler of their own because they also repaint the display. Sensitivity
// and ignore time share OnValueChange.
BEGIN_MESSAGE_MAP(CDlgResponseSettingsSoundMC, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_SND_MC_RECORD, &CDlgResponseSettingsSoundMC::OnRecord)
  ON_BN_CLICKED(IDC_BUTTON_SND_MC_STOP, &CDlgResponseSettingsSoundMC::OnStop)
  ON_BN_CLICKED(IDC_BUTTON_SND_MC_SETUP_STREAM, &CDlgResponseSettingsSoundMC::OnSetupStream)
  ON_BN_CLICKED(IDC_CHECK_SND_MC_SAVE_SOUND, &CDlgResponseSettingsSoundMC::OnSaveSound)
  ON_BN_CLICKED(IDC_BUTTON_SND_MC_CLEAN_TRIG, &CDlgResponseSettingsSoundMC::OnCleanTrig)
  ON_BN_CLICKED(IDC_BUTTON_SND_MC_CONSEQUENCE, &CDlgResponseSettingsSoundMC::OnConsequence)
  ON_EN_CHANGE(IDC_EDIT_SND_MC_THRESHOLD, &CDlgResponseSettingsSoundMC::OnThresholdChange)
  ON_EN_CHANGE(IDC_EDIT_SND_MC_SENSITIVITY, &CDlgResponseSettingsSoundMC::OnValueChange)
  ON_EN_CHANGE(IDC_EDIT_SND_MC_IGNORE_TIME, &CDlgResponseSettingsSoundMC::OnValueChange)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_SND_MC_RECORD_ENDED, &CDlgResponseSettingsSoundMC::OnRecordEnded)
END_MESSAGE_MAP()

CDlgResponseSettingsSoundMC::CDlgResponseSettingsSoundMC(CWnd* parent)
    : CDialog(IDD, parent), m_worker(std::make_unique<CDialogWorker>()) {
  // The rich edit class must be registered before the dialog window is created, because the
  // template contains such a control.
  AfxInitRichEdit2();
}

// The worker is joined first because it uses the stream, the ring and the writer. Then the stream
// lets go of the writer, and last the writer is destroyed and its temporary file removed, which
// also clears up a stream that was set up but not recorded.
CDlgResponseSettingsSoundMC::~CDlgResponseSettingsSoundMC() {
  endRecording();
  m_capture.setWaveWriteStream(nullptr);
  discardWaveWriter();
}

void CDlgResponseSettingsSoundMC::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COMBO_SND_MC_CHANNEL, m_comboChannel);
  DDX_Control(pDX, IDC_COMBO_SND_MC_SAMPLE_RATE, m_comboSampleRate);
  DDX_Control(pDX, IDC_COMBO_SND_MC_BITS, m_comboBits);
  DDX_Control(pDX, IDC_EDIT_SND_MC_FILE_NAME, m_editFileName);
  DDX_Control(pDX, IDC_STATIC_SND_MC_DISPLAY, m_display);
  DDX_Text(pDX, IDC_EDIT_SND_MC_FILE_NAME, m_strWaveFileName);
  DDX_Check(pDX, IDC_CHECK_SND_MC_SAVE_SOUND, m_bSaveSound);
  // The buffer length is shown only: the ring is sized from the member, never from the control.
  if (!pDX->m_bSaveAndValidate) DDX_Text(pDX, IDC_EDIT_SND_MC_RECORD_BUFFER, m_nRecordBuffer);
  // These three members belong to the window's thread. The capture thread works with the copies in
  // m_detect, which readControls and refreshControls update under m_lock.
  DDX_Text(pDX, IDC_EDIT_SND_MC_THRESHOLD, m_nThreshold);
  DDX_Text(pDX, IDC_EDIT_SND_MC_SENSITIVITY, m_fSensitivity);
  DDX_Text(pDX, IDC_EDIT_SND_MC_IGNORE_TIME, m_dwIgnoreTime);
  // The log is shown only: the capture thread writes it, so it is never read back from the
  // control (refreshControls shows it).
}

void CDlgResponseSettingsSoundMC::enable(int id, bool on) {
  if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
}

BOOL CDlgResponseSettingsSoundMC::OnInitDialog() {
  // The first exchange fills the fields one by one: their change notifications read nothing.
  m_bExchanging = true;
  CDialog::OnInitDialog();
  m_bExchanging = false;
  SetIcon(afxui::loadIcon(IDI_RESPONSE_SELECT), TRUE);
  m_comboChannel.ResetContent();
  // Each combo offers one value, so the format is fixed at one channel, 11025 samples per second
  // and 8 bits. The ring scan reads one byte per sample and depends on that.
  m_comboChannel.AddString(CString("1"));
  m_comboChannel.SetCurSel(0);
  m_comboSampleRate.ResetContent();
  m_comboSampleRate.AddString(CString("11025"));
  m_comboSampleRate.SetCurSel(0);
  m_comboBits.ResetContent();
  m_comboBits.AddString(CString("8"));
  m_comboBits.SetCurSel(0);
  m_nBitsPerSample = 8;
  m_nChannels = 1;
  m_nSamplesPerSec = 11025;
  m_wfx = sndgen::pcmFormat(WORD(m_nChannels), DWORD(m_nSamplesPerSec), WORD(m_nBitsPerSample));
  // The ring holds one second of sound: 11025 samples x 1 channel x 1 byte = 11025 bytes.
  m_nRecordBuffer = int(m_wfx.nAvgBytesPerSec);
  // The display keeps pointers to these members, so it sees new values without being told; a
  // repaint is enough after a change.
  m_display.m_pThreshold = &m_nThreshold;
  m_display.m_pSensitivity = &m_fSensitivity;
  prepareBuffers();
  loadSettings();
  return TRUE;
}

// Replaces the ring, so it must not run while the worker is capturing into it; OnRecord calls it
// before the worker starts. If the allocation fails, the pointer stays null and the size 0, which
// captureStep and OnRecord both test. The display gets the same size so that ring positions mean
// the same there.
void CDlgResponseSettingsSoundMC::prepareBuffers() {
  m_pSndBuffer.reset();
  m_nRingSize = 0;
  if (m_nRecordBuffer >= 1) {
    m_pSndBuffer.reset(new (std::nothrow) BYTE[size_t(m_nRecordBuffer)]);
    if (m_pSndBuffer) {
      std::memset(m_pSndBuffer.get(), kSoundSilenceByte, size_t(m_nRecordBuffer));
      m_nRingSize = m_nRecordBuffer;
    }
  }
  m_display.setBufferSize(m_nRingSize);
}

// A combo with no selection, or with text that does not start with a number, leaves the earlier
// value in place, so the format stays complete.
WAVEFORMATEX CDlgResponseSettingsSoundMC::formatFromCombos() {
  auto number = [](const CComboBox& box, int fallback) {
    const int sel = box.GetCurSel();
    if (sel < 0) return fallback;
    CString text;
    box.GetLBText(sel, text);
    int v = 0;
    return std::sscanf(text.toUtf8().c_str(), "%d", &v) == 1 ? v : fallback;
  };
  m_nBitsPerSample = number(m_comboBits, m_nBitsPerSample);
  m_nChannels = number(m_comboChannel, m_nChannels);
  m_nSamplesPerSec = number(m_comboSampleRate, m_nSamplesPerSec);
  m_wfx = sndgen::pcmFormat(WORD(m_nChannels), DWORD(m_nSamplesPerSec), WORD(m_nBitsPerSample));
  return m_wfx;
}

// Returns FALSE without reading while another exchange runs, because filling a field sends a
// change notification that could lead back here. The detection values are published even when the
// exchange fails, so m_detect follows the members whatever they hold by then.
BOOL CDlgResponseSettingsSoundMC::readControls() {
  if (m_bExchanging) return FALSE;
  m_bExchanging = true;
  const BOOL ok = UpdateData(TRUE);
  m_bExchanging = false;
  std::lock_guard lock(m_lock);
  m_detect.threshold = m_nThreshold;
  m_detect.sensitivity = m_fSensitivity;
  m_detect.ignoreTime = m_dwIgnoreTime;
  return ok;
}

void CDlgResponseSettingsSoundMC::refreshControls() {
  {
    // The lock covers just this copy. showTrigLog takes the same lock later in this method, so the
    // scope has to end before that.
    std::lock_guard lock(m_lock);
    m_detect.threshold = m_nThreshold;
    m_detect.sensitivity = m_fSensitivity;
    m_detect.ignoreTime = m_dwIgnoreTime;
  }
  if (!GetSafeHwnd()) return;
  // Setting a field's text sends its change notification; the fields are not read back then.
  m_bExchanging = true;
  UpdateData(FALSE);
  m_bExchanging = false;
  showTrigLog();
}

void CDlgResponseSettingsSoundMC::showTrigLog() {
  if (!GetSafeHwnd()) return;
  const CString log = trigLog();
  // Comparing first avoids rewriting a control that already shows the same text, as this runs on
  // each refresh tick.
  if (GetDlgItemText(IDC_RICHEDIT_SND_MC_TRIG_LOG) != log) SetDlgItemText(IDC_RICHEDIT_SND_MC_TRIG_LOG, log);
}

// With "Save sound" on, recording needs a writer from "Setup stream", so Record stays disabled
// until one exists. With it off, the buttons depend on the recording state alone.
void CDlgResponseSettingsSoundMC::updateEnabling() {
  const bool recording = isRecording();
  if (m_bSaveSound) {
    enable(IDC_BUTTON_SND_MC_SETUP_STREAM, true);
    enable(IDC_BUTTON_SND_MC_RECORD, m_pWaveWriter && !recording);
    enable(IDC_BUTTON_SND_MC_STOP, m_pWaveWriter && recording);
  } else {
    enable(IDC_BUTTON_SND_MC_SETUP_STREAM, false);
    enable(IDC_BUTTON_SND_MC_RECORD, !recording);
    enable(IDC_BUTTON_SND_MC_STOP, recording);
  }
}

// A negative hold time in the package becomes 0; converted to DWORD unchanged, -1 would turn into
// an ignore time of about 49 days. Without a package the members stay as they are and are just
// shown.
void CDlgResponseSettingsSoundMC::loadSettings() {
  if (m_pResponsePkg) {
    m_nThreshold = m_pResponsePkg->m_nSndThreshold;
    m_fSensitivity = m_pResponsePkg->m_fSndGain;
    m_dwIgnoreTime = DWORD(std::max(0, m_pResponsePkg->m_nSndHoldTime));
  }
  updateEnabling();
  refreshControls();
}

void CDlgResponseSettingsSoundMC::applySettings() {
  readControls();
  if (!m_pResponsePkg) return;
  // A negative threshold or a hold time past the int range would make the package's record
  // unreadable when it is loaded again: they are kept at 0 and INT_MAX.
  m_pResponsePkg->m_nSndThreshold = std::max<short>(0, m_nThreshold);
  m_pResponsePkg->m_fSndGain = m_fSensitivity;
  m_pResponsePkg->m_nSndHoldTime = int(std::min<DWORD>(m_dwIgnoreTime, DWORD(INT_MAX)));
}

CString CDlgResponseSettingsSoundMC::trigLog() const {
  // The returned copy is made while the lock is held, so the caller gets a whole log even as the
  // capture thread appends to it.
  std::lock_guard lock(m_lock);
  return m_strTrigLog;
}

int CDlgResponseSettingsSoundMC::trigCount() const {
  std::lock_guard lock(m_lock);
  return m_nTrigCount;
}

// ---- recording ----

int CDlgResponseSettingsSoundMC::captureStep() {
  // Runs on the capture thread. It fetches new sound into the ring, hands the part from the old to
  // the new position to the display, then looks for a trigger in it. Without a ring, or when the
  // fetch reports nothing, it returns 0 and the positions stay.
  if (!m_pSndBuffer || m_nRingSize < 1) return 0;
  const int old = m_nWritePos;
  int pos = old;
  if (!m_capture.getRecordNewStreamData(m_pSndBuffer.get(), DWORD(m_nRingSize), pos, m_bSaveWhileRecording))
    return 0;
  // The stream starts a position outside the ring at 0.
  const int from = old >= 0 && old < m_nRingSize ? old : 0;
  // The display must get the bytes before detectionStep, which overwrites the ring with silence.
  m_display.addData(m_pSndBuffer.get(), from, pos);
  m_nReadPos = from;
  m_nWritePos = pos;
  detectionStep();
  m_display.Invalidate(TRUE);
  return 1;
}

int CDlgResponseSettingsSoundMC::detectionStep() {
  // Equal positions mean that nothing new has arrived. On every later path the ring is silenced
  // and the read position catches up, so a stretch of sound is examined once and gives at most one
  // trigger.
  if (m_nWritePos == m_nReadPos) return 0;
  BYTE* ring = m_pSndBuffer.get();
  const int size = m_nRingSize;
  auto silence = [&] {
    m_nReadPos = m_nWritePos;
    if (ring) std::memset(ring, kSoundSilenceByte, size_t(size));
  };
  // Held to the end of the method because trigger count, log and settings are shared with the
  // window's thread, which can clear the log or change a threshold meanwhile.
  std::lock_guard lock(m_lock);
  // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
  // 0x10 is 32 ms. Sound inside the ignore time is dropped, not kept for a later step.
  if (timeGetTime() - m_dwLastTrigTime < m_detect.ignoreTime) {
    silence();
    return 0;
  }
  // The scan below ends when the index meets the write position, so a position outside the ring
  // would keep it running; hence both are checked first.
  if (!ring || size < 1 || m_nReadPos < 0 || m_nReadPos >= size || m_nWritePos < 0 || m_nWritePos >= size) {
    silence();
    return 0;
  }
  bool heard = false;
  // The index wraps at the ring's end: with size 10, read position 8 and write position 2 it
  // visits 8, 9, 0 and 1. The write position itself is not examined, and the scan stops at the
  // first byte that counts as sound.
  for (int i = m_nReadPos; i != m_nWritePos && !heard; i = i + 1 == size ? 0 : i + 1)
    heard = isSoundDetection(ring[i], m_detect.threshold, m_detect.sensitivity);
  if (!heard) {
    silence();
    return 0;
  }
  const DWORD t = timeGetTime();
  silence();
  ++m_nTrigCount;
  CString line;
  // The second number is the time since the previous trigger, or 0 for the first of a recording. A
  // trigger followed by another after 340 ms logs "Trig:1  0" and then "Trig:2  340".
  line.Format("Trig:%d  %d \n", m_nTrigCount, m_bFirstTrig ? 0 : int(t - m_dwLastTrigTime));
  m_strTrigLog += line;
  m_bFirstTrig = 0;
  m_dwLastTrigTime = t;
  return 1;
}

void CDlgResponseSettingsSoundMC::OnRecord() {
  applySettings();
  // Both tests are needed: once Stop has cleared the flag, the worker may still be writing out and
  // closing the stream, and busy() covers that time.
  if (isRecording() || m_worker->busy()) return;
  // Set before the worker starts, because its loop would otherwise end at the first test.
  m_bRecording = 1;
  m_nWritePos = m_nReadPos = 0;
  {
    std::lock_guard lock(m_lock);
    m_bFirstTrig = 1;
    m_nTrigCount = 0;
    m_strTrigLog.Empty();
    m_dwLastTrigTime = 0;
  }
  formatFromCombos();
  prepareBuffers();
  // The file gets only what a recording with "Save sound" captures; without it the writer
  // stays out of the stream, which would otherwise close it at the stop.
  m_bSaveWhileRecording = m_bSaveSound && m_pWaveWriter;
  m_capture.setWaveWriteStream(m_bSaveWhileRecording ? m_pWaveWriter.get() : nullptr);
  if (!m_pSndBuffer || !m_capture.initCapture2stream(m_wfx, DWORD(m_nRingSize)) ||
      !m_capture.startCaptureStream()) {
    // The writer is detached before recordStop, so the failed attempt does not close it and the
    // prepared file can serve another try. No end is pending yet, so recordingEnded is not needed
    // here.
    m_bRecording = 0;
    m_capture.setWaveWriteStream(nullptr);
    m_capture.recordStop();
    AfxMessageBox("setup record object error");
    updateEnabling();
    return;
  }
  // From here on the recording must be finished through recordingEnded, which tests this flag so
  // that the clean-up happens once.
  m_bEndPending = true;
  SetTimer(kRefreshTimer, kRefreshMs);
  // The worker's function captures this and uses the dialog's members, so the dialog has to join
  // it before they go. endRecording does that for Stop, Cancel, window destruction and the
  // destructor.
  const bool started = m_worker->start(GetSafeHwnd(), WM_SND_MC_RECORD_ENDED, [this] {
    afx::Clock& clock = afx::clock();
    while (m_bRecording.load()) {
      captureStep();
      // A file that can take no more ends the recording.
      if (m_bSaveWhileRecording && m_capture.isStreamFileStopped()) break;
      std::unique_lock lock(m_wakeLock);
      // Waits for the next fetch time, but a cleared flag and notify_all from endRecording end the
      // wait early, so Stop does not have to sit out the interval.
      clock.waitUntil(lock, m_wake, clock.nowUs() + kFetchEveryUs, [this] { return !m_bRecording.load(); });
    }
    // Writes the rest to the file and closes it.
    m_capture.stopCaptureStream();
    // When the loop ended by itself because of the file, the flag is still set here. Clearing it
    // after the stream has stopped keeps isRecording() true until the file is closed.
    m_bRecording = 0;
  });
  if (!started) {
    // The capture is already running although no worker serves it, so it is stopped here.
    // recordingEnded then kills the timer and restores the buttons.
    m_bRecording = 0;
    m_capture.stopCaptureStream();
    recordingEnded();
    return;
  }
  enable(IDC_BUTTON_SND_MC_STOP, true);
  enable(IDC_BUTTON_SND_MC_SETUP_STREAM, false);
  enable(IDC_BUTTON_SND_MC_RECORD, false);
  // OK and Cancel come back in recordingEnded. The close box can still reach OnCancel, which ends
  // the recording itself.
  enable(IDOK, false);
  enable(IDCANCEL, false);
}

void CDlgResponseSettingsSoundMC::endRecording() {
  {
    // Changing the flag under m_wakeLock closes the gap between the worker's test of it and its
    // going to sleep; otherwise the notification could fall into that gap and be missed. The lock
    // is released before wait(), since the worker needs it to wake up.
    std::lock_guard lock(m_wakeLock);
    m_bRecording = 0;
  }
  m_wake.notify_all();
  if (m_worker && m_worker->busy()) m_worker->wait();
}

// Window-side clean-up after the worker is done. OnStop calls it directly and the worker's end
// message can bring it again; the second call finds no end pending and returns.
void CDlgResponseSettingsSoundMC::recordingEnded() {
  if (!m_bEndPending) return;
  m_bEndPending = false;
  KillTimer(kRefreshTimer);
  // The stream drops its pointer before the writer is destroyed below.
  m_capture.setWaveWriteStream(nullptr);
  if (m_bSaveWhileRecording) {
    // Must come before the path is cleared, since it takes the temporary file's name from
    // m_waveTempPath. A recording made without saving skips this block and leaves a prepared
    // writer ready for later.
    keepWaveFile();
    // The file is closed: another recording to a file needs a new "Setup stream".
    m_pWaveWriter.reset();
    m_waveTempPath.clear();
  }
  m_bSaveWhileRecording = false;
  refreshControls();
  enable(IDOK, true);
  enable(IDCANCEL, true);
  updateEnabling();
}

LRESULT CDlgResponseSettingsSoundMC::OnRecordEnded(WPARAM, LPARAM) {
  // An end message left over from an earlier recording can arrive after a new one has started; the
  // worker is busy then and the message is ignored.
  if (!m_worker->busy()) recordingEnded();
  return 0;
}

void CDlgResponseSettingsSoundMC::OnStop() {
  endRecording();
  recordingEnded();
}

void CDlgResponseSettingsSoundMC::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    // Only what the capture thread changes: the fields keep what the user is typing.
    showTrigLog();
    return;
  }
  CDialog::OnTimer(id);
}

// ---- the WAV file ----

bool CDlgResponseSettingsSoundMC::keepWaveFile() {
  // The conditions are tested in order: both names exist, the stream did not stop early, the
  // file's data length equals the byte count of the stream, and the data is on disk. If one fails,
  // the temporary file is deleted and an existing file under the chosen name stays untouched.
  const std::string temp = m_waveTempPath;
  const std::string target = m_strWaveFileName.toUtf8();
  bool ok = !temp.empty() && !target.empty() && !m_capture.isStreamFileStopped() &&
            wavDataBytes(temp) == (long long)m_capture.getStreamFileBytes() && syncFile(temp);
  if (ok) {
    std::error_code ec;
    // Both names lie in the same directory, so the rename stays on one file system and replaces
    // the target in a single step.
    std::filesystem::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    if (!temp.empty()) std::remove(temp.c_str());
    AfxMessageBox("Write sound file error");
  }
  return ok;
}

void CDlgResponseSettingsSoundMC::discardWaveWriter() {
  // The writer goes first, so that the file is closed when it is removed. With no writer and an
  // empty path the call does nothing.
  m_pWaveWriter.reset();  // closes the file
  if (!m_waveTempPath.empty()) std::remove(m_waveTempPath.c_str());
  m_waveTempPath.clear();
}

void CDlgResponseSettingsSoundMC::OnSetupStream() {
  formatFromCombos();
  CFileDialog save(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   CString("Wave sound files(*.WAV)|*.WAV|All files(*.*)|*.*||"), this);
  save.m_ofn.nFilterIndex = 1;
  // Cancelling the file dialog keeps the earlier name, and a new temporary file is then opened for
  // it. With no earlier name there is no stream afterwards.
  if (save.DoModal() == IDOK) m_strWaveFileName = save.GetPathName();
  // Detached before discardWaveWriter destroys the writer, so the stream is not left with a
  // dangling pointer.
  m_capture.setWaveWriteStream(nullptr);
  discardWaveWriter();
  if (!m_strWaveFileName.IsEmpty()) {
    // The recording goes to a temporary file beside the chosen one, which replaces it only
    // once the recording has reached it whole.
    std::string pattern = m_strWaveFileName.toUtf8() + ".rec-XXXXXX";
    // mkstemp replaces the six X characters in place and needs a terminated, writable buffer. For
    // "a.WAV" the result has the form "a.WAV.rec-" plus six characters.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    auto writer = std::make_unique<CSndWaveWriteStreamqv>();
    WAVEFORMATEX format = m_wfx;
    // mkstemp has already created the file, which reserves the name; the writer opens it by that
    // name, so the descriptor is not needed.
    if (fd >= 0) ::close(fd);
    if (fd < 0 || writer->Open(CString(name.data()), &format) != 0) {
      if (fd >= 0) std::remove(name.data());
      AfxMessageBox("Open sound file error");
    } else {
      m_pWaveWriter = std::move(writer);
      // Writer and path are set together, so whoever drops the writer knows which file belongs to
      // it.
      m_waveTempPath = name.data();
    }
  }
  loadSettings();
}

// ---- fields and buttons ----

void CDlgResponseSettingsSoundMC::OnSaveSound() {
  readControls();
  loadSettings();
}

// While the user types, a field is taken over when its text is a whole number of its kind; the
// checks with their messages wait for Record, OK and "Consequence".
void CDlgResponseSettingsSoundMC::takeTypedValues() {
  auto text = [this](int id) { return GetDlgItemText(id).toUtf8(); };
  const std::string threshold = text(IDC_EDIT_SND_MC_THRESHOLD);
  const std::string sensitivity = text(IDC_EDIT_SND_MC_SENSITIVITY);
  const std::string ignore = text(IDC_EDIT_SND_MC_IGNORE_TIME);
  auto whole = [](const std::string& s, auto& value) {
    const char* end = s.data() + s.size();
    const auto r = std::from_chars(s.data(), end, value);
    // The entire text must be used up: "12" is taken, while "12a", an empty field and "40000" for
    // the 16-bit threshold leave the old value. Half-typed input therefore changes nothing and
    // raises no message.
    return r.ec == std::errc() && r.ptr == end && !s.empty();
  };
  short t = 0;
  float k = 0.0f;
  DWORD ms = 0;
  if (whole(threshold, t)) m_nThreshold = t;
  if (whole(sensitivity, k)) m_fSensitivity = k;
  if (whole(ignore, ms)) m_dwIgnoreTime = ms;
  // Hands the values to the capture thread, so a change made during a recording counts from the
  // next detection step.
  std::lock_guard lock(m_lock);
  m_detect.threshold = m_nThreshold;
  m_detect.sensitivity = m_fSensitivity;
  m_detect.ignoreTime = m_dwIgnoreTime;
}

void CDlgResponseSettingsSoundMC::OnThresholdChange() {
  // Notifications caused by the dialog filling its own fields are ignored; reading then could mix
  // new fields with others not yet filled.
  if (m_bExchanging) return;
  takeTypedValues();
  m_display.Invalidate(TRUE);
}

void CDlgResponseSettingsSoundMC::OnValueChange() {
  if (m_bExchanging) return;
  takeTypedValues();
}

void CDlgResponseSettingsSoundMC::OnCleanTrig() {
  {
    // The capture thread may be appending to the log, so text and count are cleared together under
    // the lock. The time of the last trigger stays, and a running ignore time goes on.
    std::lock_guard lock(m_lock);
    m_strTrigLog.Empty();
    m_nTrigCount = 0;
  }
  refreshControls();
}

void CDlgResponseSettingsSoundMC::OnConsequence() {
  applySettings();
  if (!m_pResponsePkg) return;
  // The device kind is set on this path, not in applySettings, so OK and Record leave it alone.
  m_pResponsePkg->m_nResponseDevice = kRespDeviceSound;
  m_pResponsePkg->setSndThreshold(m_nThreshold);
  m_pResponsePkg->m_nSndHoldTime = int(std::min<DWORD>(m_dwIgnoreTime, DWORD(INT_MAX)));
  m_pResponsePkg->m_fSndGain = m_fSensitivity;
  CDlgResponseResultMaker dlg(this);
  dlg.m_pDlgOwner = this;
  dlg.m_pStimPara = m_pStimPara;
  dlg.m_pResponsePkg = m_pResponsePkg;
  dlg.DoModal();
}

void CDlgResponseSettingsSoundMC::OnOK() {
  // Leaving during a recording is refused here as well as by the disabled button, since the worker
  // still uses the dialog's members.
  if (isRecording()) return;
  // A field that does not read stays open with its message, as a dialog's OK does.
  if (!readControls()) return;
  applySettings();
  EndDialog(IDOK);
}

void CDlgResponseSettingsSoundMC::OnDestroy() {
  // However the window goes, the worker ends before the stream and buffers it uses can.
  endRecording();
  // Comes before the base call, while the window still exists for KillTimer and the button
  // updates. After an OnCancel that already cleaned up, both calls find nothing left to do.
  recordingEnded();
  CDialog::OnDestroy();
}

void CDlgResponseSettingsSoundMC::OnCancel() {
  // The close box while recording: the recording ends and its worker is joined first.
  endRecording();
  recordingEnded();
  CDialog::OnCancel();
}
