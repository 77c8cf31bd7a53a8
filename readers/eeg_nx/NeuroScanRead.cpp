// The Neuroscan reader: header, electrode table, and the continuous, epoched and averaged forms.
#include "readers/eeg_nx/NeuroScanRead.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

template <class T>
T valueAt(const BYTE* raw, size_t offset) {
  T v;
  std::memcpy(&v, raw + offset, sizeof(T));
  return v;
}

char charAt(const BYTE* raw, size_t offset) { return static_cast<char>(raw[offset]); }

// A value that is not finite is stored as 0.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

void NEUROSCAN_Header::decode(const BYTE* raw) {
  nextFile = valueAt<INT32>(raw, 12);
  patientId = eegnx::fieldText(raw + 21, 20);
  operatorName = eegnx::fieldText(raw + 41, 20);
  doctor = eegnx::fieldText(raw + 61, 20);
  referral = eegnx::fieldText(raw + 81, 20);
  hospital = eegnx::fieldText(raw + 101, 20);
  patientName = eegnx::fieldText(raw + 121, 20);
  age = valueAt<int16_t>(raw, 141);
  sex = charAt(raw, 143);
  hand = charAt(raw, 144);
  medication = eegnx::fieldText(raw + 145, 20);
  patientState = eegnx::fieldText(raw + 185, 20);
  label = eegnx::fieldText(raw + 205, 20);
  date = eegnx::fieldText(raw + 225, 10);
  time = eegnx::fieldText(raw + 235, 12);
  meanAge = valueAt<float>(raw, 247);
  ageDeviation = valueAt<float>(raw, 251);
  compareFile = eegnx::fieldText(raw + 257, 38);
  sortFile = eegnx::fieldText(raw + 307, 46);
  events = valueAt<INT32>(raw, 353);
  sweepsExpected = valueAt<int16_t>(raw, 360);
  sweepsCompleted = valueAt<int16_t>(raw, 362);
  sweepsAccepted = valueAt<int16_t>(raw, 364);
  points = valueAt<int16_t>(raw, 368);
  channels = valueAt<int16_t>(raw, 370);
  rate = valueAt<WORD>(raw, 376);
  scale = valueAt<double>(raw, 378);
  ampSensitivity = valueAt<float>(raw, 438);
  trigType = charAt(raw, 472);
  trigValue = valueAt<float>(raw, 473);
  trigChannel = charAt(raw, 477);
  trigMask = valueAt<int16_t>(raw, 478);
  trigInterval = valueAt<float>(raw, 480);
  trigMin = valueAt<float>(raw, 484);
  trigMax = valueAt<float>(raw, 488);
  trigDirection = charAt(raw, 492);
  xMin = valueAt<float>(raw, 505);
  xMax = valueAt<float>(raw, 509);
  port = valueAt<WORD>(raw, 862);
  eventTablePos = valueAt<INT32>(raw, 886);
}

void NEUROSCAN_Electrode::decode(const BYTE* raw) {
  label = eegnx::fieldText(raw, 10);
  observations = valueAt<WORD>(raw, 15);
  baseline = valueAt<int16_t>(raw, 47);
  sensitivity = valueAt<float>(raw, 59);
  calibration = valueAt<float>(raw, 71);
}

void NEUROSCAN_Sweep::decode(const BYTE* raw) {
  accept = raw[0];
  type = valueAt<int16_t>(raw, 1);
  correct = valueAt<int16_t>(raw, 3);
  responseTime = valueAt<float>(raw, 5);
  response = valueAt<int16_t>(raw, 9);
}

int CNeuroScanRead::readNeuroScanCnt(const CString& path, CPtrArray* datasets, CDocument* document) {
  m_form = formCnt;
  return readInto(path, datasets, document);
}

int CNeuroScanRead::readNeuroScanEeg(const CString& path, CPtrArray* datasets, CDocument* document) {
  m_form = formEeg;
  return readInto(path, datasets, document);
}

int CNeuroScanRead::readNeuroScanAvg(const CString& path, CPtrArray* datasets, CDocument* document) {
  m_form = formAvg;
  return readInto(path, datasets, document);
}

