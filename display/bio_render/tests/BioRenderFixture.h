// Small fixtures of the bio-image renderer tests: images made from a word function, plus the
// slice renderer tests' memory DC and message recorder.
#pragma once

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "display/slice_renderer/tests/RendererFixture.h"

#include <functional>
#include <memory>

namespace biotest {

using rendtest::Canvas;
using rendtest::Messages;

// An image of the given sizes whose words come from word(x, y, z).
inline std::unique_ptr<CBioAnaDataqv> makeImage(int nx, int ny, int nz,
                                                const std::function<UINT32(int, int, int)>& word, double sx = 1,
                                                double sy = 1, double sz = 1) {
  auto v = std::make_unique<CBioAnaDataqv>();
  auto* block = new UINT32[static_cast<size_t>(nx) * ny * nz];
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      for (int z = 0; z < nz; ++z) block[(static_cast<size_t>(x) * ny + y) * nz + z] = word(x, y, z);
  v->setWords(block, nx, ny, nz);
  v->spaceX = sx, v->spaceY = sy, v->spaceZ = sz;
  return v;
}

// A renderer on the heap with an image attached.
inline std::unique_ptr<CBioAnaDataRnd2Dqv> makeRenderer(CBioAnaDataqv* image) {
  auto r = std::make_unique<CBioAnaDataRnd2Dqv>();
  r->bioImage = image;
  return r;
}

}  // namespace biotest
