// The auditory item's parameters: sound sources, the 2D and 3D play buffers, preparation, the
// onset, the background loop and the notice sound.
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afxui/CommonDialogs.h"
#include "dsound/DSound.h"
#include "stimulus/items/HearingStimuli/DlgSndStim.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "stimulus/sound/sound_process/SndGenerate.h"

#include <algorithm>
#include <memory>
#include <new>

// Holds an auditory item's sound in m_sndHolder and plays it through one of two buffers, m_p2DBuff
// or m_p3DBuff, with m_nSoundMode choosing between them. Files, generators and the recorder fill
// the holder and set the source kind; stimPreparation() then moves the sound into the buffer of
// the current mode, sendStim() plays it and stimClean() deletes that buffer. Sending without a
// prepared buffer plays nothing and returns 0. The static device pointer is shared by all items
// and must be set before a 2D buffer can be filled or either buffer released.
IMPLEMENT_DYNAMIC(CStimParaqvAuditory, CStimParaqv)
IMPLEMENT_DYNAMIC(CStimParaqvAuditory2DS, CStimParaqvAuditory)
IMPLEMENT_DYNAMIC(CStimParaqvAuditory3DS3D, CStimParaqvAuditory2DS)
IMPLEMENT_DYNAMIC(CStimParaqvAuditory4Data, CStimParaqvAuditory3DS3D)
IMPLEMENT_DYNAMIC(CStimParaqvAuditory6Settings, CStimParaqvAuditory4Data)
IMPLEMENT_DYNAMIC(CStimParaqvAuditory7PlayLoop, CStimParaqvAuditory6Settings)
IMPLEMENT_DYNAMIC(CStimParaqvAuditory8Stim, CStimParaqvAuditory7PlayLoop)
IMPLEMENT_DYNAMIC(CStimParaqvAuditory9File, CStimParaqvAuditory8Stim)
IMPLEMENT_DYNAMIC(CStimParaqvAuditoryqv, CStimParaqvAuditory9File)

std::atomic<CDirectSndDeviceqv*> CStimParaqvAuditory::m_pDirectSndDeviceqv{nullptr};

namespace {

constexpr const char* kModeError = "Stimulation mode error";

// The name after the last backslash (or slash) of a path.
CString afterLastSeparator(const CString& path) {
  // ReverseFind gives -1 for a separator that is absent, so the larger index is the last separator
  // of either kind, and -1 means neither occurs. For "C:\snd\a.wav" the index is 6 and Mid(7)
  // gives "a.wav".
  const int at = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return at < 0 ? path : path.Mid(at + 1);
}

void noteTriggerNotSent() {
  // The atomic is read once, so the null test and the calls below use the same pointer.
  CStimLogqv* log = CStimPara::m_pStimLogqv.load();
  if (log && log->getRecordLogFile()) log->appendText(CString("trigger not sent \n"));
}

}  // namespace

// ---- CStimParaqvAuditory ----

CStimParaqvAuditory::CStimParaqvAuditory() {
  m_fStimTime = 300.0f;
  m_fIntvlTime = 300.0f;
  m_nTrial = 30;
  m_strStimName = CString("NON");
  m_strNote = CString("NON");
  m_nListItemId = -1;
  m_nStimModule = kStimModuleAuditory;
}

CStimParaqvAuditory::~CStimParaqvAuditory() = default;

// The play buffers are not copied: each object deletes its own, so a shared pointer would be
// deleted twice. The sound mode, ear, source kind and play time also keep their old values here.
CStimParaqvAuditory& CStimParaqvAuditory::operator=(const CStimParaqvAuditory& other) {
  if (this == &other) return *this;
  try {
    m_fStimTime = other.m_fStimTime;
    m_fIntvlTime = other.m_fIntvlTime;
    m_TriggerPackage = other.m_TriggerPackage;
    m_sndHolder = other.m_sndHolder;
    m_strStimName = other.m_strStimName;
    m_nTrial = other.m_nTrial;
  } catch (...) {
    AfxMessageBox("CStimParaqvAuditory::operator =::error");
  }
  return *this;
}

int CStimParaqvAuditory::setStimTime(float ms) {
  // getPlayTime() may itself raise the stored stimulus time, even when the new value is then
  // refused. With a 500 ms sound and a stored 300 ms, a request for 400 is refused and the stored
  // time becomes 501; a request for exactly 500 is accepted.
  if (ms < getPlayTime()) {
    AfxMessageBox("The stimulation time  must be longer the sound play time!");
    return 0;
  }
  m_fStimTime = ms;
  return 1;
}

