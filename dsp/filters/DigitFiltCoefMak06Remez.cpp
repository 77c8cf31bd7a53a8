// Slots, copies, block filtering and input checks of the Remez filter maker.
#include "dsp/filters/DigitFiltCoefMak06Remez.h"

#include "afx/MessageBox.h"
#include "dsp/filters/FirCentred.h"
#include "dsp/math/basic/ArrayCopy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

using arraycopy::duplicate;

// Holds an array of FIR slots, has an engine's design routine fill their taps, and runs a sample
// block through the designed ones. A slot takes part in filtering only while it is enabled, has a
// positive numTaps and holds coefficients. designSlot and clearRemez therefore leave a null
// pointer wherever no valid taps remain. Each slot owns its arrays, so copying duplicates them and
// old ones are released first. The derived class adds range settings and an input check that
// corrects some values in the caller's own arrays.
bool designed(const Filter_Remez& s) { return s.enabled && s.numTaps > 0 && s.coefficients; }

}  // namespace

CDigitFiltCoefMak06Remez::CDigitFiltCoefMak06Remez() {
  // The slots hold raw pointers, and initInitRemez starts by deleting them, so they must be null
  // before that first call.
  for (Filter_Remez& s : slots) s = Filter_Remez{};
  initInitRemez();
}

CDigitFiltCoefMak06Remez::CDigitFiltCoefMak06Remez(const CDigitFiltCoefMak06Remez& other)
    : CDigitFiltCoefMak(other),
      workGridDensity(other.workGridDensity),
      workGridSize(other.workGridSize),
      workReferenceCount(other.workReferenceCount),
      workTolerance(other.workTolerance),
      workBary(other.workBary),
      workGrid(other.workGrid),
      workDesired(other.workDesired),
      workWeights(other.workWeights),
      workNodes(other.workNodes),
      workValues(other.workValues),
      workReference(other.workReference),
      workPrevious(other.workPrevious),
      freqResp(other.freqResp) {
  for (Filter_Remez& s : slots) s = Filter_Remez{};
  copySlots(other);
}

CDigitFiltCoefMak06Remez& CDigitFiltCoefMak06Remez::operator=(const CDigitFiltCoefMak06Remez& other) {
  // Without this test a self-assignment would release the slots' arrays in clearRemez and then
  // copy from them.
  if (this == &other) return *this;
  CDigitFiltCoefMak::operator=(other);
  workGridDensity = other.workGridDensity;
  workGridSize = other.workGridSize;
  workReferenceCount = other.workReferenceCount;
  workTolerance = other.workTolerance;
  workBary = other.workBary;
  workGrid = other.workGrid;
  workDesired = other.workDesired;
  workWeights = other.workWeights;
  workNodes = other.workNodes;
  workValues = other.workValues;
  workReference = other.workReference;
  workPrevious = other.workPrevious;
  freqResp = other.freqResp;
  workData.freeRemezData();
  // copySlots overwrites the pointers without releasing them, so the arrays held so far must go
  // first.
  clearRemez();
  copySlots(other);
  return *this;
}

CDigitFiltCoefMak06Remez::~CDigitFiltCoefMak06Remez() { clearRemez(); }

void CDigitFiltCoefMak06Remez::copySlots(const CDigitFiltCoefMak06Remez& other) {
  for (int i = 0; i < kSlots; ++i) {
    // The record copy also brings over the other object's pointers; the next two lines replace
    // them with this slot's own duplicates, so that both destructors do not delete one array.
    slots[i] = other.slots[i];
    slots[i].coefficients = duplicate(other.slots[i].coefficients, other.slots[i].numTaps);
    slots[i].auxBuffer = duplicate(other.slots[i].auxBuffer, other.slots[i].numTaps);
  }
}

int CDigitFiltCoefMak06Remez::initInitRemez() {
  // Releasing comes first because the loop below does not touch the array pointers. Fields not set
  // in the loop, such as gridDensity and designTaps, keep their values.
  clearRemez();
  for (Filter_Remez& s : slots) {
    s.enabled = 0;
    s.methodCode = 3;
    s.bandKind = -1;
    s.filterType = 1;
    s.numBands = 0;
    std::fill(std::begin(s.bandEdges), std::end(s.bandEdges), 0.0);
    std::fill(std::begin(s.bandDesired), std::end(s.bandDesired), 0.0);
    std::fill(std::begin(s.bandWeights), std::end(s.bandWeights), 0.0);
    s.requestedTaps = 0;
    s.numTaps = 0;
  }
  return 1;
}

