// The recording of the analyser tests (the formula of scripts/make_tfa_goldens.py) in a dataset
// of its own, and the set-ups of the transforms that the settings dialogs would make.
#pragma once

#include "afx/Types.h"
#include "afxui/Document.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CMDTrialqv;
class CMEGDataqv;
class CMEGTimFreqAnalyzCWTqv;
class CMEGTimFreqAnalyzGaborqv;
class CSpctmChnlqv;

namespace tfatest {

inline constexpr double kRate = 1000;

// Channel c of trial t: bursts at 25 and 45 Hz in the second second, one at 30 Hz in the first,
// and seeded noise; zero-mean.
std::vector<double> recordOf(int trial, int channel, INT64 samples = 2000);

struct DatasetShape {
  int trials = 2;
  int channels = 3;
  INT64 samples = 2000;
  // A virtual trial after the recorded ones, to receive multi-trial results.
  bool resultTrial = false;
  // Channel type codes (empty: every channel a MEG measurement channel, 101).
  std::vector<int> types;
  // The samples of a trial's channel (default: recordOf).
  std::function<std::vector<double>(int trial, int channel, INT64 samples)> samplesOf;
};

// A dataset bound to a document in a folder of its own, the current dataset of a list; every
// channel good and shown in all trials; 1 kHz.
class TfaDataset {
 public:
  explicit TfaDataset(const DatasetShape& shape = DatasetShape());
  TfaDataset(const TfaDataset&) = delete;
  TfaDataset& operator=(const TfaDataset&) = delete;

  CMEGDataqv* data() const { return m_data; }
  CArrayMEDataSetqv* list() { return &m_list; }
  // Opens trial i (the dataset's current trial from then on).
  CMDTrialqv* trial(int i) const;
  const DatasetShape& shape() const { return m_shape; }

 private:
  DatasetShape m_shape;
  testsupport::TempDir m_dir;
  CDocument m_doc;
  CArrayMEDataSetqv m_list;
  CMEGDataqv* m_data = nullptr;
};

// Prepares the analyser's Morlet transform for windows of n samples in `mode` as the settings
// dialog's checks do; false when a step fails.
bool prepareMorlet(CMEGTimFreqAnalyzCWTqv& a, INT64 n, int mode = 0, INT64 bins = 0, double low = 20,
                   double high = 60, INT64 bands = 11, double sigma = 7);
// Prepares the analyser's Gabor transform: bands from low to high, the window kind, the border
// (kernel half length), windows of n samples, spectrum mode and accumulated bins.
bool prepareGabor(CMEGTimFreqAnalyzGaborqv& a, INT64 n, double low, double high, INT64 bands, INT64 border,
                  int windowKind, int mode = 0, INT64 bins = 0);

// The spectrum of layer `layer` of channel c of the trial, or null.
CSpctmChnlqv* spectrumOf(CMDTrialqv* trial, int c, int layer);

}  // namespace tfatest

class CMarkerDataqv;
namespace tfatest {
// A marker class with one trigger mark per (trial, sample position).
std::unique_ptr<CMarkerDataqv> marksAt(const std::vector<std::pair<int, INT64>>& marks);
// The planes (0 R, 1 I, 2 P) of layer `layer` of channel c of the trial copied out; empty
// when missing.
std::vector<double> planeOf(CMDTrialqv* trial, int c, int layer, int part);
}  // namespace tfatest
