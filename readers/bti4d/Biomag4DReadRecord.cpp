// The data file's samples into trials, the dataset's record information and the event markers.
#include "readers/bti4d/Biomag4DRead.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

int CBiomag4DRead07RecordData::readPdfFile(const CString& path) {
  pdfFailure.Empty();
  CFile file;
  if (!openFileRead(path, file)) {
    pdfFailure = "it cannot be opened";
    return 0;
  }
  int ok = 0;
  try {
    ok = readPdfHeader(file);
    if (ok) ok = readPdfData(file);
  } catch (CFileException&) {
    pdfFailure = "it cannot be read";
    ok = 0;
  }
  file.Abort();
  return ok;
}

int CBiomag4DRead07RecordData::readPdfData(CFile& file) {
  if (!pdfHeaderRead) return 0;
  uint64_t start = 0, stored = 0;
  if (!CBiomag4DRead04PdfHdrBlock::headerOffset(file, start, &stored)) return 0;
  // The samples end where the header was written; the padding up to the aligned header is not
  // part of them (counting it would ask the size question for every file whose samples do not
  // end on a multiple of 8 bytes).
  m_fileBytes = file.GetLength();
  const uint64_t blockBytes = std::min<uint64_t>(stored, m_fileBytes);
  if (elementSize == 0) {
    pdfFailure.Format("its data format %d is none of 1 (16-bit integers), 2 (32-bit integers), 3 (32-bit floats) "
                      "and 4 (64-bit floats)",
                      static_cast<int>(pdf.dataFormat));
    return 0;
  }
  if (pdf.totalChannels <= 0) {
    pdfFailure = "its header lists no channel";
    return 0;
  }
  if (std::none_of(matchedChannels.begin(), matchedChannels.end(), [](int m) { return m >= 0; })) {
    pdfFailure = "none of its channels has a record in the configuration";
    return 0;
  }
  std::vector<uint8_t> block;
  if (!readAt(file, 0, blockBytes, block)) {
    pdfFailure = "its samples cannot be read";
    return 0;
  }
  const size_t width = static_cast<size_t>(elementSize);
  for (size_t i = 0; i + width <= block.size(); i += width) swapBytes(block.data() + i, width);
  const INT64 valueCount = static_cast<INT64>(block.size() / width);
  if (epochs.size() > 1) {
    CString q;
    q.Format("Would you like to integrate %d epochs to one epoch (trial)? ", static_cast<int>(epochs.size()));
    if (AfxMessageBox(q, MB_YESNO) == IDYES) return readEpochsToOneTrial(block.data(), valueCount);
  }
  return readEpochsToTrials(block.data(), valueCount);
}

INT64 CBiomag4DRead07RecordData::checkEpochPoints(INT64& minimum, INT64& maximum) {
  INT64 sum = 0;
  bool any = false;
  minimum = 0;
  maximum = 0;
  for (size_t i = 0; i < epochs.size(); ++i) {
    const INT64 n = epochs[i].points;
    sum += n;
    if (!any || n < minimum) minimum = n;
    if (!any || n > maximum) maximum = n;
    any = true;
  }
  if (minimum != maximum) {
    CString msg;
    msg.Format("Epoch data points are not equal:%I64d-%I64d", minimum, maximum);
    AfxMessageBox(msg);
  }
  return sum;
}

bool CBiomag4DRead07RecordData::confirmSize(INT64 sum, INT64 valueCount) {
  const INT64 n = pdf.totalChannels;
  const bool equal = n == 0 ? valueCount == 0 : sum >= 0 && sum <= valueCount / n && sum * n == valueCount;
  if (equal) return true;
  pdfFailure = "its samples do not fill the epochs and channels of its header";
  CString q;
  q.Format("Possible size error:%I64d %d == %I64d", sum, static_cast<int>(n), valueCount);
  if (AfxMessageBox(q, MB_YESNO) != IDYES) return false;
  // Going on fills what the block lacks with zeros, but never makes trials larger than the
  // whole file could hold: a damaged header must not claim the memory of the machine.
  const uint64_t perPoint = static_cast<uint64_t>(n) * static_cast<uint64_t>(elementSize);
  return sum >= 0 && perPoint > 0 && static_cast<uint64_t>(sum) <= m_fileBytes / perPoint;
}

