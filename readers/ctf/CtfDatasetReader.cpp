// The read pipeline of a CTF dataset and its sample parts.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/ByteOrder.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "ui/Progress.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kMaxSampleParts = 8;

bool sampleMagicOk(CFile& file) {
  char magic[8] = {};
  return file.Read(magic, sizeof(magic)) == sizeof(magic) && std::memcmp(magic, "MEG41CP\0", 8) == 0;
}

}  // namespace

CCtfDatasetReader::~CCtfDatasetReader() { releaseSensorLists(); }

bool CCtfDatasetReader::recordUsable(const CMEGRecordInfo& info) {
  return info.trials > 0 && info.channels > 0 && info.sampleRate > 0.0 && std::isfinite(info.sampleRate);
}

CCtfDatasetReader::SampleParts::~SampleParts() {
  for (CFile* f : files) delete f;
}

bool CCtfDatasetReader::SampleParts::canHold(long double bytes) const {
  for (size_t i = current; i < files.size(); ++i)
    if (static_cast<long double>(files[i]->GetLength()) - static_cast<long double>(files[i]->GetPosition()) >= bytes)
      return true;
  return false;
}

void CCtfDatasetReader::clearElectrodes() {
  for (INT_PTR i = 0; i < m_arrElectrodes.GetSize(); ++i) delete static_cast<CEEGelectrodeqv*>(m_arrElectrodes[i]);
  m_arrElectrodes.RemoveAll();
}

void CCtfDatasetReader::clearSensors() {
  for (INT_PTR i = 0; i < m_arrSensors.GetSize(); ++i) delete static_cast<CMEGSensorqv*>(m_arrSensors[i]);
  m_arrSensors.RemoveAll();
}

CPtrArray* CCtfDatasetReader::electrodesForChannels(CPtrArray& kept) {
  // A trial gives an electrode to the first EEG channel that records its name, so of several
  // electrodes of one name the last counts, and one that names no EEG channel counts for
  // nothing: only those are handed on, however long the electrode file is.
  std::map<std::u16string, CEEGelectrodeqv*> byName;
  for (INT_PTR e = 0; e < m_arrElectrodes.GetSize(); ++e) {
    auto* electrode = static_cast<CEEGelectrodeqv*>(m_arrElectrodes[e]);
    byName[electrode->electrodeName.toUtf16()] = electrode;
  }
  kept.RemoveAll();
  for (INT_PTR c = 0; c < m_arrSensors.GetSize() && c < m_arrChannelNames.GetSize(); ++c) {
    const unsigned type = static_cast<unsigned>(static_cast<const CMEGSensorqv*>(m_arrSensors[c])->channelType);
    if (type < 300 || type > 354) continue;
    auto found = byName.find(m_arrChannelNames[c].toUtf16());
    if (found == byName.end() || !found->second) continue;
    kept.Add(found->second);
    found->second = nullptr;  // once, also for a name that several channels record
  }
  return &kept;
}

std::vector<int> CCtfDatasetReader::markedTrials(const CMarkerDataqv& marker) const {
  const int trials = m_pDataset ? m_pDataset->getMEGRecordInfoqv()->trials : 0;
  std::vector<char> marked(trials > 0 ? static_cast<size_t>(trials) : 0, 0);
  for (INT64 i = 0; i < marker.getTotalTrgMrkPts(); ++i) {
    const MarkTrigClass* point = marker.pointAt(static_cast<INT_PTR>(i));
    if (point && point->trial >= 0 && point->trial < trials) marked[static_cast<size_t>(point->trial)] = 1;
  }
  std::vector<int> out;
  for (int k = 0; k < trials; ++k)
    if (marked[static_cast<size_t>(k)]) out.push_back(k);
  return out;
}

int CCtfDatasetReader::incompleteRead() {
  AfxMessageBox("The CTF sample files do not hold every trial of the dataset!");
  return 0;
}

