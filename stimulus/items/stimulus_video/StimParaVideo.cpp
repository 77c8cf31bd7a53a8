// The video item's parameters: the movie prerolled before its onset, frames presented on the
// stimulus presenter's flips with the trigger at the first confirmed flip, the movie's sound
// started with that flip, and its archive.
#include "stimulus/items/stimulus_video/StimParaVideo.h"

#include "stimulus/items/stimulus_video/MovieSound.h"
#include "stimulus/items/stimulus_video/VideoMixingRenderer.h"
#include "stimulus/items/stimulus_video/VideoPipeline.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kOpenTimeoutMs = CVideoPipeline::kOpenTimeoutMs;
constexpr int kPullSliceMs = 20;       // each wait for a decoded frame, between looks at the stop request
// A frame is presented this long before its time, so that it flips at the vertical blank
// nearest to its time rather than one later.
constexpr uint64_t kPresentLeadUs = 4000;
// How long the sound may go on after the movie's length before it is cut.
constexpr uint64_t kSoundTailUs = 500'000;
constexpr uint64_t kSoundPollUs = 2000;  // between looks at the sound's end

}  // namespace

// ---- CStimParaqvV00 ----

IMPLEMENT_DYNAMIC(CStimParaqvV00, CStimParaqv)

CWnd* CStimParaqvV00::s_pWndStim = nullptr;
int CStimParaqvV00::s_nShowVideoMode = 2;
CTriggerResponseFaceqv* CStimParaqvV00::m_pTriggerResponseFaceqv = nullptr;
CD3Dstimqv* CStimParaqvV00::s_pD3Dstim = nullptr;
std::atomic<CDirectSndDeviceqv*> CStimParaqvV00::s_pDirectSndDevice{nullptr};

CStimParaqvV00::CStimParaqvV00() {
  m_nTrial = 3;
  m_nStimModule = kStimModuleVideo;
  m_strStimName = CString("Video");
}

int CStimParaqvV00::seTriggerResponseFace(CTriggerResponseFaceqv* face) {
  m_pTriggerResponseFaceqv = face;
  return 1;
}

int CStimParaqvV00::traceErrorMessage(HRESULT hr) { return hr >= 0 ? 1 : 0; }

// ---- CStimParaqvVideo ----

IMPLEMENT_DYNAMIC(CStimParaqvVideo, CStimParaqvV00)

CStimParaqvVideo::CStimParaqvVideo() = default;

CStimParaqvVideo::~CStimParaqvVideo() { releaseDirectShow(); }

int CStimParaqvVideo::initDirectShow() {
  releaseDirectShow();
  if (!CVideoPipeline::available(nullptr)) return 0;
  m_pPipeline = std::make_unique<CVideoPipeline>();
  m_bCoInitialized = 1;
  return 1;
}

bool CStimParaqvVideo::wantedSoundForm(CMovieAudioFormat* format) {
  CDirectSndDeviceqv* device = s_pDirectSndDevice.load();
  return device && CMovieSound::deviceFormat(device->getDirectSnd(), format);
}

bool CStimParaqvVideo::soundFormCurrent() const {
  CMovieAudioFormat want;
  if (!wantedSoundForm(&want)) return m_nSoundRate == 0;
  return want.rate == m_nSoundRate && want.channels == m_nSoundChannels;
}

int CStimParaqvVideo::renderFile() {
  if (!m_pPipeline) return 0;
  stopMovieSound();
  m_bRendered = m_bAtStart = false;
  CMovieAudioFormat sound;
  const bool withSound = wantedSoundForm(&sound);
  m_nSoundRate = withSound ? sound.rate : 0;
  m_nSoundChannels = withSound ? sound.channels : 0;
  if (!m_pPipeline->open(afx::nativePath(m_strNote), kOpenTimeoutMs, withSound ? &sound : nullptr)) return 0;
  m_bRendered = m_bAtStart = true;
  const int64_t ns = m_pPipeline->durationNs();
  if (ns > 0) {
    // The length in ms (100-ns units / 10^4) plus a margin of 10 ms; d x 0.00001 would give a
    // tenth of it, so a 10 s movie would be cut off after about 1 s.
    const double x = double(ns) / 1e6 + 10.0;
    m_nWaitSlice = int(x);
    setStimTime(float(x));
  }
  m_bFileReady = true;
  return 1;
}

