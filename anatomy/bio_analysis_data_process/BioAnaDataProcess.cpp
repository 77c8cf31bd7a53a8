// The bio-image geometry processor: axis exchanges, mirrors and spacing exchanges.
#include "anatomy/bio_analysis_data_process/BioAnaDataProcess.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data_process/AnaDatProcessVoxelGrid.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataProcessFields.h"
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

}  // namespace

namespace bioprocess {

UINT32* newWords(const CBioAnaDataqv& image, const char* memoryText) {
  const INT64 n = CBioAnaData::wordCount(image.dimX, image.dimY, image.dimZ);
  UINT32* out = n > 0 ? new (std::nothrow) UINT32[static_cast<size_t>(n)] : nullptr;
  if (!out) AfxMessageBox(memoryText);
  return out;
}

}  // namespace bioprocess

int CBioAnaDataProcess::updateAnaData2DShow(int flag) { return dropBioPlaneCaches(renderer, flag); }

bool CBioAnaDataProcess::hasWords() const { return anaData && anaData->hasAnaData(); }

int CBioAnaDataProcess01Transform::exchangeAxes(int a, int b) {
  if (!hasWords()) return 0;
  CBioAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  UINT32* out = bioprocess::newWords(v, "Not enough memory");
  if (!out) return 0;
  INT64 nd[3] = {d[0], d[1], d[2]};
  std::swap(nd[a], nd[b]);
  {
    CProgressqv progress;
    progress.showProgress(CString(exchangeText(a, b)));
    progress.setRange(0, static_cast<int>(d[0]));
    voxelgrid::exchangeAxes<UINT32>(v.words.get(), out, d, a, b, progress);
  }
  v.setWords(out, nd[0], nd[1], nd[2]);
  updateAnaData2DShow(1);
  bioprocess::exchangeAxesOfFields(v, a, b);
  return 1;
}

int CBioAnaDataProcess01Transform::reverseAxis(int axis) {
  if (!hasWords()) return 0;
  CBioAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  UINT32* out = bioprocess::newWords(v, "Not enough memory");
  if (!out) return 0;
  {
    CProgressqv progress;
    progress.showProgress(CString(reverseText(axis)));
    progress.setRange(0, static_cast<int>(d[0]));
    voxelgrid::reverseAxis<UINT32>(v.words.get(), out, d, axis, progress);
  }
  v.setWords(out, d[0], d[1], d[2]);
  updateAnaData2DShow(1);
  bioprocess::reverseAxisOfFields(v, axis, d[axis]);
  return 1;
}

int CBioAnaDataProcess01Transform::flipX2Y() { return exchangeAxes(0, 1); }
int CBioAnaDataProcess01Transform::flipX2Z() { return exchangeAxes(0, 2); }
int CBioAnaDataProcess01Transform::flipY2Z() { return exchangeAxes(1, 2); }
int CBioAnaDataProcess01Transform::reverseX() { return reverseAxis(0); }
int CBioAnaDataProcess01Transform::reverseY() { return reverseAxis(1); }
int CBioAnaDataProcess01Transform::reverseZ() { return reverseAxis(2); }

int CBioAnaDataProcess01Transform::exchangeSpaceX_Y() {
  if (!anaData) return 0;
  std::swap(anaData->spaceX, anaData->spaceY);
  return 1;
}

int CBioAnaDataProcess01Transform::exchangeSpaceX_Z() {
  if (!anaData) return 0;
  std::swap(anaData->spaceX, anaData->spaceZ);
  return 1;
}

int CBioAnaDataProcess01Transform::exchangeSpaceY_Z() {
  if (!anaData) return 0;
  std::swap(anaData->spaceY, anaData->spaceZ);
  return 1;
}