int CNeuroScanRead::readFile() {
  CFile file;
  if (!openShared(file, m_strPath)) return 0;
  if (!readSetupHeader(file, m_header)) return 0;
  if (!readElectrodes(file, m_header)) return 0;
  switch (m_form) {
    case formCnt:
      readCntEvents(file, m_header);
      return readCntData(file, m_header, m_electrodes);
    case formEeg:
      ask32Bits(file, m_header);
      return readEegSweeps(file, m_header, m_electrodes);
    case formAvg:
      return readAvgData(file, m_header, m_electrodes);
  }
  return 0;
}

int CNeuroScanRead::readSetupHeader(CFile& file, NEUROSCAN_Header& header) {
  BYTE raw[NEUROSCAN_Header::size];
  if (readAt(file, 0, raw, sizeof raw) < sizeof raw) return 0;
  header.decode(raw);
  if (header.channels <= 0 || header.rate == 0) return 0;

  CMEGRecordInfoqvProqv* info = m_pDataset->getMEGRecordInfoqv();
  info->channels = header.channels;
  info->samplesPerTrial = info->orgSamplesPerTrial = header.points;
  info->sampleRate = info->orgSampleRate = header.rate;
  info->preTrigPts = info->orgPreTrigPts = static_cast<INT64>(static_cast<double>(header.rate) * header.xMin);
  info->epochTime = static_cast<double>(header.xMax) - header.xMin;
  info->operatorName = header.operatorName;
  info->runTitle = header.label;
  info->dataDate = header.date;
  info->dataTime = header.time;
  info->runDescription = header.compareFile;
  info->runDescriptionLength = header.compareFile.GetLength();
  info->dataDescription = header.sortFile;
  info->trials = header.sweepsAccepted;
  info->trialsDone = header.sweepsCompleted;
  info->trialsDisplay = header.sweepsExpected;
  info->triggerMode = header.trigType;
  info->triggerMask = header.trigMask;
  // The record keeps the Neuroscan patient and trigger values in its extension block.
  info->auxValue1 = header.events;
  info->auxText1 = header.patientId;
  info->auxText2 = header.patientName;
  info->auxText3 = header.doctor;
  info->auxText4 = header.referral;
  info->auxText5 = header.hospital;
  info->auxText6 = header.medication;
  info->auxText7 = header.patientState;
  info->auxShort1 = header.age;
  info->auxInt2 = static_cast<unsigned char>(header.sex);
  info->auxInt3 = static_cast<unsigned char>(header.hand);
  info->auxDouble1 = header.scale;
  info->auxInt4 = static_cast<int>(header.trigValue);
  info->auxInt5 = static_cast<unsigned char>(header.trigChannel);
  info->auxInt6 = static_cast<int>(header.trigInterval);
  info->auxInt7 = static_cast<int>(header.trigMin);
  info->auxInt8 = static_cast<int>(header.trigMax);
  info->auxInt9 = static_cast<unsigned char>(header.trigDirection);
  info->auxInt10 = header.port;
  return 1;
}

int CNeuroScanRead::readElectrodes(CFile& file, const NEUROSCAN_Header& header) {
  if (header.channels <= 0) return 0;
  const size_t n = static_cast<size_t>(header.channels);
  std::vector<BYTE> raw(n * NEUROSCAN_Electrode::size);
  if (readAt(file, NEUROSCAN_Header::size, raw.data(), raw.size()) < raw.size()) return 0;
  m_electrodes.assign(n, NEUROSCAN_Electrode());
  for (size_t i = 0; i < n; ++i) m_electrodes[i].decode(raw.data() + i * NEUROSCAN_Electrode::size);
  return 1;
}

int CNeuroScanRead::setupChannels(const std::vector<NEUROSCAN_Electrode>& electrodes, CMDTrialqv* trial) {
  if (!trial) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  const int count = std::min<int>(trial->getTotalChannel(), static_cast<int>(electrodes.size()));
  for (int i = 0; i < count; ++i) {
    CMDChannelqv* channel = channels[i];
    if (!channel) continue;
    const CString& name = electrodes[static_cast<size_t>(i)].label;
    channel->setChannelName(name, true);
    channel->setChannelName(name, false);
    eegnx::labelText(*channel) = name;
    setupChannelKindByName(channel, i, name, false);
  }
  return 1;
}

