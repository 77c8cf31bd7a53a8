// The m engine's exchange steps, design entry points and slot design.
#include "dsp/filters/Remezm.h"

#include "dsp/filters/RemezExchange.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <new>
#include <vector>

// A setting added to the class has to be listed here and in operator= by hand; one left out of
// this list would silently take its default from the header in each copy.
CRemezm::CRemezm(const CRemezm& other)
    : CDigitFiltCoefMak06Remez00(other),
      maxIterations(other.maxIterations),
      gridDensity(other.gridDensity),
      gridSize(other.gridSize) {}

CRemezm& CRemezm::operator=(const CRemezm& other) {
  if (this != &other) {
    CDigitFiltCoefMak06Remez00::operator=(other);
    maxIterations = other.maxIterations;
    gridDensity = other.gridDensity;
    gridSize = other.gridSize;
  }
  return *this;
}

namespace {

// One desired value per band as a start and an end value.
std::vector<double> pairs(const double* des, int numBands) {
  // Desired values {1, 0} become {1, 1, 0, 0}, a flat line across each band. The clamp keeps a
  // negative band count from turning into a huge size_t.
  std::vector<double> p(static_cast<size_t>(2 * std::max(numBands, 0)));
  for (int b = 0; b < numBands; ++b) p[2 * b] = p[2 * b + 1] = des[b];
  return p;
}

// Passed as the index limit by calcParms and isDone, which receive no grid size. No int index
// exceeds it, so their callers must hand in extremals that lie on the grid.
constexpr INT64 kAnyIndex = INT64(INT_MAX);

}  // namespace

int CRemezm01::createDenseGrid01(int r, int numTaps, int numBands, double* bands, double* des, double* weight,
                                 int gridCapacity, double* grid, double* D, double* W, int symmetric) {
  if (numBands < 1) return 0;
  const std::vector<double> p = pairs(des, numBands);
  // The density comes from the member here and from an argument in createDenseGrid02, which can
  // therefore be static.
  const INT64 n = remezx::denseGrid(r, numTaps, numBands, bands, p.data(), weight, symmetric == 1, gridDensity, grid,
                                    D, W, gridCapacity);
  return n > 0 ? static_cast<int>(n) : 0;
}

int CRemezm01::createDenseGrid02(int r, int numTaps, int numBands, const double* bands, const double* des,
                                 const double* weight, int gridCapacity, double* grid, double* D, double* W,
                                 int symmetric, int density) {
  const INT64 n = remezx::denseGrid(r, numTaps, numBands, bands, des, weight, symmetric == 1, density, grid, D, W,
                                    gridCapacity);
  return n > 0 ? static_cast<int>(n) : 0;
}

int CRemezm01::initialGuess(int r, int* ext, int size) {
  remezx::initialGuess(r, size, ext);
  return 1;
}

int CRemezm01::calcParms(int r, int* ext, double* grid, double* D, double* W, double* ad, double* x, double* y) {
  return remezx::calcParms(r, ext, kAnyIndex, grid, D, W, ad, x, y) ? 1 : 0;
}

double CRemezm01::computeA(double freq, int r, double* ad, double* x, double* y) {
  double a;
  remezx::amplitude(freq, r, ad, x, y, a);
  return a;
}

int CRemezm01::calcError(int r, double* ad, double* x, double* y, int size, double* grid, double* D, double* W,
                         double* E) {
  return remezx::calcError(r, ad, x, y, size, grid, D, W, E) ? 1 : 0;
}

int CRemezm01::search01(int r, int* ext, int* found, int size, double* E) {
  return remezx::search(r, ext, found, 0, size, E);
}

int CRemezm01::search02(int r, int* ext, int size, double* E) {
  // Scratch for one call, with as many entries as the candidate limit passed below. The lower
  // bound of 1 keeps the size positive when r is 0 or less.
  std::vector<int> found(static_cast<size_t>(std::max(2 * r, 1)));
  return remezx::search(r, ext, found.data(), 2 * r, size, E);
}

bool CRemezm01::isDone(int r, int* ext, double* E) { return remezx::isDone(r, ext, kAnyIndex, E); }

int CRemezm01::freqSample01(double* A, int N, int symmetric, double* h) {
  remezx::freqSample(A, h, N, symmetric == 1);
  return 1;
}

