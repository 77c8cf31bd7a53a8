// A small segmented volume for the surface renderer's tests: words from a function, a 3D
// selector over a voxel box, the visible range and the grey range set directly.
#pragma once

#include "anatomy/analysis_data/AnaData9File.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "ui/3DSelect.h"

#include <algorithm>

#include <functional>

namespace surftest {

struct Volume {
  // Voxel (x, y, z) holds word(x, y, z); spacing and origin in mm; visible range [low, high].
  Volume(INT64 nx, INT64 ny, INT64 nz, const std::function<WORD(INT64, INT64, INT64)>& word, INT64 low = 1,
         INT64 high = 4094, const double* space = nullptr, const double* origin = nullptr) {
    WORD* block = new WORD[size_t(nx * ny * nz)];
    for (INT64 x = 0; x < nx; ++x)
      for (INT64 y = 0; y < ny; ++y)
        for (INT64 z = 0; z < nz; ++z) block[(x * ny + y) * nz + z] = word(x, y, z);
    v.setVoxels(block, nx, ny, nz);
    if (space) {
      v.spaceX = space[0];
      v.spaceY = space[1];
      v.spaceZ = space[2];
    }
    if (origin) v.getLftPstBtmMm()->setSphere(origin[0], origin[1], origin[2], 1.0);
    v.grayMin = 0;
    v.grayMax = 4095;
    v.visibleMin3D = low;
    v.visibleMax3D = high;
    selectBox(0, nx, 0, ny, 0, nz);
    v.set3DSelect(&s);
  }
  // The selector over voxels [x0, x1] x [y0, y1] x [z0, z1] (unit spacing and origin 0).
  void selectBox(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
    s.m_nLocX = (x0 + x1) / 2;
    s.m_nSizeX = x1 - x0;
    s.m_nLocY = (y0 + y1) / 2;
    s.m_nSizeY = y1 - y0;
    s.m_nLocZ = (z0 + z1) / 2;
    s.m_nSizeZ = z1 - z0;
  }
  CAnaDataqv v;
  C3DSelectqv s;
};

// A source image of one value shown in `colour` over -150 ... 150 mm on every axis.
inline CVolumSourcImagqv* sourceImage(COLORREF colour) {
  auto* m = new CVolumSourcImagqv;
  double* data = new double[8];
  std::fill(data, data + 8, 1.0);
  m->setSamTimVxlData(1, 2, 2, 2, 1, data);
  m->stepX = m->stepY = m->stepZ = 150;
  m->originSphere.centreX = m->originSphere.centreY = m->originSphere.centreZ = -150;
  m->colorMode = 1;
  m->cutPos[0] = 0.5;
  m->cutNeg[0] = -0.5;
  m->colorActive = m->colorOne = static_cast<int>(colour);
  return m;
}

}  // namespace surftest
