// The sound monitor of the response package: the quiet window, the hold time, the wrap of the
// ring, and indices or buffers that do not fit the ring (clean under the sanitizer build).
#include "acquisition/ports/trigger_response/ResponsePackage.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A receiving package with a started monitor and an expected package with a given window,
// on a virtual clock long past any detection.
struct Monitor {
  afx::VirtualClock clock{100'000'000};
  afx::ScopedClock use{clock};
  CResponsePackageqv received;
  CResponsePackageqv expected;

  Monitor() {
    EXPECT_EQ(received.startSndMonitor(), 1);
    expected.m_nResponseDevice = kRespDeviceSound;
  }
  // The capture side's step: the samples written from the write index on, then the indices.
  void capture(const std::vector<BYTE>& samples) {
    const int size = received.getSndRingSize();
    int w = received.m_nSndWriteIndex % size;
    for (BYTE s : samples) {
      received.getSndBuffer()[w] = s;
      w = (w + 1) % size;
    }
    received.m_nSndReadIndex = received.m_nSndWriteIndex;
    received.m_nSndWriteIndex = w == 0 && !samples.empty() ? size : w;
  }
  bool ringSilent() const {
    const BYTE* b = received.getSndBuffer();
    return std::all_of(b, b + received.getSndRingSize(), [](BYTE s) { return s == 127; });
  }
};

}  // namespace

TEST(ResponsePackageSound, ThresholdIsClamped) {
  CResponsePackageqv p;
  const std::pair<short, short> cases[] = {{-5, 0}, {0, 0}, {16, 16}, {126, 126}, {127, 126}, {200, 126}};
  for (auto [given, stored] : cases) {
    EXPECT_EQ(p.setSndThreshold(given), stored) << given;
    EXPECT_EQ(p.getSndThreshold(), stored);
  }
  EXPECT_EQ(p.getSoundResponseValue(), CString("Threshold126"));
}

TEST(ResponsePackageSound, StartSetsTheFormatAndOneSecondOfSilenceOnce) {
  afx::VirtualClock clock(7'000'000);
  afx::ScopedClock use(clock);
  CResponsePackageqv p;
  EXPECT_EQ(p.m_nSndBufferLength, 11205);
  p.m_nSndWriteIndex = 40;
  p.m_nSndReadIndex = 30;
  EXPECT_EQ(p.startSndMonitor(), 1);
  EXPECT_EQ(p.m_nSndMonitorStarted, 1);
  EXPECT_EQ(p.m_nSndWriteIndex, 0);
  EXPECT_EQ(p.m_nSndReadIndex, 0);
  EXPECT_EQ(p.m_nSndBufferLength, 11025);
  EXPECT_EQ(p.getSndRingSize(), 11025);
  EXPECT_EQ(p.m_wfxCapture.wFormatTag, 1);
  EXPECT_EQ(p.m_wfxCapture.nChannels, 1);
  EXPECT_EQ(p.m_wfxCapture.nSamplesPerSec, 11025u);
  EXPECT_EQ(p.m_wfxCapture.nAvgBytesPerSec, 11025u);
  EXPECT_EQ(p.m_wfxCapture.nBlockAlign, 1);
  EXPECT_EQ(p.m_wfxCapture.wBitsPerSample, 8);
  EXPECT_EQ(p.m_wfxCapture.cbSize, 0);
  EXPECT_EQ(p.m_nResponseDevice, kRespDeviceSound);
  EXPECT_EQ(p.m_nResponseTime, 7000);
  EXPECT_TRUE(std::all_of(p.getSndBuffer(), p.getSndBuffer() + 11025, [](BYTE s) { return s == 127; }));

  BYTE* ring = p.getSndBuffer();
  p.m_nSndWriteIndex = 9;
  clock.advanceMs(5);
  EXPECT_EQ(p.startSndMonitor(), 0);
  EXPECT_EQ(p.getSndBuffer(), ring);
  EXPECT_EQ(p.m_nSndWriteIndex, 9);
  EXPECT_EQ(p.m_nResponseTime, 7000);
  // initSoundMonitor alone leaves the indices and replaces the ring.
  EXPECT_EQ(p.initSoundMonitor(), 1);
  EXPECT_EQ(p.m_nSndWriteIndex, 9);
  EXPECT_EQ(p.getSndRingSize(), 11025);
}