// The argument order differs from freqSample01. N and symmetric are both int, A and h both
// double*, so swapped arguments would still compile.
int CRemezm01::freqSample02(int N, double* A, double* h, int symmetric) { return freqSample01(A, N, symmetric, h); }

// W comes before D here, while adjust takes D first. The result is handed on unchanged, and both
// designs read a negative value as failure.
int CRemezm02::setPMdw(int size, double* grid, double* W, double* D, int numTaps, int symmetric, int type) {
  return remezx::adjust(size, grid, D, W, numTaps, symmetric == 1, type == 2);
}

int CRemezm02::findTaps(int numTaps, int symmetric, int r, double* ad, double* x, double* y, double* A) {
  return remezx::findTaps(numTaps, symmetric == 1, r, ad, x, y, A) ? 1 : 0;
}

namespace {

// The antisymmetric sampling gives a differentiator the derivative's negative.
void signOfDifferentiator(double* h, int n, int type) {
  if (type == 2)
    for (int i = 0; i < n; ++i) h[i] = -h[i];
}

}  // namespace

// Lays the grid, guesses the extremals, rescales D and W, runs the exchange and turns the final
// interpolation into taps. All arrays live in workData, so one engine object can run only one such
// design at a time.
int CRemezm03::remez01(double* h, int numTaps, int numBands, double* bands, double* des, double* weight, int type) {
  if (!h || numTaps < 3 || numBands < 1 || !bands || !des || !weight || gridDensity < 1) return 0;
  const int symmetric = type == 1 ? 1 : 0;
  const int r = static_cast<int>(remezx::coefficientCount(numTaps, symmetric == 1));
  // An antisymmetric response vanishes at 0, so its grid starts one step above: the caller's
  // first edge is raised there.
  const double delf = 0.5 / (static_cast<double>(r) * gridDensity);
  // With r = 10 and density 16 the step is 0.5 / 160 = 0.003125: a first edge of 0 becomes
  // 0.003125, one of 0.05 stays. The raised edge remains in the caller's array after the return.
  if (!symmetric && delf > bands[0]) bands[0] = delf;
  const int predicted = getGridSize01(gridDensity, r, type, numBands, bands);
  // A floor under the predicted size: 31 taps at density 16 give at least 32 * 16 * 0.5 = 256
  // points. This is capacity only; the count really laid is G, kept in d.gridSize.
  gridSize = std::max(predicted, static_cast<int>((numTaps + 1) * static_cast<double>(gridDensity) * 0.5));
  if (!workData.newRemezData(gridSize, r + 1)) return 0;
  workData.symmetric = symmetric;
  CRemezData& d = workData;
  const int G = createDenseGrid01(r, numTaps, numBands, bands, des, weight, d.gridCapacity, d.denseGrid, d.desired,
                                  d.weights, symmetric);
  // The exchange places r + 1 extremals, which need at least as many grid points.
  if (G < r + 1) return 0;
  d.gridSize = G;
  initialGuess(r, d.extremals, G);
  // Must run exactly once, after the grid is laid and before the first calcParms: it changes D and
  // W in place, so a second call would scale them again.
  if (setPMdw(G, d.denseGrid, d.weights, d.desired, numTaps, symmetric, type) < 0) return 0;
  bool converged = false;
  // Each pass interpolates through the current extremals, evaluates the error over the whole grid
  // and moves the extremals. isDone then judges the new extremals on the error curve that produced
  // them.
  for (int iteration = 0; iteration < maxIterations && !converged; ++iteration) {
    if (!calcParms(r, d.extremals, d.denseGrid, d.desired, d.weights, d.ad, d.x, d.y)) return 0;
    if (!calcError(r, d.ad, d.x, d.y, G, d.denseGrid, d.desired, d.weights, d.errors)) return 0;
    if (search01(r, d.extremals, d.foundExtremals, G, d.errors) != 1) return 0;
    converged = isDone(r, d.extremals, d.errors);
  }
  // The last search moved the extremals after ad, x and y were computed, so these are refreshed
  // before the taps are sampled from them.
  if (!calcParms(r, d.extremals, d.denseGrid, d.desired, d.weights, d.ad, d.x, d.y)) return 0;
  if (!findTaps(numTaps, symmetric, r, d.ad, d.x, d.y, d.taps)) return 0;
  freqSample01(d.taps, numTaps, symmetric, h);
  signOfDifferentiator(h, numTaps, type);
  return converged ? 1 : 0;
}

