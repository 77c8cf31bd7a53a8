// The Neuroscan reader: header, electrode table, and the continuous, epoched and averaged forms.
#include "readers/eeg_nx/NeuroScanRead.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>

namespace {

// Reads Neuroscan recordings into trials of a dataset: a setup header, one 75-byte electrode
// record a channel, then samples from byte 900 + 75 * channels. The public reads differ only in
// the form they set, and readFile branches on it after the header and electrode table are decoded.
// Those two fill m_header and m_electrodes, which the later steps use for sizes, names and
// scaling. Continuous files become one trial, epoched files one trial a sweep, and averaged files
// one trial stored channel by channel. Fatal problems end in refuse, while partial losses are
// reported through note and the read goes on.
template <class T>
T valueAt(const BYTE* raw, size_t offset) {
  T v;
  // Many fields sit at odd offsets, such as the float at 247, so the bytes are copied instead of
  // read through a cast pointer. They are taken in the host's byte order.
  std::memcpy(&v, raw + offset, sizeof(T));
  return v;
}

char charAt(const BYTE* raw, size_t offset) { return static_cast<char>(raw[offset]); }

// A value that is not finite is stored as 0.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// Each field is picked from a fixed byte offset, so raw must hold at least 890 bytes: the last
// field is four bytes at 886. Nothing is checked here; readSetupHeader judges the values.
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
  // The rate is unsigned, so 40000 stays 40000. Points and channels are signed: a stored 40000
  // would come out as -25536, which the checks for values of 0 or less catch.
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
  samplesWritten = valueAt<INT32>(raw, 864);
  eventTablePos = valueAt<INT32>(raw, 886);
}

// Needs 75 bytes. The baseline is subtracted from the samples of continuous and epoched files,
// while averaged files are scaled by calibration and observations instead.
void NEUROSCAN_Electrode::decode(const BYTE* raw) {
  label = eegnx::fieldText(raw, 10);
  observations = valueAt<WORD>(raw, 15);
  baseline = valueAt<int16_t>(raw, 47);
  sensitivity = valueAt<float>(raw, 59);
  calibration = valueAt<float>(raw, 71);
}

// Needs 11 bytes. The response time is in seconds; addSweepMarker turns it into milliseconds and
// sample points.
void NEUROSCAN_Sweep::decode(const BYTE* raw) {
  accept = raw[0];
  type = valueAt<int16_t>(raw, 1);
  correct = valueAt<int16_t>(raw, 3);
  responseTime = valueAt<float>(raw, 5);
  response = valueAt<int16_t>(raw, 9);
}

int CNeuroScanRead::readNeuroScanCnt(const CString& path, CPtrArray* datasets, CDocument* document) {
  // The form has to be set before readInto, as readFile branches on it.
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
      // Must come before the events and the samples: it sets m_nCntSamples, which bounds both.
      if (!checkCntData(file, m_header)) return 0;
      // The result is not tested, so a missing or unusable event table does not stop the samples
      // from being read.
      readCntEvents(file, m_header);
      return readCntData(file, m_header, m_electrodes);
    case formEeg:
      // Sets m_b32Bits first, because the byte length of every sweep depends on it.
      ask32Bits(file, m_header);
      return readEegSweeps(file, m_header, m_electrodes);
    case formAvg:
      return readAvgData(file, m_header, m_electrodes);
  }
  return 0;
}

int CNeuroScanRead::refuseHeader(const char* what) {
  CString text;
  text.Format("%s cannot be read: %s.", m_strPath, what);
  return refuse(text);
}

