// The ICA Std facade: the dialog and controller, the trained-unmixing entry and the projection.
#include "analysis/ica_process/FaceIcaProcess.h"

#include "analysis/ica_process/DlgIcaSettings.h"
#include "analysis/ica_process/IcaBss.h"
#include "analysis/ica_process/MeIca.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"

#include "afx/MessageBox.h"

#include <memory>
#include <new>
#include <vector>

// Multiplies a trial's channels by an already computed unmixing matrix, and turns picked
// components back into channel waveforms in a new dataset. The two projection routes differ in
// which component indices they pick; both meet in projectComponents, while newProjectDataset wraps
// the work with the new document, the busy mark and the hand-over. The manager callbacks keep a
// raw list pointer and test a weak token before using it, because they can outlive the facade. The
// facade owns the dialog and the controller, and the dialog must go first.
CFaceIcaProcess::CFaceIcaProcess() = default;
CFaceIcaProcess::~CFaceIcaProcess() {
  // The dialog waits for its worker, which uses the controller: it goes first.
  dialog.reset();
  controller.reset();
}

// The selection is passed on untested; one that is empty, reversed or starts below zero is refused
// by the callee, which returns 0.
int CFaceIcaProcess::icaWithTrainedData(CArrayMEDataSetqv* list) {
  CMEGDataqv* data = list ? list->getSessionData(-1) : nullptr;
  CMDTrialqv* t = data ? data->getTrialqv(-1) : nullptr;
  if (!t) return 0;
  INT64 first = 0, last = 0;
  data->getSelect(first, last);
  return computeIcaSrc4IcaParam_CurrentTrial(t, first, last);
}

// Computes y = W x on the samples as they are: row means are not removed here, unlike in
// CIcaBss::separate, so a channel's offset passes into the components. The result is built in an
// entry that made owns until the end, so an early return appends nothing to the trial.
int CFaceIcaProcess::computeIcaSrc4IcaParam_CurrentTrial(CMDTrialqv* t, INT64 first, INT64 last) {
  auto* face = t ? static_cast<CFaceIcaqv*>(t->getFaceIca(0)) : nullptr;
  CTrialIcaDataqv* source = face ? face->getTrlIcaDataAny() : nullptr;
  const CIcaParamqv* params = source ? source->getIcaParamqv() : nullptr;
  if (!params || !params->hasWunmix()) return 0;
  auto made = std::unique_ptr<CTrialIcaDataqv>(new (std::nothrow) CTrialIcaDataqv());
  CIcaParamqv* out = made ? made->getIcaParamqv(1) : nullptr;
  if (!out) return 0;
  // Both ends are included: first 100 and last 299 give 200 samples.
  const INT64 count = last - first + 1;
  const int m = static_cast<int>(params->channelIndices.GetSize());
  if (count <= 0 || first < 0 || t->getTotalChannel() < 1 || !t->getAllChannelPt() || m > t->getTotalChannel() ||
      m < 1)
    return 0;
  // The trained matrix must be square over the channels it was made of.
  const CMMatrix2Dqv& w = params->unmixing;
  if (w.m_nCols != m || w.m_nRows != m || params->mixing.m_nRows != m || params->mixing.m_nCols != m) return 0;
  CIcaRowMatrix x, y;
  if (!x.allocate(m, static_cast<int>(count)) || !y.allocate(m, static_cast<int>(count))) return 0;
  out->channelIndices.RemoveAll();
  // Row i of x must hold the channel that column i of the matrix was made for, so the order of
  // channelIndices is kept. One unusable channel fails the whole call, since the product needs
  // every row.
  for (int i = 0; i < m; ++i) {
    const int c = static_cast<int>(params->channelIndices.GetAt(i));
    const CMDChannelqv* ch = t->getChannel(c);
    if (c < 0 || c >= t->getTotalChannel() || !ch || !ch->getDataWave() || last >= ch->getTotalSample()) return 0;
    std::copy(ch->getDataWave() + first, ch->getDataWave() + last + 1, x.rows[i]);
    x.channelIndex[i] = c;
    out->channelIndices.Add(static_cast<UINT>(c));
  }
  out->trialChannels = t->getTotalChannel();
  out->usedChannels = m;
  for (int i = 0; i < m; ++i)
    for (INT64 s = 0; s < count; ++s) {
      double sum = 0;
      for (int j = 0; j < m; ++j) sum += w[i][j] * x.rows[j][s];
      y.rows[i][s] = sum;
    }
  // The source entry's matrices go in with the new waves, because projectComponents reads the
  // mixing from whichever entry it is given.
  if (!made->addIcaData(m, m, static_cast<int>(count), w.getDataPP(), params->mixing.getDataPP(), y.rows)) return 0;
  made->name = source->name + CString("Wunmix");
  made->algorithm = CString("Trained unmixing");
  // projectComponents writes the waves back from this offset, so it must be the trial sample that
  // y's first column came from.
  made->sampleOffset = first;
  made->endSampleOffset = first;
  face->appendIcaData(made.release());
  return 1;
}

