// The electrode file, the SEEG file and the plain dialogs for a whole dataset archive.
#include "dataset/megdata/MEGData9FileC.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <memory>
#include <new>
#include <vector>

namespace {

const char* const kElectrodeTag = "ELECTRODINFOFILE";
const char* const kSeegTag = "SEEGINFO";
const char* const kElectrodeFilter = "Electrode File(*.epos)|*.epos|All Files(*.*)|*.*||";
const char* const kSeegFilter = "SEEG File(*.seeg)|*.seeg|All Files(*.*)|*.*||";
const char* const kDatasetFilter = "MEG EEG Dataset(*.meds)|*.meds|All Files(*.*)|*.*||";
const char* const kNotElectrodeFile = "The opened file is not electrode information file or corrupted!";
const char* const kNotSeegFile = "The opened file is not SEEG information file or corrupted!";

// One entry of an electrode file; no electrode for a channel that had none.
struct StoredElectrode {
  int channelType = 0;
  std::unique_ptr<CEEGelectrodeqv> electrode;
};

}  // namespace

CMEGData9FileC::~CMEGData9FileC() = default;

// ---- Dialogs -----------------------------------------------------------------------------------

bool CMEGData9FileC::loadFromChosenFile(const char* filter, const std::function<int(CArchive&)>& load, int& result) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     CString(filter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return false;
  CFile file;
  if (!file.Open(dialog.GetPathName(), CFile::modeRead)) return false;
  // An archive error goes to the caller; the file closes with its object.
  CArchive ar(&file, CArchive::load, 4096);
  result = load(ar);
  ar.Close();
  file.Abort();
  return true;
}

bool CMEGData9FileC::storeToChosenFile(const char* filter, const char* extension,
                                       const std::function<int(CArchive&)>& write) {
  const CString path = askSavePath(filter, extension, nullptr);
  if (path.IsEmpty()) return false;
  // The target is replaced only by a whole write; an archive error goes to the caller.
  return afx::saveArchivePassingErrors(path, [&](CArchive& ar) { return write(ar) != 0; }, 4096);
}

bool CMEGData9FileC::openElectrodeInfo(bool allTrials) {
  CWaitCursor wait;
  int result = 0;
  if (!loadFromChosenFile(kElectrodeFilter, [&](CArchive& ar) { return serializeElectrodeInfo(ar, allTrials); },
                          result))
    return false;
  return true;
}

bool CMEGData9FileC::saveElectrodesInfo() {
  // A trial without channels still gives a file of tag and version.
  return storeToChosenFile(kElectrodeFilter, ".epos", [&](CArchive& ar) {
    serializeElectrodeInfo(ar, false);
    return 1;
  });
}

bool CMEGData9FileC::openSeegInfo(int allTrials) {
  CWaitCursor wait;
  int result = 0;
  if (!loadFromChosenFile(kSeegFilter, [&](CArchive& ar) { return serializeSeegInfo(ar, allTrials); }, result))
    return false;
  return true;
}

bool CMEGData9FileC::saveSeegInfo() {
  return storeToChosenFile(kSeegFilter, ".seeg", [&](CArchive& ar) {
    serializeSeegInfo(ar, 0);
    return 1;
  });
}

bool CMEGData9FileC::openMeDatasetStd() {
  CWaitCursor wait;
  int result = 0;
  if (!loadFromChosenFile(kDatasetFilter, [&](CArchive& ar) { return serializeqv(ar); }, result)) return false;
  if (result == 0) {
    AfxMessageBox("Open trail data error!", MB_OK);
    return false;
  }
  return true;
}

bool CMEGData9FileC::saveMeDatasetStd() {
  int stored = -1;
  const bool written = storeToChosenFile(kDatasetFilter, ".meds", [&](CArchive& ar) {
    stored = serializeqv(ar);
    return stored;
  });
  if (stored == 0) {
    AfxMessageBox("Save trail data error!", MB_OK);
    return false;
  }
  return written;
}

// ---- Electrode file ----------------------------------------------------------------------------

