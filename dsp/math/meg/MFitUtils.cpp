// The downhill simplex, the exact vector distance transform and the point-set fits.
#include "dsp/math/meg/MFitUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <unordered_map>

// Cost functions receive only the parameter vector, so the fit routines pass their data through
// these pointers. They are borrowed from the caller and set back to null when the fit ends.
thread_local std::vector<CPoint3Du>* CMFitUtils::sPointArray = nullptr;
thread_local std::vector<CPoint3Du>* CMFitUtils::sSurfaceArray = nullptr;
// Each fit that needs it sets this divisor before minimising: the sphere fit to the root of the
// summed point lengths, the surface fit to the number of points.
thread_local double CMFitUtils::sNormalizationFactor = 1.0;
thread_local CPoint3Di* CMFitUtils::iArray = nullptr;
thread_local int CMFitUtils::W = 0;
thread_local int CMFitUtils::H = 0;
thread_local int CMFitUtils::D = 0;
thread_local CPoint3Du CMFitUtils::sGridOrigin;
thread_local double CMFitUtils::sGridSpacing = 1.0;

namespace {

constexpr int kMaxCells = 256;

// The distances and their mean from the last sphere-cost evaluation.
thread_local std::vector<double> tDistances;
// Written by FitSphere as a side effect and read by FitSphereToPoints as the radius.
thread_local double tMeanDistance = 0.0;

// The grid's storage, and for every seeded cell the surface point that seeded it.
thread_local std::vector<CPoint3Di> tGrid;
// Keys are cellIndex values and the mapped numbers are positions in the surface vector, so the map
// is valid only for the current grid and an unchanged surface.
thread_local std::unordered_map<int64_t, size_t> tSeeds;

int64_t cellIndex(int x, int y, int z) {
  return (static_cast<int64_t>(x) * CMFitUtils::H + y) * CMFitUtils::D + z;
}

// Half away from zero, as the cell of a coordinate.
int roundCell(double v) {
  const double r = v > 0 ? v + 0.5 : v - 0.5;
  // Casting a value outside the range of int is undefined, so huge values are capped first. The
  // negated test also catches NaN, which ends up at the negative cap.
  if (!(r > -1e9 && r < 1e9)) return r > 0 ? 1000000000 : -1000000000;
  return static_cast<int>(r);
}

// One line of the squared Euclidean distance transform (Felzenszwalb and Huttenlocher's lower
// envelope of parabolas): d[p] = min over q of (p - q)^2 + f[q], with the minimising q in
// arg[p] (-1 where every f is infinite).
void envelope(const int64_t* f, int n, int64_t* d, int* arg, int* v, double* z) {
  // A quarter of the maximum leaves headroom for sums, and since empty lines write back exactly
  // this value, the next pass recognises them again.
  constexpr int64_t kInf = std::numeric_limits<int64_t>::max() / 4;
  int k = -1;
  for (int q = 0; q < n; ++q) {
    if (f[q] >= kInf) continue;
    double s = 0.0;
    while (k >= 0) {
      const int r = v[k];
      // s is where the parabolas of q and r cross: with f = 0 at r = 0 and q = 4 it is 16 / 8 = 2.
      // If the crossing is not beyond the start of r's stretch, r is nowhere lowest and is
      // dropped. The bottom entry starts at minus infinity, so it is never dropped.
      s = (static_cast<double>(f[q] + static_cast<int64_t>(q) * q) - static_cast<double>(f[r] + static_cast<int64_t>(r) * r)) /
          (2.0 * (q - r));
      if (s > z[k]) break;
      --k;
    }
    ++k;
    v[k] = q;
    z[k] = k == 0 ? -std::numeric_limits<double>::infinity() : s;
    // The closing infinity stops the walk below at the last parabola; it is why z needs n + 1
    // elements.
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  if (k < 0) {
    for (int p = 0; p < n; ++p) {
      d[p] = kInf;
      arg[p] = -1;
    }
    return;
  }
  // p only grows, so j only moves forward and the whole line takes linear time.
  for (int p = 0, j = 0; p < n; ++p) {
    while (z[j + 1] < p) ++j;
    const int q = v[j];
    d[p] = static_cast<int64_t>(p - q) * (p - q) + f[q];
    arg[p] = q;
  }
}

}  // namespace

double CMFitUtils::GetIPointLength(const CPoint3Di& p) {
  const double x = p.x, y = p.y, z = p.z;
  return std::sqrt(x * x + y * y + z * z);
}

CPoint3Di CMFitUtils::GetIPointMin(const CPoint3Di& a, const CPoint3Di& b) {
  return GetIPointLength(a) < GetIPointLength(b) ? a : b;
}

CPoint3Di CMFitUtils::GetIPointMin(const CPoint3Di& a, const CPoint3Di& b, const CPoint3Di& c, const CPoint3Di& d) {
  const CPoint3Di m1 = GetIPointMin(a, b), m2 = GetIPointMin(c, d);
  return GetIPointLength(m1) < GetIPointLength(m2) ? m1 : m2;
}

bool CMFitUtils::DoSimplexMinimization(int n, double* x, double* steps, int maxIter, double tol, Cost cost) {
  if (n <= 0 || !x || !steps || !cost) return false;
  std::vector<std::vector<double>> p;
  std::vector<double> y, c, r, e, k;
  try {
    p.assign(static_cast<size_t>(n) + 1, std::vector<double>(x, x + n));
    y.resize(static_cast<size_t>(n) + 1);
    c.resize(n);
    r.resize(n);
    e.resize(n);
    k.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Vertex 0 is the start and vertex i is moved along axis i - 1. A zero step would leave the
  // simplex flat, and that parameter would never change.
  for (int i = 1; i <= n; ++i) p[i][i - 1] += steps[i - 1];
  for (int i = 0; i <= n; ++i) y[i] = cost(p[i].data());

  double prevBest = 1e12, bestBefore = 1e5;
  int iter = 0, stall = 0, converged = 0;
  for (;;) {
    int lo = 0, hi = 0;
    for (int i = 1; i <= n; ++i) {
      if (y[i] < y[lo]) lo = i;
      if (y[i] > y[hi]) hi = i;
    }
    // bestBefore lags behind, so equality means that recent steps brought no gain. The count is
    // not reset by later progress: stalls add up over the whole run.
    if (y[lo] == bestBefore) {
      if (stall > 200) return false;
      ++stall;
    }
    bestBefore = prevBest;
    if (prevBest > y[lo]) {
      std::copy(p[lo].begin(), p[lo].end(), x);
      // Only improvements smaller than tol count, and only after the first iterations; the twelfth
      // such improvement ends the run. They need not be consecutive.
      if (iter > 10 && prevBest - y[lo] < tol) {
        if (converged > 10) return true;
        ++converged;
      }
      prevBest = y[lo];
    }

    std::fill(c.begin(), c.end(), 0.0);
    for (int i = 0; i <= n; ++i) {
      if (i == hi) continue;
      for (int j = 0; j < n; ++j) c[j] += p[i][j];
    }
    for (double& v : c) v /= n;

    // The worst vertex is mirrored through the centroid of the others. In one dimension, with the
    // worst at 0 and the centroid at 1, the reflection is 2, the expansion below 3 and the
    // contraction 0.5.
    for (int j = 0; j < n; ++j) r[j] = 2.0 * c[j] - p[hi][j];
    const double yr = cost(r.data());
    if (yr <= y[lo]) {
      for (int j = 0; j < n; ++j) e[j] = r[j] + 0.5 * (r[j] - p[hi][j]);
      const double ye = cost(e.data());
      if (ye > y[lo]) {
        p[hi] = r;
        y[hi] = yr;
      } else {
        p[hi] = e;
        y[hi] = ye;
      }
    } else if (yr > y[hi]) {
      for (int j = 0; j < n; ++j) k[j] = (p[hi][j] + c[j]) / 2.0;
      const double yk = cost(k.data());
      if (yk <= y[hi]) {
        p[hi] = k;
        y[hi] = yk;
      } else {
        // Even the contraction was worse than the worst vertex, so the simplex shrinks halfway
        // toward the best one, which keeps its place and cost.
        for (int i = 0; i <= n; ++i) {
          if (i == lo) continue;
          for (int j = 0; j < n; ++j) p[i][j] = (p[i][j] + p[lo][j]) / 2.0;
          y[i] = cost(p[i].data());
        }
      }
    } else {
      p[hi] = r;
      y[hi] = yr;
    }

    if (iter > maxIter) {
      std::copy(p[lo].begin(), p[lo].end(), x);
      return false;
    }
    ++iter;
  }
}

void CMFitUtils::ReleaseDistanceTransform() {
  // Swapping with an empty vector gives the memory back, which clear() need not do. iArray points
  // into this storage and has to be nulled with it.
  std::vector<CPoint3Di>().swap(tGrid);
  tSeeds.clear();
  iArray = nullptr;
  W = H = D = 0;
}

bool CMFitUtils::ComputeDistanceTransform(std::vector<CPoint3Du>& surface) {
  // Dropping the old grid first means that a false return leaves no grid behind. Non-finite
  // coordinates are also refused, before they can reach the box or the cell arithmetic.
  ReleaseDistanceTransform();
  if (surface.empty()) return false;
  CPoint3Du lo = surface[0], hi = surface[0];
  for (const CPoint3Du& s : surface) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) return false;
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y), std::min(lo.z, s.z)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y), std::max(hi.z, s.z)};
  }
  // Raw coordinates taken as cells 0..255 seeded nothing for negative head coordinates and
  // left the faces at 255 unrelaxed: the grid maps the surface's own box instead, and the
  // distances are exact. The fitted points move around the surface, so the grid reaches half
  // the largest side beyond the surface on every side; a single point gets cells of size 1.
  const double side = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  const double margin = side > 0 ? 0.5 * side : 0.5 * (kMaxCells - 1);
  // A largest side of 100 gets a margin of 50 and a spacing of 200 / 255, about 0.784, so that
  // axis uses all 256 cells. A flat axis of the same surface spans 100 / 0.784 = 127.5 spacings
  // and gets 129 cells.
  sGridSpacing = side > 0 ? (side + 2 * margin) / (kMaxCells - 1) : 1.0;
  sGridOrigin = {lo.x - margin, lo.y - margin, lo.z - margin};
  auto cells = [&](double extent) {
    // The small subtraction keeps rounding noise just above a whole number from adding a cell; the
    // final + 1 is there because n spacings join n + 1 cell centres.
    return std::min(kMaxCells, static_cast<int>(std::ceil((extent + 2 * margin) / sGridSpacing - 1e-9)) + 1);
  };
  W = cells(hi.x - lo.x);
  H = cells(hi.y - lo.y);
  D = cells(hi.z - lo.z);
  const size_t total = static_cast<size_t>(W) * H * D;
  std::vector<int64_t> dist;
  try {
    tGrid.assign(total, CPoint3Di{-1, -1, -1});  // the nearest seed cell, until the end
    dist.assign(total, std::numeric_limits<int64_t>::max() / 4);
  } catch (const std::bad_alloc&) {
    ReleaseDistanceTransform();
    return false;
  }
  for (size_t i = 0; i < surface.size(); ++i) {
    const CPoint3Du& s = surface[i];
    const int x = roundCell((s.x - sGridOrigin.x) / sGridSpacing);
    const int y = roundCell((s.y - sGridOrigin.y) / sGridSpacing);
    const int z = roundCell((s.z - sGridOrigin.z) / sGridSpacing);
    if (x < 0 || x >= W || y < 0 || y >= H || z < 0 || z >= D) continue;
    const int64_t c = cellIndex(x, y, z);
    dist[c] = 0;
    tGrid[c] = {x, y, z};
    // emplace keeps the first entry, so when several surface points share a cell the earliest one
    // stands for it.
    tSeeds.emplace(c, i);
  }

  // Three separable passes of the exact squared distance, each carrying the nearest seed.
  const int n = std::max({W, H, D});
  std::vector<int64_t> f(n), d(n);
  std::vector<int> arg(n), v(n);
  std::vector<double> zb(static_cast<size_t>(n) + 1);
  std::vector<CPoint3Di> near(n);
  // The line is copied into f and near before anything is written, because the results go back to
  // the same cells that supplied the input.
  auto pass = [&](int len, auto index) {
    for (int q = 0; q < len; ++q) {
      f[q] = dist[index(q)];
      near[q] = tGrid[index(q)];
    }
    envelope(f.data(), len, d.data(), arg.data(), v.data(), zb.data());
    for (int p = 0; p < len; ++p) {
      dist[index(p)] = d[p];
      tGrid[index(p)] = arg[p] < 0 ? CPoint3Di{-1, -1, -1} : near[arg[p]];
    }
  };
  // Each pass feeds on the squared distances of the one before: along z, then y, then x. Cells
  // whose line holds no seed stay at -1 until a later pass reaches one.
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) pass(D, [&](int q) { return cellIndex(x, y, q); });
  }
  for (int x = 0; x < W; ++x) {
    for (int z = 0; z < D; ++z) pass(H, [&](int q) { return cellIndex(x, q, z); });
  }
  for (int y = 0; y < H; ++y) {
    for (int z = 0; z < D; ++z) pass(W, [&](int q) { return cellIndex(q, y, z); });
  }
  // Each cell keeps its offset from the nearest seed.
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      for (int z = 0; z < D; ++z) {
        CPoint3Di& g = tGrid[cellIndex(x, y, z)];
        // A cell at x = 10 whose nearest seed is at 7 stores 3; FitSurfacesUsingDT subtracts the
        // offset again to find the seed.
        g = {x - g.x, y - g.y, z - g.z};
      }
    }
  }
  // Set last, so a non-null iArray means a finished grid.
  iArray = tGrid.data();
  return true;
}

