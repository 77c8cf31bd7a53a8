// Electrode and SEEG files of an acquisition.
#include "acquisition/me_acquisition_data/AcqElectrodeSeegFiles.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "acquisition/me_acquisition_data/AcqArchiveHeader.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"

namespace {

// Stores electrode and SEEG probe data of the current trial and loads it back into one or all
// trials. The dialog methods pick a path, open an archive and hand it to a serialize method, which
// handles the tag and version before passing on to the dated body. Each body covers both
// directions, so its store and load halves must keep the same order and widths of fields. Loading
// fills a temporary list first and touches the trials, which belong to the caller, only
// afterwards.
const char* const kElectrodeTag = "ELECTRODINFOFILE";
const char* const kSeegTag = "SEEGINFO";
const char* const kNotElectrodeFile = "The opened file is not electrode information file or corrupted!";
const char* const kElectrodeFilter = "Electrode File(*.epos)|*.epos|All Files(*.*)|*.*||";
const char* const kSeegFilter = "SEEG File(*.seeg)|*.seeg|All Files(*.*)|*.*||";

// Every stored entry starts with its int32 flag; a count past the file's bytes raises the
// archive's end of file before anything is allocated, as the read of a cut file would.
const size_t kMinEntryBytes = 4;

// Both ends belong to the range: 300 and 354 pass, 299 and 355 do not.
bool isEegKind(int kind) { return kind >= 300 && kind <= 354; }

// Needs both the geometry type and the actual class to fit. A null geomHw also gives null, as
// dynamic_cast passes null through.
CEEGelectrodeqv* electrodeOf(const CMeAcgChannelqv* c) {
  return c && c->geomType == CMeAcgChannel::kGeomEEGElectrode ? dynamic_cast<CEEGelectrodeqv*>(c->geomHw) : nullptr;
}

// A null trial and a trial without a channel array both count as 0 channels, so callers need only
// one test before indexing.
int channelsOf(const CMeAcqTrialqv* t) { return t && t->channels ? t->channelCount : 0; }

}  // namespace

CMeAcqTrialqv* CAcqElectrodeSeegFiles::currentTrial() const {
  if (!trials_ || count_ <= 0) return nullptr;
  // With 3 trials, an index of 7 becomes 2 and an index of -1 becomes 0. The test above guarantees
  // that count_ - 1 is at least 0.
  const int index = std::max(std::min(current_, count_ - 1), 0);
  return trials_[index];
}

int CAcqElectrodeSeegFiles::serializeElectrodeInfo(CArchive& ar, bool allTrials) {
  if (ar.IsStoring()) {
    ar << CString(kElectrodeTag) << kElectrodeVersion;
    return serializeElectrodeInfo20170726(ar, allTrials);
  }
  if (!acqarchive::readHeader(ar, kElectrodeTag, kElectrodeVersion, kNotElectrodeFile,
                              "Wrong electrode information file format!!?"))
    return 0;
  return serializeElectrodeInfo20170726(ar, allTrials);
}

// Entry j of the file belongs to channel j. Storing ignores allTrials and takes the current trial;
// loading applies the entries to the current trial or to each slot in turn.
int CAcqElectrodeSeegFiles::serializeElectrodeInfo20170726(CArchive& ar, bool allTrials) {
  if (ar.IsStoring()) {
    CMeAcqTrialqv* t = currentTrial();
    const int n = channelsOf(t);
    if (n <= 0) return 0;
    ar << n;
    for (int i = 0; i < n; ++i) {
      const CMeAcgChannelqv* c = t->channels[i];
      CEEGelectrodeqv* e = c && isEegKind(c->channelType) ? electrodeOf(c) : nullptr;
      // A channel without a usable electrode still writes its 0 flag, which keeps the later
      // entries aligned with their channel indexes.
      ar << (e ? 1 : 0);
      if (!e) continue;
      ar << c->channelType;
      if (!e->serializeqv(ar)) return 0;
    }
    return 1;
  }
  int n = 0;
  ar >> n;
  if (n <= 0) return 0;
  // Must precede the two vectors, whose sizes come straight from the file's count.
  ar.RequireHold(n, kMinEntryBytes);
  // Everything is read before any trial changes: a damaged file changes nothing.
  std::vector<int> kinds(static_cast<size_t>(n), 0);
  std::vector<std::unique_ptr<CEEGelectrodeqv>> read(static_cast<size_t>(n));
  for (size_t j = 0; j < read.size(); ++j) {
    int flag = 0;
    ar >> flag;
    // An entry without an electrode leaves a null in the list, and the apply loop below skips that
    // channel.
    if (flag != 1) continue;
    ar >> kinds[j];
    read[j].reset(new (std::nothrow) CEEGelectrodeqv);
    if (!read[j] || !read[j]->serializeqv(ar)) return 0;
  }
  bool asked = false;
  // Without allTrials the loop runs once with i = -1, which stands for the current trial;
  // otherwise i runs over the slots 0 to count_ - 1.
  for (int i = allTrials ? 0 : -1; i < (allTrials ? count_ : 0); ++i) {
    CMeAcqTrialqv* t = i < 0 ? currentTrial() : (trials_ ? trials_[i] : nullptr);
    const int channels = channelsOf(t);
    if (channels <= 0) continue;
    // A Yes holds for the remaining trials too. With 64 entries and a trial of 32 channels,
    // entries 0 to 31 are applied and the rest dropped.
    if (channels != n && !asked) {
      CString question;
      question.Format("Channel number does not match: %d->%d ! Continue?", channels, n);
      if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
      asked = true;
    }
    for (int j = 0; j < n; ++j) {
      if (!read[static_cast<size_t>(j)]) continue;
      if (j >= channels) break;
      CMeAcgChannelqv* c = t->channels[j];
      if (!c) continue;
      // A channel that carries another kind of geometry keeps both that geometry and its
      // channelType.
      if (c->geomHw && c->geomType != CMeAcgChannel::kGeomEEGElectrode) continue;
      if (!c->geomHw) {
        c->geomHw = new (std::nothrow) CEEGelectrodeqv;
        if (!c->geomHw) return 0;
        c->geomType = CMeAcgChannel::kGeomEEGElectrode;
      }
      CEEGelectrodeqv* e = electrodeOf(c);
      if (!e) continue;  // an electrode kind holding an object of another class
      *e = *read[static_cast<size_t>(j)];
      c->channelType = kinds[static_cast<size_t>(j)];
    }
  }
  return 1;
}

