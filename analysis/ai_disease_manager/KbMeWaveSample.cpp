// The wave sample: raw and working samples, rate changes, Pearson parameters and "KBMECHNL".
#include "KbMeWaveSample.h"

#include "DlgSetupKbItem.h"
#include "KbMeArchiveTag.h"
#include "ManageOneWaveDisease.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"

namespace {

// Keeps two copies of one channel stretch, raw samples and working samples, each with its own
// count and rate. setdOneWave fills both alike; matchSamplingRate rebuilds the working copy from
// the raw one, and reverseRawData brings the raw samples back. Pearson parameters are computed
// from the working samples on request and are not archived. Loading reads a whole record into a
// scratch object before this one gives up its samples. Both arrays belong to the object, and each
// count has to match its array, since the copies and loops rely on it.
constexpr int kSampleVersion = 20170609;
constexpr int kMinSamples = 3;
const char* const kNoMemory = "Not enough memory!";
const char* const kNotChannelFile = "The opened file is not channel file or corrupted!";
const char* const kReadBackupError = "Read back up data error!?";

int corrupted() {
  AfxMessageBox(kNotChannelFile, MB_OK);
  return 0;
}

double* allocate(INT64 count) {
  auto* p = new (std::nothrow) double[static_cast<size_t>(count)];
  if (!p) AfxMessageBox(kNoMemory, MB_OK);
  return p;
}

// raw at the fractional position p, from its two neighbours, positions clamped into the data.
double interpolate(const double* raw, INT64 n, double p) {
  // For p = 2.25 the result is 0.75 * raw[2] + 0.25 * raw[3]; a whole p gives w = 0 and the sample
  // itself. With n = 5 and p = 4.5 both neighbours clamp to 4, so the last sample is held. n must
  // be at least 1.
  const double f = std::floor(p);
  const double c = std::ceil(p);
  const INT64 lo = std::clamp(static_cast<INT64>(f), INT64(0), n - 1);
  const INT64 hi = std::clamp(static_cast<INT64>(c), INT64(0), n - 1);
  const double w = p - f;
  return (1.0 - w) * raw[lo] + w * raw[hi];
}

}  // namespace

CKbMeWaveSample::CKbMeWaveSample() { kbType = 0; }

CKbMeWaveSample::~CKbMeWaveSample() {
  delete[] rawData;
  delete[] data;
  delete pearson;
}

// Both ends are included: first 100 and last 299 give 200 samples. They are copied, so the caller
// keeps wave. The filter and copy arguments are not used here; addOneWave passes them to
// setFilterParam afterwards.
int CKbMeWaveSample02Prcs::setdOneWave(const double* wave, INT64 first, INT64 last, double rate,
                                       CFilterDcLtSettingqv*, int, CString typeName, CString name, int type,
                                       int index) {
  if (!wave || last < first || first < 0) return 0;
  const INT64 count = last - first + 1;
  if (!initData(count, true)) return 0;
  std::memcpy(data, wave + first, static_cast<size_t>(count) * sizeof(double));
  std::memcpy(rawData, wave + first, static_cast<size_t>(count) * sizeof(double));
  // Set after initData, because its _cleanData call zeroes both rates when the size changes.
  sampleRate = rate;
  rawSampleRate = rate;
  chnlTypeName = typeName;
  chnlName = name;
  chnlType = type;
  chnlIndex = index;
  return 1;
}

// Gives both arrays the same length. They are reused only when both counts already equal count;
// otherwise both are dropped and made anew. A count of zero or less changes nothing and still
// returns 1.
int CKbMeWaveSample02Prcs::initData(INT64 count, bool clear) {
  if (count <= 0) return 1;
  if (count != dataCount || count != rawCount) _cleanData(true);
  if (!data) {
    data = allocate(count);
    if (!data) return 0;
    dataCount = count;
  }
  if (!rawData) {
    rawData = allocate(count);
    if (!rawData) return 0;
    rawCount = count;
  }
  if (clear) {
    std::fill(data, data + count, 0.0);
    std::fill(rawData, rawData + count, 0.0);
  }
  return 1;
}

// Without withRaw the raw samples and their rate survive, so reverseRawData can still restore the
// working ones. The Pearson object goes in either case, since it describes the working samples
// being dropped.
int CKbMeWaveSample02Prcs::_cleanData(bool withRaw) {
  delete[] data;
  data = nullptr;
  dataCount = 0;
  sampleRate = 0.0;
  if (withRaw) {
    delete[] rawData;
    rawData = nullptr;
    rawCount = 0;
    rawSampleRate = 0.0;
  }
  cleanFiltdcx();
  delete pearson;
  pearson = nullptr;
  return 1;
}