// Refuses a header that later steps could not calculate with, then copies its values into the
// dataset's record.
int CNeuroScanRead::readSetupHeader(CFile& file, NEUROSCAN_Header& header) {
  BYTE raw[NEUROSCAN_Header::size];
  if (readAt(file, 0, raw, sizeof raw) < sizeof raw) return refuseHeader("its header is cut short");
  header.decode(raw);
  // Frame sizes are multiples of the channel count and are divided by later, so it must be
  // positive.
  if (header.channels <= 0) return refuseHeader("its header gives no channels");
  // Event times are divided by the rate.
  if (header.rate == 0) return refuseHeader("its header gives no sampling rate");

  CMEGRecordInfoqvProqv* info = m_pDataset->getMEGRecordInfoqv();
  info->channels = header.channels;
  // Provisional for continuous and averaged files, whose readers replace it with the sample count
  // they really use.
  info->samplesPerTrial = info->orgSamplesPerTrial = header.points;
  info->sampleRate = info->orgSampleRate = header.rate;
  // The sign of xMin is kept: 1000 Hz with an xMin of -0.5 s gives -500 points.
  info->preTrigPts = info->orgPreTrigPts = eegnx::toInt64(static_cast<double>(header.rate) * header.xMin);
  // Widened to double before subtracting; -0.5 to 1.5 gives 2.0 seconds.
  info->epochTime = static_cast<double>(header.xMax) - header.xMin;
  info->operatorName = header.operatorName;
  info->runTitle = header.label;
  info->dataDate = header.date;
  info->dataTime = header.time;
  info->runDescription = header.compareFile;
  info->runDescriptionLength = header.compareFile.GetLength();
  info->dataDescription = header.sortFile;
  // Only recorded here. The epoched reader goes by the completed count and also reads sweeps that
  // were not accepted.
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
  // Sex and handedness are one-character texts of the header (none for a zero byte).
  info->auxText8 = header.sex ? eegnx::systemText(std::string_view(&header.sex, 1)) : CString();
  info->auxText9 = header.hand ? eegnx::systemText(std::string_view(&header.hand, 1)) : CString();
  info->auxDouble2 = header.meanAge;
  info->auxDouble3 = header.ageDeviation;
  info->auxDouble1 = header.scale;
  info->auxDouble4 = header.ampSensitivity;
  info->auxInt4 = eegnx::toInt(header.trigValue);
  // The cast keeps byte values above 127 positive whether or not char is signed: 0xFF becomes 255,
  // not -1.
  info->auxInt5 = static_cast<unsigned char>(header.trigChannel);
  info->auxInt6 = eegnx::toInt(header.trigInterval);
  info->auxInt7 = eegnx::toInt(header.trigMin);
  info->auxInt8 = eegnx::toInt(header.trigMax);
  info->auxInt9 = static_cast<unsigned char>(header.trigDirection);
  info->auxInt10 = header.port;
  return 1;
}

int CNeuroScanRead::readElectrodes(CFile& file, const NEUROSCAN_Header& header) {
  if (header.channels <= 0) return refuseHeader("its header gives no channels");
  const size_t n = static_cast<size_t>(header.channels);
  std::vector<BYTE> raw(n * NEUROSCAN_Electrode::size);
  // The table is read whole or refused, so m_electrodes has exactly one entry a channel. The
  // sample readers rely on this and index it by channel number without a bounds check.
  if (readAt(file, NEUROSCAN_Header::size, raw.data(), raw.size()) < raw.size())
    return refuseHeader("its electrode table is cut short");
  m_electrodes.assign(n, NEUROSCAN_Electrode());
  for (size_t i = 0; i < n; ++i) m_electrodes[i].decode(raw.data() + i * NEUROSCAN_Electrode::size);
  return 1;
}

