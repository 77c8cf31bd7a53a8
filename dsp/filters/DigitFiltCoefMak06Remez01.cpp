// The Remez filter maker's Parks-McClellan exchange, design entry points and order search.
#include "dsp/filters/DigitFiltCoefMak06Remez01.h"

#include "afx/MessageBox.h"
#include "dsp/filters/RemezExchange.h"

#include <algorithm>
#include <new>

namespace {

// Designs linear-phase FIR filters by the Parks-McClellan exchange and searches for a tap count
// that converges quickly. rmzSearch allocates the arrays of a CRemezData, builds the grid, guesses
// the extremals, adjusts the weights and then repeats parameters, error and search until the
// extremals settle. The numbered steps share that one object and depend on this order, each
// refusing data whose arrays are absent or too small. design turns the converged result into taps
// and can compute a response before the work arrays are released. The slot functions feed the same
// search from a slot's fields.
bool arraysReady(const CRemezData* d) {
  return d && d->denseGrid && d->desired && d->weights && d->errors && d->foundExtremals && d->taps && d->ad &&
         d->x && d->y && d->extremals;
}

// The exchange works on r + 1 extremals, indices 0 to r, so r = 20 needs room for 21.
bool extremalsFit(INT64 r, const CRemezData* d) { return r >= 1 && r + 1 <= d->extremalCapacity; }

}  // namespace

int CDigitFiltCoefMak06Remez01::_01createDenseGrid(INT64 r, INT64 numTaps, INT64 numBands, double* bandEdges,
                                                   double* desired, double* weights, CRemezData* data,
                                                   INT64 symmetric, INT64 gridDensity) {
  if (!arraysReady(data)) return 0;
  const INT64 n = remezx::denseGrid(r, numTaps, numBands, bandEdges, desired, weights, symmetric == 1, gridDensity,
                                    data->denseGrid, data->desired, data->weights, data->gridCapacity);
  // A failed build leaves a size of 0, which makes _02initialGuess refuse the data.
  data->gridSize = n > 0 ? static_cast<int>(n) : 0;
  return n > 0;
}

int CDigitFiltCoefMak06Remez01::_02initialGuess(INT64 r, CRemezData* data) {
  if (!arraysReady(data) || !extremalsFit(r, data) || data->gridSize < 1) return 0;
  remezx::initialGuess(r, data->gridSize, data->extremals);
  return 1;
}

int CDigitFiltCoefMak06Remez01::_03calcParms(INT64 r, CRemezData* data) {
  if (!arraysReady(data) || !extremalsFit(r, data)) return 0;
  // The Parks-McClellan deviation formula divides by the weight. The whole grid is checked because
  // the exchange can move an extremal to other points.
  for (int i = 0; i < data->gridSize; ++i)
    if (data->weights[i] == 0) return 0;
  return remezx::calcParms(r, data->extremals, data->gridSize, data->denseGrid, data->desired, data->weights,
                           data->ad, data->x, data->y);
}

int CDigitFiltCoefMak06Remez01::_04calcError(INT64 r, CRemezData* data) {
  if (!arraysReady(data) || !extremalsFit(r, data)) return 0;
  return remezx::calcError(r, data->ad, data->x, data->y, data->gridSize, data->denseGrid, data->desired,
                           data->weights, data->errors);
}

int CDigitFiltCoefMak06Remez01::_05search(INT64 r, CRemezData* data) {
  if (!arraysReady(data) || !extremalsFit(r, data)) return 0;
  // Extremals are grid indices, so a negative one would address memory before the arrays.
  for (INT64 i = 0; i <= r; ++i)
    if (data->extremals[i] < 0) return 0;
  return remezx::search(r, data->extremals, data->foundExtremals, 2 * r, data->gridSize, data->errors);
}

bool CDigitFiltCoefMak06Remez01::_06isDone(INT64 r, CRemezData* data) {
  // False also stands for unusable data, so it does not prove that another iteration would help.
  // In rmzSearch the steps before this one have already refused such data.
  if (!arraysReady(data) || !extremalsFit(r, data)) return false;
  return remezx::isDone(r, data->extremals, data->gridSize, data->errors);
}

int CDigitFiltCoefMak06Remez01::_07SetParksMcClellanDW(int gridSize, double* grid, double* weights, double* desired,
                                                       int numTaps, int symmetric, int filterType) {
  // This method takes weights before desired, while adjust takes desired before weights; keep the
  // swap when changing either call. Type 10 selects the differentiator's treatment.
  return remezx::adjust(gridSize, grid, desired, weights, numTaps, symmetric == 1, filterType == 10);
}

int CDigitFiltCoefMak06Remez01::_08findTap(int numTaps, CRemezData* data) {
  if (!arraysReady(data)) return 0;
  const bool symmetric = data->symmetric == 1;
  const INT64 r = remezx::coefficientCount(numTaps, symmetric);
  // The tap amplitudes need numTaps / 2 + 1 places, 21 for 41 taps, which is tested separately
  // from the r + 1 extremals.
  if (!extremalsFit(r, data) || numTaps / 2 + 1 > data->extremalCapacity) return 0;
  return remezx::findTaps(numTaps, symmetric, r, data->ad, data->x, data->y, data->taps);
}

