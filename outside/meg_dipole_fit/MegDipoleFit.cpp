// The sphere-model MEG dipole fit: lead fields over the coil points, the linear moment, the
// start grid and the capped simplex search.
#include "outside/meg_dipole_fit/MegDipoleFit.h"

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "source/meg_forward_leadfield/MForwardqv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

inline double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The forward model whose Sarvas form (that of formula 3, called directly) gives each point's
// lead field.
const CMForwardqv& sarvas() {
  // Built at the first call and then shared by all engines, which is why it is handed out as
  // const.
  static const CMForwardqv model = [] {
    CMForwardqv m;
    m.coilModel = 3;
    return m;
  }();
  return model;
}

// Two unit vectors orthogonal to r and to each other; false for r = 0.
bool tangents(const double* r, double* t1, double* t2) {
  const double len = std::sqrt(dot3(r, r));
  // The negated test also turns away a NaN length.
  if (!(len > 0.0)) return false;
  const double u[3] = {r[0] / len, r[1] / len, r[2] / len};
  // Cross with the axis least aligned with r.
  const double a[3] = {std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])};
  double e[3] = {0, 0, 0};
  // The smallest component of a unit vector is at most 1/sqrt(3), so the cross product below has
  // length at least sqrt(2/3) and the division by l1 is well conditioned. For r along x, e becomes
  // the y axis, t1 = (0, 0, 1) and t2 = (0, -1, 0).
  e[a[0] <= a[1] && a[0] <= a[2] ? 0 : (a[1] <= a[2] ? 1 : 2)] = 1.0;
  t1[0] = u[1] * e[2] - u[2] * e[1];
  t1[1] = u[2] * e[0] - u[0] * e[2];
  t1[2] = u[0] * e[1] - u[1] * e[0];
  const double l1 = std::sqrt(dot3(t1, t1));
  for (int k = 0; k < 3; ++k) t1[k] /= l1;
  // u and t1 are orthogonal unit vectors, so this product already has length 1.
  t2[0] = u[1] * t1[2] - u[2] * t1[1];
  t2[1] = u[2] * t1[0] - u[0] * t1[2];
  t2[2] = u[0] * t1[1] - u[1] * t1[0];
  return true;
}

}  // namespace

CMegDipoleFit::CMegDipoleFit() = default;

// Everything is cleared first and rebuilt in locals that are moved in at the end, so a refused
// call leaves the engine with no coils or channels rather than a partial set.
int CMegDipoleFit::setChannels(const std::vector<std::vector<MegFitCoil>>& channels) {
  coils.clear();
  channelCoils.clear();
  coilCentres.clear();
  gridReady = false;
  const CMForwardqv& model = sarvas();
  CMEGSensorqv weights;
  if (!model.setSnsWt12Pts(&weights, integrationOrder)) return 0;
  // A coil that several channels share (a reference of the compensated channels) is integrated
  // once per position.
  std::vector<std::vector<Point>> built;
  std::vector<std::array<double, 3>> centres;
  std::vector<std::vector<std::pair<size_t, double>>> uses;
  // Maps position, normal and radius to an index in built. Doubles are compared exactly, so coils
  // differing in the last bit are integrated separately. Two channels with one own coil each and a
  // common reference give three coils: the first channel uses 0 and 1, the second 2 and 1.
  std::map<std::array<double, 7>, size_t> known;
  for (const std::vector<MegFitCoil>& list : channels) {
    std::vector<std::pair<size_t, double>> use;
    for (const MegFitCoil& c : list) {
      const std::array<double, 7> key = {c.pos[0], c.pos[1], c.pos[2], c.normal[0], c.normal[1], c.normal[2], c.radius};
      auto found = known.find(key);
      if (found == known.end()) {
        CBscMagSnsqv coil;
        std::copy(c.pos, c.pos + 3, coil.posP4);
        std::copy(c.normal, c.normal + 3, coil.oriP4);
        coil.coilRadius = c.radius;
        // A zero normal gives the coil no orientation to integrate along.
        if (!(dot3(c.normal, c.normal) > 0.0) || !model.setCoilB12Pts(&coil, integrationOrder)) return 0;
        std::vector<Point> points;
        for (int j = 0; j < weights.integPoints; ++j) {
          Point p{};
          std::copy(coil.coilB12Pts[j].ptPos, coil.coilB12Pts[j].ptPos + 3, p.pos);
          std::copy(coil.oriP4, coil.oriP4 + 3, p.normal);
          p.weight = weights.integWeights[j];
          points.push_back(p);
        }
        found = known.emplace(key, built.size()).first;
        built.push_back(std::move(points));
        centres.push_back({c.pos[0], c.pos[1], c.pos[2]});
      }
      // The weight belongs to the use and not to the key, so one coil can enter several channels
      // with different weights.
      use.emplace_back(found->second, c.weight);
    }
    uses.push_back(std::move(use));
  }
  coils = std::move(built);
  channelCoils = std::move(uses);
  coilCentres = std::move(centres);
  // Work buffers, sized once here so the search does not allocate for each position. fieldsAt and
  // objective write to them although they are const, so calls on one engine must not overlap.
  coilFields.assign(3 * coils.size(), 0.0);
  channelFields.assign(3 * channelCoils.size(), 0.0);
  // The new coilCentres are still absolute while setSphereCentre moves them by the change of
  // centre. Zeroing the centre first makes that change the full offset: with a centre at y = 0.04,
  // a coil at y = 0.15 ends at 0.11. Without this the shift would be zero.
  const double previous[3] = {centre[0], centre[1], centre[2]};
  std::fill(centre, centre + 3, 0.0);
  setSphereCentre(previous);
  return 1;
}

