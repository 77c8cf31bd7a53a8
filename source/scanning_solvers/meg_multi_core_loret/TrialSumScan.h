// What the goodness-of-fit and the sLORETA cube drivers share: one image of window 0's slices
// summed over the selected trials of the dataset and filed in the rented work trial (the last
// trial of the dataset, itself left out of the sum).
#pragma once

#include "dataset/megdata/MEGDataqv.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace trialsum {

// make(slices) gives a zeroed image (null on failure); scan(trial, image) fills one trial's
// image (1 on success); file(sum, work, count) files the sum (it owns it then) and gives the
// work trial back. "Trials:%d->%d::" before every trial; the stop flag ends the loop. 0 with
// `error` in the information line, nothing filed and the work trial given back, when the
// images or the work trial cannot be had, when only the current trial is selected (it has no
// sum to go to) or when no trial was scanned; 0 with `stopped` in the information line and
// likewise nothing filed when the stop flag ended the loop; 1 with `done` otherwise.
template <class Make, class Scan, class File>
int scanTrials(CMEGVolumLocalqvTimeqv& p, Make make, Scan scan, File file, const char* error, const char* done,
               const char* stopped) {
  CMEGDataqv* data = p.megData;
  const int n = data != nullptr ? data->getTotalTrial() : 0;
  if (n == 1) p.trialSelectMode = 0;
  const int current = data != nullptr ? data->getCurrentTrialIndx() : -1;
  CMDTrialqv* work = nullptr;
  auto fail = [&](const char* text) {
    if (work != nullptr) data->wkVtTrialReturn(work);
    p.setDlgInfo(CString(text));
    return 0;
  };
  if (n < 1 || p.windowOn[0] == 0 || p.trialSelectMode == 0) return fail(error);
  const int64_t slices = std::max<int64_t>(1, p.sliceCount[0] > 0 ? p.sliceCount[0] : p.windowSize[0]);
  std::unique_ptr<CVolumSourcImagqv> sum(make(slices)), one(make(slices));
  if (!sum || !one) return fail(error);
  work = data->wkVtTrialRent(n - 1, true);
  if (work == nullptr) return fail(error);
  int scanned = 0;
  bool halted = false;
  for (int i = 0; i < n; ++i) {
    CString text;
    text.Format("Trials:%d->%d::", n, i);
    p.setDlgInfo(text);
    if (p.isStopped()) {
      halted = true;
      break;
    }
    if (i == n - 1 || p.checkTrl(i, current) != 1) continue;
    CMDTrialqv* trial = data->getTrialqv(i);
    if (trial == nullptr) continue;
    one->zeroVolume();
    if (scan(trial, one.get()) != 1) continue;
    const int64_t values = one->getSizeWHD() * one->getDataPts4Voxel() * one->getTimeSliceTotal();
    for (int64_t k = 0; k < values; ++k) sum->getTimeVoxelPt()[k] += one->getTimeVoxelPt()[k];
    ++scanned;
  }
  // A sum of the trials before the stop would be filed and labelled as the whole selection's.
  if (halted) return fail(stopped);
  if (scanned == 0) return fail(error);
  sum->setSamName(one->getSamName());
  sum->notes = one->notes;
  file(sum.release(), work, scanned);
  p.setDlgInfo(CString(done));
  return 1;
}

}  // namespace trialsum
