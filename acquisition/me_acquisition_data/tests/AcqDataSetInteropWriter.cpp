// Writes the data sets that the interop test reads with the data-set model's reader (its own
// translation unit: the two models' headers declare records of the same name).
#include "acquisition/me_acquisition_data/tests/AcqDataSetInteropWriter.h"

#include <string>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "afx/Exception.h"

namespace interop {

double recordedCode(int ch, int t, int k) { return ch * 1.0e6 + t * 1.0e3 + k; }

int writeRecordedDataSet(const std::string& folder, int trials, int channels, int samples, int written) {
  CMeAcqDataqv d;
  datasettest::makeSlots(d, trials, false);
  for (int t = 0; t < trials; ++t) {
    CMeAcqTrialqv* trial = datasettest::putTrial(d, t);
    for (int ch = 0; ch < channels; ++ch) {
      std::vector<double> wave;
      for (int k = 0; k < samples; ++k) wave.push_back(recordedCode(ch, t, k));
      const std::string name = (ch == 0 ? "MEG" : "EEG") + std::to_string(ch);
      trialtest::add(*trial, ch == 0 ? 100 : 302, name.c_str(), wave);
    }
    d.trialPaths.Add(CString((folder + "/rec_" + std::to_string(t) + ".trla").c_str()));
  }
  // Every channel good and shown, as a recording starts.
  if (!d.checkInitChnlParam(nullptr)) return 0;
  d.recordInfo.samplesPerTrial = samples;
  d.recordInfo.sampleRate = 1000.0;
  d.recordFolder = folder.c_str();
  d.dataSetName = "rec";
  d.sessionName = "Run";
  if (written < 0) return d.saveDataset4Record();
  for (int t = 0; t < written; ++t) {
    CFileException error;
    if (d.trials[t]->writeTrialFile(d.trialPaths[t], error) != 1) return 0;
  }
  return d.saveDataset4RecordTrials(written);
}

}  // namespace interop
