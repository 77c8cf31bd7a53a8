// Checks of recorded trial files against the feeder's sample codes, through the data set's own
// reader of trial files and through the data-set model's reader of acquired trials.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/acq_test_feeder/AcqTestFeeder.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/File.h"
#include "testsupport/TestSupport.h"

namespace recordtest {

// The trial files of a recording as the data set lists them.
inline std::vector<CString> listedPaths(const CMeAcqDataqv& d) {
  std::vector<CString> paths;
  for (INT_PTR i = 0; i < d.trialPaths.GetSize(); ++i) paths.push_back(d.trialPaths.GetAt(i));
  return paths;
}

// Trial k of a recording with n samples per trial holds `length` samples: channel c's sample j
// is code(c, k n + j) below length and 0 after it, in the working and the raw samples, and the
// channels say how many samples were taken. Counts the mismatches (0 expected).
inline long long checkOurReader(const CString& path, int channels, int k, INT64 n, INT64 length) {
  CMeAcqTrialqv t;
  if (!t.openTrialAcq(path, CString())) {
    ADD_FAILURE() << "cannot read " << path.toUtf8();
    return 1;
  }
  long long bad = 0;
  if (t.getTotalChannel() != channels) return 1;
  for (int c = 0; c < channels; ++c) {
    const CMeAcgChannelqv* ch = t.channels[c];
    if (!ch || ch->totalSample != n || ch->bkDataSample != n || ch->currentSample != length) return bad + 1;
    for (INT64 j = 0; j < n; ++j) {
      const double want = j < length ? acqfeed::code(c, static_cast<INT64>(k) * n + j) : 0.0;
      bad += ch->dataWave[j] != want;
      bad += ch->bkData[j] != want;
    }
  }
  return bad;
}

// The same trial file through the data-set model's reader of acquired trials (RecordReaders.cpp:
// the two models' channel headers cannot meet in one unit).
long long checkDataSetReader(const CString& path, int channels, int k, INT64 n, INT64 length);
// The trials a .mega lists when the data-set model reads it (its trials converted beside it); -1
// when it cannot be read.
int dataSetModelTrials(const CString& megaPath);

// The samples that trial k of a run of `total` samples received.
inline INT64 trialLength(INT64 total, int k, INT64 n) { return std::clamp<INT64>(total - k * n, 0, n); }

// A recording into dir named "rec".
inline acqfeed::FeederConfig recording(const testsupport::TempDir& dir, int channels, double rate, int trials,
                                       INT64 perTrial) {
  acqfeed::FeederConfig c;
  c.channels = channels;
  c.rate = rate;
  c.samplesPerTrial = perTrial;
  c.trials = trials;
  c.folder = CString(dir.path().c_str());
  c.name = "rec";
  return c;
}

// Every trial the data set lists holds its codes, through both trial readers: the trials of a
// run of `total` samples (total < 0: every listed trial full).
inline void expectListedTrialsIntact(const CMeAcqDataqv& d, int channels, INT64 n, INT64 total) {
  for (int k = 0; k < d.getTotalTrial(); ++k) {
    SCOPED_TRACE(k);
    const INT64 length = total < 0 ? n : trialLength(total, k, n);
    const CString path = d.trialPaths.GetAt(k);
    ASSERT_EQ(checkOurReader(path, channels, k, n, length), 0);
    ASSERT_EQ(checkDataSetReader(path, channels, k, n, length), 0);
  }
}

// Records every save the recorder starts: trial index and the status at that moment; can slow
// saves down or fail one.
struct SaveLog {
  std::mutex mutex;
  std::vector<std::pair<int, int>> saves;  // trial, acqStatus
  CMeAcqDataqv* data = nullptr;
  int sleepMs = 0;
  int failAt = -1;

  static int hook(int trial, void* context) {
    auto* log = static_cast<SaveLog*>(context);
    {
      std::lock_guard<std::mutex> lock(log->mutex);
      log->saves.emplace_back(trial, log->data ? log->data->acqStatus.load() : 0);
    }
    if (log->sleepMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(log->sleepMs));
    return trial == log->failAt ? 0 : 1;
  }
  int timesSaved(int trial) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& s : saves) n += s.first == trial;
    return n;
  }
};

}  // namespace recordtest
