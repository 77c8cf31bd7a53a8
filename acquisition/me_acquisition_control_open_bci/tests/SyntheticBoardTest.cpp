// The synthetic board: its rows exact for a seed, noise within its half-width, paced at the
// sampling rate on virtual time, and its session codes.
#include "acquisition/me_acquisition_control_open_bci/DataBuffer.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvSynthetic.h"

#include "afx/Clock.h"

#include "BoardRows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

std::vector<double> takeAll(CMeBoardqvSynthetic& board) {
  const size_t n = board.m_pDataBuffer->get_data_count();
  std::vector<double> stamps(n), rows(n * size_t(board.rowWidth()));
  rows.resize(board.m_pDataBuffer->get_data(n, stamps.data(), rows.data()) * size_t(board.rowWidth()));
  return rows;
}

}  // namespace

TEST(SyntheticBoard, SessionCodes) {
  CMeBoardqvSynthetic board(BrainFlowInputParams{});
  EXPECT_EQ(board.m_sHardwareName, CString(u"synthetic"));
  EXPECT_EQ(board.m_nChannels, 8);
  EXPECT_EQ(board.rowWidth(), 12);
  EXPECT_EQ(board.prepare_session(), 0);
  char b[] = "b", s[] = "s", x[] = "x1060110X";
  EXPECT_EQ(board.config_board(nullptr), 13);
  EXPECT_EQ(board.config_board(b), 13);
  EXPECT_EQ(board.config_board(s), 13);
  EXPECT_EQ(board.config_board(x), 0);
  EXPECT_EQ(board.stop_stream(), 11);
  for (int size : {0, 21600001}) EXPECT_EQ(board.start_stream(size, nullptr), 9) << size;
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  ASSERT_EQ(board.start_stream(10, nullptr), 0);
  EXPECT_EQ(board.start_stream(10, nullptr), 8);
  // The generator waits for its next row on virtual time; a stop wakes it without the clock.
  ASSERT_TRUE(waitRows(board, 1));
  EXPECT_EQ(board.stop_stream(), 0);
  EXPECT_EQ(board.release_session(), 0);
}

TEST(SyntheticBoard, RowsPacedAtTheSampleRate) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  CMeBoardqvSynthetic board(BrainFlowInputParams{});
  ASSERT_EQ(board.getSampleRate(), 500.0);
  ASSERT_EQ(board.start_stream(1000, nullptr), 0);
  ASSERT_TRUE(waitRows(board, 1));
  for (int step = 1; step <= 10; ++step) {
    clock.advanceMs(100);
    // Rows 0 .. 50 * step are due (one every 2 ms).
    ASSERT_TRUE(waitRows(board, uint64_t(50 * step + 1))) << step;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(board.rowsStored(), 501u) << "no row before its time";
  EXPECT_EQ(board.stop_stream(), 0);
  EXPECT_EQ(board.m_pDataBuffer->get_data_count(), 501u);
}

TEST(SyntheticBoard, RowsExactForASeedAndNoiseWithinHalfWidth) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  auto run = [&](uint32_t seed) {
    CMeBoardqvSynthetic board(BrainFlowInputParams{});
    board.m_nSeed = seed;
    EXPECT_EQ(board.start_stream(3000, nullptr), 0);
    EXPECT_TRUE(waitRows(board, 1));
    clock.advanceMs(4000);
    EXPECT_TRUE(waitRows(board, 2001));
    board.stop_stream();
    return takeAll(board);
  };
  const std::vector<double> a = run(12345);
  const std::vector<double> b = run(12345);
  const std::vector<double> c = run(999);
  ASSERT_GE(a.size(), 2001u * 12);
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + 2001 * 12, b.begin())) << "same seed, same rows";
  EXPECT_FALSE(std::equal(a.begin(), a.begin() + 12, c.begin()));

  // The first row from the seed: 8 levels of the table's entry 0 with noise, 3 noise values;
  // each draw keeps the top 15 bits of the generator, scaled into [-w, w).
  const float level = 1000.0f * std::sin(0.0f * 1.8f * 0.017453292f + 0.3f);
  const float w = 375.0f;
  std::mt19937 mt(12345);
  auto noise = [&] { return (static_cast<float>(mt() >> 17) / 32768.0f * 2.0f - 1.0f) * w; };
  EXPECT_EQ(a[0], 0.0);
  for (int ch = 1; ch <= 8; ++ch) EXPECT_EQ(a[size_t(ch)], double(noise() + level)) << ch;
  for (int k = 9; k < 12; ++k) EXPECT_EQ(a[size_t(k)], double(noise())) << k;

  double sum = 0;
  for (size_t r = 0; r < 2001; ++r) {
    const double* row = a.data() + r * 12;
    ASSERT_EQ(row[0], 0.0);
    for (int ch = 1; ch <= 8; ++ch) {
      ASSERT_GE(row[ch] - level, -w);
      ASSERT_LT(row[ch] - level, w);
      sum += row[ch];
    }
    for (int k = 9; k < 12; ++k) {
      ASSERT_GE(row[k], -w);
      ASSERT_LT(row[k], w);
    }
  }
  EXPECT_NEAR(sum / (2001 * 8), 295.52, 10.0);
}