int CMEGData9FileC::serializeElectrodeInfo(CArchive& ar, bool allTrials) {
  if (ar.IsStoring()) {
    ar << CString(kElectrodeTag) << kElectrodeVersion;
    return serializeElectrodeInfo20170726(ar, allTrials);
  }
  CString tag;
  ar >> tag;
  if (tag != kElectrodeTag) {
    AfxMessageBox(kNotElectrodeFile, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kElectrodeVersion) {
    AfxMessageBox("Wrong electrode information file format!!?", MB_OK);
    return 0;
  }
  return serializeElectrodeInfo20170726(ar, allTrials);
}

int CMEGData9FileC::serializeElectrodeInfo20170726(CArchive& ar, bool allTrials) {
  if (ar.IsStoring()) {
    CMDTrialqv* trial = getTrialqv(-1);
    const int count = trial ? trial->getTotalChannel() : 0;
    if (count <= 0) return 0;
    ar << count;
    for (int i = 0; i < count; ++i) {
      const CMDChannelqv* channel = trial->getChannel(i);
      CEEGelectrodeqv* electrode = channel && channel->isEEGChannel() ? channel->getEegElectrode(0) : nullptr;
      ar << (electrode ? 1 : 0);
      if (!electrode) continue;
      ar << channel->getChannelType();
      electrode->serializeqv(ar);
    }
    return 1;
  }

  // The whole file is read before any trial changes.
  int count = 0;
  ar >> count;
  if (count <= 0) return 0;
  // Every entry takes at least its present word; a count beyond the data ends the archive.
  ar.RequireHold(count, sizeof(int));
  std::vector<StoredElectrode> table(static_cast<size_t>(count));
  for (StoredElectrode& entry : table) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    ar >> entry.channelType;
    entry.electrode.reset(new (std::nothrow) CEEGelectrodeqv());
    if (!entry.electrode) return 0;
    // A refused electrode record has shown its message.
    if (!entry.electrode->serializeqv(ar)) return 0;
  }

  bool mismatchAccepted = false;
  // 0 when the user declines a trial whose channel count differs.
  auto apply = [&](CMDTrialqv* trial) {
    const int channels = trial->getTotalChannel();
    if (!mismatchAccepted && channels != count) {
      CString question;
      question.Format("Channel number does not match: %d->%d ! Continue?", channels, count);
      if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
      mismatchAccepted = true;
    }
    for (int k = 0; k < count; ++k) {
      const StoredElectrode& entry = table[static_cast<size_t>(k)];
      if (!entry.electrode) continue;
      if (k >= channels) break;
      CMDChannelqv* channel = trial->getChannel(k);
      if (!channel) continue;
      if ((channel->geomType != CMDChannel::geomEEGElectrode || !channel->sensorObject) &&
          !channel->setGeomType(CMDChannel::geomEEGElectrode))
        break;
      *static_cast<CEEGelectrodeqv*>(channel->sensorObject) = *entry.electrode;
      channel->setChannelType(entry.channelType);
    }
    return 1;
  };
  if (!allTrials) {
    CMDTrialqv* trial = getTrialqv(-1);
    if (trial && trial->getTotalChannel() > 0 && !apply(trial)) return 0;
    return 1;
  }
  // Only one trial is in memory at a time: opening the next one writes the one before back.
  for (int i = 0; i < m_trials.slots.count(); ++i) {
    CMDTrialqv* trial = getTrialqv(i);
    if (trial && trial->getTotalChannel() > 0 && !apply(trial)) return 0;
  }
  return 1;
}

// ---- SEEG file ---------------------------------------------------------------------------------

int CMEGData9FileC::serializeSeegInfo(CArchive& ar, int allTrials) {
  if (ar.IsStoring()) {
    ar << CString(kSeegTag) << kSeegVersion;
    return serializeSeegInfo20171006(ar, allTrials);
  }
  CString tag;
  ar >> tag;
  if (tag != kSeegTag) {
    AfxMessageBox(kNotSeegFile, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kSeegVersion) {
    AfxMessageBox("Wrong SEEG information file format!!?", MB_OK);
    return 0;
  }
  return serializeSeegInfo20171006(ar, allTrials);
}

int CMEGData9FileC::serializeSeegInfo20171006(CArchive& ar, int allTrials) {
  if (ar.IsStoring()) {
    CMDTrialqv* trial = getTrialqv(-1);
    if (!trial) return 0;
    ar << 1;
    const auto& stored = trial->getSeegProbeList().probes;
    ar << static_cast<INT64>(stored.size());
    for (const auto& probe : stored) {
      ar << (probe ? 1 : 0);
      if (probe) probe->serializeqv(ar);
    }
    return 1;
  }

  int follows = 0;
  ar >> follows;
  if (!follows) return 1;
  INT64 slots = 0;
  ar >> slots;
  // A negative count would clear the trial's probes on the word of a damaged file.
  if (slots < 0) {
    AfxMessageBox(kNotSeegFile, MB_OK);
    return 0;
  }
  // Every slot takes at least its present word; a count beyond the data ends the archive.
  ar.RequireHold(slots, sizeof(int));
  std::vector<std::unique_ptr<CSeegProbeqv>> probes;
  for (INT64 i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    std::unique_ptr<CSeegProbeqv> probe(new (std::nothrow) CSeegProbeqv());
    if (!probe) return 0;
    // A refused probe record has shown its message.
    if (!probe->serializeqv(ar)) return 0;
    probes.push_back(std::move(probe));
  }

  if (!allTrials) {
    CMDTrialqv* trial = getTrialqv(-1);
    if (!trial) return 1;
    trial->cleanSeegProbe();
    for (auto& probe : probes) trial->addSeegProbe(probe.release());
    return 1;
  }
  for (int i = 0; i < m_trials.slots.count(); ++i) {
    CMDTrialqv* trial = getTrialqv(i);
    if (!trial) continue;
    trial->cleanSeegProbe();
    for (const auto& probe : probes) {
      std::unique_ptr<CSeegProbeqv> copy(new (std::nothrow) CSeegProbeqv());
      if (!copy) return 0;
      *copy = *probe;
      trial->addSeegProbe(copy.release());
    }
  }
  return 1;
}