void CMegDipoleFit::setSphereCentre(const double* c) {
  // Taken before centre is overwritten. coilCentres hold no absolute copy and can only be moved by
  // the difference, while the points are recomputed from pos.
  const double shift[3] = {c[0] - centre[0], c[1] - centre[1], c[2] - centre[2]};
  std::copy(c, c + 3, centre);
  for (std::vector<Point>& points : coils)
    for (Point& p : points)
      for (int k = 0; k < 3; ++k) p.centred[k] = p.pos[k] - centre[k];
  for (std::array<double, 3>& q : coilCentres)
    for (int k = 0; k < 3; ++k) q[k] -= shift[k];
  // Grid positions, their fields and the search radius all depend on the centre, so the next fit
  // has to rebuild them.
  gridReady = false;
}

// Takes r0 relative to the sphere centre, unlike leadField, which takes an absolute position. It
// integrates each distinct coil once, then mixes the coils into channels; on false, out is
// untouched.
bool CMegDipoleFit::fieldsAt(const double* r0, double* out) const {
  const CMForwardqv& model = sarvas();
  double lf[3];
  for (size_t i = 0; i < coils.size(); ++i) {
    double* f = &coilFields[3 * i];
    f[0] = f[1] = f[2] = 0.0;
    for (const Point& p : coils[i]) {
      if (!model.coil23Q3LfXYZaxial_00Sam02Tangential(p.centred, p.normal, r0, lf)) return false;
      for (int k = 0; k < 3; ++k) f[k] += p.weight * lf[k];
    }
  }
  for (size_t c = 0; c < channelCoils.size(); ++c) {
    double* o = out + 3 * c;
    o[0] = o[1] = o[2] = 0.0;
    for (const auto& [coil, weight] : channelCoils[c])
      for (int k = 0; k < 3; ++k) o[k] += weight * coilFields[3 * coil + k];
  }
  return true;
}

int CMegDipoleFit::leadField(const double* pos, double* out) const {
  const double r0[3] = {pos[0] - centre[0], pos[1] - centre[1], pos[2] - centre[2]};
  if (!(dot3(r0, r0) > 0.0)) return 0;
  return fieldsAt(r0, out) ? 1 : 0;
}