// The radius is no parameter: for a given centre the mean distance is the best one in the
// least-squares sense, so the cost is the summed squared deviation from it.
double CMFitUtils::FitSphere(double* centre) {
  if (!sPointArray || sPointArray->empty()) return 0.0;
  const CPoint3Du c{centre[0], centre[1], centre[2]};
  tDistances.resize(sPointArray->size());
  double sum = 0.0;
  for (size_t i = 0; i < sPointArray->size(); ++i) {
    tDistances[i] = CVector03Meg::Get_Distance((*sPointArray)[i], c);
    sum += tDistances[i];
  }
  tMeanDistance = sum / static_cast<double>(tDistances.size());
  double cost = 0.0;
  for (double d : tDistances) cost += (d - tMeanDistance) * (d - tMeanDistance);
  return cost / sNormalizationFactor;
}

double CMFitUtils::FitVector(double* v) {
  if (!sPointArray) return 0.0;
  CPoint3Du u{v[0], v[1], v[2]};
  CVector03Meg::Unit_Vect(u);
  double sum = 0.0;
  for (const CPoint3Du& p : *sPointArray) {
    // By Pythagoras the squared distance to the line is |p|^2 - (p.u)^2: for p = (3, 4, 0) and u =
    // (1, 0, 0), 25 - 9 = 16. This holds only for a unit u, hence the normalised copy.
    const double along = CVector03Meg::SDot_Prod(p, u);
    sum += CVector03Meg::SDot_Prod(p, p) - along * along;
  }
  return sum / static_cast<double>(sPointArray->size());
}