double CBiomag4DRead07RecordData::channelFactor(int k) const {
  const int m = matchedChannels[static_cast<size_t>(k)];
  const BTI_CHANNEL_RECORD& c = channels[static_cast<size_t>(m)];
  const BTI_CHANNEL_REF& r = channelRefs[static_cast<size_t>(k)];
  const int t = c.type;
  double cal = 1.0;
  if (pdf.dataFormat == kBtiShort || pdf.dataFormat == kBtiLong) {
    if (t == 1 || t == 2 || t == 3 || t == 4 || t == 6 || t == 8)
      cal = static_cast<double>(c.unitsPerBit) * static_cast<double>(r.scale) / static_cast<double>(c.gain);
    else
      cal = c.unitsPerBit;
  } else {
    // Float samples carry no bits to count: they are scaled by the reference's scale times the
    // channel's gain, as MNE's reader of this format scales them.
    cal = static_cast<double>(r.scale) * static_cast<double>(c.gain);
  }
  double unit = 1.0;
  if (t == 1 || t == 3)
    unit = 1e15;  // tesla to femtotesla
  else if (t == 2)
    unit = 1e6;  // volt to microvolt
  else if (t == 4)
    unit = 20000.0;
  return cal * unit;
}

void CBiomag4DRead07RecordData::convertPoints(int k, const uint8_t* values, uint64_t blockBytes,
                                              uint64_t epochStart, INT64 count, double* out) {
  const double f = channelFactor(k);
  const bool useRaw = std::isnan(f);
  const uint64_t w = static_cast<uint64_t>(elementSize);
  const uint64_t n = static_cast<uint64_t>(pdf.totalChannels);
  const int32_t column = channelRefs[static_cast<size_t>(k)].columnIndex;
  if (column < 0 || static_cast<uint64_t>(column) >= n) return;  // the samples stay 0
  for (INT64 j = 0; j < count; ++j) {
    const uint64_t at = epochStart + static_cast<uint64_t>(j) * w * n + static_cast<uint64_t>(column) * w;
    if (at > blockBytes || w > blockBytes - at) break;
    const uint8_t* p = values + at;
    double v = 0.0;
    switch (pdf.dataFormat) {
      case kBtiShort: { int16_t x; std::memcpy(&x, p, 2); v = x; break; }
      case kBtiLong: { int32_t x; std::memcpy(&x, p, 4); v = x; break; }
      case kBtiFloat: { float x; std::memcpy(&x, p, 4); v = x; break; }
      default: { double x; std::memcpy(&x, p, 8); v = x; break; }
    }
    out[j] = useRaw ? v : v * f;
  }
}