int CNeuroScanRead::setupChannels(const std::vector<NEUROSCAN_Electrode>& electrodes, CMDTrialqv* trial) {
  if (!trial) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  // Channels and electrodes are paired by position, and the smaller count keeps the loop inside
  // both lists.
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

// Gives a trial its channels, parameters and names, but no sample storage; the sample readers see
// to that. It uses m_header and m_electrodes, so both must be read first. A null trial returns 0,
// which lets callers report a failed allocation and a failed setup alike.
int CNeuroScanRead::prepareTrial(CMDTrialqv* trial) {
  if (!trial || !trial->allocateChannels(m_header.channels)) return 0;
  if (!m_pDataset->checkInitChnlParam(trial)) return 0;
  return setupChannels(m_electrodes, trial);
}

// Works out how many whole frames lie between the start of the samples and the event table. With
// 32 channels the samples start at 75 * 32 + 900 = 3300 and a frame is 64 bytes, so an event table
// at 643300 leaves 640000 bytes, or 10000 samples a channel. The count goes to m_nCntSamples, and
// a message about lost data to m_strDropped.
int CNeuroScanRead::checkCntData(CFile& file, const NEUROSCAN_Header& header) {
  const INT64 n = header.channels;
  const INT64 dataStart = 75 * n + 900;
  const INT64 frame = 2 * n;
  const INT64 bytes = static_cast<INT64>(header.eventTablePos) - dataStart;
  CString text;
  auto ll = [](INT64 v) { return static_cast<long long>(v); };
  if (bytes <= 0) return refuseHeader("its header puts the end of the samples before their start");
  m_nCntSamples = bytes / frame;
  if (m_nCntSamples <= 0) {
    text.Format("%s cannot be read: its header gives %lld bytes of samples, less than one frame of its %lld channels.",
                m_strPath, ll(bytes), ll(n));
    return refuse(text);
  }
  // A recorder that counted its samples says so: twice the frames are 32-bit samples.
  if (header.samplesWritten > 0 && header.samplesWritten != m_nCntSamples &&
      2 * static_cast<INT64>(header.samplesWritten) == m_nCntSamples) {
    // For example, 5000 samples written against 10000 two-byte frames means that each value takes
    // four bytes.
    text.Format("%s holds 32-bit samples, which this reader cannot read.", m_strPath);
    return refuse(text);
  }
  // A file cut short (in transfer, or a recording stopped hard) keeps the whole frames it
  // holds; its event table, which followed the samples, went with the rest.
  const INT64 length = static_cast<INT64>(file.GetLength());
  if (static_cast<INT64>(header.eventTablePos) > length) {
    // Whole frames only. With 32 channels and a length of 323330, the 320030 bytes after 3300 hold
    // 5000 frames with 30 bytes over. A file that ends before its samples start counts as holding
    // none.
    const INT64 held = length > dataStart ? (length - dataStart) / frame : 0;
    if (held <= 0) {
      text.Format("%s is cut short: it holds not one whole sample frame of its %lld channels.", m_strPath, ll(n));
      return refuse(text);
    }
    const INT64 rest = (length - dataStart) % frame;
    // The message is stored, not shown: readCntData notes it once the trial is handed over, so a
    // file refused later does not also report dropped samples.
    m_strDropped.Format("%s is cut short: it holds %lld of the %lld samples a channel that its header gives", m_strPath,
                        ll(held), ll(m_nCntSamples));
    CString part;
    if (rest != 0) part.Format(" (its last sample frame has %lld of its %lld bytes)", ll(rest), ll(frame));
    m_strDropped += part + ", and not its event table: the rest of the samples and the events were dropped.";
    // From here on the lower count limits the sample read as well.
    m_nCntSamples = held;
  } else if (bytes % frame != 0) {
    m_strDropped.Format("%s gives %lld bytes of samples, which end inside a sample frame: its %lld whole samples a "
                        "channel are read and the last %lld bytes were dropped.",
                        m_strPath, ll(bytes), ll(m_nCntSamples), ll(bytes % frame));
  }
  return 1;
}

// Turns the event table into marker classes and returns how many events were placed. The table
// opens with a type byte and a four-byte size, and its records begin nine bytes in.
int CNeuroScanRead::readCntEvents(CFile& file, const NEUROSCAN_Header& header) {
  const ULONGLONG pos = static_cast<ULONGLONG>(static_cast<UINT32>(header.eventTablePos));
  BYTE head[5];
  CString text;
  if (header.eventTablePos < 0) return 0;
  if (readAt(file, pos, head, sizeof head) < sizeof head) {
    // Cut short after its samples: the events are what went.
    if (pos <= file.GetLength()) {
      // When the position lies past the end of the file nothing is said here, because checkCntData
      // has already put that loss into m_strDropped.
      text.Format("%s ends before its event table: it is read without events.", m_strPath);
      note(text);
    }
    return 0;
  }
  const BYTE type = head[0];
  INT32 size = 0;
  std::memcpy(&size, head + 1, 4);
  // A table that gives no bytes of events is passed over without a note.
  if (size <= 0) return 0;
  if (type < 1 || type > 3) {
    text.Format("The event table of %s is of the unknown type %d; its events are left out.", m_strPath,
                static_cast<int>(type));
    note(text);
    return 0;
  }
  // Only the first eight bytes of a record are used below, and both lengths have them in the same
  // layout.
  const size_t record = type == 1 ? 8 : 19;
  // Only the events the file really holds are read.
  const ULONGLONG length = file.GetLength();
  // Skips the five bytes read above and four more that are not used.
  const ULONGLONG first = pos + 9;
  const ULONGLONG held = first < length ? length - first : 0;
  // Limiting the size by the bytes present also keeps a wrong size field from causing a huge
  // allocation. A size of 80 with 8-byte records lists 10 events; if only 50 bytes are left, 6 are
  // read.
  const size_t count = static_cast<size_t>(std::min<ULONGLONG>(static_cast<ULONGLONG>(size), held) / record);
  std::vector<BYTE> table(count * record);
  const size_t events = count ? readAt(file, first, table.data(), table.size()) / record : 0;
  // A file cut short in its event table: the events it holds are read, and the rest said.
  const size_t listed = static_cast<size_t>(size) / record;
  if (events < listed) {
    text.Format("%s ends inside its event table: %d of its %d events are read, the rest were dropped.", m_strPath,
                static_cast<int>(events), static_cast<int>(listed));
    note(text);
  }
  if (events == 0) return 0;

  // An event's offset is the file position after the sample it belongs to: the sample is one
  // less than the frames before that position. A type 3 table counts that position in frames.
  // One class for each stimulus code and for each response key, in the order of their first
  // events.
  const INT64 n = header.channels;
  const INT64 dataStart = 75 * n + 900;
  // kind: 0 a stimulus, 1 a response pad key, 2 a keyboard key, 3 a response without a key.
  struct Key {
    int kind;
    int code;
    bool operator<(const Key& o) const { return kind != o.kind ? kind < o.kind : code < o.code; }
  };
  // The map finds a class by its key, while classes.items holds the same pointers in the order
  // they were made.
  std::map<Key, CMarkerDataqv*> byKey;
  eegnx::OwnedClasses classes;
  int early = 0, late = 0;
  for (size_t k = 0; k < events; ++k) {
    const BYTE* r = table.data() + k * record;
    const WORD stimulus = valueAt<WORD>(r, 0);
    const BYTE keyboard = r[2];
    // Only the low four bits are the pad key: 0x83 gives key 3.
    const BYTE keypad = r[3] & 0x0F;
    const INT32 offset = valueAt<INT32>(r, 4);
    // Widened before multiplying, since a frame number times the frame size can exceed 32 bits.
    const INT64 position = type == 3 ? static_cast<INT64>(offset) * 2 * n : static_cast<INT64>(offset);
    const INT64 before = position - dataStart;
    // Division is rounded down for negative distances too, where plain integer division would
    // round towards zero. With 2 channels the data starts at 1050 and a frame is 4 bytes: offset
    // 1058 is 8 bytes in, so 2 - 1 = sample 1, while offset 1050 gives -1 and counts as early.
    const INT64 sample = (before >= 0 ? before / (2 * n) : -((-before + 2 * n - 1) / (2 * n))) - 1;
    // An event filed before the first sample belongs to none of the data.
    if (sample < 0) {
      ++early;
      continue;
    }
    // For a file whose samples were cut or rounded down, this is the count of samples kept.
    if (sample >= m_nCntSamples) {
      ++late;
      continue;
    }
    // The first nonzero code wins, so a record with stimulus 5 and pad key 2 is filed under
    // stimulus 5 alone.
    const Key key = stimulus != 0 ? Key{0, stimulus}
                    : keypad != 0 ? Key{1, keypad}
                    : keyboard != 0 ? Key{2, keyboard}
                                    : Key{3, 0};
    // A reference into the map: assigning cls below also fills the map entry, so the next event
    // with this key finds the class.
    CMarkerDataqv*& cls = byKey[key];
    if (!cls) {
      // The slot is added before the class is made, so a push_back that throws cannot strand a new
      // class.
      classes.items.push_back(nullptr);
      cls = classes.items.back() = new CMarkerDataqv;
      const bool response = key.kind != 0;
      cls->m_strComments = response ? "Response" : "Stimulus";
      // A response names the pad key or the keyboard key that gave it.
      if (key.kind == 1)
        cls->m_strName.Format("KeyPad Response %d", key.code);
      else if (key.kind == 2)
        cls->m_strName.Format("Keyboard Response %d", key.code);
      else
        cls->m_strName.Format("%d", key.code);
      // Key names already say what they are and are used alone. The others get the comment in
      // front: stimulus 5 becomes "Stimulus 5", and a response without a key "Response 0".
      cls->m_strSourceName = key.kind == 1 || key.kind == 2 ? cls->m_strName : cls->m_strComments + " " + cls->m_strName;
      cls->m_nSubType = response ? 1 : 0;
      cls->m_nMainClass = type;
      cls->m_nTrigValue = key.code;
      cls->m_nAuxIndex = static_cast<int>(classes.items.size() - 1);
      cls->m_nValueTolerance = static_cast<unsigned char>(header.trigDirection);
      cls->m_dSampleRate = header.rate;
    }
    // A continuous recording is one trial: every event is a point of trial 0.
    auto* point = new MarkTrigClass;
    point->trial = 0;
    // Milliseconds from the first sample: sample 500 at 250 Hz is 2000.0. Begin and end are equal,
    // so the event has no length.
    point->timeBegin = point->timeEnd = static_cast<double>(sample) / header.rate * 1000.0;
    point->ptBegin = point->ptEnd = sample;
    cls->m_arrMarkPts.Add(point);
  }
  const int made = static_cast<int>(events) - early - late;
  // Handed over once, after the loop, when each class has all its points.
  m_pDataset->getTrigManager()->addFindMatchMarkers(classes.items);
  const int total = static_cast<int>(events);
  if (early > 0 && late > 0) {
    text.Format("%d of the %d events of %s lie before the start of its data and %d past its end; they are left out.",
                early, total, m_strPath, late);
    note(text);
  } else if (early > 0) {
    text.Format("%d of the %d events of %s lie before the start of its data and are left out.", early, total,
                m_strPath);
    note(text);
  } else if (late > 0) {
    text.Format("%d of the %d events of %s lie past the end of its data and are left out.", late, total, m_strPath);
    note(text);
  }
  return made;
}

// Fills the single trial of a continuous file in one of two ways: from the mapped file, or by
// copying all samples into memory. Both subtract the baseline, apply the factor and store 0 for
// results that are not finite, so a change to the scaling belongs in both.
int CNeuroScanRead::readCntData(CFile& file, const NEUROSCAN_Header& header,
                                const std::vector<NEUROSCAN_Electrode>& electrodes) {
  const INT64 n = header.channels;
  const INT64 dataStart = 75 * n + 900;
  const INT64 samples = m_nCntSamples;
  if (samples <= 0) return 0;
  CMEGRecordInfoqvProqv* info = m_pDataset->getMEGRecordInfoqv();
  // Replaces the header's points with the count that checkCntData found.
  info->samplesPerTrial = info->orgSamplesPerTrial = samples;
  // Both ways end here, after the hand-over, so the stored message is noted only for data that was
  // taken in.
  auto finishRead = [&]() {
    if (!m_strDropped.IsEmpty()) note(m_strDropped);
    return 1;
  };

  // The frames stay in the file, mapped, when it holds them all: the dataset makes the trial
  // from there whenever it opens it, each stored value then taken from its channel's baseline
  // and scaled as below.
  std::shared_ptr<const CSampleBytes> mapped = mapSamples(m_strPath);
  // No mapping, or one too short for all frames, falls through to the copying way below.
  if (mapped && samples * n * 2 <= static_cast<INT64>(mapped->size()) - dataStart) {
    if (!prepareTrial(m_pTrial)) return refuse(CString("Out of  memory!"));
    CRecordedTrial recorded;
    recorded.bytes = std::move(mapped);
    recorded.type = CSampleType::int16LE;
    recorded.channels = static_cast<int>(n);
    // Samples are interleaved: neighbouring channels lie 2 bytes apart, and successive samples of
    // one channel 2 * n bytes.
    recorded.runs.push_back(CSampleRun{static_cast<size_t>(dataStart), samples, 2, 2 * n});
    std::vector<double> factors(static_cast<size_t>(n));
    std::vector<double> baselines(static_cast<size_t>(n));
    for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
      factors[j] = electrodes[j].factor();
      baselines[j] = electrodes[j].baseline;
    }
    // Factors and baselines are captured by copy, because the function can run when the trial is
    // opened again, long after this method's locals are gone.
    auto finish = [factors, baselines](CMDTrialqv& trial) {
      CMDChannelqv** channels = trial.getAllChannelPt();
      // The trial's own channel count is checked, since the function gets whatever trial it is
      // called with.
      const size_t count = std::min(factors.size(), static_cast<size_t>(std::max(trial.getTotalChannel(), 0)));
      for (size_t j = 0; channels && j < count; ++j) {
        CMDChannelqv* channel = channels[j];
        double* data = channel ? channel->getDataWave() : nullptr;
        if (!data) continue;
        for (INT64 k = 0; k < channel->getTotalSample(); ++k)
          data[k] = finiteOrZero(factors[j] * (data[k] - baselines[j]));
        // Called after the loop, so it works on scaled values, as in the copying way.
        channel->backup2RawData();
      }
      return true;
    };
    m_pTrial->setEegElectrodePosStd(1, 1);
    if (!handOverRecordedTrial(std::move(recorded), {}, finish)) return refuse(CString("Out of  memory!"));
    return finishRead();
  }

  std::vector<int16_t> raw(static_cast<size_t>(samples * n));
  if (readAt(file, static_cast<ULONGLONG>(dataStart), raw.data(), raw.size() * 2) < raw.size() * 2) {
    CString text;
    text.Format("The samples of %s could not be read whole.", m_strPath);
    return refuse(text);
  }

  if (!prepareTrial(m_pTrial)) return refuse(CString("Out of  memory!"));
  // Every channel gets its storage before any is filled, so the loop below can use the pointers
  // without checking them.
  CMDChannelqv** channels = m_pTrial->getAllChannelPt();
  for (INT64 j = 0; j < n; ++j) {
    if (!channels[j] || !channels[j]->initData(samples, true)) return refuse(CString("Out of  memory!"));
  }
  CProgressqv progress;
  progress.showProgress("Import Neuroscan CNT data...Please wait!");
  progress.setRange(0, static_cast<int>(n));
  for (INT64 j = 0; j < n; ++j) {
    CMDChannelqv* channel = channels[j];
    const NEUROSCAN_Electrode& e = electrodes[static_cast<size_t>(j)];
    const double factor = e.factor();
    double* data = channel->getDataWave();
    // Starts at the channel's own value in the first frame and steps by a whole frame: channel 3
    // of 32 takes values 3, 35, 67 and so on.
    const int16_t* p = raw.data() + j;
    // The difference is computed as int, so it cannot overflow 16 bits. A raw 120 with baseline 20
    // and factor 0.5 becomes 50.
    for (INT64 k = 0; k < samples; ++k, p += n) data[k] = finiteOrZero(factor * (*p - e.baseline));
    channel->backup2RawData();
    progress.setPosition(static_cast<int>(j + 1));
  }
  m_pTrial->setEegElectrodePosStd(1, 1);
  if (!handOverTrial()) return refuse(CString("Out of  memory!"));
  return finishRead();
}