int CStimParaqvVideo::resetPlayPosition() {
  if (!m_pPipeline || !m_bRendered) return 0;
  if (m_bAtStart) return 1;
  if (!m_pPipeline->rewind(kOpenTimeoutMs)) return 0;
  m_bAtStart = true;
  return 1;
}

int CStimParaqvVideo::releaseDirectShow() {
  m_bFileReady = false;
  // The sound's feeder reads from the pipeline: it goes first.
  stopMovieSound();
  m_pPipeline.reset();
  m_bRendered = m_bAtStart = false;
  m_bCoInitialized = 0;
  return 1;
}

int CStimParaqvVideo::startMovieSound() {
  stopMovieSound();
  CDirectSndDeviceqv* device = s_pDirectSndDevice.load();
  if (!m_pPipeline || !m_bRendered || !m_pPipeline->hasAudio() || !device || m_nSoundRate == 0) return 0;
  CMovieAudioFormat form;
  form.rate = m_nSoundRate;
  form.channels = m_nSoundChannels;
  auto sound = std::make_unique<CMovieSound>();
  // Decoding runs from here, so that the buffer is full at the onset; the frames wait in their
  // sink for their flips.
  m_bAtStart = false;
  if (!m_pPipeline->play()) return 0;
  sound->start(device->getDirectSnd(), m_pPipeline.get(), form);
  m_pSound = std::move(sound);
  return 1;
}

void CStimParaqvVideo::startMovieSoundPlay() {
  if (m_pSound) m_pSound->play();
}

void CStimParaqvVideo::finishMovieSound(uint64_t deadlineUs) {
  if (!m_pSound) return;
  afx::Clock& clock = afx::clock();
  while (m_pSound->buffer() && !m_pSound->finished() && !getRTStop() && clock.nowUs() < deadlineUs)
    clock.sleepUntilUs(std::min(deadlineUs, clock.nowUs() + kSoundPollUs));
  stopMovieSound();
}

void CStimParaqvVideo::stopMovieSound() {
  if (m_pSound) m_pSound->stop();
  m_pSound.reset();
}

double CStimParaqvVideo::getVideoDuration() {
  if (!m_pPipeline || !m_bRendered) return 0.0;
  const int64_t ns = m_pPipeline->durationNs();
  return ns > 0 ? double(ns) / 1e6 : 0.0;
}

int CStimParaqvVideo::playCtrl(CWnd* wnd) {
  if (!m_pPipeline || !m_bRendered) return 0;
  CWnd* target = wnd ? wnd : s_pWndStim;
  if (!target) return 0;
  if (!resetPlayPosition()) return 0;
  CRect client;
  target->GetClientRect(&client);
  const CRect area = m_rcDesignVideo.IsRectEmpty() ? client : m_rcDesignVideo;
  CVideoFrame frame;
  const bool playing = startMovieSound() != 0;
  // No onset is kept waiting here: the sound may start from a full buffer.
  if (playing) m_pSound->waitFilled(kOpenTimeoutMs);
  m_bAtStart = false;
  if (!playing && !m_pPipeline->play()) {
    m_pPipeline->rewind(kOpenTimeoutMs);
    return 1;
  }
  afx::Clock& clock = afx::clock();
  uint64_t startUs = clock.nowUs();
  int64_t firstPts = -1;
  for (;;) {
    const CVideoPipeline::Pull r = m_pPipeline->pull(frame, kPullSliceMs);
    if (getRTStop()) {
      stopMovieSound();
      return 1;
    }
    if (r == CVideoPipeline::Pull::Timeout) continue;
    if (r == CVideoPipeline::Pull::End) {
      finishMovieSound(startUs + uint64_t(std::max<int64_t>(m_pPipeline->durationNs(), 0)) / 1000 + kSoundTailUs);
      return 0;
    }
    if (r == CVideoPipeline::Pull::Error) {
      stopMovieSound();
      return 1;
    }
    if (firstPts < 0) {
      // The sound starts with the first frame.
      firstPts = std::max<int64_t>(frame.ptsNs, 0);
      startUs = clock.nowUs();
    } else if (frame.ptsNs >= firstPts) {
      clock.sleepUntilUs(startUs + uint64_t(frame.ptsNs - firstPts) / 1000);
    }
    CClientDC dc(target);
    drawFrame(&dc, client, area, frame);
    if (frame.ptsNs <= firstPts) startMovieSoundPlay();
  }
}