int CDigitFiltCoefMak06Remez01::_10Freq2FiltRspAmp(double frequency, INT64 r, CRemezData* data, double& amplitude) {
  return CFreqResp::_10Freq2FiltRspAmp(frequency, r, data, amplitude);
}

int CDigitFiltCoefMak06Remez02::freqSample(double* amplitudes, double* h, INT64 numTaps, INT64 symmetric) {
  remezx::freqSample(amplitudes, h, numTaps, symmetric == 1);
  return 1;
}

// The caller owns the returned array and releases it with delete[]. A numTaps of 0 or less takes
// the same path as failed memory: a message and null.
double* CDigitFiltCoefMak06Remez02::freqSampleX(double* amplitudes, INT64 numTaps, INT64 symmetric) {
  double* h = numTaps > 0 ? new (std::nothrow) double[static_cast<size_t>(numTaps)] : nullptr;
  if (!h) {
    AfxMessageBox("Is memeory enough?!");
    return nullptr;
  }
  freqSample(amplitudes, h, numTaps, symmetric);
  return h;
}

// Returns the zero-based iteration at which the exchange settled, 0 to 39, or -1 on failure. Since
// 0 is a success, callers must test for a negative value.
INT64 CDigitFiltCoefMak06Remez02::rmzSearch(INT64 numTaps, INT64 numBands, double* bandEdges, double* desired,
                                           double* weights, CRemezData* data, INT64 gridDensity, INT64 filterType) {
  if (!data || numTaps < 3 || numBands < 1 || !bandEdges || !desired || !weights) return -1;
  const bool symmetric = filterType == 1;
  data->symmetric = symmetric ? 1 : 0;
  const INT64 r = remezx::coefficientCount(numTaps, symmetric);
  // With fewer grid points than r + 1 the extremals could not all be distinct.
  if (remezx::gridPoints(r, numBands, bandEdges, symmetric, gridDensity) < r + 1) return -1;
  const int estimate = getGridSize01(static_cast<int>(gridDensity), static_cast<int>(r), static_cast<int>(filterType),
                                     static_cast<int>(numBands), bandEdges);
  if (!data->newRemezData(estimate, static_cast<int>(r + 1))) return -1;
  // Stored again after the allocation, so the steps that read it do not depend on what
  // newRemezData does to the field.
  data->symmetric = symmetric ? 1 : 0;
  if (!_01createDenseGrid(r, numTaps, numBands, bandEdges, desired, weights, data, data->symmetric, gridDensity))
    return -1;
  _02initialGuess(r, data);
  // Must follow the grid, whose desired values and weights it changes in place, and precede the
  // loop that reads them.
  _07SetParksMcClellanDW(data->gridSize, data->denseGrid, data->weights, data->desired, static_cast<int>(numTaps),
                         data->symmetric, static_cast<int>(filterType));
  for (INT64 iteration = 0; iteration < 40; ++iteration) {
    if (!_03calcParms(r, data) || !_04calcError(r, data) || _05search(r, data) <= 0) return -1;
    if (_06isDone(r, data)) return iteration;
  }
  return -1;
}

INT64 CDigitFiltCoefMak06Remez02::rmzSearchX(Filter_Remez* slot, CRemezData* data) {
  // A slot has room for three bands; more would read past its edge array.
  if (!slot || slot->numBands > 3) return -1;
  return rmzSearch(slot->designTaps, slot->numBands, slot->bandEdges, slot->bandDesired, slot->bandWeights, data,
                   slot->gridDensity, slot->filterType);
}

int CDigitFiltCoefMak06Remez03::design(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired,
                                       double* weights, INT64 filterType, INT64 gridDensity,
                                       const std::function<int(INT64)>& response) {
  if (!h) return 0;
  if (rmzSearch(numTaps, numBands, bandEdges, desired, weights, &workData, gridDensity, filterType) < 0) return 0;
  const INT64 r = remezx::coefficientCount(numTaps, workData.symmetric == 1);
  // The last _05search may have moved the extremals after the parameters were computed, so they
  // are computed again for the final set before the taps are taken.
  if (!_03calcParms(r, &workData)) return 0;
  if (!_08findTap(static_cast<int>(numTaps), &workData)) return 0;
  freqSample(workData.taps, h, numTaps, workData.symmetric);
  // The antisymmetric sampling gives the amplitude's negative sine series: right for a Hilbert
  // transformer (cos to sin); a differentiator taken as sampled would output the negative of the
  // derivative its name promises, so its taps are turned.
  if (filterType == 10)
    for (INT64 i = 0; i < numTaps; ++i) h[i] = -h[i];
  // Has to run before the release below, as the response callbacks read workData. Its value
  // becomes the result of the design, by which time h is already filled.
  const int result = response ? response(r) : 1;
  workData.freeRemezData();
  return result;
}

