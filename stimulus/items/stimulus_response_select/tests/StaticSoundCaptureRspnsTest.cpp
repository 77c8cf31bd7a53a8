// The sound-response rule (scaled samples, band, detection) and the live display's copy and picture.
#include "stimulus/items/stimulus_response_select/StaticSoundCaptureRspns.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// v = 127 + (s - 127) k, truncated toward zero, clamped to the byte range.
TEST(SoundResponseRule, ScaledSampleKeepsSilenceAtEverySensitivity) {
  struct Case {
    int sample;
    float k;
    int expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case c : {Case{127, 1.0f, 127}, Case{127, 2.0f, 127}, Case{127, 100.0f, 127}, Case{127, 0.001f, 127},
                       Case{63, 1.0f, 63},   Case{192, 1.0f, 192}, Case{96, 2.0f, 65},    Case{63, 2.0f, 0},
                       Case{200, 2.0f, 255}, Case{160, 2.0f, 193}, Case{0, 2.0f, 0},      Case{255, 100.0f, 255},
                       Case{130, 0.5f, 128}, Case{120, 0.5f, 123}, Case{10, 0.001f, 126}, Case{250, 0.001f, 127},
                       Case{0, 0.0f, 127},   Case{50, nan, 127},   Case{0, inf, 0},       Case{200, -1.0f, 54}}) {
    SCOPED_TRACE(testing::Message() << "s=" << c.sample << " k=" << c.k);
    EXPECT_EQ(int(soundScaledSample(BYTE(c.sample), c.k)), c.expected);
  }
}

TEST(SoundResponseRule, DetectionIsOutsideTheBandAroundSilence) {
  struct Case {
    int sample;
    short threshold;
    float k;
    bool detected;
  };
  for (const Case c : {
           // Threshold 64 at unit sensitivity: 63 ... 191 is silence.
           Case{63, 64, 1.0f, false}, Case{191, 64, 1.0f, false}, Case{62, 64, 1.0f, true}, Case{192, 64, 1.0f, true},
           // Threshold 0: anything but 127.
           Case{127, 0, 1.0f, false}, Case{126, 0, 1.0f, true}, Case{128, 0, 1.0f, true},
           // A threshold past 127 covers the byte range at unit sensitivity; a larger one scales
           // a loud sample past it.
           Case{0, 200, 1.0f, false}, Case{255, 200, 1.0f, false}, Case{0, 200, 100.0f, true},
           Case{255, 128, 5.0f, true}, Case{127, 200, 100.0f, false}, Case{140, 200, 2.0f, false},
           // Sensitivity 2 scales around silence: silence stays quiet, 96 gives 65, 94 gives 61.
           Case{127, 64, 2.0f, false}, Case{96, 64, 2.0f, false}, Case{94, 64, 2.0f, true},
           Case{159, 64, 2.0f, false}, Case{160, 64, 2.0f, true},
           // A small sensitivity hides a loud sample.
           Case{0, 64, 0.1f, false}}) {
    SCOPED_TRACE(testing::Message() << "s=" << c.sample << " t=" << c.threshold << " k=" << c.k);
    EXPECT_EQ(isSoundDetection(BYTE(c.sample), c.threshold, c.k), c.detected);
  }
  EXPECT_EQ(soundThresholdBand(64).lo, 63);
  EXPECT_EQ(soundThresholdBand(64).hi, 191);
  EXPECT_EQ(soundThresholdBand(-5).lo, 132);  // an empty band: everything is a detection
  EXPECT_EQ(soundThresholdBand(-5).hi, 122);
  EXPECT_EQ(soundThresholdBand(300).lo, 0);
  EXPECT_EQ(soundThresholdBand(300).hi, 255);
}

TEST(StaticSoundCaptureRspns, CopiesTheNewSpanWrappingAtTheEnd) {
  CStaticSoundCaptureRspns display;
  std::vector<BYTE> source(10);
  for (int i = 0; i < 10; ++i) source[size_t(i)] = BYTE(i + 1);
  display.addData(source.data(), 0, 5);  // no buffer yet: nothing
  EXPECT_TRUE(display.dataSnapshot().empty());
  display.setBufferSize(10);
  EXPECT_EQ(display.dataSnapshot(), std::vector<BYTE>(10, 127));
  display.addData(source.data(), 2, 5);
  EXPECT_EQ(display.dataSnapshot(), (std::vector<BYTE>{127, 127, 3, 4, 5, 127, 127, 127, 127, 127}));
  EXPECT_EQ(display.m_nFrom, 2);
  EXPECT_EQ(display.m_nTo, 5);
  display.addData(source.data(), 8, 1);
  EXPECT_EQ(display.dataSnapshot(), (std::vector<BYTE>{1, 127, 3, 4, 5, 127, 127, 127, 9, 10}));
  // Equal ends copy nothing; ends outside the buffer are refused.
  display.addData(source.data(), 6, 6);
  display.addData(source.data(), 6, 11);
  display.addData(source.data(), -1, 3);
  EXPECT_EQ(display.dataSnapshot(), (std::vector<BYTE>{1, 127, 3, 4, 5, 127, 127, 127, 9, 10}));
  display.setBufferSize(0);
  EXPECT_TRUE(display.dataSnapshot().empty());
  EXPECT_EQ(display.m_nDataLen, 0);
}

