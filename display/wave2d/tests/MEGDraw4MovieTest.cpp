// Tests of the waveform movie: the sweep and its page turns, the wrap at the end of the data,
// the rows it gives the channels, the strips it clears, and steps that cannot be drawn.
#include "display/wave2d/MEGDraw4Movie.h"

#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using drawtest::Canvas;
using drawtest::SmallData;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Channel c holds the constant 10 (c + 1); 1500 samples. One column 500 pixels wide in a
// 546 x 220 picture, at one pixel per sample.
struct Movie {
  explicit Movie(int channels = 5, int columns = 1) : a(1, channels, 1500, [](int, int c, INT64) { return 10.0 * (c + 1); }) {
    a.data->setShowZoomChnl(0, 1.0);
    d.displayMode = 1;
    d.autoColumns = 0;
    d.displayColumns = columns;
    d.timeScale = 1.0;
    d.showBaseline = d.showChannelName = d.showDataValues = d.showMarks = 0;
    // The values as they are: these cases place samples at their own pixels.
    d.centreWaves = 0;
    d.setDrawMEGData(&a.list);
  }
  int baseline(int row) const { return static_cast<int>(d.nameBarHeight + (row + 1) * d.rowHeight); }
  SmallData a;
  CMEGDrawqv d;
  Canvas c{546 * 2, 220};
  CRect rect{0, 0, 546, 220};
};

TEST(MEGDrawMovie, TheSweepTurnsThePageAtTheEndOfTheColumnAndWrapsAtTheEndOfTheData) {
  Movie m;
  ASSERT_EQ(m.d.initWaveFormMovie(&m.c.dc, m.rect), 1);
  ASSERT_EQ(m.d.columnWidth, 500);
  for (unsigned k = 0; k < 500; ++k) ASSERT_EQ(m.d.drawWaveFormMovie(&m.c.dc, m.rect), k);
  EXPECT_EQ(m.d.movieStep, 500u);
  // The cursor has reached the column's end: the page moves on by 500 samples.
  EXPECT_EQ(m.d.drawWaveFormMovie(&m.c.dc, m.rect), 500u);
  EXPECT_EQ(m.d.beginSample, 500);
  EXPECT_EQ(m.d.movieStep, 1u);
  for (int k = 0; k < 999; ++k) m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  // The page after the last one starts the data again.
  EXPECT_EQ(m.d.drawWaveFormMovie(&m.c.dc, m.rect), 0u);
  EXPECT_EQ(m.d.beginSample, 0);

  // A page that does not fit the data's end: the step past the last sample starts again from
  // sample 0 at the same cursor.
  m.d.beginSample = 1400;
  m.d.movieStep = 0;
  for (unsigned k = 0; k < 100; ++k) ASSERT_EQ(m.d.drawWaveFormMovie(&m.c.dc, m.rect), 1400 + k);
  EXPECT_EQ(m.d.drawWaveFormMovie(&m.c.dc, m.rect), 100u);
  EXPECT_EQ(m.d.beginSample, 0);
}

TEST(MEGDrawMovie, EachShownGoodChannelTakesARowAndStartsAtItsBaseline) {
  Movie m;
  m.a.data->setGoodChnl4Alltrials(1, 0);
  m.a.data->setShowChnl4Alltrials(2, 0);
  ASSERT_EQ(m.d.initWaveFormMovie(&m.c.dc, m.rect), 1);
  m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  // Channel 0 (value 10): the first segment rises from its baseline at x 40, the second runs
  // flat 10 pixels above it.
  const int y0 = m.baseline(0);
  EXPECT_EQ(m.c.at(40, y0), kBlack);
  EXPECT_EQ(m.c.at(41, y0 - 10), kBlack);
  // The bad channel 1 and the hidden channel 2 take no row: channel 3 (value 40) is in row 1,
  // channel 4 (value 50) in row 2.
  EXPECT_EQ(m.c.at(41, m.baseline(1) - 40), kBlack);
  EXPECT_EQ(m.c.at(41, m.baseline(2) - 50), kBlack);
  EXPECT_TRUE(m.c.columnAll(41, m.baseline(2) + 1, 220, kWhite));
}

TEST(MEGDrawMovie, TheSweepDrawsEachWaveAboutItsLevelOnThePage) {
  // Standing offsets of 10 (c + 1): with the waves about their level, every channel's sweep
  // runs along its baseline, on the first page and after the page turns.
  Movie m;
  m.d.centreWaves = 1;
  ASSERT_EQ(m.d.initWaveFormMovie(&m.c.dc, m.rect), 1);
  for (int k = 0; k < 3; ++k) m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(m.c.at(41, m.baseline(row)), kBlack) << row;
  for (int k = 0; k < 500; ++k) m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  ASSERT_EQ(m.d.beginSample, 500);
  EXPECT_EQ(m.c.at(41, m.baseline(4)), kBlack);
  // Not 50 pixels above it, where its value as it is would put it.
  EXPECT_EQ(m.c.at(41, m.baseline(4) - 50), kWhite);
}