// ---- CStimParaqvVideo06Settings ----

IMPLEMENT_DYNAMIC(CStimParaqvVideo06Settings, CStimParaqvVideo)

int CStimParaqvVideo06Settings::setWndStim(CWnd* wnd) {
  s_pWndStim = wnd;
  return 1;
}

int CStimParaqvVideo06Settings::setD3Dstim(CD3Dstimqv* presenter) {
  s_pD3Dstim = presenter;
  return 1;
}

int CStimParaqvVideo06Settings::setDirectSndDevice(CDirectSndDeviceqv* device) {
  s_pDirectSndDevice.store(device);
  return 1;
}

CSize CStimParaqvVideo06Settings::nativeVideoSize() {
  CVideoFrame frame;
  if (!m_pPipeline || !m_pPipeline->prerollFrame(frame)) return CSize(0, 0);
  return CSize(frame.width, frame.height);
}

namespace {

CRect centred(const CRect& client, CSize native) {
  const int left = client.left + int((client.Width() - native.cx) * 0.5);
  const int top = client.top + int((client.Height() - native.cy) * 0.5);
  return CRect(left, top, left + native.cx, top + native.cy);
}

}  // namespace

int CStimParaqvVideo06Settings::setVideo2StimWnd(CWnd* wnd) {
  if (!m_pPipeline || !m_bRendered || !wnd) return 0;
  CRect client;
  wnd->GetClientRect(&client);
  m_bFullScreen = false;
  switch (s_nShowVideoMode) {
    case 0: {
      const CSize native = nativeVideoSize();
      if (native.cx <= 0) return 0;
      m_rcStimVideo = centred(client, native);
      break;
    }
    case 1:
      m_rcStimVideo = client;
      break;
    default:
      m_rcStimVideo.SetRectEmpty();
      m_bFullScreen = true;
      break;
  }
  // There is one video window: the designer's Play shows the movie where it was placed last.
  m_rcDesignVideo = m_rcStimVideo;
  return 1;
}

int CStimParaqvVideo06Settings::setVideo2DesignWnd(CWnd* wnd) {
  if (!m_pPipeline || !m_bRendered || !wnd) return 0;
  CRect client;
  wnd->GetClientRect(&client);
  if (s_nShowVideoMode == 0) {
    const CSize native = nativeVideoSize();
    if (native.cx <= 0) return 0;
    m_rcDesignVideo = centred(client, native);
  } else {
    m_rcDesignVideo = client;
  }
  return 1;
}

void CStimParaqvVideo::drawFrame(CDC* dc, const CRect& client, const CRect& target,
                                  const CVideoFrame& frame) {
  // The background around the frame, then the whole frame.
  if (target != client) dc->FillSolidRect(&client, m_crStimBkgrnd);
  drawVideoFrame(dc, target, frame, CRect(0, 0, frame.width, frame.height));
}

// ---- CStimParaqvVideo08Stim ----

IMPLEMENT_DYNAMIC(CStimParaqvVideo08Stim, CStimParaqvVideo06Settings)

int CStimParaqvVideo08Stim::stimPreparation() {
  // A movie opened before the sound device was set (or changed) is opened again for it.
  if (m_bRendered && !soundFormCurrent()) releaseDirectShow();
  if (m_bRendered && m_bAtStart) return 1;
  if (m_bRendered && resetPlayPosition()) return 1;
  return initDirectShow() && renderFile() ? 1 : 0;
}

