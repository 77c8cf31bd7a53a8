// The bio-image geometry processor's empty border and neighbour means.
#include "anatomy/bio_analysis_data_process/BioAnaDataProcess.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data_process/AnaDatProcessVoxelGrid.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataProcessFields.h"
#include "ui/Progress.h"

#include <new>

namespace {

constexpr UINT32 kGrey = 0x0FFF;

// The frame of the three filters: a new buffer, `kernel` filling it from the current words
// under the progress window, the buffer installed. 0 after the memory message.
template <class F>
int smooth(CBioAnaDataqv& image, const char* text, const char* memoryText, F&& kernel) {
  const INT64 d[3] = {image.dimX, image.dimY, image.dimZ};
  UINT32* out = bioprocess::newWords(image, memoryText);
  if (!out) return 0;
  {
    CProgressqv progress;
    progress.showProgress(CString(text));
    progress.setRange(0, static_cast<int>(d[0]));
    kernel(static_cast<const UINT32*>(image.words.get()), out, d, progress);
  }
  image.setWords(out, d[0], d[1], d[2]);
  return 1;
}

}  // namespace

int CBioAnaDataProcess07Smooth::pad3DMarkedData() {
  if (!hasWords()) return 0;
  CBioAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  const INT64 n = CBioAnaData::wordCount(d[0] + 4, d[1] + 4, d[2] + 4);
  UINT32* out = n > 0 ? new (std::nothrow) UINT32[static_cast<size_t>(n)]() : nullptr;
  if (!out) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  voxelgrid::padBorder<UINT32>(v.words.get(), out, d, 2);
  v.setWords(out, d[0] + 4, d[1] + 4, d[2] + 4);
  // The picture stays where it was: fiducials, origin, current planes and box move with the
  // voxels (a new origin from the fiducials or the size centre gives the same whenever the
  // origin came from them, and keeps an origin given in millimetres).
  const INT64 shift[3] = {2, 2, 2};
  bioprocess::shiftGridOfFields(v, shift);
  // The renderer's cached planes belong to the old grid.
  updateAnaData2DShow(1);
  return 1;
}

int CBioAnaDataProcess07Smooth::pad3DRawData() { return pad3DMarkedData(); }

int CBioAnaDataProcess07Smooth::lowpassNeighborAverage(INT64 n) {
  if (!hasWords()) return 0;
  const int done = smooth(*anaData, "Miniming artifacts...", "Not enough memory",
                          [n](const UINT32* in, UINT32* out, const INT64 d[3], CProgressqv& progress) {
                            voxelgrid::neighbourMeanCross<UINT32>(in, out, d, n, kGrey, progress);
                          });
  if (done) updateAnaData2DShow(1);
  return done;
}

int CBioAnaDataProcess07Smooth::lowpassNeighborAverageS(INT64 n, UINT32 threshold) {
  if (!hasWords()) return 0;
  const int done = smooth(*anaData, "Minimzing noise...", "Not enough memory",
                          [n, threshold](const UINT32* in, UINT32* out, const INT64 d[3], CProgressqv& progress) {
                            voxelgrid::neighbourMeanCubeBelow<UINT32>(in, out, d, n, threshold, kGrey, progress);
                          });
  if (done) updateAnaData2DShow(1);
  return done;
}

int CBioAnaDataProcess07Smooth::lowpassNeighborAverageX(INT64 n) {
  if (!hasWords()) return 0;
  const int done = smooth(*anaData, "Minimizing noise...", "Not enough memory?",
                          [n](const UINT32* in, UINT32* out, const INT64 d[3], CProgressqv& progress) {
                            voxelgrid::neighbourMeanCube<UINT32>(in, out, d, n, kGrey, progress);
                          });
  if (done) updateAnaData2DShow(1);
  return done;
}
