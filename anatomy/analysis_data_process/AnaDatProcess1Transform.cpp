// The volume processor's axis exchanges, mirrors and spacing exchanges.
#include "anatomy/analysis_data_process/AnaDatProcess1Transform.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcessGeometry.h"
#include "anatomy/analysis_data_process/AnaDatProcessVoxelGrid.h"
#include "ui/Progress.h"

#include <new>
#include <utility>


namespace {

const char* exchangeText(int a, int b) {
  if (a == 0 && b == 1) return "Converting X to Y ...";
  if (a == 0 && b == 2) return "Converting X to Z ...";
  return "Converting Y to Z ...";
}

const char* reverseText(int axis) {
  return axis == 0 ? "Reversing X ..." : axis == 1 ? "Reversing Y ..." : "Reversing Z ...";
}

// A block for a grid of sizes d; null after "Not enough memory".
WORD* newBlock(const INT64 d[3]) {
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(d[0] * d[1] * d[2])];
  if (!out) AfxMessageBox("Not enough memory");
  return out;
}

}  // namespace

int CAnaDatProcess1Transform::exchangeAxes(int a, int b) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  WORD* out = newBlock(d);
  if (!out) return 0;
  INT64 nd[3] = {d[0], d[1], d[2]};
  std::swap(nd[a], nd[b]);
  CProgressqv progress;
  progress.showProgress(CString(exchangeText(a, b)));
  progress.setRange(0, static_cast<int>(d[0]));
  voxelgrid::exchangeAxes<WORD>(v.voxels, out, d, a, b, progress);
  v.setVoxels(out, nd[0], nd[1], nd[2]);
  anadatprocess::exchangeAxesOfFields(v, a, b);
  v.invalidateVlmRndParam(true);
  updateAnaData2DShow();
  return 1;
}

int CAnaDatProcess1Transform::reverseAxis(int axis) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  WORD* out = newBlock(d);
  if (!out) return 0;
  CProgressqv progress;
  progress.showProgress(CString(reverseText(axis)));
  progress.setRange(0, static_cast<int>(d[0]));
  voxelgrid::reverseAxis<WORD>(v.voxels, out, d, axis, progress);
  v.setVoxels(out, d[0], d[1], d[2]);
  anadatprocess::reverseAxisOfFields(v, axis, d[axis]);
  v.invalidateVlmRndParam(true);
  updateAnaData2DShow();
  return 1;
}

int CAnaDatProcess1Transform::flipX2Y() { return exchangeAxes(0, 1); }
int CAnaDatProcess1Transform::flipX2Z() { return exchangeAxes(0, 2); }
int CAnaDatProcess1Transform::flipY2Z() { return exchangeAxes(1, 2); }
int CAnaDatProcess1Transform::reverseX() { return reverseAxis(0); }
int CAnaDatProcess1Transform::reverseY() { return reverseAxis(1); }
int CAnaDatProcess1Transform::reverseZ() { return reverseAxis(2); }

int CAnaDatProcess1Transform::exchangeSpaceX_Y() {
  if (anaData) std::swap(anaData->spaceX, anaData->spaceY);
  return 1;
}

int CAnaDatProcess1Transform::exchangeSpaceX_Z() {
  if (anaData) std::swap(anaData->spaceX, anaData->spaceZ);
  return 1;
}

int CAnaDatProcess1Transform::exchangeSpaceY_Z() {
  if (anaData) std::swap(anaData->spaceY, anaData->spaceZ);
  return 1;
}
