// Centred cross-product sums by blocks of samples and Eigen's symmetric rank update.
#include "dsp/algebra/CrossProducts.h"

#include <Eigen/Dense>

#include <algorithm>
#include <new>
#include <vector>

namespace crossproducts {

namespace {

// Samples per block: a block of 306 channels stays a few megabytes.
constexpr int64_t kBlock = 2048;

}  // namespace

namespace {

// Block has one column per sample; it is row-major for sensor x time data, so that each
// channel's samples are read and written in order, and column-major for time x sensor data.
template <class Block>
bool centredSumsIn(const double* const* data, Layout layout, int64_t sensors, int64_t samples, const double* means,
                   const unsigned char* use, double** out) {
  using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>;
  // The block, the index list and Eigen's own buffers are all allocated inside this try, before
  // out is first written. A false return therefore leaves out unchanged.
  try {
    Matrix sums = Matrix::Zero(sensors, sensors);
    Block block(sensors, kBlock);
    std::vector<int64_t> picked(kBlock);
    int64_t t = 0;
    // Each round gathers the next selected samples, centres them into the block and adds their
    // products to sums. Without a mask, 5000 samples make blocks of 2048, 2048 and 904.
    while (t < samples) {
      int64_t filled = 0;
      // t carries over between rounds: the loop stops before consuming a sample once the block is
      // full, so none is skipped or used twice.
      for (; t < samples && filled < kBlock; ++t) {
        if (!use || use[t]) picked[filled++] = t;
      }
      // Happens when the mask rejects every sample that was left.
      if (filled == 0) break;
      if (layout == Layout::TimeSensor) {
        for (int64_t b = 0; b < filled; ++b) {
          const double* row = data[picked[b]];
          for (int64_t i = 0; i < sensors; ++i) block(i, b) = row[i] - (means ? means[i] : 0.0);
        }
      } else {
        for (int64_t i = 0; i < sensors; ++i) {
          const double* row = data[i];
          const double m = means ? means[i] : 0.0;
          for (int64_t b = 0; b < filled; ++b) block(i, b) = row[picked[b]] - m;
        }
      }
      // Only the filled columns take part, because the rest may still hold samples of the previous
      // block. The update adds block x block^T to the lower triangle alone.
      sums.selfadjointView<Eigen::Lower>().rankUpdate(block.leftCols(filled));
    }
    for (int64_t i = 0; i < sensors; ++i) {
      // The upper triangle of sums was never updated, so each lower entry is copied to both
      // places, which makes out exactly symmetric.
      for (int64_t j = 0; j <= i; ++j) out[i][j] = out[j][i] = sums(i, j);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool centredSums(const double* const* data, Layout layout, int64_t sensors, int64_t samples, const double* means,
                 const unsigned char* use, double** out) {
  // The storage order is a compile-time property of the block, so the layout picks one of two
  // instantiations.
  if (layout == Layout::SensorTime)
    return centredSumsIn<Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>>(
        data, layout, sensors, samples, means, use, out);
  return centredSumsIn<Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>>(data, layout, sensors, samples,
                                                                             means, use, out);
}

void channelMeans(const double* const* data, Layout layout, int64_t sensors, int64_t samples,
                  const unsigned char* use, double count, double* means) {
  // The time x sensor branch accumulates into means row by row and needs the zeros.
  std::fill(means, means + sensors, 0.0);
  if (layout == Layout::SensorTime) {
    for (int64_t i = 0; i < sensors; ++i) {
      double sum = 0.0;
      for (int64_t t = 0; t < samples; ++t) {
        if (!use || use[t]) sum += data[i][t];
      }
      means[i] = sum;
    }
  } else {
    for (int64_t t = 0; t < samples; ++t) {
      if (use && !use[t]) continue;
      for (int64_t i = 0; i < sensors; ++i) means[i] += data[t][i];
    }
  }
  // count must match the number of samples selected by use and must not be zero.
  for (int64_t i = 0; i < sensors; ++i) means[i] /= count;
}

int64_t activeSamples(const double* const* data, Layout layout, int64_t sensors, int64_t samples,
                      unsigned char* use) {
  std::fill(use, use + samples, 0);
  for (int64_t t = 0; t < samples; ++t) {
    // The scan of a sample ends at its first nonzero channel, through the test of use[t]. A
    // negative zero compares equal to 0.0 and does not make a sample active.
    for (int64_t i = 0; i < sensors && !use[t]; ++i) {
      if ((layout == Layout::SensorTime ? data[i][t] : data[t][i]) != 0.0) use[t] = 1;
    }
  }
  return std::count(use, use + samples, 1);
}

}  // namespace crossproducts
