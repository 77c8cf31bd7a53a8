// The ICA Std controller's computation of one trial.
#include "analysis/ica_process/MeIca.h"

#include "analysis/ica_process/FaceIcaProcess.h"
#include "analysis/ica_process/IcaBss.h"
#include "analysis/ica_process_bin/IcaFastIca.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"

#include "afx/MessageBox.h"

#include <memory>
#include <new>

// Computes one trial's ICA: the channel rows are gathered, separated by one of two engines, and
// stored as a new entry that becomes the trial's current one. The engines are made on first use
// and kept between trials until releaseEngines. The new entry belongs to computeTrial until
// everything has succeeded, so a failed or stopped trial gets no entry. Algorithm index 0 selects
// FastICA, 1 and 2 select SOBI, and the settings start at 1.
CMeIcaqv::CMeIcaqv() { settings.algorithmIndex = 1; }
CMeIcaqv::~CMeIcaqv() = default;

// The result pointers handed out by an engine die with it, so this must not run while a trial is
// being computed.
void CMeIcaqv::releaseEngines() {
  bss.reset();
  fast.reset();
}

// Returns a raw pointer that the caller must take over. The channel list is written to data's
// parameters in the same order as the rows, because the matrices' channel axis follows that order.
CIcaRowMatrix* CMeIcaqv::gatherChannelRows(CMDTrialqv* t, INT64 first, INT64 last, CTrialIcaDataqv* data) {
  if (!t || !data || last - first < 0 || first < 0) return nullptr;
  CIcaParamqv* params = data->getIcaParamqv(1);
  if (!params) return nullptr;
  const std::vector<int> channels = icaChannels(t);
  if (channels.empty()) return nullptr;
  // last is itself copied, so it must be below every channel's sample count. All channels are
  // tested before the rows are allocated.
  for (int j : channels)
    if (last >= t->getChannel(j)->getTotalSample()) return nullptr;
  auto rows = std::unique_ptr<CIcaRowMatrix>(new (std::nothrow) CIcaRowMatrix());
  if (!rows || !rows->allocate(static_cast<int>(channels.size()), static_cast<int>(last - first + 1))) return nullptr;
  params->channelIndices.RemoveAll();
  for (size_t r = 0; r < channels.size(); ++r) {
    const double* wave = t->getChannel(channels[r])->getDataWave();
    std::copy(wave + first, wave + last + 1, rows->rows[r]);
    rows->channelIndex[r] = channels[r];
    params->channelIndices.Add(static_cast<UINT>(channels[r]));
  }
  params->count = static_cast<int>(channels.size());
  params->usedChannels = params->count;
  params->trialChannels = t->getTotalChannel();
  return rows.release();
}

int CMeIcaqv::computeTrial(CMDTrialqv* t, INT64 first, INT64 last) {
  auto* face = t ? static_cast<CFaceIcaqv*>(t->getFaceIca(1)) : nullptr;
  if (!face) return 0;
  auto data = std::unique_ptr<CTrialIcaDataqv>(new (std::nothrow) CTrialIcaDataqv());
  if (!data) return 0;
  std::unique_ptr<CIcaRowMatrix> rows(gatherChannelRows(t, first, last, data.get()));
  if (!rows) return 0;
  const int n = rows->rowCount, N = rows->rowLength;
  // The engines need more samples than channels: 16 channels take at least 17 samples. separate
  // refuses such input too, but without telling the user why.
  if (n >= N) {
    CString text;
    text.Format("Number of samples (%d) must be larger than number ofchannels(%d)", N, n);
    AfxMessageBox(text);
    return 0;
  }
  if (n < 2) {
    message("Number of channels must be larger than 1?!");
    return 0;
  }
  // Without this range test any index other than 0 would fall into the SOBI branch.
  if (run.algorithmIndex < 0 || run.algorithmIndex > 2) {
    message("Wrong ICA class?!");
    return 0;
  }
  int ok = 0;
  bool rank = false;
  if (run.algorithmIndex == 0) {
    if (!fast) fast = std::make_unique<CIcaFastIca>();
    fast->stop = stop;
    postStatus(CString("Prepare FastICA..."));
    // FastICA gets the data sample by sample, all channels of one sample together: with n = 2,
    // channel 1 of sample 3 is at 7. SOBI takes the rows as they are.
    std::vector<double> x(static_cast<size_t>(n) * N);
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < N; ++s) x[static_cast<size_t>(s) * n + i] = rows->rows[i][s];
    ok = fast->run(x.data(), n, N);
    stoppedInTrial = fast->lastResult() == CIcaFastIca::stopped;
    rank = fast->lastResult() == CIcaFastIca::rankDeficient;
    if (ok) {
      // The engine keeps its matrices as flat row-major arrays, while addIcaData takes row
      // pointers. These vectors point into the engine's storage, n values apart for the matrices
      // and N apart for the waves.
      std::vector<double*> u(n), a(n), y(n);
      for (int i = 0; i < n; ++i) {
        u[i] = const_cast<double*>(fast->unmixing().data()) + static_cast<size_t>(i) * n;
        a[i] = const_cast<double*>(fast->mixing().data()) + static_cast<size_t>(i) * n;
        y[i] = const_cast<double*>(fast->activations().data()) + static_cast<size_t>(i) * N;
      }
      postStatus(CString("Set results to Trial Ica..."));
      // Results that cannot be kept fail the trial without a message of their own.
      if (!data->addIcaData(n, n, N, u.data(), a.data(), y.data())) return 0;
    }
  } else {
    if (!bss) bss = std::make_unique<CIcaBss>();
    bss->stop = stop;
    bss->post = [this](const CString& s) { postStatus(s); };
    bss->release();
    postStatus(CString("Prepare SOBI..."));
    ok = bss->separate(lagCount, n, N, rows->rows);
    // A stop that arrives after the separation has succeeded does not count: the finished result
    // is stored.
    stoppedInTrial = stop && stop->load() && !ok;
    rank = bss->rankDeficient();
    if (ok) {
      postStatus(CString("Set results to Trial Ica..."));
      if (!data->addIcaData(n, n, N, bss->unmixing(), bss->mixing(), bss->sources())) return 0;
    }
  }
  // A rank failure is reported even when a stop was also requested; a plain stop ends without a
  // message.
  if (!ok) {
    if (rank)
      message("The channels chosen for ICA are linearly dependent (an average reference, a copied or a flat "
              "channel): no ICA was computed.");
    else if (!stoppedInTrial)
      message("ICA failed!?");
    return 0;
  }
  // The components are the entry's own; the parameters keep the channels gathered above.
  if (CIcaParamqv* params = data->getIcaParamqv(1)) {
    params->count = n;
    params->usedChannels = n;
  }
  // With icaName "Test", index 0 gives "Test" and index 1 or 2 gives "Test SOBI".
  data->name = run.algorithmIndex == 0 ? run.icaName : run.icaName + CString(" SOBI");
  data->algorithm = CString(run.algorithmIndex == 0 ? "FastICA" : "SOBI");
  data->sampleOffset = first;
  data->endSampleOffset = first;
  // From here the entry is no longer owned by this method, so nothing after this line may delete
  // it.
  CTrialIcaDataqv* stored = data.release();
  face->appendIcaData(stored);
  face->setCurrentIca(static_cast<int>(face->getTotalIca() - 1));
  // This comes after the new entry is stored and made current, because it works from an entry the
  // trial already has. Its result is ignored: the trial counts as computed even if no "Wunmix"
  // entry could be added.
  if (trainedData) CFaceIcaProcess::computeIcaSrc4IcaParam_CurrentTrial(t, first, last);
  return 1;
}