int CDigitFiltCoefMak06Remez03::remez00(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired,
                                        double* weights, INT64 filterType, INT64 gridDensity) {
  // gridDensity is this function's own copy, so a corrected density reaches design but not the
  // caller.
  if (!checkCorrectRemezInputs(numTaps, numBands, gridDensity, bandEdges, desired, weights)) return 0;
  return design(h, numTaps, numBands, bandEdges, desired, weights, filterType, gridDensity, nullptr);
}

int CDigitFiltCoefMak06Remez03::remez01(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired,
                                        double* weights, INT64 filterType, INT64 points) {
  // The lowest density the check accepts, so it passes through without a message.
  INT64 density = 16;
  if (!checkCorrectRemezInputs(numTaps, numBands, density, bandEdges, desired, weights)) return 0;
  return design(h, numTaps, numBands, bandEdges, desired, weights, filterType, density, [&](INT64 r) {
    return static_cast<int>(freqResp.freqResponseM(workData.symmetric, numTaps, r, &workData, points));
  });
}

int CDigitFiltCoefMak06Remez03::remez02(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired,
                                        double* weights, INT64 filterType, double* frequencies, double* amplitudes,
                                        double* gainsDb, INT64 points) {
  INT64 density = 16;
  if (!checkCorrectRemezInputs(numTaps, numBands, density, bandEdges, desired, weights)) return 0;
  return design(h, numTaps, numBands, bandEdges, desired, weights, filterType, density, [&](INT64 r) {
    return static_cast<int>(
        freqResp.freqResponseS(workData.symmetric, numTaps, r, &workData, frequencies, amplitudes, gainsDb, points));
  });
}

// Uses the slot's values as they stand; coefficients must already have room for designTaps values,
// as designSlot arranges.
int CDigitFiltCoefMak06Remez03::remezPM03k(Filter_Remez* slot) {
  if (!slot || !slot->coefficients || slot->numBands > 3) return 0;
  return design(slot->coefficients, slot->designTaps, slot->numBands, slot->bandEdges, slot->bandDesired,
                slot->bandWeights, slot->filterType, slot->gridDensity, nullptr);
}

int CDigitFiltCoefMak06Remez04::searchBestOrder(Filter_Remez* slot) {
  if (!slot || slot->numBands > 3) return 0;
  const INT64 N = slot->designTaps;
  // rmzSearch returns at most 39, so the first length that converges beats 40. Lengths are ranked
  // by iterations alone, not by the error reached.
  INT64 best = 40, chosen = 0;
  auto tryLength = [&](INT64 length) {
    if (length % 2 == 0) return;
    CRemezData work;
    const INT64 c = rmzSearch(length, slot->numBands, slot->bandEdges, slot->bandDesired, slot->bandWeights, &work,
                              slot->gridDensity, 1);
    // The strict comparison keeps the earlier length on a tie: the one nearer to N, and N + k
    // before N - k.
    if (c >= 0 && c < best) {
      best = c;
      chosen = length;
    }
  };
  // N itself is not tried. For N = 41 the odd lengths 43, 39, 45, 37 and so on follow, up to 99
  // and down to 5.
  for (INT64 k = 1; k <= 59; ++k) {
    if (N + k <= 1000) tryLength(N + k);
    if (N - k > 4) tryLength(N - k);
  }
  if (chosen == 0) return 0;
  slot->designTaps = chosen;
  // The chosen length is odd, so a later designSlot uses it without adding a tap.
  slot->requestedTaps = chosen;
  return 1;
}

int CDigitFiltCoefMak06Remez04::findParameterLP(Filter_Remez* slot) {
  if (!slot) return 0;
  const double pass = slot->bandEdges[1], stop = slot->bandEdges[2];
  // The stop edge keeps its distance from the pass edge up to half the room below 0.5, and at
  // least 0.0001. Pass 0.2 and stop 0.4 give min(0.15, 0.2), which moves the stop edge to 0.35.
  const double transition = std::max(0.0001, std::min((0.5 - pass) * 0.5, stop - pass));
  slot->bandEdges[2] = pass + transition;
  // Passing the slot's own density and arrays makes corrections stay in the slot, even when a
  // later step returns 0.
  if (!checkCorrectRemezInputs(slot->designTaps, slot->numBands, slot->gridDensity, slot->bandEdges,
                               slot->bandDesired, slot->bandWeights))
    return 0;
  return searchBestOrder(slot);
}

int CDigitFiltCoefMak06Remez04::findParameterHP(Filter_Remez* slot) {
  if (!slot) return 0;
  if (slot->bandEdges[2] < 0.0002) slot->bandEdges[2] = 0.0002;
  const double pass = slot->bandEdges[2];
  // As pass is at least 0.0002 here, the inner max yields pass and the min yields half of it: 0.3
  // puts the stop edge at 0.15. The previous stop edge is not read.
  slot->bandEdges[1] = pass - std::min(pass * 0.5, std::max(0.0001, pass));
  if (!checkCorrectRemezInputs(slot->designTaps, slot->numBands, slot->gridDensity, slot->bandEdges,
                               slot->bandDesired, slot->bandWeights))
    return 0;
  return searchBestOrder(slot);
}