TEST(ResponsePackageSound, QuietWindowByThresholdAndGain) {
  struct Case {
    short threshold;
    float gain;
    BYTE sample;
    bool response;
  } cases[] = {
      {16, 1.0f, 111, false}, {16, 1.0f, 127, false}, {16, 1.0f, 143, false}, {16, 1.0f, 110, true},
      {16, 1.0f, 144, true},  {126, 1.0f, 1, false},  {126, 1.0f, 253, false}, {126, 1.0f, 0, true},
      {126, 1.0f, 254, true}, {126, 1.0f, 255, true}, {16, 2.0f, 127, false},  {16, 2.0f, 119, false},
      {16, 2.0f, 118, true},  {16, 2.0f, 135, false}, {16, 2.0f, 136, true},   {16, 0.5f, 95, false},
      {16, 0.5f, 93, true},   {200, 8.0f, 255, true}, {200, 8.0f, 127, false}, {200, 2.0f, 200, true}, {16, 1e30f, 127, false}, {16, 1e30f, 128, true},
      {0, 1.0f, 127, false},  {0, 1.0f, 128, true},   {200, 1.0f, 0, false},   {200, 1.0f, 255, false},
      // At the band's edge in float: 127 + (7 - 127) x 0.1f is 115, the low end of threshold 12
      // (the same product in double truncates to 114).
      {12, 0.1f, 7, false},   {12, 0.1f, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threshold << " " << c.gain << " " << int(c.sample));
    Monitor m;
    m.expected.m_nSndThreshold = c.threshold;
    m.expected.m_fSndGain = c.gain;
    m.capture({c.sample});  // alone, so each case judges one sample
    EXPECT_EQ(m.received.hasValideNewSndData(), 1);
    EXPECT_EQ(m.received.findMatchTriggers(&m.expected), c.response ? 1 : 0);
    EXPECT_EQ(m.expected.m_nSndResponseCount, c.response ? 1 : 0);
    if (c.response) {
      EXPECT_EQ(m.received.m_nSndReadIndex, m.received.m_nSndWriteIndex);
      EXPECT_TRUE(m.ringSilent());
      EXPECT_EQ(m.received.m_nSndLastDetectTime, 100'000);
      EXPECT_EQ(m.received.m_nResponseTime, 100'000);
    } else {
      EXPECT_EQ(m.received.m_nSndReadIndex, 0);  // nothing consumed
      EXPECT_EQ(m.received.m_nSndWriteIndex, 1);
    }
  }
}

TEST(ResponsePackageSound, SoundWithinTheHoldTimeIsDiscarded) {
  Monitor m;
  m.expected.m_nSndHoldTime = 500;
  m.capture({200});
  ASSERT_EQ(m.received.findMatchTriggers(&m.expected), 1);
  EXPECT_EQ(m.received.findMatchTriggers(&m.expected), 0);  // nothing new

  m.clock.advanceMs(499);
  m.capture({0, 255});
  EXPECT_EQ(m.received.findMatchTriggers(&m.expected), 0);
  EXPECT_TRUE(m.ringSilent());
  EXPECT_EQ(m.received.m_nSndReadIndex, m.received.m_nSndWriteIndex);
  EXPECT_EQ(m.expected.m_nSndResponseCount, 1);

  // hasValideNewSndData uses the receiving package's own hold time (1000 ms).
  m.clock.advanceMs(1);
  m.capture({0});
  EXPECT_EQ(m.received.hasValideNewSndData(), 0);
  EXPECT_TRUE(m.ringSilent());
  EXPECT_EQ(m.received.hasValideNewSndData(), 0);
  m.clock.advanceMs(500);
  m.capture({0});
  EXPECT_EQ(m.received.hasValideNewSndData(), 1);
  EXPECT_EQ(m.received.findMatchTriggers(&m.expected), 1);
  EXPECT_EQ(m.expected.m_nSndResponseCount, 2);
}

TEST(ResponsePackageSound, NewSamplesAcrossTheRingEndAreExaminedInBothPieces) {
  for (int loudAt : {11020, 11024, 0, 3}) {
    SCOPED_TRACE(loudAt);
    Monitor m;
    m.received.m_nSndWriteIndex = 11020;
    std::vector<BYTE> samples(9, 127);  // 11020 ... 11024, then 0 ... 3
    samples[size_t(loudAt >= 11020 ? loudAt - 11020 : loudAt + 5)] = 20;
    m.capture(samples);
    ASSERT_EQ(m.received.m_nSndReadIndex, 11020);
    ASSERT_EQ(m.received.m_nSndWriteIndex, 4);
    EXPECT_EQ(m.received.findMatchTriggers(&m.expected), 1);
  }
  // Loud samples outside the new ones are not looked at.
  Monitor m;
  m.received.getSndBuffer()[5] = 0;
  m.received.getSndBuffer()[11024] = 0;
  m.received.m_nSndReadIndex = 6;
  m.received.m_nSndWriteIndex = 11024;
  EXPECT_EQ(m.received.findMatchTriggers(&m.expected), 0);
  // A write index at the ring's end stands for its start.
  m.received.m_nSndReadIndex = 11000;
  m.received.m_nSndWriteIndex = 11025;
  EXPECT_EQ(m.received.findMatchTriggers(&m.expected), 1);
}

// Indices past the ring (a file written with another buffer length, checks before the monitor
// started) and a missing ring never reach memory outside the allocation.
TEST(ResponsePackageSound, IndicesOutsideTheRingAndAMissingRingStayInside) {
  struct Case {
    int read, write;
    int expected;
  } cases[] = {
      {0, 11205, 0},     // the write index is taken as 0: nothing new in the ring
      {11100, 11205, 0}, {11205, 5, 1}, {-7, 5, 1},   {5, -7, 1},
      {INT32_MAX, 3, 1}, {3, INT32_MIN, 1}, {11025, 11205, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.read << " -> " << c.write);
    Monitor m;
    std::fill(m.received.getSndBuffer(), m.received.getSndBuffer() + 11025, BYTE(0));
    m.received.m_nSndReadIndex = c.read;
    m.received.m_nSndWriteIndex = c.write;
    EXPECT_EQ(m.received.findMatchTriggers(&m.expected), c.expected);
    if (c.expected) {
      EXPECT_TRUE(m.ringSilent());
    }
  }

  afx::VirtualClock clock(100'000'000);
  afx::ScopedClock use(clock);
  CResponsePackageqv noRing, expected;
  noRing.m_nSndReadIndex = 3;
  noRing.m_nSndWriteIndex = 900;
  EXPECT_EQ(noRing.hasValideNewSndData(), 1);
  EXPECT_EQ(noRing.findMatchTriggers(&expected), 0);
  EXPECT_EQ(noRing.findMatchTriggers(nullptr), 0);
  noRing.m_nSndLastDetectTime = int(clock.nowMs());
  EXPECT_EQ(noRing.hasValideNewSndData(), 0);  // the discard without a ring moves the index only
  EXPECT_EQ(noRing.m_nSndReadIndex, 900);

  // A package loaded from a file with the constructor's buffer length and indices at its end,
  // then checked on the one-second ring.
  CResponsePackageqv stored;
  stored.m_nSndWriteIndex = 11205;
  stored.m_nSndReadIndex = 11100;
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    stored.serialize(ar);
    ar.Close();
  }
  CResponsePackageqv loaded;
  loaded.initSoundMonitor();
  std::vector<BYTE> bytes = file.Detach();
  CMemFile in(bytes.data(), bytes.size());
  CArchive ar(&in, CArchive::load);
  ASSERT_EQ(loaded.serialize(ar), 1);
  EXPECT_EQ(loaded.m_nSndBufferLength, 11205);
  EXPECT_EQ(loaded.getSndRingSize(), 11025);
  // 11100 and 11205 lie past the ring: the capture side starts again at its beginning.
  EXPECT_EQ(loaded.m_nSndWriteIndex, 0);
  EXPECT_EQ(loaded.m_nSndReadIndex, 0);
  std::fill(loaded.getSndBuffer(), loaded.getSndBuffer() + 11025, BYTE(255));
  EXPECT_EQ(loaded.findMatchTriggers(&expected), 0);
  // The same for indices left from before a ring is made.
  CResponsePackageqv late;
  late.m_nSndWriteIndex = 20000;
  late.m_nSndReadIndex = 11025;
  late.initSoundMonitor();
  EXPECT_EQ(late.m_nSndWriteIndex, 0);
  EXPECT_EQ(late.m_nSndReadIndex, 11025);  // the ring's end: a place the capture side knows
}

TEST(ResponsePackageSound, GainsThatAreNotNumbersOrHugeDoNotOverflow) {
  struct Case {
    float gain;
    BYTE sample;
    int expected;
  } cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0, 0},
      {std::numeric_limits<float>::infinity(), 127, 0},  // silence times infinity: not a number
      {std::numeric_limits<float>::infinity(), 128, 1},
      {-std::numeric_limits<float>::infinity(), 126, 1},
      {3.0e38f, 200, 1},
      {0.0f, 255, 0},  // no gain: everything is silence
      {-1.0f, 127, 0},
      {-1.0f, 200, 1},  // mirrored about silence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    Monitor m;
    m.expected.m_fSndGain = c.gain;
    m.capture({c.sample});
    EXPECT_EQ(m.received.findMatchTriggers(&m.expected), c.expected);
  }
}
