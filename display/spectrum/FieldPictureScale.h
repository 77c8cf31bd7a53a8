// The field map's bilinear resample of its cell picture: the bytes of the two-pass scaler of
// the image library (the same weights, each byte summed in double in the same order and
// rounded once), with the weights kept while the sizes stay and the rows run in vector
// registers where the processor has them.
#pragma once

#include <cstdint>
#include <vector>

namespace spctmdraw {

class FieldPictureScaler {
 public:
  // The largest picture made, as the image library's drawer makes it (8192 x 8192 pixels).
  static constexpr std::int64_t maxPicturePixels = std::int64_t(1) << 26;

  FieldPictureScaler();

  // Weights for srcWidth x srcHeight to dstWidth x dstHeight, kept while the sizes stay; false
  // for a size not positive or an output larger than maxPicturePixels.
  bool setSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
  // The row pass of src (srcWidth x srcHeight pixels of blue, green, red and an unused byte)
  // into the kept intermediate rows.
  void scaleRows(const std::uint32_t* src);
  // Pixels x0 .. x1 - 1 of output row y (rows in the order of the source's rows) into out,
  // from the intermediate rows of the last scaleRows.
  void scaleColumns(int y, int x0, int x1, std::uint32_t* out) const;
  // The whole picture; false for sizes setSizes refuses.
  bool scale(const std::uint32_t* src, int srcWidth, int srcHeight, std::uint32_t* dst, int dstWidth, int dstHeight);

  // The vector path is taken where the processor has AVX-512; tests turn it off to compare.
  static bool vectorPathAvailable();
  void useVectorPath(bool on) { m_vector = on && vectorPathAvailable(); }
  bool vectorPath() const { return m_vector; }

 private:
  // The taps of one direction: for output position u, taps[u] entries of index and weight from
  // u * width, only those of weight other than 0, in the order the scaler sums them.
  struct Taps {
    int width = 0;                     // entries a position (the most taps of any position)
    std::vector<int> count;            // taps of each position
    std::vector<std::int32_t> index;   // position-major, padded with the first index
    std::vector<double> weight;        // padded with 0
    std::vector<std::int32_t> indexT;  // tap-major copies for the row pass
    std::vector<double> weightT;
    // Every position one tap of weight 1 or two adding up to 1: their indexes and the second
    // weight in 23-bit fixed point (0 for one tap).
    bool twoFixed = false;
    bool ordered = false;  // first and second never fall from one position to the next
    std::vector<std::int32_t> first, second, fixedWeight;
  };
  static void makeTaps(int dstSize, int srcSize, Taps& taps);

  int m_srcWidth = 0, m_srcHeight = 0, m_dstWidth = 0, m_dstHeight = 0;
  Taps m_across, m_down;
  std::vector<std::uint32_t> m_rows;  // dstWidth x srcHeight
  bool m_vector = false;
};

}  // namespace spctmdraw
