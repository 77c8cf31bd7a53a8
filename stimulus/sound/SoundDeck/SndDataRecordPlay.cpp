// The record side of the record/play object: the owned or borrowed sound, the shared capture
// object, one-shot recording, recording with the settings dialog, and the recorder windows.
#include "stimulus/sound/SoundDeck/SndDataRecordPlay.h"

#include "stimulus/sound/SoundDeck/DSndCapture.h"
#include "stimulus/sound/SoundDeck/DlgDSndCapturePro.h"
#include "stimulus/sound/SoundDeck/DlgSoundStreamPlay.h"
#include "stimulus/sound/SoundDeck/DlgSoundStreamRecord.h"

#include "afx/MessageBox.h"

// Moves captured sound into a CSoundBankx that the object either owns or borrows. A one-shot
// recording runs recordBegin, then recordUpdate as often as wanted, then recordStop;
// recordBeginPro instead takes the format and size from a dialog and leaves the start to others.
// The capture object, the settings dialog and both stream windows are static, so what one
// record/play object does with them affects the rest.
CDlgDSndCapturePro* CSndDataRecordPlayqv::m_pDlgDSndCapturePro = nullptr;
CDSndCaptureqvx* CSndDataRecordPlayqv2Rdsnd::m_pDSndCaptureqvx = nullptr;
int CSndDataRecordPlayqv2Rdsnd::m_nInstances = 0;
CDlgSoundStreamRecord* CSndDataRecordPlayqvx::m_pRecordStream = nullptr;
CDlgSoundStreamPlay* CSndDataRecordPlayqvx::m_pPlayStream = nullptr;

// ---------------------------------------------------------------------------------------------
// CSndDataRecordPlayqv

CSndDataRecordPlayqv::CSndDataRecordPlayqv() = default;

CSndDataRecordPlayqv::~CSndDataRecordPlayqv() {
  if (m_bOwnSndData) delete m_pSoundBank;
  m_pSoundBank = nullptr;
}

int CSndDataRecordPlayqv::setSndData(CSoundBankx* sound) {
  // Passing the sound that is already owned must not delete it: it stays in place, and clearing
  // the flag below hands its ownership to the caller.
  if (m_bOwnSndData && m_pSoundBank != sound) delete m_pSoundBank;
  m_bOwnSndData = 0;
  m_pSoundBank = sound;
  return 1;
}

void CSndDataRecordPlayqv::ensureSndData() {
  if (m_pSoundBank) return;
  m_pSoundBank = new CSoundBankx();
  m_bOwnSndData = 1;
}

// ---------------------------------------------------------------------------------------------
// CSndDataRecordPlayqv2Rdsnd

CSndDataRecordPlayqv2Rdsnd::CSndDataRecordPlayqv2Rdsnd() { ++m_nInstances; }

CSndDataRecordPlayqv2Rdsnd::~CSndDataRecordPlayqv2Rdsnd() {
  // The last object only: deleting the shared capture under another object's recording loses it.
  if (--m_nInstances == 0) killDirectSndCpture();
}

int CSndDataRecordPlayqv2Rdsnd::killDirectSndCpture() {
  delete m_pDSndCaptureqvx;
  m_pDSndCaptureqvx = nullptr;
  return 1;
}

CDSndCaptureqvx* CSndDataRecordPlayqv2Rdsnd::ensureCapture() {
  if (!m_pDSndCaptureqvx) m_pDSndCaptureqvx = new CDSndCaptureqvx();
  return m_pDSndCaptureqvx;
}

int CSndDataRecordPlayqv2Rdsnd::recordBeginDsnd(int mode) {
  CDSndCaptureqvx* capture = ensureCapture();
  ensureSndData();
  // The capture is prepared first because this settles the format, which getCurrentWfx then passes
  // to the sound so that its buffer suits the arriving bytes. Capturing starts last, with both
  // sides ready.
  if (!capture->initDataSizeDefaultWFXNonCircle(kOneShotRecordBytes)) return 0;
  WAVEFORMATEX wfx{};
  capture->getCurrentWfx(&wfx);
  if (!m_pSoundBank->initRecordBuffer(kOneShotRecordBytes, wfx, mode)) return 0;
  return capture->recordStart();
}

int CSndDataRecordPlayqv2Rdsnd::recordUpdateDsnd() {
  if (!m_pDSndCaptureqvx || !m_pSoundBank) return 0;
  char* data = nullptr;
  DWORD bytes = 0;
  int result = 0;
  // On success data points to a new[] array with the bytes captured since the previous copy, which
  // this method must free. With nothing new it stays null, and deleting null does nothing.
  if (m_pDSndCaptureqvx->copyUnCircleBufferData(data, &bytes) && bytes > 0)
    result = m_pSoundBank->insertNewRecordDataDSnd(data, bytes) ? 1 : 0;
  delete[] data;
  return result;
}

