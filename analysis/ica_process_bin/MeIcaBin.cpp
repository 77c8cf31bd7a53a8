// The ICA Pro controller's computation of one trial.
#include "analysis/ica_process_bin/MeIcaBin.h"

#include "analysis/ica_process_bin/IcaFastIca.h"
#include "analysis/ica_process_bin/IcaInfomax.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"

#include "afx/MessageBox.h"

#include <limits>
#include <cstdlib>

// Decomposes one trial's span into independent components and stores them with the trial.
// computeTrial is called by the base class's computeAllTrials, which has already copied the
// settings into run. It gathers the chosen channels into one sample-major buffer, lets the Infomax
// or the FastICA engine work on it and passes the engine's three matrices to storeResult. The
// engines and channelCount outlive a call, so later trials reuse them.
CMeIcaBinqv::CMeIcaBinqv() { settings.algorithmIndex = 0; }
CMeIcaBinqv::~CMeIcaBinqv() = default;

CIcaInfomax* CMeIcaBinqv::infomax() {
  if (!infomaxEngine) infomaxEngine = std::make_unique<CIcaInfomax>();
  return infomaxEngine.get();
}

CIcaFastIca* CMeIcaBinqv::fastIca() {
  if (!fastEngine) fastEngine = std::make_unique<CIcaFastIca>();
  return fastEngine.get();
}

bool CMeIcaBinqv::spanFits(int algorithmIndex, INT64 samples) {
  // Infomax counts samples in an int: a longer span would be separated with a cut length.
  // FastICA counts them in 64 bits and takes any span.
  return algorithmIndex == 1 || samples <= std::numeric_limits<int>::max();
}

int CMeIcaBinqv::computeTrial(CMDTrialqv* t, INT64 first, INT64 last) {
  if (!t || t->getTotalChannel() < 1 || t->getTotalSample(-1) < 1) {
    message("The forward and inverse data must have the same number of channels!");
    return 0;
  }
  if (!t->getAllChannelPt()) return 0;
  // last is inclusive and must lie above first, so the count below is at least 2.
  if (first < 0 || first >= last || last >= t->getTotalSample(-1)) return 0;
  const std::vector<int> channels = icaChannels(t);
  const int e = static_cast<int>(channels.size());
  // Answering Yes adopts the found number, so later trials with as many channels are not asked
  // about. Answering No returns 0, which computeAllTrials reports as a failed run.
  if (e != channelCount) {
    CString text;
    text.Format("Channels identified (%d) for ICA are different from the settings(%d), correct it?", e, channelCount);
    if (AfxMessageBox(text, MB_YESNO) != IDYES) return 0;
    channelCount = e;
  }
  if (e < 2) {
    message("Number of channels must be larger than 1?!");
    return 0;
  }
  const INT64 count = last - first + 1;
  const bool fast = run.algorithmIndex == 1;
  if (!spanFits(run.algorithmIndex, count)) return 0;
  auto* data = static_cast<double*>(std::malloc(static_cast<size_t>(e) * count * sizeof(double)));
  if (!data) return 0;
  for (int r = 0; r < e; ++r) {
    const CMDChannelqv* c = t->getChannel(channels[r]);
    if (first >= c->getTotalSample() || last >= c->getTotalSample()) {
      std::free(data);
      return 0;
    }
    const double* wave = c->getDataWave();
    // One sample's channels lie side by side: with e = 3, sample s = 2 of the channel at r = 1
    // goes to data[7].
    for (INT64 s = 0; s < count; ++s) data[s * e + r] = wave[first + s];
  }
  lastSamples = count;
  int ok = 0, rank = 0;
  const std::vector<double>*u = nullptr, *a = nullptr, *y = nullptr;
  if (fast) {
    CIcaFastIca* engine = fastIca();
    engine->stop = stop;
    ok = engine->run(data, e, count);
    // The buffer is freed here after FastICA has run, while the Infomax branch hands it to runIca
    // and does not touch it again.
    std::free(data);
    // Both branches set stoppedInTrial, by which computeAllTrials tells a stop from a failure when
    // 0 comes back.
    stoppedInTrial = engine->lastResult() == CIcaFastIca::stopped;
    rank = engine->lastResult() == CIcaFastIca::rankDeficient;
    // These pointers refer to the engine's own vectors, so the result has to be stored before that
    // engine runs again.
    u = &engine->unmixing();
    a = &engine->mixing();
    y = &engine->activations();
  } else {
    CIcaInfomax* engine = infomax();
    engine->extended = extended != 0;
    engine->stop = stop;
    ok = engine->runIca(data, e, static_cast<int>(count));
    stoppedInTrial = engine->lastResult() == CIcaInfomax::stopped;
    rank = engine->lastResult() == CIcaInfomax::rankDeficient;
    u = &engine->unmixing();
    a = &engine->mixing();
    y = &engine->activations();
  }
  if (!ok) {
    if (rank)
      message("The channels chosen for ICA are linearly dependent (an average reference, a copied or a flat "
              "channel): no ICA was computed.");
    return 0;
  }
  postStatus(CString("Set results to Trial Ica..."));
  const char* algorithm = fast ? "FastICA" : (extended ? "Extended Infomax" : "Infomax");
  return storeResult(t, e, e, count, *u, *a, *y, channels, first, algorithm) ? 1 : 0;
}