// Settles the sample width. A file too short for 32-bit sweeps is taken as 16-bit without asking;
// otherwise the user decides.
void CNeuroScanRead::ask32Bits(CFile& file, const NEUROSCAN_Header& header) {
  m_b32Bits = false;
  const INT64 n = header.channels;
  // Samples plus 16 bytes a sweep at four bytes a value. For 32 channels, 100 points and 10
  // sweeps: (3200 + 4) * 10 * 4 + 3300 = 131460 bytes.
  const INT64 needed = ((n * header.points + 4) * header.sweepsCompleted * 4) + 75 * n + 900;
  const ULONGLONG length = file.GetLength();
  if (needed > 0 && length < static_cast<ULONGLONG>(needed)) return;
  bool marked = false;
  if (header.nextFile >= 1) {
    BYTE flag = 0;
    // The flag byte changes only the wording of the question, not the answer.
    if (readAt(file, static_cast<ULONGLONG>(header.nextFile) + 52, &flag, 1) == 1) marked = flag == 1;
  }
  const char* question = marked ? "Read Neuroscan .EEG data as 32 Bits?" : "Read Neuroscan .EEG data in 32 Bits?";
  m_b32Bits = AfxMessageBox(question, MB_YESNO) == IDYES;
}

// Makes one class with a single point for each sweep and collects it in m_sweepClasses, which
// readEegSweeps hands over after its last sweep. The index is the zero-based trial number.
int CNeuroScanRead::addSweepMarker(const NEUROSCAN_Header& header, const NEUROSCAN_Sweep& sweep, int index) {
  m_sweepClasses.items.push_back(nullptr);
  auto* cls = m_sweepClasses.items.back() = new CMarkerDataqv;
  CString name;
  name.Format("Trial%d Response accept%d", index, static_cast<int>(sweep.accept));
  cls->m_strName = name;
  cls->m_strComments = name;
  cls->m_strSourceName = name;
  cls->m_nMainClass = static_cast<unsigned char>(header.trigType);
  cls->m_nTrigValue = sweep.response;
  cls->m_nSubType = sweep.type;
  cls->m_nValueTolerance = static_cast<unsigned char>(header.trigDirection);
  auto* point = new MarkTrigClass;
  point->trial = index;
  // A response time of 0.5 s at 1000 Hz gives 500 to 501 ms and points 500 to 501.
  point->timeBegin = static_cast<double>(sweep.responseTime) * 1000.0;
  point->timeEnd = point->timeBegin + 1.0;
  point->ptBegin = eegnx::toInt64(static_cast<double>(header.rate) * sweep.responseTime);
  // At the largest INT64 adding one would overflow, so the end then stays equal to the beginning.
  point->ptEnd = point->ptBegin < std::numeric_limits<INT64>::max() ? point->ptBegin + 1 : point->ptBegin;
  cls->m_arrMarkPts.Add(point);
  return 1;
}

