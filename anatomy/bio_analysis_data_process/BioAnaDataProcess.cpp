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

namespace bioprocess {

// Exchanges or mirrors the axes of a bio-image by building the rearranged words in a new buffer,
// then installing them, dropping the renderer's caches and mapping the fields that describe
// positions. newWords leaves its buffer uncleared, so whoever asks for one must fill every word.
// Spacing exchanges touch neither words nor caches.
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
  // The buffer is obtained before anything changes, so a failure leaves words, sizes and fields
  // consistent.
  UINT32* out = bioprocess::newWords(v, "Not enough memory");
  if (!out) return 0;
  INT64 nd[3] = {d[0], d[1], d[2]};
  // Only the sizes of the two axes trade places: 4 x 3 x 2 with a = 0 and b = 1 becomes 3 x 4 x 2.
  std::swap(nd[a], nd[b]);
  {
    CProgressqv progress;
    progress.showProgress(CString(voxelgrid::exchangeCaption(a, b)));
    progress.setRange(0, static_cast<int>(d[0]));
    voxelgrid::exchangeAxes<UINT32>(v.words.get(), out, d, a, b, progress);
  }
  // The old words are the source of the exchange, so they are replaced only after it has finished.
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
    progress.showProgress(CString(voxelgrid::reverseCaption(axis)));
    progress.setRange(0, static_cast<int>(d[0]));
    voxelgrid::reverseAxis<UINT32>(v.words.get(), out, d, axis, progress);
  }
  v.setWords(out, d[0], d[1], d[2]);
  updateAnaData2DShow(1);
  // The axis length is passed along because a mirrored position depends on it: over 10 voxels,
  // index 3 becomes 6.
  bioprocess::reverseAxisOfFields(v, axis, d[axis]);
  return 1;
}

int CBioAnaDataProcess01Transform::exchangeSpacing(int a, int b) {
  if (!anaData) return 0;
  // Pointers to the members let the swap act on the image itself. Spacings 0.5, 0.5, 2 with a = 0
  // and b = 2 become 2, 0.5, 0.5.
  double* space[3] = {&anaData->spaceX, &anaData->spaceY, &anaData->spaceZ};
  std::swap(*space[a], *space[b]);
  return 1;
}
