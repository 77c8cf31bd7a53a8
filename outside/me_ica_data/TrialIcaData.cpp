// ICA results of one decomposition of a trial.
#include "outside/me_ica_data/TrialIcaData.h"

#include "afx/Archive.h"

#include <algorithm>
#include <cmath>
#include <new>

// Holds the result of one decomposition: filled from a caller's matrices, copied, archived, and
// asked for component waves and statistics. addIcaData and the loading branch of serialize build
// their data in local objects and hand them over at the end, so a refused input leaves the entry
// as it was. Lookups by index go through getComponent, where -1 stands for the current component.
// Whatever works on the selection goes through getSelect, which fits the stored range to
// totalSample first and writes it back.
CIcaParam::CIcaParam(const CIcaParam& other)
    : count(other.count),
      unmixing(other.unmixing),
      mixing(other.mixing),
      trialChannels(other.trialChannels),
      usedChannels(other.usedChannels) {
  // The MFC array classes cannot be copied by initialization or assignment, hence the call. A
  // member added to the class needs a line here and in operator=.
  channelIndices.Copy(other.channelIndices);
}

CIcaParam& CIcaParam::operator=(const CIcaParam& other) {
  if (this == &other) return *this;
  count = other.count;
  unmixing = other.unmixing;
  mixing = other.mixing;
  channelIndices.Copy(other.channelIndices);
  trialChannels = other.trialChannels;
  usedChannels = other.usedChannels;
  return *this;
}

int CIcaParam::clean() {
  unmixing.cleanMatrixData();
  mixing.cleanMatrixData();
  channelIndices.RemoveAll();
  count = trialChannels = usedChannels = 0;
  return 1;
}

// The parameters are cloned, not shared, so each entry owns its matrices. An absent set stays
// absent.
CTrialIcaData::CTrialIcaData(const CTrialIcaData& other)
    : name(other.name),
      algorithm(other.algorithm),
      components(other.components),
      currentComponent(other.currentComponent),
      sampleOffset(other.sampleOffset),
      endSampleOffset(other.endSampleOffset),
      show(other.show),
      filterLow(other.filterLow),
      filterHigh(other.filterHigh),
      totalSample(other.totalSample),
      selectFirst(other.selectFirst),
      selectLast(other.selectLast),
      params(other.params ? std::make_unique<CIcaParamqv>(*other.params) : nullptr) {}

CTrialIcaData& CTrialIcaData::operator=(const CTrialIcaData& other) {
  if (this == &other) return *this;
  // The copy is made in a temporary first: if its allocations fail, this entry has not been
  // touched yet.
  take(CTrialIcaData(other));
  return *this;
}

// Replaces the component records and the parameters, so pointers got earlier from getComponent,
// getDataWave or getIcaParamqv no longer hold afterwards. The members are listed by hand: a new
// one belongs here, in the copy constructor and, if it is to be kept, in both branches of
// serialize.
void CTrialIcaData::take(CTrialIcaData&& from) {
  name = from.name;
  algorithm = from.algorithm;
  components = std::move(from.components);
  currentComponent = from.currentComponent;
  sampleOffset = from.sampleOffset;
  endSampleOffset = from.endSampleOffset;
  show = from.show;
  filterLow = from.filterLow;
  filterHigh = from.filterHigh;
  totalSample = from.totalSample;
  selectFirst = from.selectFirst;
  selectLast = from.selectLast;
  params = std::move(from.params);
}

namespace {

// Only the row pointers can be checked; that each row is long enough is up to the caller.
bool rowsPresent(double** m, int rows) {
  if (m == nullptr) return false;
  for (int i = 0; i < rows; ++i) {
    if (m[i] == nullptr) return false;
  }
  return true;
}

}  // namespace