// Reads sweep after sweep, each a small header followed by interleaved samples, and hands each
// over as a trial of its own. Only one sweep's bytes are held in the buffer at a time.
int CNeuroScanRead::readEegSweeps(CFile& file, const NEUROSCAN_Header& header,
                                  const std::vector<NEUROSCAN_Electrode>& electrodes) {
  const INT64 n = header.channels;
  const INT64 width = m_b32Bits ? 4 : 2;
  const INT64 values = n * header.points;
  if (values <= 0) return refuseHeader("its header gives no points a sweep");
  if (header.sweepsCompleted <= 0) return refuseHeader("its header gives no sweeps");
  const INT64 dataStart = 75 * n + 900;
  const INT64 sweepBytes = width * values + static_cast<INT64>(NEUROSCAN_Sweep::size);
  const INT64 length = static_cast<INT64>(file.GetLength());
  // Counts whole sweeps only. A file shorter than its header says still gives the sweeps it holds,
  // and the shortfall is noted at the end.
  const INT64 room = length > dataStart ? (length - dataStart) / sweepBytes : 0;
  const INT64 sweeps = std::min<INT64>(room, header.sweepsCompleted);
  CString text;
  if (sweeps <= 0) {
    text.Format("%s holds no whole sweep.", m_strPath);
    return refuse(text);
  }

  CProgressqv progress;
  progress.showProgress("Import Neuroscan EEG data...Please wait!");
  progress.setRange(0, static_cast<int>(m_b32Bits ? header.sweepsExpected : sweeps));
  std::vector<BYTE> buffer(static_cast<size_t>(width * values));
  for (INT64 i = 0; i < sweeps; ++i) {
    const ULONGLONG start = static_cast<ULONGLONG>(dataStart + i * sweepBytes);
    BYTE head[NEUROSCAN_Sweep::size];
    if (readAt(file, start, head, sizeof head) < sizeof head ||
        readAt(file, start + sizeof head, buffer.data(), buffer.size()) < buffer.size()) {
      text.Format("Sweep %d of %s could not be read whole.", static_cast<int>(i + 1), m_strPath);
      return refuse(text);
    }
    NEUROSCAN_Sweep sweep;
    sweep.decode(head);
    // A trial may already be waiting on the first pass; one is made whenever none is. The nothrow
    // form gives null on failure, which prepareTrial turns into the refusal below.
    if (!m_pTrial) m_pTrial = new (std::nothrow) CMDTrialqv;
    if (!prepareTrial(m_pTrial)) return refuse(CString("Out of  memory!"));
    addSweepMarker(header, sweep, static_cast<int>(i));
    // The values are fetched, changed in one place and set back, so the others keep their
    // contents. The accept flag thus stays with the trial.
    CTrialReservedValues kept = m_pTrial->getReservedValues();
    kept.value2 = sweep.accept;
    m_pTrial->setReservedValues(kept);
    CMDChannelqv** channels = m_pTrial->getAllChannelPt();
    for (INT64 j = 0; j < n; ++j) {
      CMDChannelqv* channel = channels[j];
      if (!channel || !channel->initData(header.points, true)) return refuse(CString("Out of  memory!"));
      const NEUROSCAN_Electrode& e = electrodes[static_cast<size_t>(j)];
      const double factor = e.factor();
      double* data = channel->getDataWave();
      for (INT64 k = 0; k < header.points; ++k) {
        // Point 2 of channel 3 among 32 channels is value 2 * 32 + 3 = 67; the byte offset is that
        // times the width.
        const size_t index = static_cast<size_t>(k * n + j);
        const double raw = m_b32Bits ? static_cast<double>(valueAt<INT32>(buffer.data(), index * 4))
                                     : static_cast<double>(valueAt<int16_t>(buffer.data(), index * 2));
        data[k] = finiteOrZero(factor * (raw - e.baseline));
      }
      channel->backup2RawData();
    }
    m_pTrial->setEegElectrodePosStd(1, 1);
    // Comes last for the sweep: the samples, accept flag and electrode positions are all set on
    // m_pTrial before it is handed over.
    if (!handOverTrial()) return refuse(CString("Out of  memory!"));
    progress.setPosition(static_cast<int>(i + 1));
  }
  m_pDataset->getTrigManager()->addFindMatchMarkers(m_sweepClasses.items);
  if (sweeps < header.sweepsCompleted) {
    text.Format("%s holds %d of the %d sweeps its header gives; those are read.", m_strPath, static_cast<int>(sweeps),
                static_cast<int>(header.sweepsCompleted));
    note(text);
  }
  return 1;
}