int CMegDipoleFit::fitMoment(const double* pos, const double* b, MegFitResult& out) const {
  // Only the moment across r is solved for: in a conducting sphere a radial dipole gives no field
  // outside, so a third column would make the equations singular.
  const int n = channelCount();
  std::vector<double> L(3 * static_cast<size_t>(n));
  const double r[3] = {pos[0] - centre[0], pos[1] - centre[1], pos[2] - centre[2]};
  double t1[3], t2[3];
  if (n == 0 || !tangents(r, t1, t2) || !leadField(pos, L.data())) return 0;
  // The normal equations of the two tangential columns.
  double g11 = 0, g12 = 0, g22 = 0, c1 = 0, c2 = 0, bb = 0;
  for (int i = 0; i < n; ++i) {
    const double l1 = dot3(&L[3 * i], t1), l2 = dot3(&L[3 * i], t2);
    g11 += l1 * l1, g12 += l1 * l2, g22 += l2 * l2, c1 += l1 * b[i], c2 += l2 * b[i], bb += b[i] * b[i];
  }
  const double det = g11 * g22 - g12 * g12;
  // The limit is relative and so independent of units: det / (g11 * g22) is 1 minus the squared
  // cosine between the two columns. Parallel or zero columns fail it, as does data that is all
  // zero.
  if (!(det > 1e-12 * g11 * g22) || !(bb > 0.0)) return 0;
  // Cramer's rule. With g11 = 4, g22 = 1, g12 = 0, c1 = 8 and c2 = 3 this gives q1 = 2 and q2 = 3.
  const double q1 = (g22 * c1 - g12 * c2) / det, q2 = (g11 * c2 - g12 * c1) / det;
  double rr = 0.0;
  for (int i = 0; i < n; ++i) {
    const double e = b[i] - q1 * dot3(&L[3 * i], t1) - q2 * dot3(&L[3 * i], t2);
    rr += e * e;
  }
  std::copy(pos, pos + 3, out.pos);
  for (int k = 0; k < 3; ++k) out.moment[k] = q1 * t1[k] + q2 * t2[k];
  // The share of the data's power that is explained, with no mean removed: a residual holding a
  // quarter of bb gives 0.75.
  out.gof = 1.0 - rr / bb;
  return 1;
}

// 1 - goodness of fit at pos: the part of |b|^2 that the tangential columns leave. Outside
// the search sphere (or at the centre) the value grows with the distance, which turns the
// simplex back.
double CMegDipoleFit::objective(const double* pos, const double* b, double bb) const {
  const double r[3] = {pos[0] - centre[0], pos[1] - centre[1], pos[2] - centre[2]};
  const double dist = std::sqrt(dot3(r, r));
  // Inside, the value is a share between 0 and 1 up to rounding, so 2 and above ranks behind every
  // usable position. A point 0.01 m outside gets 2.01. searchRadius comes from buildGrid, which
  // therefore has to run before any search.
  if (dist >= searchRadius) return 2.0 + (dist - searchRadius);
  double t1[3], t2[3];
  if (!tangents(r, t1, t2)) return 2.0;
  double g11 = 0, g12 = 0, g22 = 0, c1 = 0, c2 = 0;
  if (!fieldsAt(r, channelFields.data())) return 2.0;
  for (size_t c = 0; c < channelCoils.size(); ++c) {
    const double* acc = &channelFields[3 * c];
    const double l1 = dot3(acc, t1), l2 = dot3(acc, t2);
    g11 += l1 * l1, g12 += l1 * l2, g22 += l2 * l2, c1 += l1 * b[c], c2 += l2 * b[c];
  }
  const double det = g11 * g22 - g12 * g12;
  if (!(det > 1e-12 * g11 * g22)) return 2.0;
  // The explained power follows directly from the normal equations, which spares the second pass
  // over the channels that fitMoment makes for its residual.
  const double explained = (g22 * c1 * c1 - 2.0 * g12 * c1 * c2 + g11 * c2 * c2) / det;
  return 1.0 - explained / bb;
}

int CMegDipoleFit::buildGrid() {
  grid.clear();
  gridBasis.clear();
  const int n = channelCount();
  searchRadius = gridRadius;
  // Coil centres are relative to the sphere centre, so their length is the distance to it. The
  // nearest coil less the margin caps the radius: with a coil at 0.10 and a margin of 0.02, a
  // gridRadius of 0.09 shrinks to 0.08.
  for (const std::array<double, 3>& q : coilCentres)
    searchRadius = std::min(searchRadius, std::sqrt(dot3(q.data(), q.data())) - sensorMargin);
  // A negative radius gives negative steps; the loops then do not run and the grid stays empty.
  const int steps = static_cast<int>(std::floor(searchRadius / gridStep));
  std::vector<double> L(3 * static_cast<size_t>(n));
  for (int i = -steps; i <= steps; ++i) {
    for (int j = -steps; j <= steps; ++j) {
      for (int k = -steps; k <= steps; ++k) {
        const double r[3] = {i * gridStep, j * gridStep, k * gridStep};
        const double dist = std::sqrt(dot3(r, r));
        // Away from the centre (no tangential field there), inside the edge.
        if (dist < 0.5 * gridStep || dist > searchRadius - 0.25 * gridStep) continue;
        const double pos[3] = {centre[0] + r[0], centre[1] + r[1], centre[2] + r[2]};
        double t1[3], t2[3];
        if (!tangents(r, t1, t2) || !leadField(pos, L.data())) continue;
        // Gram-Schmidt over the channels: u1 and u2 become an orthonormal basis of the fields a
        // dipole at this point can produce. fitSample then needs two dot products per point
        // instead of new lead fields and a solve.
        std::vector<double> u1(n), u2(n);
        double n1 = 0.0;
        for (int c = 0; c < n; ++c) u1[c] = dot3(&L[3 * c], t1), n1 += u1[c] * u1[c];
        if (!(n1 > 0.0)) continue;
        n1 = std::sqrt(n1);
        double p = 0.0;
        for (int c = 0; c < n; ++c) u1[c] /= n1, u2[c] = dot3(&L[3 * c], t2), p += u1[c] * u2[c];
        double n2 = 0.0;
        for (int c = 0; c < n; ++c) u2[c] -= p * u1[c], n2 += u2[c] * u2[c];
        // n1 is already a length here while n2 is still a square, hence n1 * n1. A second column
        // almost parallel to the first drops the point.
        if (!(n2 > 1e-24 * n1 * n1)) continue;
        n2 = std::sqrt(n2);
        for (int c = 0; c < n; ++c) u2[c] /= n2;
        // Appended together to stay in step: point g owns the 2 * n values from 2 * n * g on, u1
        // before u2.
        grid.push_back({pos[0], pos[1], pos[2]});
        gridBasis.insert(gridBasis.end(), u1.begin(), u1.end());
        gridBasis.insert(gridBasis.end(), u2.begin(), u2.end());
      }
    }
  }
  gridReady = !grid.empty();
  return gridReady ? 1 : 0;
}