int CBiomag4DRead07RecordData::readEpochsToTrials(const uint8_t* values, INT64 valueCount) {
  INT64 minimum = 0, maximum = 0;
  const INT64 sum = checkEpochPoints(minimum, maximum);
  if (minimum <= 0) {
    pdfFailure = "an epoch of it holds no samples";
    return 0;
  }
  setRecordInfo(dataset, true);
  if (!confirmSize(sum, valueCount)) return 0;
  const int n = pdf.totalChannels;
  const uint64_t blockBytes = static_cast<uint64_t>(valueCount) * static_cast<uint64_t>(elementSize);
  CProgressqv progress;
  progress.showProgress("Importing Biomag/4D data(M->N)...Please wait!");
  progress.setRange(0, static_cast<int>(epochs.size()));
  uint64_t epochStart = 0;
  int made = 0;
  for (size_t e = 0; e < epochs.size(); ++e) {
    const uint64_t epochBytes = static_cast<uint64_t>(epochs[e].points) * static_cast<uint64_t>(n) *
                                static_cast<uint64_t>(elementSize);
    // A trial that cannot be made fails the whole read: a dataset missing epochs is not the
    // recording. Each epoch's samples are kept as one block of doubles, channel after channel,
    // and the dataset makes its trial from them and the channels' model, which all epochs share
    // (their sensors and coils are kept once, not once an epoch, and no raw copy is made).
    std::unique_ptr<CMDTrialqv> t(new (std::nothrow) CMDTrialqv);
    if (!t || !t->allocateChannels(n)) {
      pdfFailure = "there is not enough memory for its samples";
      return 0;
    }
    std::vector<unsigned char> block;
    try {
      block.assign(static_cast<size_t>(n) * static_cast<size_t>(minimum) * sizeof(double), 0);
    } catch (const std::bad_alloc&) {
      pdfFailure = "there is not enough memory for its samples";
      return 0;
    }
    trial = t.get();
    dataset->checkInitChnlParam(t.get());
    setChannelSensors(t.get());
    double* samples = reinterpret_cast<double*>(block.data());
    for (int k = 0; k < n && k < static_cast<int>(matchedChannels.size()); ++k) {
      if (matchedChannels[static_cast<size_t>(k)] < 0) continue;
      convertPoints(k, values, blockBytes, epochStart, minimum, samples + static_cast<size_t>(k) * static_cast<size_t>(minimum));
    }
    t->setEegElectrodePosStd(1, 1);
    trial = nullptr;
    const auto bytes = CSampleBytes::hold(std::move(block));
    CRecordedTrial recorded{bytes, CSampleType::float64LE, n,
                            {{0, minimum, minimum * static_cast<INT64>(sizeof(double)), static_cast<INT64>(sizeof(double))}}};
    if (!bytes || !dataset->addRecordedTrial(std::move(t), std::move(recorded))) {
      pdfFailure = "there is not enough memory for its trials";
      return 0;
    }
    ++made;
    progress.setPosition(static_cast<int>(e));
    epochStart += epochBytes;
  }
  trial = nullptr;
  return 1;
}

int CBiomag4DRead07RecordData::readEpochsToOneTrial(const uint8_t* values, INT64 valueCount) {
  INT64 minimum = 0, maximum = 0;
  const INT64 sum = checkEpochPoints(minimum, maximum);
  setRecordInfo(dataset, false);
  if (!confirmSize(sum, valueCount)) return 0;
  if (sum <= 0 || minimum < 0) {
    pdfFailure = "an epoch of it holds no samples";
    return 0;
  }
  const int n = pdf.totalChannels;
  const uint64_t blockBytes = static_cast<uint64_t>(valueCount) * static_cast<uint64_t>(elementSize);
  auto* t = new (std::nothrow) CMDTrialqv;
  if (!t || !t->allocateChannels(n)) {
    delete t;
    pdfFailure = "there is not enough memory for its samples";
    return 0;
  }
  CMDChannelqv** chans = t->getAllChannelPt();
  for (int k = 0; k < n; ++k)
    if (!chans[k] || !chans[k]->initData(sum, true)) {
      delete t;
      pdfFailure = "there is not enough memory for its samples";
      return 0;
    }
  trial = t;
  dataset->checkInitChnlParam(t);
  setChannelSensors(t);
  CProgressqv progress;
  progress.showProgress("Importing Biomag/4D data(All->One)...Please wait!");
  progress.setRange(0, static_cast<int>(epochs.size()));
  uint64_t epochStart = 0;
  INT64 first = 0;
  for (size_t e = 0; e < epochs.size(); ++e) {
    const INT64 points = epochs[e].points;
    for (int k = 0; k < n && k < static_cast<int>(matchedChannels.size()); ++k) {
      if (matchedChannels[static_cast<size_t>(k)] < 0) continue;
      convertPoints(k, values, blockBytes, epochStart, points, chans[k]->getDataWave() + first);
    }
    first += points;
    epochStart += static_cast<uint64_t>(points) * static_cast<uint64_t>(n) * static_cast<uint64_t>(elementSize);
    progress.setPosition(static_cast<int>(e));
  }
  for (int k = 0; k < n; ++k) chans[k]->backup2RawData();
  t->setEegElectrodePosStd(1, 1);
  trial = nullptr;
  if (!dataset->addTrial(t, 0)) {
    delete t;
    pdfFailure = "there is not enough memory for its trials";
    return 0;
  }
  return 1;
}