// Reads an averaged file, where each channel is one block: five bytes that are not used, then all
// its points as floats.
int CNeuroScanRead::readAvgData(CFile& file, const NEUROSCAN_Header& header,
                                const std::vector<NEUROSCAN_Electrode>& electrodes) {
  if (!prepareTrial(m_pTrial)) return refuse(CString("Out of  memory!"));
  const INT64 n = header.channels;
  const INT64 dataStart = 75 * n + 900;
  const INT64 length = static_cast<INT64>(file.GetLength());
  // Works the points back from the file size. With 32 channels, 32160 bytes of data are 1005 a
  // channel; less 5 and divided by 4 that is 250 points.
  const INT64 estimate = ((length - dataStart) / n - 5) / 4;
  INT64 points = header.points;
  // Answering no keeps the header's count, and the loop below then refuses the file at the first
  // channel that is not whole.
  if (estimate < points &&
      AfxMessageBox("Sample may be big than file size, use estimate size?", MB_YESNO) == IDYES)
    points = estimate;
  CString text;
  // Also catches an estimate of zero or less, before the count is used as a vector size.
  if (points <= 0) {
    text.Format("%s holds no samples.", m_strPath);
    return refuse(text);
  }

  CProgressqv progress;
  progress.showProgress("Import Neuroscan data...Please wait!");
  progress.setRange(0, header.sweepsCompleted);
  CMDChannelqv** channels = m_pTrial->getAllChannelPt();
  std::vector<float> values(static_cast<size_t>(points));
  std::vector<double> scaled(static_cast<size_t>(points));
  ULONGLONG at = static_cast<ULONGLONG>(dataStart);
  for (INT64 j = 0; j < n; ++j) {
    BYTE head[5];
    const size_t bytes = values.size() * sizeof(float);
    // Every channel must be there whole: a dataset with empty channels is no averaged recording.
    if (readAt(file, at, head, sizeof head) < sizeof head || readAt(file, at + sizeof head, values.data(), bytes) < bytes) {
      text.Format("%s is shorter than its header says: channel %d of %d cannot be read.", m_strPath,
                  static_cast<int>(j + 1), static_cast<int>(n));
      return refuse(text);
    }
    at += sizeof head + bytes;
    const NEUROSCAN_Electrode& e = electrodes[static_cast<size_t>(j)];
    // Divides the calibration by the number of observations: 2.0 over 40 gives 0.05, so a stored
    // 100 becomes 5. With no observations the values are kept unscaled, which avoids dividing by
    // zero.
    const double factor = e.observations ? static_cast<double>(e.calibration) / e.observations : 1.0;
    for (size_t k = 0; k < values.size(); ++k) scaled[k] = finiteOrZero(values[k] * factor);
    // Anything but the full number of points taken counts as a failure.
    if (!channels[j] || channels[j]->addData(points, scaled.data()) != points) return refuse(CString("Out of  memory!"));
    progress.setPosition(static_cast<int>(j + 1));
  }
  m_pTrial->setEegElectrodePosStd(1, 1);
  CMEGRecordInfoqvProqv* info = m_pDataset->getMEGRecordInfoqv();
  // The count may be the estimate instead of the header's, so the record is brought into line with
  // the trial.
  info->samplesPerTrial = info->orgSamplesPerTrial = points;
  return handOverTrial() ? 1 : refuse(CString("Out of  memory!"));
}