// Always falls back to 2D mode, so a caller that wants 3D must set the mode afterwards. The source
// kind, name and play buffers are left alone.
int CStimParaqvAuditory::cleanData() {
  m_nSoundMode = kMode2D;
  m_nListItemId = -1;
  m_sndHolder.resetDSndRecord();
  return 1;
}

// Not a plain getter: makeSound(), openSndFile() and setSndData() call it after a change of sound
// for its effect on the stimulus time. A 0.5 s sound against the default 300 ms gives a play time
// of 500 and a stimulus time of 501.
float CStimParaqvAuditory::getPlayTime() {
  m_fPlayTime = m_sndHolder.getPlayTime() * 1000.0f;
  if (m_fStimTime < m_fPlayTime) m_fStimTime = m_fPlayTime + 1.0f;
  return m_fPlayTime;
}

int CStimParaqvAuditory::makeSound(int kind) {
  cleanData();
  CSoundBankx* sound = m_sndHolder.getSoundBank(1);
  if (!sound) {
    AfxMessageBox("Making Sound Data holder error?!");
    return 0;
  }
  // The generator works on the holder's own bank, so nothing is handed back afterwards. Any kind
  // other than 0 or 1 makes noise. The name and source kind change only once the generator has
  // succeeded.
  CSndGenerateqvx generator;
  const int made = kind == 0   ? generator.generateSineSndData(sound)
                   : kind == 1 ? generator.generateSquareSndData(sound)
                               : generator.generateNoiseSndData(sound);
  if (!made) return 0;
  getPlayTime();
  m_strStimName = CString(kind == 0 ? "SineSnd" : kind == 1 ? "SqureSnd" : "WhiteNoise");
  m_nSourceKind = kSourceMade;
  return 1;
}

int CStimParaqvAuditory::makeSineSnd() { return makeSound(0); }
int CStimParaqvAuditory::makeSqureSnd() { return makeSound(1); }
int CStimParaqvAuditory::makeWhiteNoise() { return makeSound(2); }

int CStimParaqvAuditory::showDataInfo() {
  m_sndHolder.showDataInfo();
  return 1;
}

// ---- CStimParaqvAuditory2DS ----

CStimParaqvAuditory2DS::~CStimParaqvAuditory2DS() { delete m_p2DBuff; }

// The three pan calls store the ear only in 2D mode with a buffer present; otherwise they return 0
// and m_nEar stays. setEar() stores it without that condition.
int CStimParaqvAuditory2DS::panCenter() {
  if (m_nSoundMode != kMode2D || !m_p2DBuff) return 0;
  m_nEar = kEarBoth;
  return m_p2DBuff->panCenter();
}

int CStimParaqvAuditory2DS::panMuteLeft() {
  if (m_nSoundMode != kMode2D || !m_p2DBuff) return 0;
  // The ear stored is the one that still hears the sound, so muting the left stores kEarRight.
  m_nEar = kEarRight;
  return m_p2DBuff->panMuteLeft();
}

int CStimParaqvAuditory2DS::panMuteRight() {
  if (m_nSoundMode != kMode2D || !m_p2DBuff) return 0;
  m_nEar = kEarLeft;
  return m_p2DBuff->panMuteRight();
}

// Applies the stored ear to the buffer by muting the opposite side: kEarLeft (1) goes to
// panMuteRight(). An unknown value, say 7, goes to panCenter(), which also resets m_nEar to
// kEarBoth when it succeeds.
int CStimParaqvAuditory2DS::setPan() {
  switch (m_nEar) {
    case kEarLeft:
      return panMuteRight();
    case kEarRight:
      return panMuteLeft();
    default:
      return panCenter();
  }
}

int CStimParaqvAuditory2DS::sndData2DSBuf2nd(DWORD*) {
  CSoundBankx* sound = m_sndHolder.getSoundBank(0);
  if (!sound) {
    AfxMessageBox("No Sound Data holder error?!");
    return 0;
  }
  if (!m_pDirectSndDeviceqv) return 0;
  // The buffer object is made once and refilled on later calls. If filling it fails, the object
  // stays and the mode is unchanged.
  if (!m_p2DBuff) m_p2DBuff = new (std::nothrow) CDirectSnd3DBuffqv();
  if (!m_p2DBuff) return 0;
  const int made = m_p2DBuff->setSndData2DSndBuf2ndStd(sound, m_pDirectSndDeviceqv);
  if (made) {
    // The mode must be set before setPan(), because the pan calls refuse to work outside 2D mode.
    m_nSoundMode = kMode2D;
    setPan();
  } else {
    AfxMessageBox("Set sound data to Direct sound buffer error");
  }
  return made;
}