int CNeuroScanRead::prepareTrial(CMDTrialqv* trial) {
  if (!trial || !trial->allocateChannels(m_header.channels)) return 0;
  if (!m_pDataset->checkInitChnlParam(trial)) return 0;
  return setupChannels(m_electrodes, trial);
}

int CNeuroScanRead::readCntEvents(CFile& file, const NEUROSCAN_Header& header) {
  const ULONGLONG pos = static_cast<ULONGLONG>(static_cast<UINT32>(header.eventTablePos));
  BYTE head[5];
  if (header.eventTablePos < 0 || readAt(file, pos, head, sizeof head) < sizeof head) return 0;
  const BYTE type = head[0];
  INT32 size = 0;
  std::memcpy(&size, head + 1, 4);
  const size_t record = type == 1 ? 8 : 19;
  if (size <= 0) return 0;
  // Only the events the file really holds are read.
  const ULONGLONG length = file.GetLength();
  const ULONGLONG first = pos + 9;
  const ULONGLONG held = first < length ? length - first : 0;
  const size_t count = static_cast<size_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(size), held) / record);
  if (count == 0) return 0;
  std::vector<BYTE> table(count * record);
  const size_t got = readAt(file, first, table.data(), table.size());
  const size_t events = got / record;

  const INT64 n = header.channels;
  const INT64 dataStart = 75 * n + 900;
  CMarkerManagerqv* trig = m_pDataset->getTrigManager();
  int made = 0;
  for (size_t k = 0; k < events; ++k) {
    INT32 offset = 0;
    std::memcpy(&offset, table.data() + k * record + 4, 4);
    INT64 sample = (static_cast<INT64>(offset) - dataStart) / (2 * n);
    if (sample < 0) sample = 0;
    auto* cls = new (std::nothrow) CMarkerDataqv;
    auto* point = new (std::nothrow) MarkTrigClass;
    if (!cls || !point) {
      delete cls;
      delete point;
      return made;
    }
    CString name;
    name.Format("Event%d_%d", static_cast<int>(type), static_cast<int>(k));
    cls->m_strName = name;
    cls->m_strComments = name;
    cls->m_strSourceName = name;
    cls->m_nMainClass = type;
    cls->m_nSubType = static_cast<int>(k);
    cls->m_nTrigValue = static_cast<INT64>(k);
    cls->m_nAuxIndex = static_cast<int>(k);
    cls->m_nValueTolerance = static_cast<unsigned char>(header.trigDirection);
    // A continuous recording is one trial: every event belongs to trial 0.
    point->trial = 0;
    point->timeBegin = static_cast<double>(sample) / header.rate * 1000.0;
    point->timeEnd = point->timeBegin + 1.0;
    point->ptBegin = sample;
    point->ptEnd = sample + 1;
    cls->m_arrMarkPts.Add(point);
    if (trig->addFindMatchMarker(cls) == 1) delete cls;
    ++made;
  }
  return made;
}

int CNeuroScanRead::readCntData(CFile& file, const NEUROSCAN_Header& header,
                                const std::vector<NEUROSCAN_Electrode>& electrodes) {
  const INT64 n = header.channels;
  const INT64 dataStart = 75 * n + 900;
  const INT64 bytes = static_cast<INT64>(header.eventTablePos) - dataStart;
  const INT64 samples = bytes / (2 * n);
  if (samples <= 0) return 0;
  const ULONGLONG length = file.GetLength();
  // The question comes when the samples the header announces run past the end of the file.
  if (static_cast<ULONGLONG>(header.eventTablePos) > length &&
      AfxMessageBox("Data size > file size, continue?", MB_YESNO) != IDYES)
    return 0;

  // Only the bytes the file holds are read; the samples past them stay at 0 uV.
  const ULONGLONG held = length > static_cast<ULONGLONG>(dataStart) ? length - dataStart : 0;
  const size_t wanted = static_cast<size_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(samples * n * 2), held));
  std::vector<int16_t> raw(wanted / 2);
  const size_t got = readAt(file, static_cast<ULONGLONG>(dataStart), raw.data(), raw.size() * 2) / 2;

  if (!prepareTrial(m_pTrial)) return 0;
  CMDChannelqv** channels = m_pTrial->getAllChannelPt();
  for (INT64 j = 0; j < n; ++j) {
    if (!channels[j] || !channels[j]->initData(samples, true)) return 0;
  }
  CProgressqv progress;
  progress.showProgress("Import Neuroscan CNT data...Please wait!");
  progress.setRange(0, static_cast<int>(n));
  for (INT64 j = 0; j < n; ++j) {
    CMDChannelqv* channel = channels[j];
    const NEUROSCAN_Electrode& e = electrodes[static_cast<size_t>(j)];
    const double factor = e.factor();
    double* data = channel->getDataWave();
    for (INT64 k = 0; k < samples; ++k) {
      const INT64 index = k * n + j;
      if (static_cast<size_t>(index) >= got) break;
      data[k] = finiteOrZero(factor * (raw[static_cast<size_t>(index)] - e.baseline));
    }
    channel->backup2RawData();
    progress.setPosition(static_cast<int>(j + 1));
  }
  m_pTrial->setEegElectrodePosStd(1, 1);
  return handOverTrial();
}