int CBiomag4DRead07RecordData::setRecordInfo(CMEGDataqv* target, bool perTrial) {
  if (!target) return 0;
  CMEGRecordInfoqvProqv* info = target->getMEGRecordInfoqv();
  info->appName.Format("BTI(4D) software version:%d", static_cast<int>(config.version));
  // Items of this format without a field of their own go to the record's extension block.
  info->auxText1 = config.siteName;
  info->instruments = config.dapHostName;
  info->sensorFileName.Format("BTI(4D) %d", static_cast<int>(config.systemType));
  info->auxText2.Format("sys_options %d bytes", static_cast<int>(config.systemOptions));
  info->runDescription.Format("Power supply frequency:%d", static_cast<int>(config.supplyFrequency));
  info->runDescriptionLength = info->runDescription.GetLength();
  info->channels = config.totalChannels;
  info->auxDouble1 = config.systemFixedGain;
  info->auxDouble5 = config.voltsPerBit;
  info->auxInt1 = config.totalTransforms;
  info->auxInt2 = config.totalUserBlocks;
  info->auxInt3 = config.nextDerivedChannel;
  info->auxInt4 = pdf.version;
  info->dataDescription.Format("BTI(4D) file type:%s", pdf.fileType);
  info->auxText3.Format("Total associated files:%d last file index:%d", static_cast<int>(pdf.associatedFiles),
                        static_cast<int>(pdf.lastFileIndex));
  info->runTitle.Format("Acq Mode:%d", static_cast<int>(pdf.acqMode));
  info->trials = pdf.totalEpochs;
  info->trials4Avrg = pdf.inputEpochs;
  info->auxValue1 = pdf.totalEvents;
  info->auxValue2 = pdf.totalFixedEvents;
  info->collectionDescriptor.Format("X axis label%s", pdf.xLabel);
  info->auxInt5 = pdf.totalProcesses;
  info->dataOrigin.Format("Total Channel:%d total edit class:%d", static_cast<int>(pdf.totalChannels),
                          static_cast<int>(pdf.totalEditClasses));
  info->epochTime = static_cast<double>(pdf.samplePeriod) * 1000.0;
  if (!epochs.empty()) {
    INT64 points = 0;
    double duration = 0.0;
    for (const BTI_EPOCH& e : epochs) {
      points += e.points;
      duration += e.duration;
    }
    double rate = duration > 0.0 ? static_cast<double>(points) / duration : 0.0;
    // Durations that give no usable rate leave the header's sample period to say it.
    if (!(rate > 0.0) || !std::isfinite(rate)) {
      const double period = pdf.samplePeriod;
      rate = period > 0.0 && std::isfinite(1.0 / period) ? 1.0 / period : 1.0;
    }
    info->sampleRate = rate;
    info->orgSampleRate = rate;
    // One trial per epoch holds the shortest epoch's points, so that is the length of a trial.
    INT64 shortest = epochs[0].points;
    for (const BTI_EPOCH& e : epochs) shortest = std::min<INT64>(shortest, e.points);
    const INT64 samples = perTrial ? shortest : points;
    info->samplesPerTrial = samples;
    info->orgSamplesPerTrial = samples;
  }
  info->orgPreTrigPts = info->preTrigPts;
  return 1;
}

namespace {
// A position from a file's float fields: truncated toward zero, a value out of range held at the
// range's end and a value that is not a number taken as 0.
__int64 truncated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return static_cast<__int64>(9.2e18);
  if (v <= -9.2e18) return static_cast<__int64>(-9.2e18);
  return static_cast<__int64>(v);
}
}  // namespace