CPoint3Du CMFitUtils::MovePoint(const CPoint3Du& p, const double* params) {
  MATRIX4X4d m;
  CVector03Meg::SIdentMatrix(m);
  CVector03Meg::SRotate(m, 1, params[3]);
  CVector03Meg::SRotate(m, 2, params[4]);
  CVector03Meg::SRotate(m, 3, params[5]);
  // The shift comes before the rotation, so the translation is measured in the unrotated frame;
  // swapping the two would change what the parameters mean.
  CPoint3Du shifted{p.x - params[0], p.y - params[1], p.z - params[2]}, out;
  CVector03Meg::STransform(shifted, m, out);
  return out;
}

double CMFitUtils::FitSurfaces(double* params) {
  if (!sPointArray || !sSurfaceArray || sPointArray->empty()) return 0.0;
  double sum = 0.0;
  for (const CPoint3Du& p : *sPointArray) {
    const CPoint3Du q = MovePoint(p, params);
    // Every point is compared with every surface point at each evaluation. The starting value is
    // also a cap, and is what a point contributes when the surface is empty.
    double best = 1e12;
    for (const CPoint3Du& s : *sSurfaceArray) best = std::min(best, CVector03Meg::Get_Distance(q, s));
    sum += best;
  }
  return sum / sNormalizationFactor;
}

