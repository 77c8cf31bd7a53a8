// Images and canvases for the display and measurement tests: an image from voxel values, the
// golden random image of scripts/make_volume_image_colour_goldens.py, and a memory canvas.
#pragma once

#include "source/volume_source_image/VolumSourcImag.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/VolumeImageColourGoldens.inc"

namespace showtest {

// slices x nx x ny x nz voxels with p values, the given values in voxel order (the rest 0),
// steps 1.
inline void setImage(CVolumSourcImagqv& m, int64_t nx, int64_t ny, int64_t nz, int64_t p, std::vector<double> values,
                     int slices = 1) {
  values.resize(static_cast<size_t>(slices * nx * ny * nz * p), 0.0);
  double* data = new double[values.size()];
  std::copy(values.begin(), values.end(), data);
  ASSERT_EQ(m.setSamTimVxlData(slices, nx, ny, nz, p, data), 1);
  m.stepX = m.stepY = m.stepZ = 1.0;
}

// The golden random image shown at slice 1, with the golden display settings.
inline void goldenImage(CVolumSourcImagqv& m) {
  using namespace colourgold;
  setImage(m, kNx, kNy, kNz, kP, std::vector<double>(kSamples, kSamples + kSlices * kNx * kNy * kNz * kP), kSlices);
  m.sliceCurrent = 1;
  m.pointSliceDataAtCurrent();
  m.stepX = kStep[0];
  m.stepY = kStep[1];
  m.stepZ = kStep[2];
  m.originSphere.centreX = kOrigin[0];
  m.originSphere.centreY = kOrigin[1];
  m.originSphere.centreZ = kOrigin[2];
  m.samName = kName;
  for (int c = 0; c < 3; ++c) {
    m.cutPos[c] = kCutPos[c];
    m.cutNeg[c] = kCutNeg[c];
    m.compMax[c] = kCompMax[c];
    m.compMin[c] = kCompMin[c];
    m.showHigh[c] = kShowHigh[c];
    m.showLow[c] = kShowLow[c];
    m.colorScaleRatio[c] = kRatio[c];
    m.showComp[c] = c;
  }
  m.colorOne = kColorOne;
  m.colorSuppressive = kColorSup;
  m.colorActive = kColorAct;
}

// A memory device context on a w x h bitmap filled with RGB(1, 2, 3).
struct Canvas {
  CDC dc;
  CBitmap bitmap;
  Canvas(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    CRect all(0, 0, w, h);
    dc.FillSolidRect(&all, kBackground);
  }
  static constexpr COLORREF kBackground = RGB(1, 2, 3);
};

}  // namespace showtest
