// The EDF/BDF reader: header checks against the file's bytes, samples scaled from digital to
// physical values, annotations and status codes into marker and trigger classes.
#include "outside/eeg_reader/EdfRead.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/StimTrig.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/transforms/FourierPlan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <new>

namespace {

constexpr size_t kFixedBytes = 256;
constexpr size_t kSignalBytes = 256;

// A header field without its padding blanks (and NULs, which some writers leave).
std::string fieldBytes(const BYTE* p, size_t width) {
  std::string s(reinterpret_cast<const char*>(p), width);
  size_t end = s.find_last_not_of(std::string(" \0", 2));
  if (end == std::string::npos) return std::string();
  size_t begin = s.find_first_not_of(' ');
  return s.substr(begin, end + 1 - begin);
}

// A whole field as a number; false for anything else (an empty field included).
bool fieldNumber(const BYTE* p, size_t width, double& value) {
  std::string s = fieldBytes(p, width);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(value);
}

bool fieldInteger(const BYTE* p, size_t width, long long& value) {
  std::string s = fieldBytes(p, width);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

CString fieldString(const BYTE* p, size_t width) { return eegnx::systemText(fieldBytes(p, width)); }

// Microvolts per unit of a physical dimension; 0 for a unit that is not a voltage.
double microvoltsPer(const CString& unit) {
  CString u = unit;
  u.Replace(CString(u"\u00B5"), CString("u"));
  u.Replace(CString(u"\u03BC"), CString("u"));
  if (u == "uV") return 1.0;
  if (u == "mV") return 1e3;
  if (u == "V") return 1e6;
  if (u == "nV") return 1e-3;
  return 0.0;
}

// A TAL number: sign, digits and at most one decimal point; false for anything else.
bool talNumber(const std::string& s, bool signRequired, double& value) {
  if (s.empty()) return false;
  size_t i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  } else if (signRequired) {
    return false;
  }
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k) {
    if (!(std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '.')) return false;
  }
  const auto r = std::from_chars(s.data() + i, s.data() + s.size(), value);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(value)) return false;
  if (negative) value = -value;
  return true;
}

// Whether a signal holds event codes, which are held rather than interpolated when they are
// brought to a higher rate: a BDF status signal, or any signal named "Status" or "Trigger" (in
// any case), the names under which MNE-Python takes a signal for a stimulus channel.
bool holdsCodes(const EDF_Signal& s) {
  CString name = s.label;
  name.MakeLower();
  return s.status || name == "status" || name == "trigger";
}

// One record of a signal sampled more slowly than the fastest, brought to the fastest's count of
// samples a record as MNE-Python's EDF reader does it, so that both give the same values. Each
// record is taken on its own. A signal of codes holds each sample until the time of the next
// one. Any other signal is interpolated through its spectrum, the record taken as one period:
// its real transform, the Nyquist bin of an even count halved, padded with zeros to the longer
// record and transformed back, times the ratio of the counts.
class CEdfRecordStretch {
 public:
  // false when the counts cannot be stretched (to <= from) or memory is short.
  bool init(long long from, long long to, bool hold);
  // in: `from` samples; out: `to` samples.
  void run(const double* in, double* out);
  // For a held signal, the input sample that output sample k holds.
  size_t heldSample(long long k) const { return m_held[static_cast<size_t>(k)]; }

 private:
  long long m_nFrom = 0;
  long long m_nTo = 0;
  bool m_bHold = false;
  std::vector<size_t> m_held;
  CRealFourierPlan m_forward;
  CRealFourierPlan m_backward;
  std::vector<double> m_bins;
  std::vector<double> m_wide;
};

