// Window checks and work matrices of the virtual-sensor scan pipeline.
#include "source/scan_pipelines/meg_basic_process_for_virtual_sensor/MEGBscPrcs4VirtSns.h"

#include "source/solver_core/meg/MDataTimeInverse.h"

// Checks the sizes of the scan windows and sizes the work matrices for them. The scan check and
// the store check share one walk over the windows and differ in the question's wording and in
// whether accumSliceCount follows window 0. Counts are written during the walk, so a No at a later
// window leaves the earlier windows' new counts in place.
int CMEGBscPrcs4VirtSnsqvTimeqv::checkWindows(int autoConfirmNow, const char* question, bool setAccum) {
  const int ok = forEachScanWindow([&](int w, int64_t size) {
    if (size > kLargeWindow && !autoConfirmNow) {
      CString text;
      text.Format(question, size);
      if (!askYesNo(text)) return 0;
    }
    sliceCount[w] = size;
    return 1;
  });
  if (!ok) return 0;
  if (setAccum) accumSliceCount = sliceCount[0];
  return 1;
}

int CMEGBscPrcs4VirtSnsqvTimeqv::checkdata4srcscan(int autoConfirmNow) {
  return checkWindows(autoConfirmNow, "The data size (%I64d) may be too big for virtual sensor, Continue?", true);
}

int CMEGBscPrcs4VirtSnsqvTimeqv::checkSelectBE4ScanStor(int autoConfirmNow) {
  return checkWindows(autoConfirmNow, "The data size (%I64d) may be too big for virtual sensors, Continue?", false);
}

int CMEGBscPrcs4VirtSnsqvTimeqv::_60bInitWavMtx4MomBcmp() {
  if (!checkdata4srcscan(1) || timInvData == nullptr) return 0;
  const int64_t s = timInvData->getNumSns(), l = timInvData->getNumLfMnt();
  if (s <= 0 || l <= 0) return 0;
  // No question guards a long window here: the memory of all windows is checked first.
  double bytes = 0.0;
  // Three matrices have s columns and one has l, so a sample costs 3 * s + l doubles: with s = 4
  // and l = 3 that is 15 doubles or 120 bytes, 12 MB for 100000 samples.
  for (int w = 0; w < 3; ++w)
    if (windowOn[w] && windowSize[w] > 0) bytes += static_cast<double>(windowSize[w]) * (3 * s + l) * sizeof(double);
  if (!checkMemory(bytes, "the scan's work matrices")) return 0;
  for (int w = 0; w < 3; ++w) {
    const int64_t rows = windowSize[w];
    if (!windowOn[w] || rows <= 0) continue;
    if (dataMtx[w].checkInit(rows, s, true) == nullptr || bcmpMtx[w].checkInit(rows, s, true) == nullptr ||
        momMtx[w].checkInit(rows, l, true) == nullptr || auxMtx[w].checkInit(rows, s, true) == nullptr)
      return 0;
  }
  return 1;
}