TEST(StaticSoundCaptureRspns, SampleRowsFollowTheScaledValue) {
  // Height 200: midline 100, the value 0 at row -27.
  struct Case {
    int sample;
    float k;
    int row;
  };
  for (const Case c : {Case{127, 1.0f, 100}, Case{127, 3.0f, 100}, Case{190, 1.0f, 163}, Case{150, 2.0f, 146},
                       Case{100, 2.0f, 46}, Case{0, 1.0f, 0}, Case{255, 1.0f, 200}, Case{10, 0.5f, 41}}) {
    SCOPED_TRACE(testing::Message() << "s=" << c.sample << " k=" << c.k);
    EXPECT_EQ(CStaticSoundCaptureRspnsqv::sampleRow(BYTE(c.sample), c.k, 100 - 127, 0, 200), c.row);
  }
}

TEST(StaticSoundCaptureRspns, PaintsBandMidlineAndSignal) {
  short threshold = 64;
  float k = 1.0f;
  CStaticSoundCaptureRspnsqv display;
  display.m_pThreshold = &threshold;
  display.m_pSensitivity = &k;
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  const CRect rect(0, 0, 200, 300);  // midline 150, value 0 at row 23

  // Without samples: black, the blue midline and the red lines 64 rows above and below it.
  ASSERT_EQ(display.renderCapture(&screen, rect), 1);
  CDC* mem = display.memoryDC();
  ASSERT_NE(mem, nullptr);
  EXPECT_EQ(display.m_nBaseY, 23);
  EXPECT_EQ(mem->GetPixel(10, 150), RGB(0, 0, 255));
  EXPECT_EQ(mem->GetPixel(10, 86), RGB(255, 0, 0));
  EXPECT_EQ(mem->GetPixel(10, 214), RGB(255, 0, 0));
  EXPECT_EQ(mem->GetPixel(10, 40), RGB(0, 0, 0));

  // 100 samples over 200 pixels: sample i at x = 2 i. Silence lies on the midline; sample 50 is
  // 200 (row 223), sample 80 is 20 (row 43) and, at sensitivity 2, clamps to 0 (row 23).
  display.setBufferSize(100);
  std::vector<BYTE> ring(100, 127);
  ring[50] = 200;
  ring[80] = 20;
  display.addData(ring.data(), 0, 0);
  display.addData(ring.data(), 1, 0);
  ASSERT_EQ(display.renderCapture(&screen, rect), 1);
  EXPECT_EQ(display.memoryDC(), mem);  // same rectangle: same surface
  EXPECT_FLOAT_EQ(display.m_fScaleX, 2.0f);
  EXPECT_EQ(mem->GetPixel(10, 150), RGB(0, 255, 0));
  EXPECT_EQ(mem->GetPixel(100, 223), RGB(0, 255, 0));
  EXPECT_EQ(mem->GetPixel(160, 43), RGB(0, 255, 0));
  EXPECT_EQ(mem->GetPixel(10, 86), RGB(255, 0, 0));
  k = 2.0f;
  threshold = 30;
  ASSERT_EQ(display.renderCapture(&screen, rect), 1);
  EXPECT_EQ(mem->GetPixel(160, 23), RGB(0, 255, 0));
  EXPECT_EQ(mem->GetPixel(100, 278), RGB(0, 255, 0));  // 200 -> 127 + 146 = 273 -> 255
  EXPECT_EQ(mem->GetPixel(10, 120), RGB(255, 0, 0));
  EXPECT_EQ(mem->GetPixel(10, 86), RGB(0, 0, 0));
  // Another rectangle gets a new surface of its size.
  ASSERT_EQ(display.renderCapture(&screen, CRect(0, 0, 50, 60)), 1);
  EXPECT_EQ(display.m_rcMem, CRect(0, 0, 50, 60));
  EXPECT_EQ(display.renderCapture(&screen, CRect(0, 0, 0, 60)), 0);
}