int CCtfDatasetReader::sampleFilesHold(const CString& path, INT64 trials) {
  SampleParts parts;
  if (!openSampleParts(path, parts)) return 0;
  CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  // Whole trials only: a trial never continues in the next part.
  const long double trialBytes = static_cast<long double>(info.channels) * info.samplesPerTrial * 4;
  long double held = 0;
  for (CFile* f : parts.files) {
    const long double bytes = static_cast<long double>(f->GetLength()) - 8;
    if (bytes >= trialBytes) held += std::floor(bytes / trialBytes);
  }
  if (held >= static_cast<long double>(trials)) return 1;
  CString text;
  if (held < 1) {
    text.Format("The CTF sample file %smeg4 is cut short: it holds no whole trial of %lld samples of %d channels, so "
                "the dataset cannot be read.",
                getFilePathBasic(path).GetString(), static_cast<long long>(info.samplesPerTrial), info.channels);
    AfxMessageBox(text);
    return 0;
  }
  // A recording cut short is read as far as it goes.
  const int kept = static_cast<int>(held);
  text.Format("The CTF sample files hold %d of the %lld trials of the dataset (they are cut short): the last %lld "
              "trials were dropped.",
              kept, static_cast<long long>(trials), static_cast<long long>(trials) - kept);
  AfxMessageBox(text);
  info.trials = kept;
  return 1;
}

void CCtfDatasetReader::releaseSensorLists() {
  clearSensors();
  clearElectrodes();
  m_arrChannelNames.RemoveAll();
  m_arrShortNames.RemoveAll();
}

int CCtfDatasetReader::readRecordFiles(const CString& path, CMEGDataqv* dataset) {
  m_pDataset = dataset;
  releaseSensorLists();
  const CString base = getFilePathBasic(path);
  dataset->setSessionName(getFileName(path));
  if (!readResourceFile(base)) return 0;
  readCtfElectrodeFile(base + "eeg");
  const CMEGRecordInfo& info = *dataset->getMEGRecordInfoqv();
  if (!recordUsable(info) || info.samplesPerTrial <= 0) return 0;
  if (info.channels != m_arrSensors.GetSize()) {
    AfxMessageBox("Error in reading MEG sensor");
    return 0;
  }
  if (info.channels != m_arrChannelNames.GetSize() || info.channels != m_arrShortNames.GetSize()) {
    AfxMessageBox("Error in reading channel name");
    return 0;
  }
  return 1;
}

int CCtfDatasetReader::prepareTrials(int trials) {
  CPtrArray electrodes;
  return m_pDataset->importTrialChannels(trials, m_pDataset->getMEGRecordInfoqv()->channels, &m_arrSensors,
                                         electrodesForChannels(electrodes), &m_arrChannelNames, &m_arrShortNames,
                                         m_pDocument);
}

void CCtfDatasetReader::readSideFiles(const CString& base) {
  releaseSensorLists();  // the trials hold their own copies
  // A head-coil file that gave no fiducial set is read as plain coil blocks.
  if (readHeadCoilMeasured(base) == 0) readHeadCoilBlocks(base);
  readInfoDs(base + "infods");
  readClassFile(base);
  readBadSegments(base);
  readBadChannels(base);
  readPolhemusFile(base + "pos");
  readVirtualChannels(base);
}

int CCtfDatasetReader::readCtfDataset(const CString& path, CMEGDataqv* dataset, CMarkerDataqv* marker,
                                      bool samplesFollow) {
  if (!dataset || !readRecordFiles(path, dataset)) return 0;
  // Nothing is prepared for trials that the sample files cannot hold: those are dropped first.
  if (samplesFollow && !sampleFilesHold(path, dataset->getMEGRecordInfoqv()->trials)) return 0;
  const int trials = dataset->getMEGRecordInfoqv()->trials;
  // One prepared trial for each trial to be read: every trial of the file, or those that hold
  // marked points (one per marked point would leave trials without samples, shown as recorded).
  const INT64 prepared = marker ? static_cast<INT64>(markedTrials(*marker).size()) : trials;
  if (prepared <= 0) return incompleteRead();
  if (!prepareTrials(static_cast<int>(prepared))) return 0;
  const CString base = getFilePathBasic(path);
  if (!marker)
    readCtfMarkerFile(base);
  else
    dataset->getTrigManager()->copyNewTrigType(marker, false);
  readSideFiles(base);
  return 1;
}

int CCtfDatasetReader::checkCtfDataset(const CString& path, CMEGDataqv* dataset) {
  if (!dataset || !readRecordFiles(path, dataset) || !prepareTrials(1)) return 0;
  readCtfMarkerFile(getFilePathBasic(path));
  return 1;
}