// The same exchange as remez01, but on local vectors: workData and gridSize stay untouched, and
// the band edges go to the grid as given, without raising the first one. maxIterations is still
// the member's.
int CRemezm03::remez02(double* h, int numTaps, int numBands, const double* bands, const double* des,
                       const double* weight, int type, int density) {
  if (!h || numTaps < 3 || numBands < 1 || !bands || !des || !weight || density < 1) return 0;
  const int symmetric = type == 1 ? 1 : 0;
  const int r = static_cast<int>(remezx::coefficientCount(numTaps, symmetric == 1));
  const INT64 G = remezx::gridPoints(r, numBands, bands, symmetric == 1, density);
  if (G < r + 1) return 0;
  std::vector<double> grid, D, W, E, taps, x, y, ad;
  std::vector<int> ext;
  try {
    for (std::vector<double>* v : {&grid, &D, &W, &E}) v->assign(static_cast<size_t>(G), 0.0);
    // One length serves all four arrays and leaves room beyond the r + 1 nodes: 31 taps with r =
    // 16 give 15 + 16 + 2 = 33.
    for (std::vector<double>* v : {&taps, &x, &y, &ad}) v->assign(static_cast<size_t>(numTaps / 2 + r + 2), 0.0);
    ext.assign(static_cast<size_t>(r + 1), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int laid = createDenseGrid02(r, numTaps, numBands, bands, des, weight, static_cast<int>(G), grid.data(),
                                     D.data(), W.data(), symmetric, density);
  // The buffers were sized from G, so a different count means that prediction and grid disagree;
  // the design stops before h is written.
  if (laid != G) return 0;
  initialGuess(r, ext.data(), laid);
  if (setPMdw(laid, grid.data(), W.data(), D.data(), numTaps, symmetric, type) < 0) return 0;
  bool converged = false;
  for (int iteration = 0; iteration < maxIterations && !converged; ++iteration) {
    if (!calcParms(r, ext.data(), grid.data(), D.data(), W.data(), ad.data(), x.data(), y.data())) return 0;
    if (!calcError(r, ad.data(), x.data(), y.data(), laid, grid.data(), D.data(), W.data(), E.data())) return 0;
    const int found = search02(r, ext.data(), laid, E.data());
    // Passes -2 or -3 through. Both are nonzero, so callers must compare the result with 1 instead
    // of testing it for truth.
    if (found < 0) return found;
    converged = isDone(r, ext.data(), E.data());
  }
  if (!calcParms(r, ext.data(), grid.data(), D.data(), W.data(), ad.data(), x.data(), y.data())) return 0;
  if (!findTaps(numTaps, symmetric, r, ad.data(), x.data(), y.data(), taps.data())) return 0;
  freqSample02(numTaps, taps.data(), h, symmetric);
  signOfDifferentiator(h, numTaps, type);
  return converged ? 1 : 0;
}

double* CRemezm03::pre_remez(int, int numBands, int r, int type, double* bands) {
  gridSize = getGridSize01(gridDensity, r, type, numBands, bands);
  return nullptr;
}

// The binding ties remez01 to this object, so the designs use this engine's workData,
// maxIterations and gridDensity; the density is not among remez01's arguments.
int CRemezmqv::makeAllCoef() { return designAllSlots(gridDensity, std::bind_front(&CRemezmqv::remez01, this)); }

int CRemezmqv::computeCoef(Filter_Remez* slot) {
  return designSlot(slot, gridDensity, std::bind_front(&CRemezmqv::remez01, this));
}

int CRemezmqv::remez_OctaveInterface(int order, int numBands, double* bandEdges, double* responses) {
  if (order + 1 < 4 || numBands < 1 || !bandEdges || !responses) return 0;
  const int edges = 2 * numBands;
  for (int i = 1; i < std::min(edges, 8); ++i)
    if (bandEdges[i - 1] > bandEdges[i]) return 0;
  if (bandEdges[0] < 0 || bandEdges[std::min(edges, 2) - 1] > 1) return 0;
  std::vector<double> cycles(static_cast<size_t>(edges)), values(responses, responses + edges);
  // Edges relative to half the rate become cycles per sample: 0.4 turns into 0.2.
  for (int i = 0; i < edges; ++i) cycles[i] = bandEdges[i] / 2;
  return 1;
}
