// The read pipeline of a CTF dataset and its sample parts.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "ui/Progress.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kMaxSampleParts = 8;

bool sampleMagicOk(CFile& file) {
  char magic[8] = {};
  return file.Read(magic, sizeof(magic)) == sizeof(magic) && std::memcmp(magic, "MEG41CP\0", 8) == 0;
}

// Big-endian 32-bit samples turned around in place.
void samplesToHost(INT32* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const auto v = static_cast<uint32_t>(values[i]);
    values[i] = static_cast<INT32>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
  }
}

}  // namespace

CCtfDatasetReader::~CCtfDatasetReader() { releaseSensorLists(); }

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

void CCtfDatasetReader::releaseSensorLists() {
  clearSensors();
  clearElectrodes();
  m_arrChannelNames.RemoveAll();
  m_arrShortNames.RemoveAll();
}

int CCtfDatasetReader::readCtfDataset(const CString& path, CMEGDataqv* dataset, CMarkerDataqv* marker) {
  if (!dataset) return 0;
  m_pDataset = dataset;
  releaseSensorLists();
  const CString base = getFilePathBasic(path);
  dataset->setSessionName(getFileName(path));
  if (!readResourceFile(base)) return 0;
  readCtfElectrodeFile(base + "eeg");
  const CMEGRecordInfo& info = *dataset->getMEGRecordInfoqv();
  const int trials = info.trials;
  const int channels = info.channels;
  if (trials <= 0 || channels <= 0) return 0;
  if (channels != m_arrSensors.GetSize()) {
    AfxMessageBox("Error in reading MEG sensor");
    return 0;
  }
  if (channels != m_arrChannelNames.GetSize() || channels != m_arrShortNames.GetSize()) {
    AfxMessageBox("Error in reading channel name");
    return 0;
  }
  const INT64 prepared = marker ? marker->getTotalTrgMrkPts() : trials;
  if (prepared <= 0 || prepared > INT_MAX) return 0;
  if (!dataset->importTrialChannels(static_cast<int>(prepared), channels, &m_arrSensors, &m_arrElectrodes,
                                    &m_arrChannelNames, &m_arrShortNames, m_pDocument))
    return 0;
  if (!marker)
    readCtfMarkerFile(base);
  else
    dataset->getTrigManager()->copyNewTrigType(marker, false);
  releaseSensorLists();  // the trials hold their own copies
  readHeadCoilMeasured(base);
  readInfoDs(base + "infods");
  readClassFile(base);
  readBadSegments(base);
  readBadChannels(base);
  readPolhemusFile(base + "pos");
  readVirtualChannels(base);
  return 1;
}

int CCtfDatasetReader::checkCtfDataset(const CString& path, CMEGDataqv* dataset) {
  if (!dataset) return 0;
  m_pDataset = dataset;
  releaseSensorLists();
  const CString base = getFilePathBasic(path);
  dataset->setSessionName(getFileName(path));
  if (!readResourceFile(base)) return 0;
  readCtfElectrodeFile(base + "eeg");
  const CMEGRecordInfo& info = *dataset->getMEGRecordInfoqv();
  if (info.trials <= 0 || info.channels <= 0) return 0;
  if (info.channels != m_arrSensors.GetSize()) {
    AfxMessageBox("Error in reading MEG sensor");
    return 0;
  }
  if (info.channels != m_arrChannelNames.GetSize() || info.channels != m_arrShortNames.GetSize()) {
    AfxMessageBox("Error in reading channel name");
    return 0;
  }
  if (!dataset->importTrialChannels(1, info.channels, &m_arrSensors, &m_arrElectrodes, &m_arrChannelNames,
                                    &m_arrShortNames, m_pDocument))
    return 0;
  readCtfMarkerFile(base);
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

int CCtfDatasetReader::readMarkedTrials(const CString& path, CMarkerDataqv* marker) {
  if (!m_pDataset) return 0;
  SampleParts parts;
  if (!openSampleParts(path, parts)) return 0;
  try {
    const CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
    const int trials = info.trials, channels = info.channels;
    const INT64 samples = info.samplesPerTrial;
    CProgressqv progress;
    progress.showProgress(marker ? "Importing MEG data with triggers ..." : "Importing CTF MEG data T...");
    progress.setRange(0, trials);
    const size_t values = static_cast<size_t>(channels) * static_cast<size_t>(samples);
    if (!parts.canHold(static_cast<long double>(values) * sizeof(INT32))) return 1;  // no whole trial to read
    std::unique_ptr<INT32[]> block(new (std::nothrow) INT32[values]);
    if (!block) {
      AfxMessageBox("Allocate Memeory error! Is dataset too big?!");
      m_pDataset->openTrial(0);
      return 0;
    }
    int target = 0;
    for (int k = 0; k < trials; ++k) {
      progress.setPosition(k);
      if (!readBlock(parts, block.get(), values * sizeof(INT32))) break;  // the last trials stay empty
      if (marker && !marker->findTrial(k)) continue;
      samplesToHost(block.get(), values);
      m_pDataset->importCtfDataT(marker ? target : k, channels, samples, block.get());
      ++target;
    }
  } catch (const CFileException&) {
    // A device error while reading: what was read stays, as with a short part.
  }
  return 1;
}