int CStimParaqvAuditory2DS::setNewDSnd2DSBuffer2() {
  CSoundBankx* sound = m_sndHolder.getSoundBank(0);
  if (!sound) {
    AfxMessageBox("No Sound Data  error?!");
    return 0;
  }
  // Without a 2D buffer, or coming from another mode, the first-time path is taken, which also
  // switches the mode. Otherwise the existing buffer is refilled and the ear routing applied
  // again.
  if (!m_p2DBuff || m_nSoundMode != kMode2D) return sndData2DSBuf2nd();
  if (!m_pDirectSndDeviceqv) return 0;
  const int made = m_p2DBuff->setSndData2DSndBuf2ndStd(sound, m_pDirectSndDeviceqv);
  if (made) setPan();
  return made;
}

int CStimParaqvAuditory2DS::sendSndStimDS() { return m_p2DBuff ? m_p2DBuff->sendAudioStim() : 0; }

int CStimParaqvAuditory2DS::stopSndStimDS() { return m_p2DBuff ? m_p2DBuff->stopAudioStim() : 0; }

int CStimParaqvAuditory2DS::setSndPlayCtl() {
  if (m_nSoundMode == kMode2D && m_p2DBuff) return m_p2DBuff->setSndPlayCtl();
  AfxMessageBox("Sound play control is not available");
  return 0;
}

// ---- CStimParaqvAuditory3DS3D ----

CStimParaqvAuditory3DS3D::~CStimParaqvAuditory3DS3D() { delete m_p3DBuff; }

int CStimParaqvAuditory3DS3D::changeStereo2Mono() { return m_sndHolder.changeStereo2Mono(); }

int CStimParaqvAuditory3DS3D::sndData2DirectSnd3D() {
  CSoundBankx* sound = m_sndHolder.getSoundBank(0);
  if (!sound) {
    AfxMessageBox("No Sound Data  error?!");
    return 0;
  }
  if (!m_p3DBuff) m_p3DBuff = new (std::nothrow) CDirectSnd3DBuffqv();
  if (!m_p3DBuff) return 0;
  m_p3DBuff->setSndData2DS3Dbuff2(sound, m_pDirectSndDeviceqv);
  m_nSoundMode = kMode3D;
  return 1;
}

int CStimParaqvAuditory3DS3D::setNewD3DSndStim() {
  CSoundBankx* sound = m_sndHolder.getSoundBank(0);
  if (!sound) {
    AfxMessageBox("No Sound Data ?!");
    return 0;
  }
  // An existing buffer in 3D mode just receives the new sound; any other state goes through the
  // first-time path, which makes the buffer if needed and sets the mode.
  if (m_p3DBuff && m_nSoundMode == kMode3D) return m_p3DBuff->setNewD3DSnd(sound, m_pDirectSndDeviceqv);
  return sndData2DirectSnd3D();
}

// Changes only the mode; the 3D buffer is made later, when initDirectSndBuffer() finds this mode.
int CStimParaqvAuditory3DS3D::setSndStimMode3D() {
  m_nSoundMode = kMode3D;
  return 1;
}

int CStimParaqvAuditory3DS3D::setupD3DSnd() {
  if (!hasSoundSource()) {
    AfxMessageBox("No sound source!");
    return 0;
  }
  // The buffer comes from sndData2DirectSnd3D() or from a loaded archive, so one of them must come
  // before this call.
  if (!m_p3DBuff) {
    AfxMessageBox("Direct sound control has not been initialized");
    return 0;
  }
  m_p3DBuff->setDirectSnd3Dparameters();
  m_nSoundMode = kMode3D;
  return 1;
}

int CStimParaqvAuditory3DS3D::sendSndStimDS3D() { return m_p3DBuff ? m_p3DBuff->sendAudioStimDS3D() : 0; }

// Returns 1 even without a buffer, unlike stopSndStimDS(), which returns 0 then.
int CStimParaqvAuditory3DS3D::stopSndStimDS3D() {
  if (m_p3DBuff) m_p3DBuff->stopAudioStimDS3D();
  return 1;
}

int CStimParaqvAuditory3DS3D::showDirectSnd3DInfo() {
  if (m_p3DBuff) m_p3DBuff->showDirectSnd3DInfo();
  return 1;
}

// ---- CStimParaqvAuditory4Data ----

int CStimParaqvAuditory4Data::loadSndFile() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY,
                     CString("Sound Files(*.wav)|*.wav|Mac Sound File(*.aif;aiff)|*.aif;*.aiff|All Files(*.*)|*.*||"));
  if (dialog.DoModal() != IDOK) return 0;
  // Runs only after a file was chosen, so cancelling the dialog leaves the item as it was.
  cleanData();
  m_strStimName = dialog.GetFileName();
  return openSndFile(dialog.GetPathName());
}

