// CBitmapHighQualityDrawqv: draws a small 32-bit picture enlarged or reduced with an
// area-averaging scaler in two passes (rows, then columns): every target pixel is the mean of
// the source pixels it covers, weighted by how much of it each covers. A target pixel that lies
// within one source pixel takes that pixel's colour exactly; pixels across a border mix the
// colours of both sides. The scaled picture is kept and reused while the source pixels, the
// target size and the two keys stay the same.
#pragma once

#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <vector>

class CDC;

class CBitmapHighQualityDrawqv {
 public:
  // Target pictures of more pixels than this are not drawn here (the caller's plain stretch
  // clips them to its DC).
  static constexpr long long maxTargetPixels = 1LL << 26;

  CBitmapHighQualityDrawqv() = default;
  CBitmapHighQualityDrawqv(const CBitmapHighQualityDrawqv&) = delete;
  CBitmapHighQualityDrawqv& operator=(const CBitmapHighQualityDrawqv&) = delete;
  ~CBitmapHighQualityDrawqv() = default;

  // Drops the scaled picture, so that the next drawing scales again (the memory stays for the
  // next picture). 1.
  int cleanData();
  // Scales the width x height pixels (rows bottom-up, as in a bottom-up DIB) to destWidth x
  // destHeight and draws them with StretchDIBits at (x, y). 1 when it drew; 0 without DC or
  // pixels, for a size that is not positive or too large, or when the target size equals the
  // source size (nothing to scale).
  int drawHighQualityImage(CDC* dc, const RGBQUAD* pixels, INT64 width, INT64 height, INT64 destWidth,
                           INT64 destHeight, INT64 x, INT64 y, INT64 key1, int key2);

 private:
  // For every target index, the source indexes it covers with their weights (summing to 1):
  // those of target i are entries start[i] to start[i + 1] - 1.
  struct Taps {
    std::vector<int> start, index;
    std::vector<float> weight;
    void make(int source, int target);
  };
  bool scale(const RGBQUAD* pixels, int width, int height, int destWidth, int destHeight);

  std::vector<RGBQUAD> m_source;  // the pixels the scaled picture was made from
  std::vector<RGBQUAD> m_scaled;
  // Working memory of the scaler, kept from one picture to the next.
  Taps m_across, m_down;
  std::vector<float> m_rows;
  int m_width = 0, m_height = 0, m_destWidth = 0, m_destHeight = 0;
  INT64 m_key1 = 0;
  int m_key2 = 0;
};