int CStimParaqvVideo08Stim::presentFrame(const CVideoFrame& frame) {
  CD3Dstimqv* presenter = s_pD3Dstim;
  int w = 0, h = 0;
  if (!presenter || !presenter->getPresntSize(&w, &h)) return 0;
  CDC* dc = presenter->getDCback(1);
  if (!dc) return 0;
  const CRect back(0, 0, w, h);
  CRect target = m_bFullScreen || m_rcStimVideo.IsRectEmpty() ? back : m_rcStimVideo;
  drawFrame(dc, back, target, frame);
  presenter->releaseDCback();
  return presenter->_06present() == S_OK ? 1 : 0;
}

int CStimParaqvVideo08Stim::sendStim(DWORD& t) {
  // Everything that takes time happens before the wait, while the previous stimulus runs.
  if (!s_pWndStim || !s_pD3Dstim) return 0;
  if (!stimPreparation() || !setVideo2StimWnd(s_pWndStim)) return 0;
  CVideoFrame frame;
  if (!m_pPipeline->prerollFrame(frame)) return 0;
  const bool playing = startMovieSound() != 0;
  // Ends just before the planned onset, so the first frame flips on the first blank at or after it.
  if (!waitOnsetFrame()) {
    // Prerolled again at the next onset.
    stopMovieSound();
    return 0;
  }
  if (!presentFrame(frame)) {
    releaseDirectShow();
    return 0;
  }
  // The first frame is on screen: its sound starts, then trigger, stamp and log the onset.
  const uint64_t onsetUs = s_pD3Dstim->getLastFlipTimeUs();
  startMovieSoundPlay();
  sendTrig();
  t = timeGetTime();
  logRecordStim(&t);

  m_bAtStart = false;
  const int64_t firstPts = std::max<int64_t>(frame.ptsNs, 0);
  int result = 1;
  bool ended = false;
  if (!playing && !m_pPipeline->play()) {
    result = 0;
  } else {
    afx::Clock& clock = afx::clock();
    for (;;) {
      const CVideoPipeline::Pull r = m_pPipeline->pull(frame, kPullSliceMs);
      if (getRTStop()) break;
      if (r == CVideoPipeline::Pull::Timeout) continue;
      if (r == CVideoPipeline::Pull::End) {
        ended = true;
        break;
      }
      if (r == CVideoPipeline::Pull::Error) {
        result = 0;
        break;
      }
      // The prerolled frame comes again when playback starts; it is on screen already.
      if (frame.ptsNs >= 0 && frame.ptsNs <= firstPts) continue;
      // Each frame at its own time from the first flip, so that late frames do not push back
      // the rest.
      const uint64_t dueUs = onsetUs + uint64_t(std::max<int64_t>(frame.ptsNs - firstPts, 0)) / 1000;
      // A long still frame is waited for in slices, so that a stop is seen within one.
      for (uint64_t now = clock.nowUs(); dueUs > kPresentLeadUs + now && !getRTStop(); now = clock.nowUs())
        clock.sleepUntilUs(std::min(dueUs - kPresentLeadUs, now + uint64_t(kPullSliceMs) * 1000));
      if (getRTStop()) break;
      if (!presentFrame(frame)) {
        result = 0;
        break;
      }
    }
  }
  // The sound plays out to its end (which may come after the last frame), unless stopped.
  if (ended)
    finishMovieSound(onsetUs + uint64_t(std::max<int64_t>(m_pPipeline->durationNs(), 0)) / 1000 + kSoundTailUs);
  releaseDirectShow();
  return result;
}