bool CEdfRecordStretch::init(long long from, long long to, bool hold) {
  m_nFrom = from;
  m_nTo = to;
  m_bHold = hold;
  if (from < 1 || to <= from) return false;
  try {
    if (hold) {
      // Sample j of the record covers [j / from, (j + 1) / from) and output k lies at k / to,
      // each time a step times its index, as MNE-Python computes them, so that samples on a
      // bound fall on the same side.
      m_held.resize(static_cast<size_t>(to));
      const double fromStep = 1.0 / static_cast<double>(from);
      const double toStep = 1.0 / static_cast<double>(to);
      long long j = 0;
      for (long long k = 0; k < to; ++k) {
        const double at = static_cast<double>(k) * toStep;
        while (j + 1 < from && static_cast<double>(j + 1) * fromStep <= at) ++j;
        m_held[static_cast<size_t>(k)] = static_cast<size_t>(j);
      }
      return true;
    }
    if (!m_forward.init(from) || !m_backward.init(to)) return false;
    m_bins.assign(static_cast<size_t>(2 * (from / 2 + 1)), 0.0);
    m_wide.assign(static_cast<size_t>(2 * (to / 2 + 1)), 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CEdfRecordStretch::run(const double* in, double* out) {
  if (m_bHold) {
    for (long long k = 0; k < m_nTo; ++k) out[k] = in[m_held[static_cast<size_t>(k)]];
    return;
  }
  m_forward.forward(in, m_bins.data());
  std::fill(m_wide.begin(), m_wide.end(), 0.0);
  std::copy(m_bins.begin(), m_bins.end(), m_wide.begin());
  if (m_nFrom % 2 == 0) {
    m_wide[static_cast<size_t>(m_nFrom)] *= 0.5;
    m_wide[static_cast<size_t>(m_nFrom) + 1] *= 0.5;
  }
  // The backward transform gives `to` times the inverse; the ratio to / from leaves 1 / from.
  m_backward.backward(m_wide.data(), out);
  const double scale = 1.0 / static_cast<double>(m_nFrom);
  for (long long k = 0; k < m_nTo; ++k) out[k] *= scale;
}

}  // namespace

int CEdfRead::readEdf(const CString& path, CPtrArray* datasets, CDocument* document) {
  return readInto(path, datasets, document);
}

int CEdfRead::readFile() {
  CFile file;
  if (!openShared(file, m_strPath)) return 0;
  if (!readHeader(file)) return 0;
  return readRecords(file);
}

int CEdfRead::readHeader(CFile& file) {
  CString text;
  const long long length = static_cast<long long>(file.GetLength());
  BYTE fixed[kFixedBytes];
  if (length < static_cast<long long>(kFixedBytes) || readAt(file, 0, fixed, kFixedBytes) < kFixedBytes) {
    text.Format("%s is too short for an EDF or BDF header.", m_strPath);
    return refuse(text);
  }
  const std::string version = fieldBytes(fixed, 8);
  if (fixed[0] == 0xFF && std::memcmp(fixed + 1, "BIOSEMI", 7) == 0) {
    m_bBdf = true;
  } else if (version == "0") {
    m_bBdf = false;
  } else {
    text.Format("%s is not an EDF or BDF recording.", m_strPath);
    return refuse(text);
  }
  const std::string reserved = fieldBytes(fixed + 192, 44);
  m_bPlus = reserved.rfind("EDF+", 0) == 0 || reserved.rfind("BDF+", 0) == 0;
  if (reserved.rfind("EDF+D", 0) == 0 || reserved.rfind("BDF+D", 0) == 0) {
    // The records of a discontinuous recording have gaps between them; one trial of
    // consecutive samples would put every event after a gap at the wrong time.
    text.Format("%s is a discontinuous recording, which this reader cannot read.", m_strPath);
    return refuse(text);
  }
  long long signals = 0;
  if (!fieldInteger(fixed + 184, 8, m_nHeaderBytes) || !fieldInteger(fixed + 252, 4, signals) ||
      !fieldInteger(fixed + 236, 8, m_nRecords) || !fieldNumber(fixed + 244, 8, m_dRecordSeconds)) {
    text.Format("The header of %s is damaged.", m_strPath);
    return refuse(text);
  }
  if (signals <= 0 || signals > (length - static_cast<long long>(kFixedBytes)) / static_cast<long long>(kSignalBytes) ||
      m_nHeaderBytes != static_cast<long long>(kFixedBytes + kSignalBytes * signals)) {
    text.Format("The header of %s gives %lld signals in %lld header bytes, which the file does not hold.", m_strPath,
                signals, m_nHeaderBytes);
    return refuse(text);
  }
  if (!(m_dRecordSeconds > 0.0)) {
    text.Format("The header of %s gives a record duration of %g s.", m_strPath, m_dRecordSeconds);
    return refuse(text);
  }
  const size_t n = static_cast<size_t>(signals);
  std::vector<BYTE> table(n * kSignalBytes);
  if (readAt(file, kFixedBytes, table.data(), table.size()) < table.size()) {
    text.Format("The header of %s is cut short.", m_strPath);
    return refuse(text);
  }
  // The signal fields follow one another, each with one entry a signal.
  size_t at = 0;
  auto column = [&](size_t width) {
    const BYTE* p = table.data() + at;
    at += width * n;
    return p;
  };
  const BYTE* labels = column(16);
  column(80);  // transducer
  const BYTE* units = column(8);
  const BYTE* pmins = column(8);
  const BYTE* pmaxs = column(8);
  const BYTE* dmins = column(8);
  const BYTE* dmaxs = column(8);
  column(80);  // prefiltering
  const BYTE* sprs = column(8);
  const int width = m_bBdf ? 3 : 2;
  const long long digitalLow = m_bBdf ? -8388608 : -32768;
  const long long digitalHigh = m_bBdf ? 8388607 : 32767;
  m_signals.assign(n, EDF_Signal());
  m_nRecordBytes = 0;
  m_nSamplesPerRecord = 0;
  int ordinary = 0;
  for (size_t i = 0; i < n; ++i) {
    EDF_Signal& s = m_signals[i];
    s.label = fieldString(labels + 16 * i, 16);
    s.unit = fieldString(units + 8 * i, 8);
    s.annotations = s.label == (m_bBdf ? "BDF Annotations" : "EDF Annotations");
    s.status = m_bBdf && !s.annotations && s.label == "Status";
    const bool numbers = fieldInteger(sprs + 8 * i, 8, s.samplesPerRecord) &&
                         fieldInteger(dmins + 8 * i, 8, s.digitalMin) && fieldInteger(dmaxs + 8 * i, 8, s.digitalMax) &&
                         fieldNumber(pmins + 8 * i, 8, s.physicalMin) && fieldNumber(pmaxs + 8 * i, 8, s.physicalMax);
    const bool sound = numbers && s.samplesPerRecord > 0 && s.samplesPerRecord <= length &&
                       (s.annotations || (s.digitalMin < s.digitalMax && s.digitalMin >= digitalLow &&
                                          s.digitalMax <= digitalHigh && s.physicalMin != s.physicalMax));
    if (!sound) {
      text.Format("The header entry of signal %d (%s) of %s is damaged.", static_cast<int>(i) + 1, s.label, m_strPath);
      return refuse(text);
    }
    m_nRecordBytes += s.samplesPerRecord * width;
    if (m_nRecordBytes > length) {
      text.Format("The records of %s are longer than the file.", m_strPath);
      return refuse(text);
    }
    if (s.annotations) continue;
    // Signals may be sampled at different rates; the dataset takes the highest, to which the
    // slower signals are brought as they are read.
    m_nSamplesPerRecord = std::max(m_nSamplesPerRecord, s.samplesPerRecord);
    ++ordinary;
  }
  if (ordinary == 0) {
    text.Format("%s holds no signals, only annotations.", m_strPath);
    return refuse(text);
  }
  const long long dataBytes = length - m_nHeaderBytes;
  const long long whole = dataBytes / m_nRecordBytes;
  if (m_nRecords == -1) m_nRecords = whole;  // a recorder that stopped before it wrote the count
  if (m_nRecords > whole && whole > 0) {
    // A file cut short: the whole records it holds are read.
    text.Format("%s gives %lld data records, and the file holds %lld whole ones (it is cut short): the last %lld "
                "records were dropped.",
                m_strPath, m_nRecords, whole, m_nRecords - whole);
    note(text);
    m_nRecords = whole;
  }
  if (m_nRecords <= 0 || m_nRecords > whole) {
    text.Format("%s gives %lld data records of %lld bytes; the file holds %lld bytes of records.", m_strPath,
                m_nRecords, m_nRecordBytes, dataBytes);
    return refuse(text);
  }
  m_dRate = static_cast<double>(m_nSamplesPerRecord) / m_dRecordSeconds;
  m_nSamples = m_nRecords * m_nSamplesPerRecord;
  if (!std::isfinite(m_dRate) || m_dRate <= 0.0 || m_nSamples > 0x7FFFFFFFLL) {
    text.Format("The header of %s gives a sampling rate that cannot be read.", m_strPath);
    return refuse(text);
  }
  return 1;
}

void CEdfRead::setupChannels() {
  CMDChannelqv** slots = m_pTrial->getAllChannelPt();
  for (size_t i = 0; i < m_signals.size(); ++i) {
    const int index = m_channelOf[i];
    if (index < 0 || !slots[index]) continue;
    CMDChannelqv* channel = slots[index];
    const EDF_Signal& s = m_signals[i];
    eegnx::labelText(*channel) = s.label;
    channel->setChannelName(s.label, true);
    channel->setChannelName(s.label, false);
    channel->setChannelTypeName(s.label);
    if (s.status) {
      channel->setChannelType(602);
      auto* trigger = new (std::nothrow) CStimTrigqv;
      if (trigger) {
        trigger->trigName = s.label;
        channel->_attachGeomHw(CMDChannel::geomStimTrig, trigger);
      }
      eegnx::unitText(*channel) = s.unit;
      m_pDataset->setShowChnl4Alltrials(index, 1);
      continue;
    }
    setupChannelKindByName(channel, index, s.label, true);
    // A signal that does not hold a voltage keeps its values in its own unit.
    if (microvoltsPer(s.unit) == 0.0) eegnx::unitText(*channel) = s.unit;
  }
}

int CEdfRead::readRecords(CFile& file) {
  CString text;
  m_channelOf.assign(m_signals.size(), -1);
  int channels = 0;
  for (size_t i = 0; i < m_signals.size(); ++i) {
    if (!m_signals[i].annotations) m_channelOf[i] = channels++;
  }
  if (!m_pTrial->allocateChannels(channels)) return refuse(CString("Out of  memory!"));
  if (!m_pDataset->checkInitChnlParam(m_pTrial)) return refuse(CString("Out of  memory!"));
  setupChannels();
  CMDChannelqv** slots = m_pTrial->getAllChannelPt();
  const int width = m_bBdf ? 3 : 2;
  // The samples stay in the file, mapped, where a record's ordinary signals follow one another
  // (the annotation signals before or after them) at one rate: the dataset then makes the trial
  // from there whenever it opens it. The records are still read here for their annotations and
  // status codes. Signals sampled more slowly than the fastest are brought to its rate as they
  // are read into memory.
  long long before = 0;  // the bytes of a record before its first ordinary signal
  bool contiguous = true;
  std::vector<CEdfRecordStretch> stretches(m_signals.size());
  for (size_t i = 0, seen = 0; i < m_signals.size(); ++i) {
    const EDF_Signal& s = m_signals[i];
    if (s.annotations) {
      if (seen == 0) before += s.samplesPerRecord * width;
      if (seen > 0 && static_cast<int>(seen) < channels) contiguous = false;
      continue;
    }
    ++seen;
    if (s.samplesPerRecord == m_nSamplesPerRecord) continue;
    contiguous = false;
    if (!stretches[i].init(s.samplesPerRecord, m_nSamplesPerRecord, holdsCodes(s)))
      return refuse(CString("Out of  memory!"));
  }
  std::shared_ptr<const CSampleBytes> mapped = contiguous ? mapSamples(m_strPath) : nullptr;
  if (mapped && m_nHeaderBytes + m_nRecords * m_nRecordBytes > static_cast<long long>(mapped->size()))
    mapped.reset();
  if (!mapped) {
    for (int c = 0; c < channels; ++c) {
      if (!slots[c] || !slots[c]->initData(m_nSamples, true)) return refuse(CString("Out of  memory!"));
    }
  }
  // physical = digital * gain + offset, in microvolts where the unit is a voltage.
  std::vector<double> gain(m_signals.size(), 1.0);
  std::vector<double> offset(m_signals.size(), 0.0);
  for (size_t i = 0; i < m_signals.size(); ++i) {
    const EDF_Signal& s = m_signals[i];
    if (s.annotations) continue;
    const double g = (s.physicalMax - s.physicalMin) / static_cast<double>(s.digitalMax - s.digitalMin);
    const double o = s.physicalMin - static_cast<double>(s.digitalMin) * g;
    const double perUnit = microvoltsPer(s.unit);
    const double factor = perUnit > 0.0 ? perUnit : 1.0;
    gain[i] = g * factor;
    offset[i] = o * factor;
  }
  std::vector<BYTE> record(mapped ? 0 : static_cast<size_t>(m_nRecordBytes));
  std::vector<BYTE> scratch;
  std::vector<double> slow;        // one record of a slower signal, before it is stretched
  std::vector<long long> slowCodes;  // and its status codes
  std::vector<EDF_Annotation> annotations;
  std::vector<long long> codes;
  int status = -1;
  for (size_t i = 0; i < m_signals.size(); ++i) {
    if (m_signals[i].status) {
      status = static_cast<int>(i);
      codes.assign(static_cast<size_t>(m_nSamples), 0);
      break;
    }
  }
  int damaged = 0;
  double start = std::nan("");  // the first sample's time after the file's start time
  for (long long r = 0; r < m_nRecords; ++r) {
    const ULONGLONG at = static_cast<ULONGLONG>(m_nHeaderBytes + r * m_nRecordBytes);
    if (!mapped && readAt(file, at, record.data(), record.size()) < record.size()) {
      text.Format("The data records of %s could not be read whole.", m_strPath);
      return refuse(text);
    }
    const BYTE* p = mapped ? mapped->data() + at : record.data();
    for (size_t i = 0; i < m_signals.size(); ++i) {
      const EDF_Signal& s = m_signals[i];
      const size_t bytes = static_cast<size_t>(s.samplesPerRecord * width);
      if (mapped && (s.annotations || static_cast<int>(i) == status)) {
        // What is read here of a mapped record is copied out first, through the mapping's check
        // that the file is still as it was mapped.
        scratch.resize(bytes);
        if (!mapped->copy(static_cast<size_t>(p - mapped->data()), bytes, scratch.data())) {
          text.Format("The data records of %s could not be read whole.", m_strPath);
          return refuse(text);
        }
      }
      const BYTE* from = mapped && (s.annotations || static_cast<int>(i) == status) ? scratch.data() : p;
      if (s.annotations) {
        // The first record's time stamp says how long after the file's start time (whole
        // seconds) the first sample was taken; onsets count from that start time.
        const bool first = r == 0 && std::isnan(start);
        double stamp = std::nan("");
        const std::vector<EDF_Annotation> found = parseAnnotations(from, bytes, damaged, first ? &stamp : nullptr);
        if (first) start = std::isnan(stamp) ? 0.0 : stamp;
        annotations.insert(annotations.end(), found.begin(), found.end());
      } else if (!mapped || static_cast<int>(i) == status) {
        double* data = mapped ? nullptr : slots[m_channelOf[i]]->getDataWave() + r * m_nSamplesPerRecord;
        const bool stretched = s.samplesPerRecord != m_nSamplesPerRecord;  // never where mapped
        const bool coded = static_cast<int>(i) == status;
        if (stretched) {
          slow.resize(static_cast<size_t>(s.samplesPerRecord));
          if (coded) slowCodes.resize(static_cast<size_t>(s.samplesPerRecord));
        }
        double* values = stretched ? slow.data() : data;
        long long* recordCodes =
            !coded ? nullptr : stretched ? slowCodes.data() : codes.data() + r * m_nSamplesPerRecord;
        const double g = gain[i];
        const double o = offset[i];
        for (long long k = 0; k < s.samplesPerRecord; ++k) {
          const BYTE* q = from + k * width;
          long long digital = 0;
          if (width == 2) {
            digital = static_cast<int16_t>(static_cast<uint16_t>(q[0] | (q[1] << 8)));
          } else {
            const uint32_t u = static_cast<uint32_t>(q[0]) | (static_cast<uint32_t>(q[1]) << 8) |
                               (static_cast<uint32_t>(q[2]) << 16);
            digital = (u & 0x800000u) ? static_cast<long long>(u) - 0x1000000LL : static_cast<long long>(u);
          }
          if (values) values[k] = static_cast<double>(digital) * g + o;
          if (recordCodes) recordCodes[k] = digital;
        }
        if (stretched) {
          stretches[i].run(slow.data(), data);
          if (coded)
            for (long long k = 0; k < m_nSamplesPerRecord; ++k)
              codes[static_cast<size_t>(r * m_nSamplesPerRecord + k)] = slowCodes[stretches[i].heldSample(k)];
        }
      }
      p += bytes;
    }
    // What was read of a mapped record (annotations, status) need not stay in memory.
    if (mapped) mapped->done(at, static_cast<size_t>(m_nRecordBytes));
  }
  m_pTrial->setEegElectrodePosStd(1, 1);
  if (mapped) {
    // One run a record; each stored value times its signal's gain, then its offset added, as
    // the read above does.
    CRecordedTrial recorded;
    recorded.bytes = mapped;
    recorded.type = width == 2 ? CSampleType::int16LE : CSampleType::int24LE;
    recorded.channels = channels;
    recorded.runs.reserve(static_cast<size_t>(m_nRecords));
    for (long long r = 0; r < m_nRecords; ++r)
      recorded.runs.push_back(CSampleRun{static_cast<size_t>(m_nHeaderBytes + r * m_nRecordBytes + before),
                                         m_nSamplesPerRecord, m_nSamplesPerRecord * width, width});
    std::vector<double> scales;
    std::vector<double> offsets;
    for (size_t i = 0; i < m_signals.size(); ++i) {
      if (m_signals[i].annotations) continue;
      scales.push_back(gain[i]);
      offsets.push_back(offset[i]);
    }
    auto finish = [offsets](CMDTrialqv& trial) {
      CMDChannelqv** all = trial.getAllChannelPt();
      const size_t count = std::min(offsets.size(), static_cast<size_t>(std::max(trial.getTotalChannel(), 0)));
      for (size_t c = 0; all && c < count; ++c) {
        double* data = all[c] ? all[c]->getDataWave() : nullptr;
        if (!data) continue;
        for (INT64 k = 0; k < all[c]->getTotalSample(); ++k) data[k] = data[k] + offsets[c];
      }
      return keepRawData(trial);
    };
    if (!handOverRecordedTrial(std::move(recorded), std::move(scales), finish))
      return refuse(CString("Out of  memory!"));
  } else {
    for (int c = 0; c < channels; ++c) slots[c]->backup2RawData();
    if (!handOverTrial()) return refuse(CString("Out of  memory!"));
  }
  CMEGRecordInfoqvProqv* info = m_pDataset->getMEGRecordInfoqv();
  info->samplesPerTrial = info->orgSamplesPerTrial = m_nSamples;
  info->sampleRate = info->orgSampleRate = m_dRate;
  if (std::isfinite(start) && start != 0.0)
    for (EDF_Annotation& a : annotations) a.onset -= start;
  addAnnotations(annotations);
  if (status >= 0) addStatusEvents(codes);
  if (damaged > 0) {
    text.Format("%d annotations of %s could not be read and are left out.", damaged, m_strPath);
    note(text);
  }
  return 1;
}

std::vector<EDF_Annotation> CEdfRead::parseAnnotations(const BYTE* bytes, size_t count, int& damaged,
                                                        double* stamp) {
  std::vector<EDF_Annotation> out;
  if (stamp) *stamp = std::nan("");
  bool firstList = true;
  size_t i = 0;
  while (i < count) {
    if (bytes[i] == 0) {  // padding between and after the lists
      ++i;
      continue;
    }
    // One list runs to its closing NUL; a list cut by the record's end is damaged.
    size_t end = i;
    while (end < count && bytes[end] != 0) ++end;
    const std::string list(reinterpret_cast<const char*>(bytes + i), end - i);
    i = end;
    const size_t textAt = list.find('\x14');
    if (end == count || textAt == std::string::npos || list.back() != '\x14') {
      firstList = false;
      ++damaged;
      continue;
    }
    const std::string timing = list.substr(0, textAt);
    const size_t mark = timing.find('\x15');
    EDF_Annotation a;
    const bool isFirst = firstList;
    firstList = false;
    if (!talNumber(timing.substr(0, mark), true, a.onset) ||
        (mark != std::string::npos && !talNumber(timing.substr(mark + 1), false, a.duration)) || a.duration < 0.0) {
      ++damaged;
      continue;
    }
    if (stamp && isFirst && list.compare(textAt, 2, "\x14\x14") == 0) *stamp = a.onset;
    // The texts follow, each closed by 20; the record's time stamp has one empty text.
    size_t from = textAt + 1;
    while (from < list.size()) {
      const size_t close = list.find('\x14', from);
      if (close > from) {
        EDF_Annotation item = a;
        item.text = CString(afx::utf8ToUtf16(list.substr(from, close - from)));
        out.push_back(item);
      }
      from = close + 1;
    }
  }
  return out;
}

void CEdfRead::addAnnotations(const std::vector<EDF_Annotation>& annotations) {
  // One class for each text, in the order of its first annotation.
  eegnx::OwnedClasses classes;
  std::map<CString, CMarkerDataqv*> byText;
  int outside = 0;
  // The recording spans 0 .. n / rate seconds, its end included: an annotation at exactly the
  // end is kept (at sample n), as is one that only overlaps the recording, cut at its edges.
  const double endSeconds = static_cast<double>(m_nSamples) / m_dRate;
  const double slack = 1e-12 * std::max(endSeconds, 1.0);
  for (const EDF_Annotation& a : annotations) {
    double onset = a.onset;
    double offset = a.onset + a.duration;
    if (!(onset <= endSeconds + slack) || !(offset >= -slack)) {
      ++outside;
      continue;
    }
    onset = std::max(onset, 0.0);
    offset = std::min(offset, endSeconds);
    const long long begin = std::clamp<long long>(std::llround(onset * m_dRate), 0, m_nSamples);
    const long long end = std::clamp<long long>(std::llround(offset * m_dRate), begin, m_nSamples);
    CMarkerDataqv*& cls = byText[a.text];
    if (!cls) {
      classes.items.push_back(nullptr);
      cls = classes.items.back() = new CMarkerDataqv;
      cls->m_strName = a.text;
      cls->m_strSourceName = a.text;
      cls->m_dSampleRate = m_dRate;
    }
    auto* point = new MarkTrigClass;
    point->ptBegin = begin;
    point->ptEnd = end;
    point->timeBegin = static_cast<double>(begin) / m_dRate * 1000.0;
    point->timeEnd = static_cast<double>(end) / m_dRate * 1000.0;
    point->channel = 0;
    cls->m_arrMarkPts.Add(point);
  }
  if (!classes.items.empty()) m_pDataset->getMarkerManager()->addFindMatchMarkers(classes.items);
  if (outside > 0) {
    CString text;
    text.Format("%d annotations of %s lie outside the recording and are left out.", outside, m_strPath);
    note(text);
  }
}

void CEdfRead::addStatusEvents(const std::vector<long long>& codes) {
  // The trigger code is the low 16 bits of the status word; the high byte holds the
  // amplifier's own state. An event begins where the code changes to a nonzero value and ends
  // where it changes again.
  eegnx::OwnedClasses classes;
  std::map<long long, CMarkerDataqv*> byCode;
  long long previous = 0;
  long long begin = -1;
  const long long n = static_cast<long long>(codes.size());
  for (long long k = 0; k <= n; ++k) {
    const long long code = k < n ? (codes[static_cast<size_t>(k)] & 0xFFFF) : 0;
    if (code == previous) continue;
    if (previous != 0 && begin >= 0) {
      CMarkerDataqv*& cls = byCode[previous];
      if (!cls) {
        classes.items.push_back(nullptr);
        cls = classes.items.back() = new CMarkerDataqv;
        cls->m_strName.Format("Status %lld", previous);
        cls->m_strSourceName = cls->m_strName;
        cls->m_dSampleRate = m_dRate;
      }
      auto* point = new MarkTrigClass;
      point->ptBegin = begin;
      point->ptEnd = k;
      point->timeBegin = static_cast<double>(begin) / m_dRate * 1000.0;
      point->timeEnd = static_cast<double>(k) / m_dRate * 1000.0;
      point->channel = 0;
      cls->m_arrMarkPts.Add(point);
    }
    begin = k;
    previous = code;
  }
  if (!classes.items.empty()) m_pDataset->getTrigManager()->addFindMatchMarkers(classes.items);
}