double CMFitUtils::FitSurfacesUsingDT(double* params) {
  if (!iArray || !sPointArray || !sSurfaceArray) return 0.0;
  double sum = 0.0;
  for (const CPoint3Du& p : *sPointArray) {
    const CPoint3Du q = MovePoint(p, params);
    // The cell of the point (the nearest cell inside the grid for a point outside it) names
    // the surface point nearest that cell; the cost is the true distance to that point (the
    // length of an outside point's clamped cell coordinates is no distance to the surface).
    const int x = std::clamp(roundCell((q.x - sGridOrigin.x) / sGridSpacing), 0, W - 1);
    const int y = std::clamp(roundCell((q.y - sGridOrigin.y) / sGridSpacing), 0, H - 1);
    const int z = std::clamp(roundCell((q.z - sGridOrigin.z) / sGridSpacing), 0, D - 1);
    const CPoint3Di& o = iArray[cellIndex(x, y, z)];
    const auto seed = tSeeds.find(cellIndex(x - o.x, y - o.y, z - o.z));
    if (seed == tSeeds.end()) continue;
    // The stored position is looked up in the registered surface, which therefore has to be the
    // vector the grid was built from.
    sum += CVector03Meg::Get_Distance(q, (*sSurfaceArray)[seed->second]);
  }
  return sum / sNormalizationFactor;
}