int CFaceIcaProcess::trialIcaSrcSns(CMDTrialqv* source, CMDTrialqv* made) {
  auto* face = source ? static_cast<CFaceIcaqv*>(source->getFaceIca(0)) : nullptr;
  CTrialIcaDataqv* data = face ? face->getTrlIcaDataAny() : nullptr;
  return data ? projectComponents(source, made, data, {data->currentComponent}) : 0;
}

// Collects the indices not marked for removal: of five components with 1 and 3 marked, {0, 2, 4}
// is projected. With every component marked it returns 0 rather than filling the trial with zeros.
int CFaceIcaProcess::trialIcaKeptSns(CMDTrialqv* source, CMDTrialqv* made, CTrialIcaDataqv* entry) {
  if (!entry) return 0;
  std::vector<int> kept;
  for (int k = 0; k < entry->getTotalComponent(); ++k)
    if (!entry->getComponent(k)->removeFlag) kept.push_back(k);
  return kept.empty() ? 0 : projectComponents(source, made, entry, kept);
}

// Adds up mixing[i][k] * wave_k over the picked components for each ICA channel i. All tests come
// before the buffer is made, and made is written only by the last call, so a refused projection
// leaves it untouched.
int CFaceIcaProcess::projectComponents(CMDTrialqv* source, CMDTrialqv* made, CTrialIcaDataqv* data,
                                       const std::vector<int>& picked) {
  const CIcaParamqv* params = data ? data->getIcaParamqv() : nullptr;
  if (!source || !made || !params || !params->hasWunmix() || picked.empty()) return 0;
  const INT64 N = data->getTotalSample();
  const CMMatrix2Dqv& a = params->mixing;
  const int T = source->getTotalChannel();
  if (N <= 0 || !a.getDataPP() || T <= 0) return 0;
  for (int k : picked)
    if (!data->getDataWave(k)) return 0;
  const int n = static_cast<int>(params->channelIndices.GetSize());
  if (n > T) {
    AfxMessageBox("ICA channels and trial channels do not match!?");
    return 0;
  }
  if (a.m_nRows < n) return 0;
  for (int k : picked)
    if (k < 0 || k >= a.m_nCols) return 0;
  const INT64 length = source->getTotalSample(-1);
  const INT64 at = data->sampleOffset;
  // The entry's window must lie wholly inside the source trial: 200 samples at offset 900 do not
  // fit a length of 1000.
  if (length <= 0 || at < 0 || at + N > length) return 0;
  std::vector<double> out;
  try {
    // One zeroed block holds T rows of length samples; whatever the loops below do not reach stays
    // zero.
    out.assign(static_cast<size_t>(T) * length, 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    const int c = static_cast<int>(params->channelIndices.GetAt(i));
    // An index outside the trial is skipped and not treated as a failure; the other channels are
    // still projected.
    if (c < 0 || c >= T) continue;
    // Points at the window's first sample in row c: with c = 2, length 1000 and at = 100 this is
    // element 2100.
    double* row = out.data() + static_cast<size_t>(c) * length + at;
    // Each component adds to the row, so the zero start above is needed and the order of picked
    // affects rounding at most.
    for (int k : picked) {
      const double g = a[i][k];
      const double* wave = data->getDataWave(k);
      for (INT64 s = 0; s < N; ++s) row[s] += g * wave[s];
    }
  }
  return made->setChnlWaveData(T, length, out.data());
}

// Both projections run through here with their own fill. The source dataset stays marked as
// processing from the claim to the return, and the new dataset is owned by made until the
// document's side accepts it.
int CFaceIcaProcess::newProjectDataset(CMEGDataqv* data, CMDTrialqv* t, CDocument* (*newDocument)(),
                                       int (*addDatasets)(CPtrArray*, CDocument*),
                                       const std::function<int(CMDTrialqv* made)>& fill) {
  if (!data || !t || !newDocument || !addDatasets) return 0;
  CDocument* doc = newDocument();
  if (!doc) return 0;
  if (!data->claimProcessing()) {
    AfxMessageBox("Data Processing in progress...?!");
    return 0;
  }
  // The guard is built only after the claim succeeded, so a refused call cannot clear the mark of
  // the processing that holds it. Its destructor clears the mark on every later return.
  struct Release {
    CMEGDataqv* d;
    ~Release() { d->setProcessing(0); }
  } release{data};
  auto made = std::unique_ptr<CMEGDataqv>(new (std::nothrow) CMEGDataqv);
  if (!made || !made->setDocument(doc, true)) return 0;
  made->setMEGRecordInfoqv(data->getMEGRecordInfoqv());
  CMDTrialqv* trial = made->makeInitTrial(t, -1, 2, made->getDatasetFiles().datasetFilePath, CString("ICA Project"));
  if (!trial) return 0;
  // Until addTrialSave succeeds the trial is not part of made, so this failure and the next one
  // delete it by hand.
  if (!fill(trial)) {
    delete trial;
    return 0;
  }
  trial->setTrialName(CString("ICA Project"));
  if (!made->addTrialSave(trial, trial->getTrialPath(), 1)) {
    delete trial;
    return 0;
  }
  made->setSessionName(CString("ICA Project"));
  made->setShowMEGMeasureChannel();
  CPtrArray datasets;
  // The array gets a plain pointer while made keeps ownership; made is released only after
  // addDatasets reports success, otherwise two owners would exist.
  datasets.Add(made.get());
  if (addDatasets(&datasets, doc) == 0) return 0;  // not taken: the dataset goes with `made`
  made.release();
  datasets.RemoveAll();
  return 1;
}

int CFaceIcaProcess::icaSrc2Sns(CArrayMEDataSetqv* list, CDocument* (*newDocument)(),
                                int (*addDatasets)(CPtrArray*, CDocument*)) {
  CMEGDataqv* data = list ? list->getSessionData(-1) : nullptr;
  CMDTrialqv* t = data ? data->getTrialqv(-1) : nullptr;
  return newProjectDataset(data, t, newDocument, addDatasets,
                           [t](CMDTrialqv* made) { return trialIcaSrcSns(t, made); });
}

int CFaceIcaProcess::icaKept2Sns(CMEGDataqv* data, CMDTrialqv* t, CTrialIcaDataqv* entry, CDocument* (*newDocument)(),
                                 int (*addDatasets)(CPtrArray*, CDocument*)) {
  // A null entry is refused here, before newDocument is called.
  if (!entry) return 0;
  return newProjectDataset(data, t, newDocument, addDatasets,
                           [t, entry](CMDTrialqv* made) { return trialIcaKeptSns(t, made, entry); });
}

void CFaceIcaProcess::bindIcaManager(CFaceIcaqv* face, CArrayMEDataSetqv* list, CDocument* (*newDocument)(),
                                     int (*addDatasets)(CPtrArray*, CDocument*)) {
  if (!face) return;
  // The callbacks hold a weak reference to the facade's token. They test it before touching list,
  // which may no longer exist once the facade is gone.
  const std::weak_ptr<int> life = alive;
  face->managerHost.isBusy = [list, life] {
    if (life.expired()) return false;
    for (int i = 0; list && i < list->getTotalDataset(); ++i)
      if (CMEGDataqv* d = list->getSessionData(i); d && d->getProcessing()) return true;
    return false;
  };
  // The busy test above is set in any case, but without these three no projection is possible, and
  // an earlier binding is cleared so that its old pointers are not used.
  if (!list || !newDocument || !addDatasets) {
    face->managerHost.projectEntry = nullptr;
    return;
  }
  // Returns -1 when no projection was started, otherwise the 0 or 1 of icaKept2Sns.
  face->managerHost.projectEntry = [list, newDocument, addDatasets, life](CFaceIcaqv& f, int entry) {
    if (life.expired()) {
      AfxMessageBox("The document of these ICA data is closed.");
      return -1;
    }
    for (int i = 0; i < list->getTotalDataset(); ++i) {
      CMEGDataqv* d = list->getSessionData(i);
      CMDTrialqv* t = d ? d->getTrialqv(-1) : nullptr;
      // The owning dataset is found by comparing the address of its current trial's face with f,
      // so a face that belongs to another trial of the same dataset is not found.
      if (t && t->getFaceIca(0) == static_cast<void*>(&f))
        return icaKept2Sns(d, t, f.getIcaData(entry), newDocument, addDatasets);
    }
    AfxMessageBox("The trial of these ICA data is not the current trial of a dataset: please make it current first.");
    return -1;
  };
}

int CFaceIcaProcessqv::computIca(CArrayMEDataSetqv* list, CMEGFilterqv* filter) {
  // The lambda carries the dialog's lag count into the controller, where computeTrial hands it to
  // the SOBI branch; the FastICA branch does not use it.
  return showIcaSettings(dialog, controller, list, filter, "Initializing CMeIcaqv error",
                         [](CDlgIcaSettings& d, CMeIcaqv& c) { c.lagCount = d.m_nLagCount; });
}
