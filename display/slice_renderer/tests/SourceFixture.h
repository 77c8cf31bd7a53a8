// Fixtures of the source-image overlay tests: the volume and source grid of the goldens, the
// renderer placed as the goldens place it, and a picture compare within one pixel.
#pragma once

#include "display/slice_renderer/tests/RendererFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace golden {
struct SourceCase {
  int plane, cols, rows;
  const long long* over;      // window pixels: COLORREF, -1 for none
  const long long* mergOver;  // the same for the merge-window overlay
  const unsigned* merged;     // merged bitmap pixels, bottom row first
};
#include "display/slice_renderer/tests/data/SourceGoldens.inc"
}  // namespace golden

namespace srctest {

inline std::unique_ptr<CAnaDataqv> goldenVolume() {
  auto v = rendtest::makeVolume(
      golden::kDims[0], golden::kDims[1], golden::kDims[2],
      [](int x, int y, int z) { return golden::kGrey[(x * golden::kDims[1] + y) * golden::kDims[2] + z]; },
      golden::kSpace[0], golden::kSpace[1], golden::kSpace[2]);
  v->lftPstBtmMm.centreX = golden::kCorner[0];
  v->lftPstBtmMm.centreY = golden::kCorner[1];
  v->lftPstBtmMm.centreZ = golden::kCorner[2];
  // Grey g shows as display level g.
  v->showMin2D = 0, v->showMax2D = 256, v->brightness2D = 0, v->contrast2D = 1.0;
  v->planeZ = golden::kSliceCoronal, v->planeX = golden::kSliceSagittal, v->planeY = golden::kSliceAxial;
  return v;
}

// One value per cell, shown as the active colour above 0.5 and the suppressive one below -0.5.
inline std::unique_ptr<CVolumSourcImagqv> goldenImage() {
  auto s = std::make_unique<CVolumSourcImagqv>();
  const int n = golden::kGrid[0] * golden::kGrid[1] * golden::kGrid[2];
  double* data = new double[n];
  for (int i = 0; i < n; ++i) data[i] = golden::kCellValues[i];
  EXPECT_EQ(s->setSamTimVxlData(1, golden::kGrid[0], golden::kGrid[1], golden::kGrid[2], 1, data), 1);
  s->stepX = golden::kStep[0], s->stepY = golden::kStep[1], s->stepZ = golden::kStep[2];
  s->originSphere.centreX = golden::kOrigin[0];
  s->originSphere.centreY = golden::kOrigin[1];
  s->originSphere.centreZ = golden::kOrigin[2];
  s->colorMode = 1;
  s->cutPos[0] = 0.5, s->cutNeg[0] = -0.5;
  s->colorActive = static_cast<int>(golden::kActive);
  s->colorSuppressive = static_cast<int>(golden::kSuppressive);
  return s;
}

template <class Renderer>
void place(Renderer& r) {
  for (int k = 0; k < 3; ++k) r.imgLeft[k] = golden::kLeft, r.imgTop[k] = golden::kTop;
  r.zoomCoronal = r.zoomSagittal = r.zoomAxial = golden::kZoom;
}

// The drawn picture equals the expected one (-1: background) within one pixel: each pixel's
// colour is found within one pixel of it in the other picture.
inline void expectWithinOnePixel(CDC& dc, const long long* want, COLORREF background, const char* what) {
  const int w = golden::kCanvasW, h = golden::kCanvasH;
  const auto wantAt = [&](int x, int y) {
    const long long c = want[y * w + x];
    return c < 0 ? background : static_cast<COLORREF>(c);
  };
  int bad = 0, coloured = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF got = dc.GetPixel(x, y);
      const COLORREF expected = wantAt(x, y);
      if (expected != background) ++coloured;
      if (got == expected) continue;
      bool gotNear = false, expectedNear = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(y + dy, 0, h - 1);
          gotNear |= wantAt(xx, yy) == got;
          expectedNear |= dc.GetPixel(xx, yy) == expected;
        }
      if (!gotNear || !expectedNear) {
        if (++bad <= 5) ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << got
                                      << ", expected " << expected;
      }
    }
  EXPECT_EQ(bad, 0) << what;
  EXPECT_GT(coloured, 0) << what << ": the expected picture shows no cell";
}

}  // namespace srctest