void CNeuroScanRead::ask32Bits(CFile& file, const NEUROSCAN_Header& header) {
  m_b32Bits = false;
  const INT64 n = header.channels;
  const INT64 needed = ((n * header.points + 4) * header.sweepsCompleted * 4) + 75 * n + 900;
  const ULONGLONG length = file.GetLength();
  if (needed > 0 && length < static_cast<ULONGLONG>(needed)) return;
  bool marked = false;
  if (header.nextFile >= 1) {
    BYTE flag = 0;
    if (readAt(file, static_cast<ULONGLONG>(header.nextFile) + 52, &flag, 1) == 1) marked = flag == 1;
  }
  const char* question = marked ? "Read Neuroscan .EEG data as 32 Bits?" : "Read Neuroscan .EEG data in 32 Bits?";
  m_b32Bits = AfxMessageBox(question, MB_YESNO) == IDYES;
}

int CNeuroScanRead::addSweepMarker(const NEUROSCAN_Header& header, const NEUROSCAN_Sweep& sweep, int index) {
  auto* cls = new (std::nothrow) CMarkerDataqv;
  auto* point = new (std::nothrow) MarkTrigClass;
  if (!cls || !point) {
    delete cls;
    delete point;
    return 0;
  }
  CString name;
  name.Format("Trial%d Response accept%d", index, static_cast<int>(sweep.accept));
  cls->m_strName = name;
  cls->m_strComments = name;
  cls->m_strSourceName = name;
  cls->m_nMainClass = static_cast<unsigned char>(header.trigType);
  cls->m_nTrigValue = sweep.response;
  cls->m_nSubType = sweep.type;
  cls->m_nValueTolerance = static_cast<unsigned char>(header.trigDirection);
  point->trial = index;
  point->timeBegin = static_cast<double>(sweep.responseTime) * 1000.0;
  point->timeEnd = point->timeBegin + 1.0;
  const double at = static_cast<double>(header.rate) * sweep.responseTime;
  point->ptBegin = std::isfinite(at) ? static_cast<INT64>(at) : 0;
  point->ptEnd = point->ptBegin + 1;
  cls->m_arrMarkPts.Add(point);
  if (m_pDataset->getTrigManager()->addFindMatchMarker(cls) == 1) delete cls;
  return 1;
}

