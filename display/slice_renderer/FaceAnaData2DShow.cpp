// The 2D-show facade: its renderer table and fiducial placing.
#include "display/slice_renderer/FaceAnaData2DShow.h"

#include "display/slice_renderer/AtmDta2DRnd.h"

#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>

CFaceAnaData2DShow::~CFaceAnaData2DShow() { clean3DPts(); }

int CFaceAnaData2DShow::clean3DPts() {
  for (CAtmDta2DRndqv*& r : renderers) {
    delete r;
    r = nullptr;
  }
  rendererCount = 0;
  currentIndex = -1;
  return 1;
}

int CFaceAnaData2DShow::usedCount() const { return std::clamp(rendererCount, 0, kMaxRenderers); }

CAtmDta2DRndqv* CFaceAnaData2DShow::getAnaRnd2D(int index) {
  if (index == -1) index = currentIndex;
  // A count raised past the table by its owner must not reach beyond it.
  if (index < 0 || index >= usedCount()) return nullptr;
  return renderers[index];
}

int CFaceAnaData2DShow2Process::placeFiducial(CAtmDta2DRndqv& renderer, CPoint point, int plane, int fiducial) {
  CAnaDataqv* volume = renderer.anaData;
  if (!volume) return 0;
  INT64 x = 0, y = 0, z = 0;
  if (!renderer.mousePt2ImgVxlFidCnt(point, plane, x, y, z)) return 0;
  // The volume refuses (with its message) a number that names no fiducial, negatives included.
  if (!volume->setFiducial3DPt(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z),
                               static_cast<unsigned>(fiducial)))
    return 0;
  volume->checkFiducialPts(true);
  volume->setXYZoMm2FidVxl();
  return 1;
}

int CFaceAnaData2DShow2Process::setFiducial2DPt(CPoint point, int plane, int fiducial, bool allRenderers) {
  if (!allRenderers) {
    CAtmDta2DRndqv* current = getAnaRnd2D(-1);
    return current ? placeFiducial(*current, point, plane, fiducial) : 0;
  }
  for (int i = 0; i < usedCount(); ++i) {
    // An entry the owner left empty has no volume to place the point in.
    if (!renderers[i]) continue;
    if (!placeFiducial(*renderers[i], point, plane, fiducial)) return 0;
  }
  return 1;
}
