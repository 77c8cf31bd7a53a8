// The trial and lead-field services of the scan pipelines' roots, in one place for every root
// that offers them: whether a trial takes part in the trial selection, a trial refused when it
// is bad or virtual, the largest voxel cube the sensors allow, a voxel's lead fields as sensor
// rows, and the first trial of the pair pipelines' selection modes.
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"

#include <cstdint>

class CMarkerData;
class CMDTrialqv;

namespace srcscan {

// Whether trial index `trial` takes part in a scan of selection mode `mode`: mode 0 when it is
// `current`, mode 1 always, mode 2 when the marker class has a mark in it (0 without a class);
// any other mode 0.
int trialInSelection(int mode, const CMarkerData* marker, int trial, int current);

// The trial, or null when there is none, when goodOnly is set and it is not good, or when
// skipVirtual is set and it carries the virtual-trial flag.
CMDTrialqv* checkedTrial(CMDTrialqv* trial, bool goodOnly, bool skipVirtual);

// The largest cube edge n >= 1 whose n^3 voxels of perVoxel each stay below limit (1 when even
// an edge of 2 reaches it, or for a size per voxel of 0 or less), at most kMaxCubeEdge.
constexpr int64_t kMaxCubeEdge = 1000000;
int64_t maxSourceCubeEdge(int64_t limit, int64_t perVoxel);

// Row s of m receives the lead-field vector of record s (one column per component); 0 for a
// null argument or an m smaller than the records x components.
template <class Holder, class Matrix>
int leadFieldRows(const Holder* lf, Matrix* m) {
  if (lf == nullptr || m == nullptr || m->m_nRows < lf->numSns || m->m_nCols < lf->numLf) return 0;
  for (int64_t s = 0; s < lf->numSns; ++s)
    for (int64_t c = 0; c < lf->numLf; ++c) (*m)[s][c] = lf->snsLf[s].getLf(c);
  return 1;
}

// The first trial of a pair pipeline's selection (the amplitude and spectral-magnitude CxC
// pipelines): non-null arguments replace the dataset list, dataset and trial, the list's
// current dataset is taken, a dataset of one trial scans mode 0; mode 0 the current trial and
// its index; modes 1 and 2 the first trial in index order (2: of the marker class's marks, whose
// count becomes the trigger marks) that the dataset holds, that is not the result trial while
// one is held and, with recorded trials only, is not virtual. "Selected trial-trigger error!"
// and 0 for another mode; 0 when none is found.
template <class Pipeline, class List, class Data>
int firstPairPipelineTrial(Pipeline& p, List* list, Data* data, CMDTrialqv* trial) {
  if (list != nullptr) p.dataSets = list;
  if (data != nullptr) p.megData = data;
  if (trial != nullptr) p.mdTrial = trial;
  if (p.dataSets != nullptr && p.dataSets->getSessionData(-1) != nullptr) p.megData = p.dataSets->getSessionData(-1);
  if (p.megData == nullptr) return 0;
  if (p.megData->getTotalTrial() == 1) p.trialSelectMode = 0;
  if (p.trialSelectMode == 0) {
    if (!p.updateMEGData()) return 0;
    p.trialIndex = p.megData->getCurrentTrialIndx();
    return 1;
  }
  if (p.trialSelectMode == 2 && p.markerData != nullptr) p.triggerMarks = p.markerData->getTotalTrgMrkPts();
  auto take = [&](int index) {
    auto* t = p.megData->getMDTrial(index);
    if (t == nullptr || (p.recordedTrialsOnly && t->isVirtualTrial())) return false;
    p.mdTrial = t;
    p.trialIndex = index;
    return true;
  };
  // The result trial is passed over only while one is held to store the sums: skipping its
  // index otherwise would leave a trial out of the scan.
  return firstTrialByMode(p.trialSelectMode, p.megData->getTotalTrial(), p.resultTrial != nullptr,
                          static_cast<int>(p.resultTrialIndex), p.markerData, take,
                          [&](const CString& text) { p.showMessage(text); });
}

}  // namespace srcscan