int CCtfDatasetReader::importCtfDataset(const CString& path, CPtrArray* array, CDocument* doc,
                                        CMarkerDataqv* marker) {
  if (!array) return 0;
  m_pDocument = doc;
  CMEGDataqv* dataset = new (std::nothrow) CMEGDataqv();
  if (!dataset) {
    AfxMessageBox("Out of  memory!");
    return 0;
  }
  array->SetAtGrow(array->GetSize(), dataset);
  if (!readCtfDataset(path, dataset, marker)) return 0;
  return marker ? readMarkedTrials(path, marker) : readAllTrials(path);
}

int CCtfDatasetReader::openSampleParts(const CString& path, SampleParts& parts) {
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const INT64 trials = info.trials, channels = info.channels, samples = info.samplesPerTrial;
  if (trials <= 0 || channels <= 0 || samples <= 0) return 0;
  const CString base = getFilePathBasic(path);
  // The whole recording in bytes; the factors are at most 32767, 32767 and 2^31.
  const long double needed = static_cast<long double>(channels) * samples * trials * 4;
  long double total = 0;
  for (int i = 0; i < kMaxSampleParts && total < needed; ++i) {
    CString name;
    if (i == 0)
      name = base + "meg4";
    else
      name.Format("%s%d_meg4", base.GetString(), i);
    // A recording cut short may lack its later parts: what the earlier ones hold is read.
    if (i > 0 && !CFile::Exists(name)) break;
    auto* file = new CFile();
    parts.files.push_back(file);
    if (!file->Open(name, CFile::modeRead | CFile::shareDenyNone)) {
      AfxMessageBox("Failed");
      return 0;
    }
    if (!sampleMagicOk(*file)) {
      AfxMessageBox("Invalid CTF data file!");
      return 0;
    }
    total += static_cast<long double>(file->GetLength()) - 8;
  }
  parts.current = 0;
  return 1;
}

bool CCtfDatasetReader::readBlock(SampleParts& parts, void* buffer, size_t bytes) {
  while (parts.current < parts.files.size()) {
    if (parts.files[parts.current]->Read(buffer, bytes) == bytes) return true;
    // A trial never continues in the next part: the partial block is dropped.
    ++parts.current;
  }
  return false;
}

int CCtfDatasetReader::readAllTrials(const CString& path) { return readMarkedTrials(path, nullptr); }

int CCtfDatasetReader::mapFileTrials(const CString& path,
                                     const std::function<bool(int trial, const MappedTrial& at, bool& stop)>& set) {
  SampleParts parts;
  if (!openSampleParts(path, parts)) return 0;
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const int trials = info.trials;
  const long double block = static_cast<long double>(info.channels) * info.samplesPerTrial * 4;
  const CString base = getFilePathBasic(path);
  // Every part is mapped before a trial is set, so that a part that cannot be mapped leaves the
  // dataset as it was for the read into memory.
  std::vector<MappedTrial> found;
  for (size_t p = 0; p < parts.files.size() && static_cast<int>(found.size()) < trials; ++p) {
    CString name;
    if (p == 0)
      name = base + "meg4";
    else
      name.Format("%s%d_meg4", base.GetString(), static_cast<int>(p));
    const std::shared_ptr<const CSampleBytes> bytes = CSampleBytes::mapFile(name);
    if (!bytes) return -2;
    // Whole trials one after the other from the 8 bytes of the header on.
    const long double held = std::floor((static_cast<long double>(bytes->size()) - 8) / block);
    for (INT64 k = 0; k < static_cast<INT64>(held) && static_cast<int>(found.size()) < trials; ++k)
      found.push_back({bytes, 8 + static_cast<size_t>(k) * static_cast<size_t>(block)});
  }
  for (int t = 0; t < static_cast<int>(found.size()); ++t) {
    bool stop = false;
    if (!set(t, found[static_cast<size_t>(t)], stop)) return 0;
    if (stop) return 1;
  }
  return static_cast<int>(found.size()) == trials ? 1 : -1;
}