int CKbMeWaveSample02Prcs::reset() { return CKbMeBase02Prcs::reset(); }

int CKbMeWaveSample02Prcs::backup2RawData() {
  if (!data || dataCount <= 0 || sampleRate <= 0.0) return 0;
  if (!rawData || rawCount != dataCount) {
    delete[] rawData;
    rawData = nullptr;
    rawCount = 0;
    rawData = allocate(dataCount);
    if (!rawData) return 0;
  }
  std::memcpy(rawData, data, static_cast<size_t>(dataCount) * sizeof(double));
  rawCount = dataCount;
  rawSampleRate = sampleRate;
  return 1;
}

int CKbMeWaveSample02Prcs::reverseRawData() {
  if (rawCount <= 0 || !rawData) return 0;
  if (rawCount != dataCount || !data) {
    delete[] data;
    data = nullptr;
    cleanFiltdcx();
    delete pearson;
    pearson = nullptr;
    dataCount = 0;
    sampleRate = 0.0;
    data = allocate(rawCount);
    if (!data) return 0;
    dataCount = rawCount;
  }
  std::memcpy(data, rawData, static_cast<size_t>(rawCount) * sizeof(double));
  // The working samples are the raw ones again, so they run at the raw rate.
  sampleRate = rawSampleRate;
  // The raw stretch can be shorter than the working one: position 900 of 1000 becomes 499 when 500
  // raw samples return.
  samplePos = std::clamp(samplePos, INT64(0), dataCount - 1);
  return 1;
}

int CKbMeWaveSample02Prcs::matchSamplingRate(double newRate) {
  if (newRate <= 0.0 || sampleRate <= 0.0) return 0;
  // The duration is kept: 1000 samples at 500 Hz last 2 s, which makes 400 at 200 Hz. A fraction
  // is cut off. When the count comes out unchanged, neither the samples nor sampleRate are
  // touched.
  const INT64 m = static_cast<INT64>(static_cast<double>(dataCount) / sampleRate * newRate);
  if (m == dataCount) return 1;
  if (m < kMinSamples) {
    CString text;
    text.Format("At least %d samples are necessary for AI Waveform!", kMinSamples);
    AfxMessageBox(text, MB_OK);
    return 0;
  }
  // The raw copy is made only if there is none. Later changes start from it again, so going down
  // to a low rate and back up does not add up losses.
  if (!rawData || rawCount < 1 || rawSampleRate <= 0.0) backup2RawData();
  if (!rawData || rawCount < 1 || rawSampleRate <= 0.0) return 0;
  double* out = allocate(m);
  if (!out) return 0;
  const INT64 n = rawCount;
  const double step = static_cast<double>(n) / static_cast<double>(m);
  if (m > n) {
    for (INT64 i = 0; i < m; ++i) out[i] = interpolate(rawData, n, static_cast<double>(i) * step);
  } else {
    // Each output averages k values spread evenly over the stretch [i*step, (i+1)*step) it covers.
    const INT64 k = (n + m - 1) / m;
    // For 1000 raw samples into 400, step is 2.5, k is 1399 / 400 = 3 and sub is about 0.833, so
    // output 1 averages positions 2.5, 3.33 and 4.17. With m equal to n, k is 1 and the raw
    // samples are copied as they are.
    const double sub = step / static_cast<double>(k);
    for (INT64 i = 0; i < m; ++i) {
      const double start = static_cast<double>(i) * step;
      double sum = 0.0;
      for (INT64 j = 0; j < k; ++j) sum += interpolate(rawData, n, start + static_cast<double>(j) * sub);
      out[i] = sum / static_cast<double>(k);
    }
  }
  delete[] data;
  data = out;
  dataCount = m;
  sampleRate = newRate;
  return 1;
}

double CKbMeWaveSample02Prcs::getLatencyMs4TimePt(INT64 sample) {
  if (sampleRate < 1e-15) sampleRate = 1e-15;
  return static_cast<double>(sample) / sampleRate * 1000.0;
}

double CKbMeWaveSample02Prcs::getPeakAb() const {
  double peak = 0.0;
  if (!data) return 0.0;
  for (INT64 i = 0; i < dataCount; ++i) peak = std::max(peak, std::fabs(data[i]));
  return peak;
}

int CKbMeWaveSample02Prcs::getScanTimeWnd(double& ms, INT64& samples) const {
  ms = 0.0;
  samples = 0;
  if (sampleRate <= 0.0) return 0;
  ms = static_cast<double>(dataCount) / sampleRate * 1000.0;
  samples = dataCount;
  return 1;
}

