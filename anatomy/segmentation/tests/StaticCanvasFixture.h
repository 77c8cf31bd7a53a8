// A facade with its point set over a volume list, for the canvas and main window tests.
#pragma once

#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "anatomy/segmentation/StaticCanvas.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/tests/RendererFixture.h"

#include <functional>
#include <vector>

namespace canvastest {

// Volumes whose sizes differ on every axis, so that a swapped axis cannot pass.
struct Segmentation {
  explicit Segmentation(int items = 1, int nx = 11, int ny = 8, int nz = 9) {
    for (int i = 0; i < items; ++i) {
      auto v = rendtest::makeVolume(nx, ny, nz, [i](int x, int y, int z) { return WORD(1 + x + y + z + 100 * i); });
      v->name.Format("Item%d", i);
      v->planeX = nx / 2, v->planeY = ny / 2, v->planeZ = nz / 2;
      list.addAnaData(-1, v.release());
    }
    list.setCurrentVolumeItem(0);
    points = facade.initSurfaceMake();
    points->setFaceAna(&list);
  }
  ~Segmentation() {
    CSegmentToolbarLink::clearGestures();
    CSegmentToolbarLink::toolbarCommand = nullptr;
    CSegmentToolbarLink::invalidateViewers = nullptr;
  }
  CAnaDataqv& volume(int i = 0) { return *list.getAnaData(i); }
  CAtmDta2DRndqv& renderer() { return *points->getAnaDataRnd(true); }
  std::vector<WORD> words(int i = 0) {
    CAnaDataqv& v = volume(i);
    return std::vector<WORD>(v.get3DPtData(), v.get3DPtData() + v.dimX * v.dimY * v.dimZ);
  }

  CFaceAnaDataqv list;
  C3DSurfaceMakerqv facade;
  C3DPtBqv* points = nullptr;
};

}  // namespace canvastest