bool CMegDipoleFit::simplex(const double* start, const double* b, double bb, double* best, double& value,
                            int& evaluations) const {
  // Nelder-Mead search over the position: the start and one vertex moved along each axis. best and
  // value are written only on convergence, whereas evaluations grows on both exits.
  double v[4][3];
  double f[4];
  for (int i = 0; i < 4; ++i) {
    std::copy(start, start + 3, v[i]);
    if (i > 0) v[i][i - 1] += initialStep;
  }
  int used = 0;
  auto eval = [&](const double* p) {
    ++used;
    return objective(p, b, bb);
  };
  for (int i = 0; i < 4; ++i) f[i] = eval(v[i]);
  while (true) {
    // Order the vertices by value.
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int c) { return f[a] < f[c]; });
    double sv[4][3], sf[4];
    for (int i = 0; i < 4; ++i) std::copy(v[order[i]], v[order[i]] + 3, sv[i]), sf[i] = f[order[i]];
    std::copy(&sv[0][0], &sv[0][0] + 12, &v[0][0]);
    std::copy(sf, sf + 4, f);
    double spread = 0.0;
    for (int i = 1; i < 4; ++i) {
      const double d[3] = {v[i][0] - v[0][0], v[i][1] - v[0][1], v[i][2] - v[0][2]};
      spread = std::max(spread, std::sqrt(dot3(d, d)));
    }
    // Convergence is judged by the simplex's size, not by its values, and before the cap, so a run
    // that has just shrunk enough still counts.
    if (spread <= tolerance) break;
    // Checked between rounds only. A round costs up to five evaluations (reflection, contraction,
    // three for shrinking), so the count can end slightly above the cap.
    if (used >= maxEvaluations) {
      evaluations += used;
      return false;
    }
    // The centroid of the three best vertices; the worst, v[3], is the one to be replaced.
    double c[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) c[k] += v[i][k] / 3.0;
    // t = 1 is the worst vertex and t = 0 the centroid. On one axis with the centroid at 0 and the
    // worst at 3, reflection (-1) gives -3, expansion (-2) gives -6 and the contractions give -1.5
    // or 1.5.
    auto along = [&](double t, double* p) {
      for (int k = 0; k < 3; ++k) p[k] = c[k] + t * (v[3][k] - c[k]);
    };
    double xr[3];
    along(-1.0, xr);
    const double fr = eval(xr);
    if (fr < f[0]) {
      double xe[3];
      along(-2.0, xe);
      const double fe = eval(xe);
      if (fe < fr) std::copy(xe, xe + 3, v[3]), f[3] = fe;
      else std::copy(xr, xr + 3, v[3]), f[3] = fr;
      continue;
    }
    // Accepted only if it beats the second worst; otherwise it would be the worst vertex again in
    // the next round.
    if (fr < f[2]) {
      std::copy(xr, xr + 3, v[3]), f[3] = fr;
      continue;
    }
    double xc[3];
    // Contracts on the reflected side if the reflection at least beat the worst vertex, else on
    // the worst vertex's own side.
    along(fr < f[3] ? -0.5 : 0.5, xc);
    const double fc = eval(xc);
    if (fc < std::min(fr, f[3])) {
      std::copy(xc, xc + 3, v[3]), f[3] = fc;
      continue;
    }
    // Nothing along the line helped, so the other vertices move halfway to the best one, whose
    // position and value stay valid.
    for (int i = 1; i < 4; ++i) {
      for (int k = 0; k < 3; ++k) v[i][k] = v[0][k] + 0.5 * (v[i][k] - v[0][k]);
      f[i] = eval(v[i]);
    }
  }
  std::copy(v[0], v[0] + 3, best);
  value = f[0];
  evaluations += used;
  return true;
}