// With compute 0 the object is returned as it stands, made first if there is none. After a failed
// computation the result is null, but the object stays in pearson for the next call.
CChnlAiParamqv* CKbMeWaveSample02Prcs::getPearsonParam(int compute) {
  if (!pearson) pearson = new CChnlAiParamqv;
  if (!compute) return pearson;
  return pearson->set4PearsonCorrelation(data, data ? dataCount : 0) ? pearson : nullptr;
}

namespace {

// A sample block from the file into a fresh array; null (with the message) when it cannot be.
bool readBlock(CArchive& ar, INT64 count, double*& out) {
  // The count comes from the file, so it is checked against what the archive can hold before
  // memory is asked for.
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(double))) {
    AfxMessageBox(kReadBackupError, MB_OK);
    return false;
  }
  if (count == 0) return true;
  out = allocate(count);
  if (!out) return false;
  ar.ReadExact(out, static_cast<size_t>(count) * sizeof(double));
  return true;
}

}  // namespace

int CKbMeWaveSample09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("KBMECHNL") << INT32(kSampleVersion);
    return serialize_20170609(ar);
  }
  // The record is read into a scratch sample and taken over only when all of it was read, so a
  // damaged file leaves this sample as it was.
  CKbMeWaveSample09File scratch;
  try {
    INT32 version = 0;
    if (!readKbMeItemHead(ar, "KBMECHNL", {INT32(kSampleVersion)}, version, "Wrong KbMeChnl file format!!?",
                          kNotChannelFile))
      return 0;
    if (!scratch.serialize_20170609(ar)) return 0;
  } catch (const CArchiveException&) {
    AfxMessageBox(kNotChannelFile, MB_OK);
    return 0;
  }
  // _cleanData leaves both sample pointers null, so after the swaps below scratch holds no samples
  // and its destructor frees none that this object now uses. pearson stays null until
  // getPearsonParam makes it.
  _cleanData(true);
  chnlTypeName = scratch.chnlTypeName;
  chnlName = scratch.chnlName;
  chnlType = scratch.chnlType;
  chnlIndex = scratch.chnlIndex;
  reserved1 = scratch.reserved1;
  reserved2 = scratch.reserved2;
  reserved3 = scratch.reserved3;
  std::swap(filterSetting, scratch.filterSetting);
  std::swap(rawData, scratch.rawData);
  std::swap(data, scratch.data);
  rawCount = scratch.rawCount;
  rawSampleRate = scratch.rawSampleRate;
  dataCount = scratch.dataCount;
  samplePos = scratch.samplePos;
  sampleRate = scratch.sampleRate;
  return 1;
}

int CKbMeWaveSample09File::serialize_20170609(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!serializeBase(ar)) return 0;
    ar << rawCount << INT32(rawData ? 1 : 0);
    if (rawData) ar.Write(rawData, static_cast<size_t>(rawCount) * sizeof(double));
    ar << rawSampleRate << dataCount << samplePos << INT32(data ? 1 : 0);
    if (data) ar.Write(data, static_cast<size_t>(dataCount) * sizeof(double));
    ar << sampleRate;
    return 1;
  }
  if (!serializeBase(ar)) return 0;
  // The old samples and Pearson parameters go; the filter settings just read stay.
  delete[] rawData;
  rawData = nullptr;
  delete[] data;
  data = nullptr;
  delete pearson;
  pearson = nullptr;
  INT32 hasRaw = 0;
  ar >> rawCount >> hasRaw;
  if (hasRaw != 0 && hasRaw != 1) return corrupted();
  if (hasRaw && !readBlock(ar, rawCount, rawData)) return 0;
  INT32 hasData = 0;
  ar >> rawSampleRate >> dataCount >> samplePos >> hasData;
  if (hasData != 0 && hasData != 1) return corrupted();
  // readBlock checks a count only when its flag is 1; this catches a negative count stored with
  // flag 0.
  if (rawCount < 0 || dataCount < 0) {
    AfxMessageBox(kReadBackupError, MB_OK);
    return 0;
  }
  if (hasData && !readBlock(ar, dataCount, data)) return 0;
  ar >> sampleRate;
  return 1;
}

CKbMeWaveSampleqv::~CKbMeWaveSampleqv() { delete dlgSetup; }

int CKbMeWaveSampleqv::showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* oneWaveDisease) {
  if (!oneWaveDisease) {
    AfxMessageBox("Setup One Wave Disease error!", MB_OK);
    return 0;
  }
  if (!dlgSetup) {
    dlgSetup = new (std::nothrow) CDlgSetupOneWaveDiseaseCns;
    if (!dlgSetup) return 0;
  }
  return dlgSetup->showFor(static_cast<COneWaveDiseaseqv*>(oneWaveDisease), list, parent, title);
}