double CMFitUtils::FitSphereToPoints(CPoint3Du* centre, double* radius, std::vector<CPoint3Du>* points) {
  if (!centre || !radius || !points || points->size() < 3) return 0.0;
  sPointArray = points;
  double s = 0.0;
  for (const CPoint3Du& p : *points) s += std::sqrt(CVector03Meg::SDot_Prod(p, p));
  sNormalizationFactor = std::sqrt(s);
  // First steps are a fifth of the mean distance of the points from the origin: 2 for a mean of
  // 10.
  const double step = 0.2 * s / static_cast<double>(points->size());
  double c[3] = {centre->x, centre->y, centre->z};
  double steps[3] = {step, step, step};
  DoSimplexMinimization(3, c, steps, 2000, 1e-6, FitSphere);
  // The distances of the returned centre, not of whichever vertex was evaluated last.
  FitSphere(c);
  *centre = {c[0], c[1], c[2]};
  *radius = tMeanDistance;
  double ss = 0.0;
  for (double d : tDistances) ss += (d - tMeanDistance) * (d - tMeanDistance);
  sPointArray = nullptr;
  return std::sqrt(ss / static_cast<double>(tDistances.size())) / tMeanDistance;
}

double CMFitUtils::FitVectorToPoints(CPoint3Du* direction, std::vector<CPoint3Du>* points) {
  if (!direction || !points || points->size() < 2) return 0.0;
  sPointArray = points;
  double v[3] = {1.0, 0.3, 0.3};
  double steps[3] = {0.1, 0.1, 0.1};
  DoSimplexMinimization(3, v, steps, 2000, 1e-6, FitVector);
  // The minimiser reports only success or failure, so the cost is evaluated once more at the
  // vector it left in v.
  const double result = FitVector(v);
  *direction = {v[0], v[1], v[2]};
  CVector03Meg::Unit_Vect(*direction);
  sPointArray = nullptr;
  return result;
}

double CMFitUtils::FitPointsToSurface(std::vector<CPoint3Du>& surface, std::vector<CPoint3Du>& points, bool useDT) {
  // If the grid cannot be built, the fit falls back to the direct search and its single pass.
  const bool grid = useDT && ComputeDistanceTransform(surface);
  char message[256];
  std::snprintf(message, sizeof message, "Fitting %d points to %d surface points\n", static_cast<int>(points.size()),
                static_cast<int>(surface.size()));
  sPointArray = &points;
  sSurfaceArray = &surface;
  sNormalizationFactor = static_cast<double>(points.size());
  double params[6] = {0, 0, 0, 0, 0, 0};
  const double t = 0.3 * kMaxCells;
  double steps[6] = {t, t, t, 0.2, 0.2, 0.2};
  const Cost cost = grid ? FitSurfacesUsingDT : FitSurfaces;
  const int passes = grid ? 20 : 1;
  double e = 0.0;
  for (int pass = 0; pass < passes; ++pass) {
    DoSimplexMinimization(6, params, steps, 4000, 1e-6, cost);
    // Measured before the points are moved, but with the same parameters, so e describes the
    // positions the next loop produces.
    e = cost(params);
    std::snprintf(message, sizeof message, "...done pass %d, ( residual error = %.3f)\n", pass, e);
    // The caller's vector is changed in place; sPointArray refers to it, so the next pass works on
    // the moved points.
    for (CPoint3Du& p : points) p = MovePoint(p, params);
  }
  if (grid) ReleaseDistanceTransform();
  sPointArray = nullptr;
  sSurfaceArray = nullptr;
  return e;
}