TEST(MEGDrawMovie, EachStepClearsAStripAheadOfTheCursorInEveryColumn) {
  Movie m(6, 2);
  ASSERT_EQ(m.d.initWaveFormMovie(&m.c.dc, m.rect), 1);
  const int stride = static_cast<int>(m.d.columnWidth + m.d.nameBarWidth + m.d.columnGap);
  for (int k = 0; k < 30; ++k) m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  m.c.dc.FillSolidRect(0, 0, 546 * 2, 220, kGrey);
  m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  for (int column = 0; column < 2; ++column) {
    const int x = 40 + column * stride + 30;
    SCOPED_TRACE(column);
    EXPECT_TRUE(m.c.columnAll(x + 1, 0, 220, kWhite));
    EXPECT_TRUE(m.c.columnAll(x + 2, 0, 220, kWhite));
    EXPECT_EQ(m.c.at(x + 3, 100), kGrey);
  }
}

TEST(MEGDrawMovie, ChannelsAddedOrShortenedSinceTheStartAreLeftOutOfTheSweep) {
  // The movie started on a dataset of two channels; the list's current dataset is then one of
  // six, whose channel 1 holds only 10 samples.
  Movie m(2);
  ASSERT_EQ(m.d.initWaveFormMovie(&m.c.dc, m.rect), 1);
  EXPECT_EQ(m.d.movieChannels, 2);
  SmallData b(1, 6, 1500, [](int, int c, INT64) { return 10.0 * (c + 1); });
  b.data->setShowZoomChnl(0, 1.0);
  CMDChannelqv* shortChannel = b.channel(1);
  shortChannel->_cleanTimeDataC(true);
  const double twenty[10] = {20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
  shortChannel->addData(10, twenty);
  m.d.setDrawMEGData(&b.list);
  for (int k = 0; k < 20; ++k) m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  // Channel 0 runs the whole way, channel 1 up to its last sample; the others, which had no
  // place when the movie started, are not drawn.
  EXPECT_EQ(m.c.at(55, m.baseline(0) - 10), kBlack);
  EXPECT_EQ(m.c.at(45, m.baseline(1) - 20), kBlack);
  EXPECT_EQ(m.c.at(55, m.baseline(1) - 20), kWhite);
  for (int row = 2; row < 6; ++row) EXPECT_EQ(m.c.at(45, m.baseline(row) - 10 * (row + 1)), kWhite) << row;
}

TEST(MEGDrawMovie, AStepThatCannotBeDrawnIsToldOnceAndWrittenEachTime) {
  Movie m;
  ASSERT_EQ(m.d.initWaveFormMovie(&m.c.dc, m.rect), 1);
  testsupport::MessageBoxRecorder boxes;
  m.d.timeScale = 0.0;
  for (int k = 0; k < 5; ++k) {
    m.c.dc.FillSolidRect(0, 0, 546, 220, kWhite);
    EXPECT_EQ(m.d.drawWaveFormMovie(&m.c.dc, m.rect), 0u);
    bool red = false;
    for (int x = 0; x < 120 && !red; ++x) red = m.c.columnHas(x, 0, 15, RGB(255, 0, 0));
    EXPECT_TRUE(red) << k;
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Drawing parameter error!"));
  m.d.timeScale = 1.0;
  m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  m.d.timeScale = 0.0;
  m.d.drawWaveFormMovie(&m.c.dc, m.rect);
  EXPECT_EQ(boxes.count(), 2u);
  // Without a DC or data there is nothing to tell.
  EXPECT_EQ(m.d.drawWaveFormMovie(nullptr, m.rect), 0u);
  CMEGDrawqv empty;
  EXPECT_EQ(empty.drawWaveFormMovie(&m.c.dc, m.rect), 0u);
  EXPECT_EQ(empty.initWaveFormMovie(&m.c.dc, m.rect), 0);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(MEGDrawMovie, TheFacadeBindsTheListAndReturnsTheSample) {
  Movie m;
  CMEGShow2DFaceqv face;
  CMEGDrawqv* d = face.getMegDrawqv();
  d->displayMode = 1;
  d->autoColumns = 0;
  d->displayColumns = 1;
  d->timeScale = 1.0;
  EXPECT_EQ(face.initWaveFormMovie(&m.c.dc, m.rect, &m.a.list), 1);
  EXPECT_EQ(face.drawWaveFormMovie(&m.c.dc, m.rect, &m.a.list), 0ul);
  EXPECT_EQ(face.drawWaveFormMovie(&m.c.dc, m.rect, &m.a.list), 1ul);
  EXPECT_EQ(d->movieStep, 2u);
}

}  // namespace