bool CBiomag4DRead07RecordData::addEventMarker(const BTI_EVENT& ev, double rate, int trialIndex) {
  const __int64 pre = truncated(static_cast<double>(ev.startLatency) * rate);
  CMarkerManagerqv* manager = dataset->getTrigManager();
  // The manager merges a marker into the first class of the same trigger value, which then only
  // widens its pre-trigger range. The classes are looked up by value here, so that the walk stays
  // linear however many classes the file's flags make.
  if (!m_trigClassesLoaded) {
    for (int i = 0; i < manager->getTotalMarkqv(); ++i)
      if (CMarkerDataqv* cls = manager->getMarker(i, false)) m_trigClasses.emplace(static_cast<int>(cls->getTrigV()), cls);
    m_trigClassesLoaded = true;
  }
  const auto known = m_trigClasses.find(ev.fixedEvent);
  if (known != m_trigClasses.end()) {
    CMarkerDataqv* cls = known->second;
    cls->m_nValueTolerance = 0;
    const long long d = std::llabs(static_cast<long long>(static_cast<int>(pre)) -
                                   static_cast<int>(cls->m_nPreRangeCentre));
    if (d > cls->m_nPreRangeDeviation) cls->m_nPreRangeDeviation = d;
    return true;
  }
  auto* marker = new (std::nothrow) CMarkerDataqv;
  auto* point = marker ? new (std::nothrow) MarkTrigClass : nullptr;
  if (!point) {
    delete marker;
    return false;
  }
  marker->m_strName = ev.name;
  marker->m_nPreRangeCentre = pre;
  marker->m_nPostRangeCentre = truncated(static_cast<double>(ev.endLatency) * rate);
  marker->m_nPreRangeDeviation = truncated(static_cast<double>(ev.step) * rate);
  marker->m_nPostRangeWidth = marker->m_nPreRangeDeviation;
  marker->m_nTrigValue = ev.fixedEvent;
  marker->m_nSourceValue = ev.fixedEvent;
  point->trial = trialIndex;
  point->timeBegin = static_cast<double>(ev.startLatency) * 1000.0;
  point->timeEnd = point->timeBegin;
  // The sample of the event's latency, as its time says: its ordinal times the rate would put
  // the mark at a sample that has nothing to do with when the event happened.
  point->ptBegin = pre;
  point->ptEnd = point->ptBegin;
  marker->m_arrMarkPts.Add(point);
  // No class of this value exists, so the manager adds a copy as a new class.
  const int before = manager->getTotalMarkqv();
  manager->copyNewTrigType(marker, false);
  delete marker;
  const int after = manager->getTotalMarkqv();
  if (after <= before) return false;
  m_trigClasses.emplace(ev.fixedEvent, manager->getMarker(after - 1, false));
  return true;
}

int CBiomag4DRead07RecordData::addEpochEventMarkers() {
  if (!dataset) return 0;
  for (size_t i = 0; i < epochs.size(); ++i) {
    const BTI_EPOCH& e = epochs[i];
    const double duration = e.duration > 0.0f ? e.duration : 1.0;
    const double rate = static_cast<double>(e.points) / duration;
    for (size_t n = 0; n < e.events.size(); ++n)
      if (!addEventMarker(e.events[n], rate, static_cast<int>(i))) return 0;
  }
  return 1;
}

int CBiomag4DRead07RecordData::addFixedEventMarkers() {
  if (!dataset) return 0;
  const double rate = dataset->getMEGRecordInfoqv()->sampleRate;
  // An event's trial is the first epoch j whose summed durations 0..j the start latency reaches.
  // Durations may be negative, so the sums are kept as running minima, which fall monotonically
  // and can be searched.
  std::vector<double> lowest(epochs.size());
  double end = 0.0;
  for (size_t j = 0; j < epochs.size(); ++j) {
    end += epochs[j].duration;
    lowest[j] = j == 0 ? end : std::min(lowest[j - 1], end);
  }
  for (size_t n = 0; n < fixedEvents.size(); ++n) {
    const BTI_EVENT& ev = fixedEvents[n];
    const double latency = ev.startLatency;
    const auto hit = std::partition_point(lowest.begin(), lowest.end(), [&](double v) { return !(latency >= v); });
    const int trialIndex = hit == lowest.end() ? 0 : static_cast<int>(hit - lowest.begin());
    if (!addEventMarker(ev, rate, trialIndex)) return 0;
  }
  return 1;
}