int CDigitFiltCoefMak06Remez::clearRemez() {
  for (Filter_Remez& s : slots) {
    delete[] s.coefficients;
    delete[] s.auxBuffer;
    // Nulling makes a repeated call harmless and marks the slot as not designed, although numTaps
    // still holds its old count.
    s.coefficients = nullptr;
    s.auxBuffer = nullptr;
  }
  return 1;
}

int CDigitFiltCoefMak06Remez::getGridSize01(int density, int r, int type, int numBands, double* bandEdges) {
  double sum = 0;
  // Bands 0 to 0.1 and 0.2 to 0.5 with r 10 and density 16 give 0.4 x 320 = 128; ceil(128.5) is
  // 129 for type 1 and 128 for other types.
  for (int b = 0; b < numBands; ++b) sum += (bandEdges[2 * b + 1] - bandEdges[2 * b]) * 2.0 * r * density;
  int size = static_cast<int>(std::ceil(sum + 0.5));
  if (type != 1) --size;
  return size;
}

int CDigitFiltCoefMak06Remez::getGridSize02(int numTaps, int density) {
  // The cast drops the fraction: 21 taps at density 16 give 176, 20 taps at density 17 give 178
  // from 178.5.
  return static_cast<int>((numTaps + 1) * static_cast<double>(density) * 0.5);
}

double CDigitFiltCoefMak06Remez::getRippleRatio(double passRippleDb, double stopAttenuationDb) {
  // A ripple of 1 dB against 40 dB of attenuation gives (1 - 0.8913) / 2 / 0.01, about 5.44.
  return ((1 - std::pow(10.0, -passRippleDb / 20)) * 0.5) / std::pow(10.0, -stopAttenuationDb / 20);
}

int CDigitFiltCoefMak06Remez::makeAllCoef() { return 0; }

int CDigitFiltCoefMak06Remez::designSlot(Filter_Remez* slot, int& gridDensity, const SlotDesign& design) {
  if (!slot || !slot->enabled) return 0;
  delete[] slot->coefficients;
  slot->coefficients = nullptr;
  // A request for 40 becomes 41, and one for 41 stays 41.
  const INT64 taps = slot->requestedTaps + (slot->requestedTaps % 2 == 0 ? 1 : 0);
  slot->designTaps = slot->numTaps = taps;
  // Set before design runs, so a callback that refers to the same variable sees this slot's
  // density.
  gridDensity = static_cast<int>(std::clamp<INT64>(slot->gridDensity, 0, INT_MAX));
  // The band limit matches the slot's arrays: three bands take the six edges they can hold.
  if (taps > 0 && taps < INT_MAX && slot->numBands >= 1 && slot->numBands <= 3)
    slot->coefficients = new (std::nothrow) double[static_cast<size_t>(taps)];
  if (slot->coefficients &&
      design(slot->coefficients, static_cast<int>(taps), static_cast<int>(slot->numBands), slot->bandEdges,
             slot->bandDesired, slot->bandWeights, slot->filterType) > 0)
    return 1;
  delete[] slot->coefficients;
  slot->coefficients = nullptr;
  // designTaps keeps the attempted length; only numTaps is cleared, together with the
  // coefficients.
  slot->numTaps = 0;
  return 0;
}

int CDigitFiltCoefMak06Remez::designAllSlots(int& gridDensity, const SlotDesign& design) {
  int count = 0;
  for (Filter_Remez& s : slots)
    if (s.enabled && designSlot(&s, gridDensity, design)) ++count;
  return count;
}

int CDigitFiltCoefMak06Remez::applySlots(double* input, double* output, INT64 count, double* scratch,
                                         const SlotPass& pass) {
  int designedCount = 0;
  for (const Filter_Remez& s : slots) designedCount += designed(s);
  if (designedCount == 0 || count <= 0) return designedCount;
  const double* source = input;
  int applied = 0;
  for (const Filter_Remez& s : slots) {
    if (!designed(s)) continue;
    // True from the second slot on, and for the first one when filtering in place. The pass must
    // not read samples it has already overwritten, so it reads the copy in scratch.
    if (source == output) {
      std::copy(output, output + count, scratch);
      source = scratch;
    }
    if (!pass(s.coefficients, s.numTaps, source, output, count)) return 0;
    source = output;
    ++applied;
  }
  return applied;
}

