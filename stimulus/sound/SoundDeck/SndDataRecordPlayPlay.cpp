// The play side of the record/play object: the shared output device, the play buffer that is
// reloaded from the sound at every play, and the play commands.
#include "stimulus/sound/SoundDeck/SndDataRecordPlay.h"

#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include "afx/MessageBox.h"

#include <cstdlib>
#include <cstring>

CDirectSndDeviceqv* CSndDataRecordPlayqv4Pdsnd::m_pDirectSndDeviceqv = nullptr;

namespace {

// Reaches the protected copy of the 2D layer, which fills an existing buffer.
class PlayBufferAccess : public CDirectSnd3DBuffqv {
 public:
  static int copy(CDirectSnd3DBuffqv* buffer, const char* data, DWORD bytes) {
    return (buffer->*(&PlayBufferAccess::copySndData2DSndBuf2nd))(data, bytes);
  }
};

}  // namespace

CSndDataRecordPlayqv4Pdsnd::CSndDataRecordPlayqv4Pdsnd() = default;

CSndDataRecordPlayqv4Pdsnd::~CSndDataRecordPlayqv4Pdsnd() {
  if (m_pDSnd3DBuff) m_pDSnd3DBuff->stopAudioStim();
  delete m_pDSnd3DBuff;
  m_pDSnd3DBuff = nullptr;
}

int CSndDataRecordPlayqv4Pdsnd::setDirectSndDevice(CDirectSndDeviceqv* device) {
  m_pDirectSndDeviceqv = device;
  return 1;
}

int CSndDataRecordPlayqv4Pdsnd::playableDSnd() {
  m_bPlaying = 0;
  if (!m_pSoundBank || !m_pSoundBank->hasAudioWaveData()) {
    AfxMessageBox("No sound data for play");
    return 0;
  }
  if (!m_pDirectSndDeviceqv) {
    AfxMessageBox("Please initialize sound card first!");
    return 0;
  }
  return 1;
}

int CSndDataRecordPlayqv4Pdsnd::playStandbyDSnd() {
  if (!playableDSnd()) return 0;
  if (!m_pDSnd3DBuff) m_pDSnd3DBuff = new CDirectSnd3DBuffqv();
  if (!m_pDSnd3DBuff->setSndData2DSndBuf2ndStd(m_pSoundBank, m_pDirectSndDeviceqv)) {
    AfxMessageBox("prepare sound data buffer  error");
    return 0;
  }
  m_bPlaying = 1;
  return 1;
}

int CSndDataRecordPlayqv4Pdsnd::playStandbyProDSnd() {
  if (!playableDSnd()) return 0;
  char* block = nullptr;
  uint32_t bytes = 0;
  m_pSoundBank->getBlockDataPointer(&block, &bytes, 0);
  if (!block || bytes == 0) {
    AfxMessageBox("No sound data for play");
    return 0;
  }
  // Without a buffer from an earlier play there is nothing to copy into: the block is loaded
  // the standard way instead.
  if (!m_pDSnd3DBuff || !m_pDSnd3DBuff->getSecondaryBuffer()) {
    if (!m_pDSnd3DBuff) m_pDSnd3DBuff = new CDirectSnd3DBuffqv();
    CSoundBankx block2;
    char* copy = static_cast<char*>(std::malloc(bytes));
    if (!copy) {
      AfxMessageBox("Copy sound data to Direct sound buffer error");
      return 0;
    }
    std::memcpy(copy, block, bytes);
    block2.setNewSndData(copy, bytes, m_pSoundBank->getAudioWaveDataWfx());
    if (!m_pDSnd3DBuff->setSndData2DSndBuf2ndStd(&block2, m_pDirectSndDeviceqv)) {
      AfxMessageBox("prepare sound data buffer  error");
      return 0;
    }
  } else if (!PlayBufferAccess::copy(m_pDSnd3DBuff, block, bytes)) {
    AfxMessageBox("Copy sound data to Direct sound buffer error");
    return 0;
  }
  m_bPlaying = 1;
  return 1;
}

// Stops a play under way, readies the buffer (the plain or the pro way), then plays it once or
// in a loop.
int CSndDataRecordPlayqv4Pdsnd::playBeginWith(bool pro, bool loop) {
  if (m_bPlaying) playStopDSnd();
  if (!(pro ? playStandbyProDSnd() : playStandbyDSnd())) return 0;
  if (loop)
    m_pDSnd3DBuff->playDSnd2ndBufLoop();
  else
    m_pDSnd3DBuff->playDSnd2ndBuf();
  m_bPlaying = 1;
  return 1;
}

int CSndDataRecordPlayqv4Pdsnd::playBeginDSnd() { return playBeginWith(false, false); }

int CSndDataRecordPlayqv4Pdsnd::playBeginLoopDSnd() { return playBeginWith(false, true); }

int CSndDataRecordPlayqv4Pdsnd::playBeginProDSnd() { return playBeginWith(true, false); }

int CSndDataRecordPlayqv4Pdsnd::playStopDSnd() {
  if (m_pDSnd3DBuff && m_pDSnd3DBuff->getSecondaryBuffer()) m_pDSnd3DBuff->stopDSnd2ndBuf();
  m_bPlaying = 0;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CSndDataRecordPlayqv6P

int CSndDataRecordPlayqv6P::playBegin(const CWnd*, int, int) { return playBeginDSnd(); }

int CSndDataRecordPlayqv6P::playBeginLoop(const CWnd*, int, int) { return playBeginLoopDSnd(); }

int CSndDataRecordPlayqv6P::playBeginPro(const CWnd*, int) { return playBeginProDSnd(); }

int CSndDataRecordPlayqv6P::playStop() { return playStopDSnd(); }
