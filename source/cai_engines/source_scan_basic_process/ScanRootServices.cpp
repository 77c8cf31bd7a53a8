// The trial services of the scan pipelines' roots.
#include "source/cai_engines/source_scan_basic_process/ScanRootServices.h"

#include "core/markers/MarkerData.h"
#include "dataset/trial/MDTrialqv.h"

int srcscan::trialInSelection(int mode, const CMarkerData* marker, int trial, int current) {
  switch (mode) {
    case 0: return trial == current ? 1 : 0;
    case 1: return 1;
    case 2: return marker != nullptr && marker->findTrial(trial) ? 1 : 0;
    default: return 0;
  }
}

CMDTrialqv* srcscan::checkedTrial(CMDTrialqv* trial, bool goodOnly, bool skipVirtual) {
  if (trial == nullptr) return nullptr;
  if (goodOnly && !trial->isGoodTrial()) return nullptr;
  if (skipVirtual && trial->isVirtualTrial()) return nullptr;
  return trial;
}

int64_t srcscan::maxSourceCubeEdge(int64_t limit, int64_t perVoxel) {
  // No size per voxel to bound the cube by: the smallest cube. In doubles, so that large edges
  // do not overflow.
  if (perVoxel <= 0) return 1;
  int64_t n = 1;
  while (n < kMaxCubeEdge) {
    const int64_t next = n + 1;
    if (static_cast<double>(next) * next * next * static_cast<double>(perVoxel) >= static_cast<double>(limit)) break;
    n = next;
  }
  return n;
}