int CNeuroScanRead::readEegSweeps(CFile& file, const NEUROSCAN_Header& header,
                                  const std::vector<NEUROSCAN_Electrode>& electrodes) {
  const INT64 n = header.channels;
  const INT64 width = m_b32Bits ? 4 : 2;
  const INT64 values = n * header.points;
  if (values <= 0) return 0;
  const INT64 dataStart = 75 * n + 900;
  const INT64 sweepBytes = width * values + static_cast<INT64>(NEUROSCAN_Sweep::size);
  const INT64 length = static_cast<INT64>(file.GetLength());
  const INT64 room = length > dataStart ? (length - dataStart) / sweepBytes : 0;
  const INT64 sweeps = std::min<INT64>(room, header.sweepsCompleted);
  // A file without one whole sweep has nothing to read.
  if (sweeps <= 0) return 0;

  CProgressqv progress;
  progress.showProgress("Import Neuroscan EEG data...Please wait!");
  progress.setRange(0, static_cast<int>(m_b32Bits ? header.sweepsExpected : sweeps));
  std::vector<BYTE> buffer(static_cast<size_t>(width * values));
  int read = 0;
  for (INT64 i = 0; i < sweeps; ++i) {
    const ULONGLONG start = static_cast<ULONGLONG>(dataStart + i * sweepBytes);
    BYTE head[NEUROSCAN_Sweep::size];
    if (readAt(file, start, head, sizeof head) < sizeof head) break;
    if (readAt(file, start + sizeof head, buffer.data(), buffer.size()) < buffer.size()) break;
    NEUROSCAN_Sweep sweep;
    sweep.decode(head);
    if (i > 0) {
      delete m_pTrial;
      m_pTrial = new (std::nothrow) CMDTrialqv;
    }
    if (!prepareTrial(m_pTrial)) return 0;
    addSweepMarker(header, sweep, static_cast<int>(i));
    m_pTrial->reservedValue2 = sweep.accept;
    CMDChannelqv** channels = m_pTrial->getAllChannelPt();
    for (INT64 j = 0; j < n; ++j) {
      CMDChannelqv* channel = channels[j];
      if (!channel || !channel->initData(header.points, true)) break;
      const NEUROSCAN_Electrode& e = electrodes[static_cast<size_t>(j)];
      const double factor = e.factor();
      double* data = channel->getDataWave();
      for (INT64 k = 0; k < header.points; ++k) {
        const size_t index = static_cast<size_t>(k * n + j);
        const double raw = m_b32Bits ? static_cast<double>(valueAt<INT32>(buffer.data(), index * 4))
                                     : static_cast<double>(valueAt<int16_t>(buffer.data(), index * 2));
        data[k] = finiteOrZero(factor * (raw - e.baseline));
      }
      channel->backup2RawData();
    }
    m_pTrial->setEegElectrodePosStd(1, 1);
    if (!handOverTrial()) return 0;
    ++read;
    progress.setPosition(static_cast<int>(i + 1));
  }
  return read > 0 ? 1 : 0;
}

int CNeuroScanRead::readAvgData(CFile& file, const NEUROSCAN_Header& header,
                                const std::vector<NEUROSCAN_Electrode>& electrodes) {
  if (!prepareTrial(m_pTrial)) return 0;
  const INT64 n = header.channels;
  const INT64 dataStart = 75 * n + 900;
  const INT64 length = static_cast<INT64>(file.GetLength());
  const INT64 estimate = ((length - dataStart) / n - 5) / 4;
  INT64 points = header.points;
  if (estimate < points &&
      AfxMessageBox("Sample may be big than file size, use estimate size?", MB_YESNO) == IDYES)
    points = estimate;
  if (points <= 0) return 0;

  CProgressqv progress;
  progress.showProgress("Import Neuroscan data...Please wait!");
  progress.setRange(0, header.sweepsCompleted);
  CMDChannelqv** channels = m_pTrial->getAllChannelPt();
  std::vector<float> values(static_cast<size_t>(points));
  std::vector<double> scaled(static_cast<size_t>(points));
  ULONGLONG at = static_cast<ULONGLONG>(dataStart);
  for (INT64 j = 0; j < n; ++j) {
    BYTE head[5];
    if (readAt(file, at, head, sizeof head) < sizeof head) return 0;
    at += sizeof head;
    const size_t bytes = values.size() * sizeof(float);
    if (readAt(file, at, values.data(), bytes) < bytes) break;
    at += bytes;
    const NEUROSCAN_Electrode& e = electrodes[static_cast<size_t>(j)];
    const double factor = e.observations ? static_cast<double>(e.calibration) / e.observations : 1.0;
    for (size_t k = 0; k < values.size(); ++k) scaled[k] = finiteOrZero(values[k] * factor);
    if (channels[j]) channels[j]->addData(points, scaled.data());
    progress.setPosition(static_cast<int>(j + 1));
  }
  m_pTrial->setEegElectrodePosStd(1, 1);
  return handOverTrial();
}