int CStimParaqvAuditory4Data::openSndFile(const CString& path) {
  // The file is read first, so a failure leaves the name, note, times and source kind untouched.
  // On success the name is the bare file name and the note the whole path.
  if (!m_sndHolder.openSndFile(path)) return 0;
  m_strStimName = afterLastSeparator(path);
  m_strNote = path;
  getPlayTime();
  m_nSourceKind = kSourceFile;
  return 1;
}

int CStimParaqvAuditory4Data::setSndData(CSoundBankx* sound) {
  if (!m_sndHolder.setSoundBank(sound)) return 0;
  getPlayTime();
  m_nSourceKind = kSourceMade;
  return 1;
}

int CStimParaqvAuditory4Data::_toDefaultWfx2c16b4k() { return m_sndHolder._toDefaultWfx2c16b4k(); }

int CStimParaqvAuditory4Data::initDirectSndBuffer() {
  if (m_nSoundMode == kMode2D) return setNewDSnd2DSBuffer2();
  if (m_nSoundMode == kMode3D) return setNewD3DSndStim();
  AfxMessageBox(kModeError);
  return 0;
}

// Frees only the buffer of the current mode; the other one lives on until it is released in its
// own mode or the item is destroyed. The pointer is nulled so that the next preparation takes the
// first-time path and makes a new buffer.
int CStimParaqvAuditory4Data::releaseDSndRelatedBuffer() {
  if (!m_pDirectSndDeviceqv) return 0;
  if (m_nSoundMode == kMode2D) {
    if (m_p2DBuff) m_p2DBuff->releaseDirectSnd2DBuff();
    delete m_p2DBuff;
    m_p2DBuff = nullptr;
  } else if (m_nSoundMode == kMode3D) {
    if (m_p3DBuff) m_p3DBuff->releaseDirectSnd3DBuff();
    delete m_p3DBuff;
    m_p3DBuff = nullptr;
  } else {
    AfxMessageBox(kModeError);
    return 0;
  }
  return 1;
}

// ---- CStimParaqvAuditory6Settings ----

int CStimParaqvAuditory6Settings::designAuditoryStimqv() {
  // The downcast is valid only because the object is really a CStimParaqvAuditoryqv; calling this
  // on an object of an intermediate class would be undefined behaviour.
  auto* self = static_cast<CStimParaqvAuditoryqv*>(this);
  if (m_nSoundMode == kMode2D) {
    CDlgSndStimDSnd dialog(self);
    // OK returns the source kind, so an item still without a sound returns 0, just as a cancel
    // does.
    return dialog.DoModal() == IDOK ? m_nSourceKind : 0;
  }
  if (m_nSoundMode == kMode3D) {
    CDlgSndStim3DSnd dialog(self);
    return dialog.DoModal() == IDOK ? m_nSourceKind : 0;
  }
  AfxMessageBox(kModeError);
  return 0;
}

int CStimParaqvAuditory6Settings::showDlgSndDsndSetting(bool) {
  CDlgSndStimDSnd dialog(static_cast<CStimParaqvAuditoryqv*>(this));
  if (dialog.DoModal() != IDOK) return 0;
  // The mode switches only on OK; a cancelled dialog leaves it alone.
  m_nSoundMode = kMode2D;
  return m_nSourceKind;
}

int CStimParaqvAuditory6Settings::showDlgSnd3DSettings(bool) {
  CDlgSndStim3DSnd dialog(static_cast<CStimParaqvAuditoryqv*>(this));
  if (dialog.DoModal() != IDOK) return 0;
  m_nSoundMode = kMode3D;
  return m_nSourceKind;
}

int CStimParaqvAuditory6Settings::showSoundDeck(bool) {
  // The recorder is opened through the 2D buffer object, so that object must exist before there is
  // any sound to play.
  if (!m_p2DBuff) m_p2DBuff = new (std::nothrow) CDirectSnd3DBuffqv();
  if (!m_p2DBuff) return 0;
  // The recorded bank belongs to this function and is deleted when it returns.
  std::unique_ptr<CSoundBankx> recorded(m_p2DBuff->showSoundDeckerBasic());
  if (!recorded) return 0;
  m_sndHolder.setSoundBank(recorded.get());
  sndData2DSBuf2nd();
  m_nSoundMode = kMode2D;
  m_nSourceKind = kSourceMade;
  m_strStimName = CString("Recorded");
  return 2;
}

// ---- CStimParaqvAuditory7PlayLoop ----

