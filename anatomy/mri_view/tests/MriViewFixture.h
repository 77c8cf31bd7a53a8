// Small fixtures of the MRI viewer tests: the golden volume, a renderer and a processor bound
// to it; the message recorder of the renderer's tests.
#pragma once

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/tests/RendererFixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace mriviewtest {

namespace golden {
struct ViewCase {
  int plane, slice, zoom, cols, rows;
  const unsigned* pixels;
};
#include "anatomy/mri_view/tests/data/p17viewer/ViewSliceGoldens.inc"
}  // namespace golden

using rendtest::Messages;

// A volume of the given sizes whose words come from word(x, y, z), its planes at the centre.
inline std::unique_ptr<CAnaDataqv> makeVolume(int nx, int ny, int nz, const std::function<WORD(int, int, int)>& word) {
  auto v = rendtest::makeVolume(nx, ny, nz, word);
  v->planeX = nx / 2, v->planeY = ny / 2, v->planeZ = nz / 2;
  return v;
}

// The golden volume with its display window.
inline std::unique_ptr<CAnaDataqv> goldenVolume() {
  auto v = makeVolume(golden::kDimX, golden::kDimY, golden::kDimZ, [](int x, int y, int z) {
    return golden::kVolume[(x * golden::kDimY + y) * golden::kDimZ + z];
  });
  v->checkDataRange();
  v->showMin2D = golden::kShowMin, v->showMax2D = golden::kShowMax;
  v->brightness2D = golden::kBrightness, v->contrast2D = golden::kContrast;
  return v;
}

// A volume list holding one volume, a renderer without overlays and a processor.
struct Scene {
  Scene() {
    list = std::make_unique<CFaceAnaDataqv>();
    list->addAnaData(-1, goldenVolume().release());
    renderer.showOrientation = false;
    renderer.showSpinInfo = false;
    renderer.showSubjectInfo = 0;
    renderer.setShowSam2D(false);
  }
  CAnaDataqv* volume() const { return list->getAnaData(-1); }
  std::unique_ptr<CFaceAnaDataqv> list;
  CAtmDta2DRndqv renderer;
  CAnaDatProcessqv processor;
};

}  // namespace mriviewtest