bool CCtfDatasetReader::setMappedTrial(int trial, const MappedTrial& at, INT64 first, INT64 samples, INT64 step) {
  const INT64 stored = m_pDataset->getMEGRecordInfoqv()->samplesPerTrial;
  CRecordedTrial recorded;
  recorded.bytes = at.bytes;
  recorded.type = CSampleType::int32BE;
  recorded.channels = m_pDataset->getMEGRecordInfoqv()->channels;
  CSampleRun run;
  run.offset = at.offset + static_cast<size_t>(first) * 4;
  run.samples = samples;
  run.channelStep = stored * 4;
  run.sampleStep = step * 4;
  recorded.runs.push_back(run);
  return m_pDataset->setRecordedSamples(trial, std::move(recorded)) != 0;
}

int CCtfDatasetReader::readMarkedTrials(const CString& path, CMarkerDataqv* marker) {
  if (!m_pDataset) return 0;
  // The trials are read from the sample files where they lie; only when those cannot be mapped
  // are the samples read into the trials.
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  std::vector<int> wanted;
  if (marker) {
    wanted = markedTrials(*marker);
  } else {
    for (int k = 0; k < info.trials; ++k) wanted.push_back(k);
  }
  if (wanted.empty() || static_cast<INT64>(wanted.size()) != m_pDataset->getTotalTrial()) return incompleteRead();
  const INT64 samples = info.samplesPerTrial;
  size_t target = 0;
  int mapped = 0;
  {
    // Shown once the sample files are mapped, so that a read into memory instead shows its own.
    CProgressqv progress;
    mapped = mapFileTrials(path, [&](int k, const MappedTrial& at, bool& stop) {
      if (k == 0) {
        progress.showProgress(marker ? "Importing MEG data with triggers ..." : "Importing CTF MEG data T...");
        progress.setRange(0, info.trials);
      }
      progress.setPosition(k);
      if (wanted[target] != k) return true;
      if (!setMappedTrial(static_cast<int>(target), at, 0, samples, 1)) return false;
      stop = ++target == wanted.size();
      return true;
    });
  }
  if (mapped == -2) return readTrialsInMemory(path, marker);
  if (mapped == 0) return 0;
  if (target != wanted.size()) return incompleteRead();
  m_pDataset->openTrial(0);
  return 1;
}

int CCtfDatasetReader::readTrialsInMemory(const CString& path, CMarkerDataqv* marker) {
  if (!m_pDataset) return 0;
  SampleParts parts;
  if (!openSampleParts(path, parts)) return 0;
  const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  const int trials = info.trials, channels = info.channels;
  const INT64 samples = info.samplesPerTrial;
  // The file trials that go to the dataset's trials 0, 1, 2, ... in this order.
  std::vector<int> wanted;
  if (marker) {
    wanted = markedTrials(*marker);
  } else {
    for (int k = 0; k < trials; ++k) wanted.push_back(k);
  }
  // The read is whole only when every prepared trial receives its samples.
  if (wanted.empty() || static_cast<INT64>(wanted.size()) != m_pDataset->getTotalTrial()) return incompleteRead();
  CProgressqv progress;
  progress.showProgress(marker ? "Importing MEG data with triggers ..." : "Importing CTF MEG data T...");
  progress.setRange(0, trials);
  const size_t values = static_cast<size_t>(channels) * static_cast<size_t>(samples);
  if (!parts.canHold(static_cast<long double>(values) * sizeof(INT32))) return incompleteRead();
  std::unique_ptr<INT32[]> block(new (std::nothrow) INT32[values]);
  if (!block) {
    AfxMessageBox("Allocate Memeory error! Is dataset too big?!");
    m_pDataset->openTrial(0);
    return 0;
  }
  size_t target = 0;
  try {
    for (int k = 0; k < trials && target < wanted.size(); ++k) {
      progress.setPosition(k);
      if (!readBlock(parts, block.get(), values * sizeof(INT32))) break;
      if (wanted[target] != k) continue;
      afx::bigEndianToHost(block.get(), values);
      if (!m_pDataset->importCtfDataT(static_cast<int>(target), channels, samples, block.get())) return 0;
      ++target;
    }
  } catch (const CFileException&) {
    // A device error while reading: the dataset cannot be whole.
  }
  return target == wanted.size() ? 1 : incompleteRead();
}