int CStimParaqvAuditory7PlayLoop::playLoop() { return m_p2DBuff ? m_p2DBuff->sendAudioStimLoop() : 0; }

// The loop and the 2D stimulus share m_p2DBuff, so this stops whichever of them is playing.
int CStimParaqvAuditory7PlayLoop::stopLoop() { return m_p2DBuff ? m_p2DBuff->stopAudioStim() : 0; }

// ---- CStimParaqvAuditory8Stim ----

int CStimParaqvAuditory8Stim::stimPreparation(int) { return initDirectSndBuffer(); }

int CStimParaqvAuditory8Stim::stimClean() { return releaseDSndRelatedBuffer(); }

// The trigger marks the sound's onset, so it goes out when the device has taken the first
// samples, not when the play call returns: starting a buffer only queues it for the mixer's
// next period.
int CStimParaqvAuditory8Stim::sendStim(DWORD& t) {
  // The stop request is tested after the wait, so one raised during the wait is still seen before
  // any sound starts.
  if (!waitPrevious2End() || getRTStop()) return 0;
  if (m_nSoundMode != kMode2D && m_nSoundMode != kMode3D) return 0;
  CDirectSnd3DBuffqv* buffer = m_nSoundMode == kMode2D ? m_p2DBuff : m_p3DBuff;
  if (!buffer || !buffer->getSecondaryBuffer()) {
    noteTriggerNotSent();
    return 0;
  }
  const int started = m_nSoundMode == kMode2D ? buffer->sendAudioStim() : buffer->sendAudioStimDS3D();
  uint64_t firstSampleUs = 0;
  // The deadline is an absolute clock time taken after the play call: at 2,000,000 us it is
  // 2,100,000. A stop request ends the wait early, and a failed start skips it.
  if (!started || !dsound::WaitFirstSample(buffer->getSecondaryBuffer(),
                                           afx::clock().nowUs() + kFirstSampleTimeoutUs, &firstSampleUs,
                                           [] { return getRTStop() != 0; })) {
    // A sound that did not start now must not start late without its trigger.
    if (m_nSoundMode == kMode2D) buffer->stopAudioStim();
    else buffer->stopAudioStimDS3D();
    // A requested stop is not a failed onset, so it is not noted in the log.
    if (!getRTStop()) noteTriggerNotSent();
    return 0;
  }
  // The trigger goes out before the time stamp and the logging, so neither can delay it.
  sendTrig();
  t = timeGetTime();
  logRecordStim(&t);
  return 1;
}

// Touches no buffer: it waits for the previous presentation, then stamps and logs the interval's
// start.
int CStimParaqvAuditory8Stim::sendInterval(DWORD& t) {
  if (!waitPrevious2End() || getRTStop()) return 0;
  t = timeGetTime();
  logRecordIntvl(&t);
  return 1;
}

// ---- CStimParaqvAuditoryqv ----

CStimParaqvAuditoryqv& CStimParaqvAuditoryqv::operator=(const CStimParaqvAuditoryqv& other) {
  CStimParaqvAuditory9File::operator=(other);
  return *this;
}

// Sleeps on the clock in slices of at most a millisecond, checking the stop request and the
// push-start key after each.
int CStimParaqvAuditoryqv::deliveryNoticeSound() {
  afx::Clock& clock = afx::clock();
  const uint64_t startUs = clock.nowUs();
  setPan();
  sendSndStimDS();
  // A negative time counts as 0 and fractions of a millisecond are dropped: 300.7 gives 300,000
  // us. The widening comes before the multiplication because 5,000,000 ms would already exceed 32
  // bits as microseconds.
  const uint64_t endUs = startUs + uint64_t(DWORD(std::max(m_fStimTime, 0.0f))) * 1000u;
  for (;;) {
    // Tested before the key, so when both are present the result is 0.
    if (getRTStop()) {
      stopSndStimDS();
      return 0;
    }
    if (isPushStartKeyPressed()) {
      stopSndStimDS();
      break;
    }
    const uint64_t now = clock.nowUs();
    // Running out of time leaves the buffer alone; only a stop request or the key stops it.
    if (now >= endUs) break;
    // The cap at endUs keeps the last slice from overshooting: 400 us before the end it sleeps 400
    // us, not 1000.
    clock.sleepUntilUs(std::min(endUs, now + 1000));
  }
  return 1;
}

int CStimParaqvAuditoryqv::stopSndStim() {
  if (m_nSoundMode == kMode2D) return stopSndStimDS();
  if (m_nSoundMode == kMode3D) return stopSndStimDS3D();
  AfxMessageBox(kModeError);
  return 0;
}
