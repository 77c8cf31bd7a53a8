// Fixtures of the capture tests: a memory back end on a virtual clock whose capture source gives
// a known byte sequence, and ALSA with a file PCM whose infile the test writes.
#pragma once

#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace capturetest {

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

// Byte k of the captured sequence: not periodic in any buffer or period size.
inline BYTE patternByte(uint64_t k) { return BYTE((k * 2654435761u) >> 11); }
inline std::vector<BYTE> pattern(size_t from, size_t count) {
  std::vector<BYTE> v(count);
  for (size_t i = 0; i < count; ++i) v[i] = patternByte(from + i);
  return v;
}

// The bytes of the "data" chunk of a WAV file (empty when there is none).
inline std::vector<BYTE> wavData(const std::vector<unsigned char>& file) {
  size_t at = 12;
  while (at + 8 <= file.size()) {
    const uint32_t n = uint32_t(file[at + 4]) | uint32_t(file[at + 5]) << 8 | uint32_t(file[at + 6]) << 16 |
                       uint32_t(file[at + 7]) << 24;
    if (std::memcmp(&file[at], "data", 4) == 0) {
      const size_t end = std::min(file.size(), at + 8 + size_t(n));
      return std::vector<BYTE>(file.begin() + long(at + 8), file.begin() + long(end));
    }
    at += 8 + size_t(n) + (n & 1);
  }
  return {};
}

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_backend = std::make_shared<dsound::MemoryBackend>();
    m_backend->setCaptureSource([this](BYTE* data, uint32_t bytes) {
      // Streams running at once (several capture objects) each take their own run of bytes.
      const uint64_t first = m_next.fetch_add(bytes);
      for (uint32_t i = 0; i < bytes; ++i) data[i] = patternByte(first + i);
    });
    dsound::setBackend(m_backend);
  }
  void TearDown() override { dsound::setBackend(nullptr); }
  void advanceMs(uint64_t ms) {
    m_clock.advanceMs(ms);
    ASSERT_TRUE(m_backend->waitCaughtUp());
  }

  afx::VirtualClock m_clock;
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  std::atomic<uint64_t> m_next{0};
};

// ALSA's `type file` PCM over `null`, defined in a ~/.asoundrc of the test's own home; the
// capture reads the infile.
class AlsaCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    m_oldHome = home ? home : "";
    m_in = m_dir.path() + "/in.raw";
    std::ofstream rc(m_dir.path() + "/.asoundrc");
    rc << "pcm.soravex_out { type file slave { pcm \"null\" } file \"" << m_dir.path() << "/out.raw\" format \"raw\" }\n"
       << "pcm.soravex_in { type file slave { pcm \"null\" } file \"/dev/null\" infile \"" << m_in
       << "\" format \"raw\" }\n";
    rc.close();
    setenv("HOME", m_dir.path().c_str(), 1);
    dsound::reloadAlsaConfig();
    dsound::AlsaOptions o;
    o.playbackPcm = "soravex_out";
    o.capturePcm = "soravex_in";
    o.enumerateHints = false;
    dsound::setBackend(dsound::makeAlsaBackend(o));
  }
  void TearDown() override {
    dsound::setBackend(nullptr);
    setenv("HOME", m_oldHome.c_str(), 1);
    dsound::reloadAlsaConfig();
  }
  void writeInfile(const std::vector<unsigned char>& bytes) { testsupport::writeFileBytes(m_in, bytes); }
  static bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  testsupport::TempDir m_dir;
  std::string m_oldHome, m_in;
};

}  // namespace capturetest
