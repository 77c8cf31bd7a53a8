// Shared pieces of the auditory item tests: a sound device on the memory back end with time
// under the test's control, sounds of one level, and the class-wide state put back afterwards.
#pragma once

#include "afx/Clock.h"
#include "dsound/DSoundBackend.h"
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace audtest {

inline WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = channels;
  w.nSamplesPerSec = rate;
  w.wBitsPerSample = bits;
  w.nBlockAlign = WORD(channels * bits / 8);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  return w;
}

// A 16-bit sound of `frames` frames at one level.
inline void setLevelSound(CSoundBankx& sound, size_t frames, WORD channels, int16_t level) {
  const size_t bytes = frames * channels * 2;
  char* block = static_cast<char*>(std::malloc(bytes));
  for (size_t i = 0; i < frames * channels; ++i) std::memcpy(block + 2 * i, &level, 2);
  ASSERT_EQ(sound.setNewSndData(block, uint32_t(bytes), pcm(channels, 44100, 16)), 1);
}

// The class-wide values of the items as a fresh process has them, on entry and on exit.
struct RunState {
  RunState() { reset(); }
  ~RunState() { reset(); }
  static void reset() {
    CStimPara::s_dwRTTimePoint = 0;
    CStimPara::s_dwRTWaitLength = 0;
    CStimPara::s_bRTStop = 0;
    CStimPara::s_bEnablePushStart = 0;
    CStimPara::s_bPushStartKeyPressed = 0;
    CStimPara::m_pTriggerResponseFaceqv = nullptr;
    CStimPara::m_pStimLogqv = nullptr;
    CStimPara::s_dwRTScheduledEnd = 0;
    CStimParaqvAuditory::m_pDirectSndDeviceqv = nullptr;
  }
};

// A device on a fresh memory back end, opened at the virtual clock's start (period 0 is mixed
// then; output period k at t0 + k periods).
class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_backend = std::make_shared<dsound::MemoryBackend>();
    dsound::setBackend(m_backend);
    m_t0 = m_clock.nowUs();
    ASSERT_EQ(m_dev.createDSndObject(nullptr), 1);
    ASSERT_TRUE(m_backend->waitCaughtUp());
  }
  void TearDown() override {
    m_backend->setOutputTap(nullptr);
    dsound::setBackend(nullptr);
  }
  uint64_t periodUs(uint64_t k) const { return m_t0 + k * uint64_t(dsound::kPeriodFrames) * 1'000'000u / 44100u; }

  RunState m_state;
  afx::VirtualClock m_clock{10'000'000};
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  uint64_t m_t0 = 0;
  CDirectSndDeviceqv m_dev;
};

}  // namespace audtest
