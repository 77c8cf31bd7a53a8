// The volume processor's neighbour smoothing and border extension.
#include "anatomy/analysis_data_process/AnaDatProcess2Rotate.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcessGeometry.h"
#include "anatomy/analysis_data_process/AnaDatProcessVoxelGrid.h"
#include "ui/Progress.h"

#include <new>

namespace {

constexpr WORD kGrey = 0x0FFF;

// The frame the three smoothing operations share: allocates the output, lets `kernel` fill it
// from the current voxels under the progress window, installs the result.
template <class F>
int smooth(CAnaDataqv* volume, const char* text, const char* memoryText, F&& kernel) {
  const INT64 d[3] = {volume->dimX, volume->dimY, volume->dimZ};
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(d[0] * d[1] * d[2])];
  if (!out) {
    AfxMessageBox(memoryText);
    return 0;
  }
  CProgressqv progress;
  progress.showProgress(CString(text));
  progress.setRange(0, static_cast<int>(d[0]));
  kernel(static_cast<const WORD*>(volume->voxels), out, d, progress);
  volume->setVoxels(out, d[0], d[1], d[2]);
  volume->invalidateVlmRndParam(true);
  return 1;
}

}  // namespace

int CAnaDatProcess2Rotate::lowpassNeighborAverage(INT64 n) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const int done = smooth(anaData, "Miniming artifacts...", "Not enough memory",
                          [n](const WORD* in, WORD* out, const INT64 d[3], CProgressqv& progress) {
                            voxelgrid::neighbourMeanCross<WORD>(in, out, d, n, kGrey, progress);
                          });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::lowpassNeighborAverageS(INT64 n, unsigned short threshold) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const int done = smooth(anaData, "Minimzing noise...", "Not enough memory",
                          [n, threshold](const WORD* in, WORD* out, const INT64 d[3], CProgressqv& progress) {
                            voxelgrid::neighbourMeanCubeBelow<WORD>(in, out, d, n, threshold, kGrey, progress);
                          });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::lowpassNeighborAverageX(INT64 n) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const int done = smooth(anaData, "Minimizing noise...", "Not enough memory?",
                          [n](const WORD* in, WORD* out, const INT64 d[3], CProgressqv& progress) {
                            voxelgrid::neighbourMeanCube<WORD>(in, out, d, n, kGrey, progress);
                          });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::pad3DMarkedData() {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 nx = v.dimX, ny = v.dimY, nz = v.dimZ;
  const INT64 px = nx + 4, py = ny + 4, pz = nz + 4;
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(px * py * pz)]();
  if (!out) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  const INT64 d[3] = {nx, ny, nz};
  voxelgrid::padBorder<WORD>(v.voxels, out, d, 2);
  v.setVoxels(out, px, py, pz);
  // The anatomy stays where it was: landmarks, origin, current slices and box move with it.
  const INT64 shift[3] = {2, 2, 2};
  anadatprocess::shiftGridOfFields(v, shift);
  v.invalidateVlmRndParam(true);
  // The renderer's cached images belong to the old grid.
  updateAnaData2DShow();
  return 1;
}

int CAnaDatProcess2Rotate::pad3DRawData() { return pad3DMarkedData(); }
