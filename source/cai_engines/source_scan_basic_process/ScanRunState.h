// What a scan engine tells of its runs: the threads of its voxel pass, whether its trial loop
// runs, and the outcome of the last run.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <cstdint>

struct CScanRunState {
  // Threads of the voxel pass (0: the machine's, at most 8).
  int m_nThreads = 0;
  // 1 while the trial loop runs.
  std::atomic<int32_t> m_bProcessing{0};

  // The outcome of the last run.
  int64_t m_nScannedTrials = 0;
  int64_t m_nSucceededTrials = 0;
  bool m_bStopped = false;
  CString m_strReport;  // the last run's closing text or the reason it was refused
};