// W and Y have one row per component, A one per channel: 2 components over 3 channels need W 2 x
// 3, A 3 x 2 and Y with 2 rows of nSamples.
int CTrialIcaData::addIcaData(int nComponents, int nChannels, int nSamples, double** W, double** A, double** Y) {
  if (nComponents < 1 || nChannels < 1 || nSamples < 1) return 0;
  if (!rowsPresent(W, nComponents) || !rowsPresent(A, nChannels) || !rowsPresent(Y, nComponents)) return 0;
  try {
    std::vector<CChnlIcaData> fresh(static_cast<size_t>(nComponents));
    for (int c = 0; c < nComponents; ++c) {
      CString label;
      label.Format("ICA %d", c + 1);
      fresh[static_cast<size_t>(c)].name = label;
      fresh[static_cast<size_t>(c)].wave.assign(Y[c], Y[c] + nSamples);
    }
    CMMatrix2Dqv w, a;
    if (!w.copyAmxn(W, nComponents, nChannels) || !a.copyAmxn(A, nChannels, nComponents)) return 0;
    // Existing parameters are reused, which keeps their channel list, trialChannels and
    // usedChannels.
    if (!params) params = std::make_unique<CIcaParamqv>();
    params->unmixing = std::move(w);
    params->mixing = std::move(a);
    params->count = nComponents;
    components = std::move(fresh);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  totalSample = nSamples;
  currentComponent = 0;
  selectFirst = 0;
  // The last sample is inclusive: 4 samples give the selection 0 .. 3.
  selectLast = nSamples - 1;
  return 1;
}

namespace {

// Writes two 8-byte dimensions, then the rows one at a time: a 2 x 3 matrix takes 16 + 48 = 64
// bytes.
void storeMatrix(CArchive& ar, const CMMatrix2Dqv& m) {
  const bool held = m.getDataPP() != nullptr;
  ar << static_cast<int64_t>(held ? m.m_nRows : 0) << static_cast<int64_t>(held ? m.m_nCols : 0);
  for (int64_t r = 0; held && r < m.m_nRows; ++r) ar.Write(m.getDataPPr(r), static_cast<size_t>(m.m_nCols) * sizeof(double));
}

// An empty matrix is stored as 0 x 0.
bool loadMatrix(CArchive& ar, CMMatrix2Dqv& m) {
  int64_t rows = 0, cols = 0;
  ar >> rows >> cols;
  // Only 0 x 0 means no matrix; 0 x 3 falls through to the check below and is refused.
  if (rows == 0 && cols == 0) {
    m.cleanMatrixData();
    return true;
  }
  // A row fits the rest of the archive, then all rows of that size do (no product to overflow).
  if (rows < 1 || cols < 1 || static_cast<ULONGLONG>(cols) > ar.GetRemaining() / sizeof(double) ||
      !ar.CanHold(static_cast<ULONGLONG>(rows), static_cast<size_t>(cols) * sizeof(double)))
    return false;
  if (!m.cleanInit(rows, cols)) return false;
  for (int64_t r = 0; r < rows; ++r) ar.ReadExact(m.getDataPPr(r), static_cast<size_t>(cols) * sizeof(double));
  return true;
}

}  // namespace

// Both branches must name the same fields in the same order and widths, as nothing in the data
// marks a field. A result of 0 leaves the archive partway through the entry.
int CTrialIcaData::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << algorithm << totalSample << selectFirst << selectLast << sampleOffset << endSampleOffset
       << static_cast<int32_t>(currentComponent) << show << filterLow << filterHigh;
    ar << static_cast<int32_t>(components.size());
    for (const CChnlIcaData& c : components) {
      // The fixed part is 4 + 4 bytes of flags, at least 1 for the name and 8 for the sample
      // count: the 17 bytes the loading branch requires per component.
      ar << static_cast<int32_t>(c.showFlag) << static_cast<int32_t>(c.removeFlag) << c.name
         << static_cast<int64_t>(c.wave.size());
      if (!c.wave.empty()) ar.Write(c.wave.data(), c.wave.size() * sizeof(double));
    }
    ar << static_cast<int32_t>(params ? 1 : 0);
    if (params) {
      ar << static_cast<int32_t>(params->count) << static_cast<int32_t>(params->trialChannels)
         << static_cast<int32_t>(params->usedChannels) << static_cast<int32_t>(params->channelIndices.GetSize());
      for (INT_PTR i = 0; i < params->channelIndices.GetSize(); ++i)
        ar << static_cast<uint32_t>(params->channelIndices[i]);
      storeMatrix(ar, params->unmixing);
      storeMatrix(ar, params->mixing);
    }
    return 1;
  }
  // Read into a fresh entry, taken over only when it is whole.
  CTrialIcaData read;
  int32_t current = 0, count = 0;
  ar >> read.name >> read.algorithm >> read.totalSample >> read.selectFirst >> read.selectLast >> read.sampleOffset >>
      read.endSampleOffset >> current >> read.show >> read.filterLow >> read.filterHigh >> count;
  // Taken as stored; getComponent answers null if it lies outside the components.
  read.currentComponent = current;
  // Every component takes at least its two flags, an empty name and its wave count.
  if (count < 0 || read.totalSample < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), 17)) return 0;
  try {
    read.components.resize(static_cast<size_t>(count));
    for (CChnlIcaData& c : read.components) {
      int32_t shown = 0, removed = 0;
      int64_t samples = 0;
      ar >> shown >> removed >> c.name >> samples;
      c.showFlag = shown;
      c.removeFlag = removed;
      // Checked before the resize, so a damaged count cannot ask for a huge buffer: 1000 samples
      // with 800 bytes left are refused, since they need 8000.
      if (samples < 0 || !ar.CanHold(static_cast<ULONGLONG>(samples), sizeof(double))) return 0;
      c.wave.resize(static_cast<size_t>(samples));
      if (samples > 0) ar.ReadExact(c.wave.data(), c.wave.size() * sizeof(double));
    }
    int32_t hasParams = 0;
    ar >> hasParams;
    if (hasParams) {
      auto p = std::make_unique<CIcaParamqv>();
      int32_t n = 0, trialChannels = 0, used = 0, indices = 0;
      ar >> n >> trialChannels >> used >> indices;
      if (indices < 0 || !ar.CanHold(static_cast<ULONGLONG>(indices), sizeof(uint32_t))) return 0;
      p->count = n;
      p->trialChannels = trialChannels;
      p->usedChannels = used;
      for (int32_t i = 0; i < indices; ++i) {
        uint32_t index = 0;
        ar >> index;
        p->channelIndices.Add(index);
      }
      if (!loadMatrix(ar, p->unmixing) || !loadMatrix(ar, p->mixing)) return 0;
      read.params = std::move(p);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  take(std::move(read));
  return 1;
}

CIcaParamqv* CTrialIcaData::getIcaParamqv(int create) {
  // Only the value 1 creates. The nothrow form turns a failed allocation into a null result
  // instead of an exception.
  if (!params && create == 1) params.reset(new (std::nothrow) CIcaParamqv);
  return params.get();
}

CChnlIcaData* CTrialIcaData::getComponent(int i) {
  // The current index passes the same range check, so an entry without components gives null
  // although currentComponent is 0.
  if (i == -1) i = currentComponent;
  if (i < 0 || i >= getTotalComponent()) return nullptr;
  return &components[static_cast<size_t>(i)];
}

const CChnlIcaData* CTrialIcaData::getComponent(int i) const {
  // The other overload only looks the record up and changes nothing, which is what permits the
  // cast.
  return const_cast<CTrialIcaData*>(this)->getComponent(i);
}

double* CTrialIcaData01Time::getDataWave(int i) {
  CChnlIcaData* c = getComponent(i);
  return c ? c->getData() : nullptr;
}

int64_t CTrialIcaData02Prcs::getSelect(int64_t& first, int64_t& last) {
  first = last = 0;
  if (totalSample <= 0) return 0;
  // The first sample is clamped before the last because it is the lower bound for it. With 4
  // samples, a stored 2 .. 9 becomes 2 .. 3 and returns 2; a stored 5 .. 1 becomes 3 .. 3 and
  // returns 1.
  selectFirst = std::clamp<int64_t>(selectFirst, 0, totalSample - 1);
  selectLast = std::clamp<int64_t>(selectLast, selectFirst, totalSample - 1);
  first = selectFirst;
  last = selectLast;
  return last - first + 1;
}

int CTrialIcaData02Prcs::setSelect(int64_t a, int64_t b) {
  if (totalSample <= 0) return 0;
  // Swapped before clamping, which then keeps the order: (9, -2) over 4 samples becomes 0 .. 3.
  if (a > b) std::swap(a, b);
  selectFirst = std::clamp<int64_t>(a, 0, totalSample - 1);
  selectLast = std::clamp<int64_t>(b, 0, totalSample - 1);
  return 1;
}

double CTrialIcaData02Prcs::getValue(int64_t c, int64_t s) {
  // Tested at 64 bits, before the cast to int below could wrap a large index into the valid range.
  if (c < -1 || c >= getTotalComponent()) return 0.0;
  const double* wave = getDataWave(static_cast<int>(c));
  if (wave == nullptr) return 0.0;
  if (s == -1) {
    int64_t first = 0, last = 0;
    getSelect(first, last);
    s = first;
  }
  return s >= 0 && s < totalSample ? wave[s] : 0.0;
}

int CTrialIcaData02Prcs::zeroSelection() {
  int64_t first = 0, last = 0;
  if (getSelect(first, last) == 0) return 0;
  // getSelect has just clamped selectFirst, so one existing sample stays selected: 1 .. 3 becomes
  // 1 .. 1.
  selectLast = selectFirst;
  return 1;
}

int CTrialIcaData02Prcs::hideSelectIca() {
  CChnlIcaData* c = getComponent(-1);
  if (c == nullptr) return 0;
  // The component stays current and keeps its wave, so getMeasurementResults still measures it
  // while getNumShowSns no longer counts it.
  c->showFlag = 0;
  return 1;
}

int CTrialIcaData08Show::getNumShowSns() const {
  return static_cast<int>(std::count_if(components.begin(), components.end(),
                                        [](const CChnlIcaData& c) { return c.showFlag && c.getData(); }));
}

CString CTrialIcaData08Show::getLongestChannelName() const {
  CString longest;
  for (const CChnlIcaData& c : components) {
    // The strict comparison keeps the earliest of equally long names: "ICA 1" wins over "ICA 2",
    // and "ICA 10" over both.
    if (c.showFlag && c.getData() && c.name.GetLength() > longest.GetLength()) longest = c.name;
  }
  return longest;
}

int CTrialIcaData08Show::getMeasurementResults(double& min, double& mean, double& max, double& rms) {
  min = mean = max = rms = 0.0;
  const double* wave = getDataWave(-1);
  int64_t first = 0, last = 0;
  if (wave == nullptr || getSelect(first, last) == 0) return 0;
  // Seeded from the first selected sample, not from 0, which would be a wrong maximum for an
  // all-negative wave.
  min = max = wave[first];
  double sum = 0.0, squares = 0.0;
  for (int64_t s = first; s <= last; ++s) {
    min = std::min(min, wave[s]);
    max = std::max(max, wave[s]);
    sum += wave[s];
    squares += wave[s] * wave[s];
  }
  // Both ends of the selection count. Samples 3 and -1 give n = 2, mean 2 / 2 = 1 and RMS sqrt(10
  // / 2), about 2.24.
  const double n = static_cast<double>(last - first + 1);
  mean = sum / n;
  rms = std::sqrt(squares / n);
  return 1;
}