int CDigitFiltCoefMak06Remez::filter(double* input, double* output, INT64 count) {
  std::vector<double> scratch;
  int designedCount = 0;
  for (const Filter_Remez& s : slots) designedCount += designed(s);
  // One slot with separate buffers never needs scratch, so nothing is allocated and the null or
  // empty data pointer goes unused.
  if (designedCount > 1 || input == output) {
    try {
      // A negative count would turn into a huge size in the cast, hence the lower limit of 0.
      scratch.resize(static_cast<size_t>(std::max<INT64>(count, 0)));
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }
  return applySlots(input, output, count, scratch.data(), fir::centred);
}

Filter_Remez* CDigitFiltCoefMak06Remez00::getFilterCoefficients(int index) {
  return index >= 0 && index < kSlots ? &slots[index] : nullptr;
}

int CDigitFiltCoefMak06Remez00::initFiltRange4SmplRateRmz(double fs) {
  sampleRate = fs;
  // At 48000 Hz the edges run from 4.8 to 23995.2 Hz and the widths from 24 to 24000 Hz.
  freqMin = fs * 1e-4;
  freqMax = fs * 0.5 - fs * 1e-4;
  widthMin = fs * 5e-4;
  widthMax = fs * 0.5;
  return 1;
}

INT64 CDigitFiltCoefMak06Remez00::checkCorrectRemezInputs(INT64 numTaps, INT64 numBands, INT64& gridDensity,
                                                          double* bandEdges, double* desired, double* weights) {
  if (numTaps < 4) {
    AfxMessageBox("remez: number of taps must be an integer greater than 3");
    return 0;
  }
  if (numBands < 1) {
    AfxMessageBox("remez: must have an even number of band edges");
    return 0;
  }
  if (gridDensity < 16) {
    AfxMessageBox("remez: griddensity is too low; must be greater than 16");
    gridDensity = 16;
  } else if (gridDensity > 320) {
    gridDensity = 320;
  }
  // Edges are in cycles per sample, so half the sampling rate is the highest one: an edge up to
  // 1 would fold the grid back onto lower frequencies and the design would pass as made.
  for (INT64 i = 0; i < 2 * numBands; ++i) {
    // Written as a negated range test so that a NaN edge is refused too.
    if (!(bandEdges[i] >= 0 && bandEdges[i] <= 0.5)) {
      AfxMessageBox("Band edges must be in the range [0,0.5]");
      return 0;
    }
  }
  for (INT64 i = 1; i < 2 * numBands; ++i) {
    // Equal neighbours pass, so bands may touch or have no width.
    if (bandEdges[i] < bandEdges[i - 1]) {
      AfxMessageBox("The frequency values must be ascending!!");
      return 0;
    }
  }
  // From here on values are corrected in the caller's arrays instead of refused: a desired value
  // of 1.2 becomes 1, a weight of 0 becomes 1 and one of 1000 becomes 800.
  for (INT64 b = 0; b < numBands; ++b) desired[b] = std::clamp(desired[b], 0.0, 1.0);
  for (INT64 b = 0; b < numBands; ++b) {
    if (weights[b] <= 0) {
      AfxMessageBox("Weights must all be > 0\n");
      weights[b] = 1;
    } else if (weights[b] > 800) {
      AfxMessageBox("Weights must all be > 0\n");
      weights[b] = 800;
    }
  }
  return numTaps;
}

int CDigitFiltCoefMak06Remez00::checkIndexPositive(int count, int* values) {
  for (int i = 0; i < count; ++i)
    if (values[i] < 0) return 0;
  return 1;
}

int CDigitFiltCoefMak06Remez00::checkNoneZero(INT64 count, double* values) {
  for (INT64 i = 0; i < count; ++i)
    if (values[i] == 0.0) return 0;
  return 1;
}

double CDigitFiltCoefMak06Remez00::prclMinVec(double* values, INT64 count) {
  // The start value caps the result: {2, 3} gives 1, as does an empty array.
  double m = 1.0;
  for (INT64 i = 0; i < count; ++i) m = std::min(m, values[i]);
  return m;
}

double CDigitFiltCoefMak06Remez00::prclMaxVec(double* values, INT64 count) {
  double m = 0.0;
  for (INT64 i = 0; i < count; ++i) m = std::max(m, values[i]);
  return m;
}

int CDigitFiltCoefMak06Remez00::prclIncrease(double* values, INT64 count) {
  for (INT64 i = 1; i < count; ++i)
    if (values[i] < values[i - 1]) return 0;
  return 1;
}