int CSndDataRecordPlayqv2Rdsnd::recordStopDsnd() {
  if (!m_pSoundBank || !m_pDSndCaptureqvx) {
    AfxMessageBox("CSndDataRecordPlayqv2Rdsnd1R::m_pSoundBank not initiated");
    return 0;
  }
  // The last bytes are fetched before recordStop releases the capture buffer. The result is
  // ignored, since having nothing new must not prevent the stop.
  recordUpdateDsnd();
  m_pDSndCaptureqvx->recordStop();
  m_pSoundBank->recordEndProcess();
  return 1;
}

int CSndDataRecordPlayqv2Rdsnd::recordBeginProDsnd(DWORD bytes, WAVEFORMATEX wfx, int) {
  CDSndCaptureqvx* capture = ensureCapture();
  ensureSndData();
  capture->initDataSizeWfxNonCircle(wfx, bytes);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSndDataRecordPlayqv3R

int CSndDataRecordPlayqv3R::recordBegin(CWnd*, int mode) { return recordBeginDsnd(mode); }

int CSndDataRecordPlayqv3R::recordUpdate() { return recordUpdateDsnd(); }

int CSndDataRecordPlayqv3R::recordStop() { return recordStopDsnd(); }

int CSndDataRecordPlayqv3R::checkOld_NewRecordWfx(WAVEFORMATEX wfx) {
  ensureSndData();
  if (m_pSoundBank->hasAudioWaveData() && !m_pSoundBank->isWaveFormatexSame(wfx)) {
    const int answer = AfxMessageBox(
        "The sound data to record has different format with old data,do you like delete old data?", MB_YESNOCANCEL);
    // Cancel gives up the recording, Yes empties the sound first, and No goes on with the old data
    // kept.
    if (answer == IDCANCEL) return 0;
    if (answer == IDYES) m_pSoundBank->resetDSndRecord();
  }
  return 1;
}

int CSndDataRecordPlayqv3R::recordBeginPro(CWnd* wnd, int mode) {
  // The dialog object is made once and reused by later calls from any object, so its parent stays
  // the window of the first call.
  if (!m_pDlgDSndCapturePro) m_pDlgDSndCapturePro = new CDlgDSndCapturePro(wnd);
  if (m_pDlgDSndCapturePro->DoModal() != IDOK) return 0;
  m_nRecordMode = 1;
  const CDlgDSndCapturePro& dlg = *m_pDlgDSndCapturePro;
  const WAVEFORMATEX wfx = dlg.m_wfx;
  // This call also makes sure that m_pSoundBank exists, which the reset below relies on.
  if (!checkOld_NewRecordWfx(wfx)) return 0;
  if (dlg.m_bRecordNew) m_pSoundBank->resetDSndRecord();
  // The product is taken in 64 bits: 30000 s at 176400 bytes a second is 5292000000, more than a
  // DWORD holds.
  uint64_t bytes = dlg.m_bSizeLimited ? uint64_t(dlg.m_nBytes) : uint64_t(dlg.m_nSeconds) * wfx.nAvgBytesPerSec;
  // Whole blocks only: 1001 bytes in 4-byte blocks become 1000. A zero block size is skipped, as
  // it would divide by zero.
  if (wfx.nBlockAlign) bytes -= bytes % wfx.nBlockAlign;
  // Capped at the largest block multiple that fits a DWORD, 4294967292 for 4-byte blocks, so that
  // the cast below does not wrap.
  if (bytes > 0xFFFFFFFFull) bytes = 0xFFFFFFFFull - 0xFFFFFFFFull % (wfx.nBlockAlign ? wfx.nBlockAlign : 1);
  return recordBeginProDsnd(DWORD(bytes), wfx, mode);
}

// ---------------------------------------------------------------------------------------------
// CSndDataRecordPlayqvx

CSndDataRecordPlayqvx::~CSndDataRecordPlayqvx() = default;

int CSndDataRecordPlayqvx::playStreamqv() {
  delete m_pPlayStream;
  m_pPlayStream = new CDlgSoundStreamPlay();
  m_pPlayStream->Create(CDlgSoundStreamPlay::IDD, nullptr);
  m_pPlayStream->ShowWindow(SW_SHOW);
  return 1;
}

int CSndDataRecordPlayqvx::recordStreamqv(bool modal) {
  delete m_pRecordStream;
  m_pRecordStream = new CDlgSoundStreamRecord();
  // The dialog object outlives its modal run: getRecordStreamWindow returns it until the next call
  // replaces it or closeStreamWindows deletes it.
  if (modal) return m_pRecordStream->DoModal() == IDOK ? 1 : 0;
  m_pRecordStream->Create(CDlgSoundStreamRecord::IDD, nullptr);
  m_pRecordStream->ShowWindow(SW_SHOW);
  return 1;
}

void CSndDataRecordPlayqvx::closeStreamWindows() {
  delete m_pPlayStream;
  m_pPlayStream = nullptr;
  delete m_pRecordStream;
  m_pRecordStream = nullptr;
}