int CStimParaqvVideo08Stim::sendInterval(DWORD& t) {
  if (!hasInterval()) return 1;
  // The background is filled while the previous stimulus runs; a shown interval flips on the
  // first blank at or after its plan.
  const bool shown = s_pWndStim && s_pD3Dstim && s_pD3Dstim->fillDDBacksurface(m_crIntvlBkgrnd, nullptr);
  if (!(shown ? waitOnsetFrame() : waitPrevious2End())) return 0;
  if (shown) s_pD3Dstim->_06present();
  t = timeGetTime();
  logRecordIntvl(&t);
  return 1;
}

int CStimParaqvVideo08Stim::stimClean() {
  releaseDirectShow();
  return 1;
}

// ---- CStimParaqvVideo09File ----

IMPLEMENT_DYNAMIC(CStimParaqvVideo09File, CStimParaqvVideo08Stim)

int CStimParaqvVideo09File::s_nFilterIndex = 1;

int CStimParaqvVideo09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20080403;
    return serialize20080403(ar);
  }
  try {
    CString tag;
    ar >> tag;
    if (tag != CString(kTag)) {
      AfxMessageBox(CString("CStimParaqvVideo09File: bad format!"));
      return 0;
    }
    int version = 0;
    ar >> version;
    if (version != kVersion20080403) return 0;
  } catch (const CArchiveException&) {
    return 0;
  }
  if (!serialize20080403(ar)) return 0;
  checkVideoFile();
  return 1;
}

int CStimParaqvVideo09File::serialize20080403(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!serializeParaqv(ar)) return 0;
    ar << m_nWaitSlice << BYTE(m_bFileReady ? 1 : 0) << s_nShowVideoMode;
    return 1;
  }
  // The base record changes the item only when read whole; the rest is read before anything
  // is kept, and a short record puts the base back.
  const CStimPara before(*this);
  if (!serializeParaqv(ar)) return 0;
  try {
    int waitSlice = 0, showMode = 0;
    BYTE ready = 0;
    ar >> waitSlice >> ready >> showMode;
    m_nWaitSlice = waitSlice;
    m_bFileReady = ready != 0;
    s_nShowVideoMode = showMode;
    return 1;
  } catch (const CArchiveException&) {
    CStimPara::operator=(before);
    return 0;
  }
}

int CStimParaqvVideo09File::openVideoFile(const CString& path) {
  m_strNote = path;
  m_strStimName = getFileName4FilePath(path);
  const int ok = initDirectShow() && renderFile() ? 1 : 0;
  releaseDirectShow();
  return ok;
}

int CStimParaqvVideo09File::openVideoFilePro() {
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST,
                  CString("Video files (*.avi;*.mov;*.mpg;*.mpeg)|*.avi;*.mov;*.mpg;*.mpeg|All Files (*.*)|*.*||"));
  dlg.m_ofn.nFilterIndex = DWORD(s_nFilterIndex);
  if (dlg.DoModal() != IDOK) return 0;
  s_nFilterIndex = int(dlg.m_ofn.nFilterIndex);
  m_strNote = dlg.GetPathName();
  m_strStimName = dlg.GetFileName();
  m_bFileReady = true;
  return 1;
}

int CStimParaqvVideo09File::checkVideoFile() {
  if (!CFile::Exists(m_strNote) &&
      AfxMessageBox(CString("Could not find the video file, would you like to find it?"), MB_YESNO) == IDYES)
    openVideoFilePro();
  return 0;
}

int CStimParaqvVideo09File::getOpenMovieFiel(wchar_t* buffer) {
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_READONLY,
                  CString("Video (*.avi;*.mov;*.mpg;*.mpeg)|*.avi;*.mov;*.mpg;*.mpeg|All Files (*.*)|*.*||"));
  const INT_PTR r = dlg.DoModal();
  if (r == IDOK && buffer) {
    const std::u16string path(dlg.GetPathName().GetString());
    const size_t n = std::min<size_t>(path.size(), 259);
    for (size_t i = 0; i < n; ++i) buffer[i] = wchar_t(path[i]);
    buffer[n] = 0;
  }
  return int(r);
}

// ---- CStimParaqvVideoqv ----

IMPLEMENT_DYNAMIC(CStimParaqvVideoqv, CStimParaqvVideo09File)