int CMegDipoleFit::fitSample(const double* b, MegFitResult& out, CString& message) {
  const int n = channelCount();
  if (n == 0) {
    message = "No MEG channels to fit.";
    return 0;
  }
  double bb = 0.0;
  for (int c = 0; c < n; ++c) bb += b[c] * b[c];
  if (!(bb > 0.0) || !std::isfinite(bb)) {
    message = "The data to fit are zero or not finite.";
    return 0;
  }
  // Built at the first sample and reused by later ones until the channels or the centre change.
  if (!gridReady && !buildGrid()) {
    message = "The start grid holds no point inside the sphere and below the sensors.";
    return 0;
  }
  // The grid points that explain most of b, best first.
  std::vector<std::pair<double, size_t>> explained;
  explained.reserve(grid.size());
  for (size_t g = 0; g < grid.size(); ++g) {
    const double* u1 = &gridBasis[2 * n * g];
    const double* u2 = u1 + n;
    double p1 = 0.0, p2 = 0.0;
    for (int c = 0; c < n; ++c) p1 += u1[c] * b[c], p2 += u2[c] * b[c];
    // With an orthonormal basis the squared projections add up to the explained power: b = (3, 4,
    // 0) with u1 and u2 along the first two channels gives 9 + 16 = 25, all of b.
    explained.emplace_back(p1 * p1 + p2 * p2, g);
  }
  // At least one start even for a startPoints of 0 or less, and no more than the grid holds. Ties
  // are ordered by grid index, so equal input gives equal starts.
  const size_t starts = std::min(explained.size(), static_cast<size_t>(std::max(1, startPoints)));
  std::partial_sort(explained.begin(), explained.begin() + static_cast<std::ptrdiff_t>(starts), explained.end(),
                    [](const auto& a, const auto& c) { return a.first > c.first || (a.first == c.first && a.second < c.second); });
  // A run that reaches the cap does not count; the fit fails only when every run does.
  int evaluations = 0;
  double best[3] = {0, 0, 0}, bestValue = 0.0;
  bool found = false;
  for (size_t s = 0; s < starts; ++s) {
    double at[3], value = 0.0;
    if (!simplex(grid[explained[s].second].data(), b, bb, at, value, evaluations)) continue;
    if (!found || value < bestValue) std::copy(at, at + 3, best), bestValue = value, found = true;
  }
  if (!found) {
    char text[160];
    std::snprintf(text, sizeof text, "The dipole search did not converge within %d evaluations.", maxEvaluations);
    message = text;
    return 0;
  }
  // The search tracks the position only; moment and goodness of fit are computed once here, at the
  // winner.
  if (!fitMoment(best, b, out)) {
    message = "The fitted position has no tangential lead field.";
    return 0;
  }
  // The total over all starts, including those that hit the cap.
  out.evaluations = evaluations;
  return 1;
}

int CMegDipoleFit::fitSamples(const double* data, int samples, std::vector<MegFitResult>& out, CString& message) {
  out.clear();
  const int n = channelCount();
  std::vector<double> b(n);
  for (int s = 0; s < samples; ++s) {
    // The data lie channel after channel: with 100 samples, sample 5 of channel 2 is at 205. The
    // cast keeps the product out of int range limits.
    for (int c = 0; c < n; ++c) b[c] = data[static_cast<size_t>(c) * samples + s];
    MegFitResult r;
    CString why;
    if (!fitSample(b.data(), r, why)) {
      char text[64];
      // s counts from the start of the range: for a scan beginning at sample 100, "Sample 3" is
      // sample 103 of the recording.
      std::snprintf(text, sizeof text, "Sample %d: ", s);
      message = CString(text) + why;
      return 0;
    }
    out.push_back(r);
  }
  return 1;
}