int CAcqElectrodeSeegFiles::serializeSeegInfo(CArchive& ar, bool allTrials) {
  if (ar.IsStoring()) {
    ar << CString(kSeegTag) << kSeegVersion;
    return serializeSeegInfo20171006(ar, allTrials);
  }
  if (!acqarchive::readHeader(ar, kSeegTag, kSeegVersion, kNotElectrodeFile, "Wrong SEEG information file format!!?"))
    return 0;
  return serializeSeegInfo20171006(ar, allTrials);
}

int CAcqElectrodeSeegFiles::serializeSeegInfo20171006(CArchive& ar, bool allTrials) {
  if (ar.IsStoring()) {
    CMeAcqTrialqv* t = currentTrial();
    if (!t) return 0;
    // The cast fixes the count at 64 bits, the width the loading half reads back.
    ar << 1 << static_cast<long long>(t->seegProbes.GetSize());
    for (INT_PTR i = 0; i < t->seegProbes.GetSize(); ++i) {
      auto* probe = static_cast<CSeegProbeqv*>(t->seegProbes[i]);
      ar << (probe ? 1 : 0);
      if (probe && !probe->serializeqv(ar)) return 0;
    }
    return 1;
  }
  int flag = 0;
  ar >> flag;
  // A zero flag ends the record: no count follows and the probes in memory stay as they are.
  if (flag == 0) return 1;
  long long count = 0;
  ar >> count;
  if (count > 0) ar.RequireHold(count, kMinEntryBytes);
  std::vector<std::unique_ptr<CSeegProbeqv>> read;
  for (long long i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    // Absent probes are dropped, not kept as null slots: present flags 1, 0, 1 give two probes.
    if (present != 1) continue;
    std::unique_ptr<CSeegProbeqv> probe(new (std::nothrow) CSeegProbeqv);
    if (!probe || !probe->serializeqv(ar)) return 0;
    read.push_back(std::move(probe));
  }
  if (!allTrials) {
    CMeAcqTrialqv* t = currentTrial();
    if (!t) return 1;
    // The new probes replace the old ones, so a file with a count of 0 empties the trial's list.
    t->cleanSeegProbe();
    // release ends the unique_ptr's ownership, so the probe outlives the local list and stays with
    // the trial.
    for (auto& probe : read) t->seegProbes.Add(probe.release());
    return 1;
  }
  for (int i = 0; trials_ && i < count_; ++i) {
    CMeAcqTrialqv* t = trials_[i];
    if (!t) continue;
    t->cleanSeegProbe();
    for (const auto& probe : read) {
      // Each trial gets its own object here; handing over the one that was read would make several
      // trials share a pointer.
      auto* copy = new (std::nothrow) CSeegProbeqv;
      if (!copy) return 0;
      *copy = *probe;
      t->seegProbes.Add(copy);
    }
  }
  return 1;
}

// Both kinds of file are written from the current trial only, hence the false passed to either
// serialize method.
int CAcqElectrodeSeegFiles::saveChosen(const char* filter, const char* extension, bool electrodes) {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(filter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CString path = dialog.GetPathName();
  if (path.Find(CString(extension)) < 0) path += extension;
  // Without a current trial the body writes nothing and the file holds its tag and version.
  return afx::saveArchive(path, [&](CArchive& ar) {
           if (electrodes)
             serializeElectrodeInfo(ar, false);
           else
             serializeSeegInfo(ar, false);
           return true;
         })
             ? 1
             : 0;
}

int CAcqElectrodeSeegFiles::openChosen(const char* filter, bool electrodes, bool allTrials) {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     CString(filter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CFile file;
  if (!file.Open(dialog.GetPathName(), CFile::modeRead)) return 0;
  // A file cut short raises the archive's exception, which reaches the caller; the entries are
  // read into a list first, so nothing was changed then.
  CArchive ar(&file, CArchive::load);
  // A file that opened gives 1 whatever its body gave: a wrong header and a declined channel-count
  // question have shown their message; an electrode file's channel count of 0 or less sets
  // nothing, without a message.
  if (electrodes)
    serializeElectrodeInfo(ar, allTrials);
  else
    serializeSeegInfo(ar, allTrials);
  return 1;
}

// The flag must agree with the filter: true leads to the electrode body, false to the SEEG body.
int CAcqElectrodeSeegFiles::saveElectrodesInfo() { return saveChosen(kElectrodeFilter, ".epos", true); }
int CAcqElectrodeSeegFiles::openElectrodeInfo(bool allTrials) { return openChosen(kElectrodeFilter, true, allTrials); }
int CAcqElectrodeSeegFiles::saveSeegInfo() { return saveChosen(kSeegFilter, ".seeg", false); }
int CAcqElectrodeSeegFiles::openSeegInfo(bool allTrials) { return openChosen(kSeegFilter, false, allTrials); }
