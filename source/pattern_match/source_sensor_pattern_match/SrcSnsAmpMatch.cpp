// The amplitude matcher's settings, measure sets and all-sensor and key-sensor matches.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include "afx/MessageBox.h"
#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// Scores how well a computed sensor vector fits a measured one, as six numbers per pair of
// vectors. For sets 0 to 4, measure reduces the vectors to sums (Sums, with Unit where unit-length
// values are needed) and a formula chosen by m_nMeasureSet turns these into results;
// measureFromSums enters at that second stage. Sets 5 and 6 weight each sensor and need the
// vectors. A key-sensor match first picks the K sensors of largest computed magnitude and measures
// just those pairs. Work buffers are members of the matcher, so the batch match gives each thread
// its own.
const char* const kMeasureNames[] = {
    "Cov_Dif Crl^3 : CrlT : Sqrt(Cov-Dif) : Sqrt(CovNml)*Crl^3 : dCovNml : GofNmlCmp",
    "Crl : CrlT : Covsub : CovRaw : Covsub-dif : Covraw-dif",
    "dGof1 : dGof2 : dGof3 : dGof4 : dGof5 : dGof6",
    "dCrl : dCrlT : dCrl2 : dCrlT2 : dCovSub_Dif*dCrl2 : dCovSub_Dif*dCrlT2",
    "dCovRaw : dCovNml : dGofRaw : dGofNml : dGofRawCmp : dGofNmlCmp",
    "dS : dMag1 : dMag2 : dMag3 : dMag4 : dMag5",
    "dS : dMag1 : dMag2 : dMag3: dMag4 : dMag5",
};

// The comparisons in pos, root and sroot are false for a value not a number, so all three turn it
// into 0. sroot keeps the sign: -9 gives -3, where root gives 0.
double pos(double z) { return z > 0.0 ? z : 0.0; }
double root(double z) { return z > 0.0 ? std::sqrt(z) : 0.0; }
double sroot(double z) { return z > 0.0 ? std::sqrt(z) : (z < 0.0 ? -std::sqrt(-z) : 0.0); }
// The percentage of a left after taking off b: gof(200, 50) is 75, and gof(50, 100) is -100, so a
// poor fit goes below 0. An a of 0 gives 100 instead of a division by 0.
double gof(double a, double b) { return a > 0.0 ? (1.0 - b / a) * 100.0 : 100.0; }

// The sums of one call from the vectors (notation of the measure sets).
struct Sums : CSrcSnsMatchSums {
  // Two passes, since the centred sums need the finished means. The count must be at least 1,
  // which the callers check, or the means are 0 / 0. For x = {1, 2, 3} and y = {2, 4, 6} the means
  // are 2 and 4, vx = 2, vy = 8, cxy = 4, dr = 14 and dc = 2.
  Sums(int64_t count, const double* x, const double* y) {
    n = static_cast<double>(count);
    for (int64_t i = 0; i < count; ++i) {
      mx += x[i];
      my += y[i];
    }
    mx /= n;
    my /= n;
    for (int64_t i = 0; i < count; ++i) {
      const double ex = x[i] - mx, ey = y[i] - my;
      sxx += x[i] * x[i];
      syy += y[i] * y[i];
      sxy += x[i] * y[i];
      dr += (x[i] - y[i]) * (x[i] - y[i]);
      vx += ex * ex;
      vy += ey * ey;
      cxy += ex * ey;
      dc += (ex - ey) * (ex - ey);
    }
    // A constant vector has no correlation and gets r = 0. The roots are taken apart because the
    // product vx * vy could overflow where they do not.
    r = vx != 0.0 && vy != 0.0 ? cxy / (std::sqrt(vx) * std::sqrt(vy)) : 0.0;
    t = srcSnsMatchT(r, n);
  }
};

// ux, uy: the mean-removed values scaled to unit length (a zero vector stays zero); their sums
// go into s. The lengths are the square roots of s.vx and s.vy, the same sums of squares.
struct Unit {
  // Needs the means and vx, vy already in s. When both vectors vary, hx and hy are 1, lu equals r
  // and dn equals 2 - 2r up to rounding: r = 0.8 gives lu = 0.8 and dn = 0.4. ux and uy point into
  // the buffers of bx and by, so the next use of those matrices overwrites them.
  Unit(int64_t n, const double* x, const double* y, CSrcSnsMatchSums& s, CMMatrix1Dqv& bx, CMMatrix1Dqv& by)
      : sums(s) {
    ux = bx.checkInitData(n, false);
    uy = by.checkInitData(n, false);
    const double nx = std::sqrt(s.vx), ny = std::sqrt(s.vy);
    const double mx = s.mx, my = s.my;
    double dn = 0.0, lu = 0.0, hx = 0.0, hy = 0.0;
    for (int64_t i = 0; i < n; ++i) {
      const double a = nx > 0.0 ? (x[i] - mx) / nx : x[i] - mx;
      const double b = ny > 0.0 ? (y[i] - my) / ny : y[i] - my;
      ux[i] = a;
      uy[i] = b;
      dn += (a - b) * (a - b);
      lu += a * b;
      hx += a * a;
      hy += b * b;
    }
    sums.dn = dn;
    sums.lu = lu;
    sums.hx = hx;
    sums.hy = hy;
  }
  // Adds nothing to the earlier sums: it forms the four again from ux and uy as they now stand and
  // replaces them. Needed after a caller has changed those values.
  void add(int64_t n) {
    double dn = 0.0, lu = 0.0, hx = 0.0, hy = 0.0;
    for (int64_t i = 0; i < n; ++i) {
      dn += (ux[i] - uy[i]) * (ux[i] - uy[i]);
      lu += ux[i] * uy[i];
      hx += ux[i] * ux[i];
      hy += uy[i] * uy[i];
    }
    sums.dn = dn;
    sums.lu = lu;
    sums.hx = hx;
    sums.hy = hy;
  }
  CSrcSnsMatchSums& sums;
  double* ux;
  double* uy;
};

// The six results of sets 0 to 4 from their sums.
void bestFind(const CSrcSnsMatchSums& s, double* out) {
  const double n2 = s.n * s.n;
  const double A = (s.sxy - s.dc) / n2, c3 = pos(s.r * s.r * s.r), D = (s.lu - s.dn) / n2;
  const double G = s.hy > 0.0 ? (1.0 - s.dn / s.hy) * 100.0 : 0.0;
  const double v[CSrcSnsAmpMatch::kResults] = {root(A) * c3, pos(s.t), root(A), root(D) * c3, pos(D), pos(G)};
  std::copy(v, v + CSrcSnsAmpMatch::kResults, out);
}

// P and R use mean-removed products, Q and S the raw ones; R and S also take off the squared
// difference. Without removeNegative the signed root keeps a negative covariance visible as a
// negative result.
void crlCov(const CSrcSnsMatchSums& s, bool removeNegative, double* out) {
  const double n2 = s.n * s.n;
  const double P = s.cxy / n2, Q = s.sxy / n2, R = (s.cxy - s.dc) / n2, S = (s.sxy - s.dr) / n2;
  if (removeNegative) {
    const double v[CSrcSnsAmpMatch::kResults] = {pos(s.r), pos(s.t), root(P), root(Q), root(R), root(S)};
    std::copy(v, v + CSrcSnsAmpMatch::kResults, out);
  } else {
    const double v[CSrcSnsAmpMatch::kResults] = {s.r, s.t, sroot(P), sroot(Q), sroot(R), sroot(S)};
    std::copy(v, v + CSrcSnsAmpMatch::kResults, out);
  }
}

// E is the summed squared difference, mean-removed or raw by the flag. For the raw case with x =
// {2} and y = {4}: E = 4, so h = 8 / 4 = 2, o = 4, a = 1, m = 75, l = 0 and u = (1 - 4 / 8) * 100
// = 50.
void gofMix(const CSrcSnsMatchSums& s, bool removeMean, bool removeNegative, double* out) {
  double h, o, a, m, l, u;
  if (removeMean) {
    const double E = s.dc;
    if (E > 0.0) {
      h = s.cxy / E;
      o = s.syy / E;
      a = (s.cxy - E) / E;
    } else {
      // E = 0 leaves nothing to divide by, so products of the sums stand in for the ratios.
      h = s.cxy;
      o = s.syy * s.syy;
      a = s.sxx * s.sxx;
    }
    m = gof(s.syy, E);
    l = gof(s.sxx, E);
    // A cxy other than 0 needs a value other than 0 in both vectors, so testing it also keeps the
    // root from being a zero divisor.
    u = s.cxy != 0.0 ? (1.0 - E / std::sqrt(s.syy * s.sxx)) * 100.0 : 100.0;
  } else {
    const double E = s.dr;
    if (E > 0.0) {
      h = s.sxy / E;
      o = s.syy / E;
      a = s.sxx / E;
    } else {
      h = s.sxy;
      o = s.syy * s.syy;
      a = s.sxx * s.sxx;
    }
    m = gof(s.syy, E);
    l = gof(s.sxx, E);
    // The square root keeps the sixth result free of the data's scale, as in the other branch.
    u = s.sxy != 0.0 ? (1.0 - E / std::sqrt(s.syy * s.sxx)) * 100.0 : 100.0;
  }
  const double v[CSrcSnsAmpMatch::kResults] = {h, o, a, m, l, u};
  for (int k = 0; k < CSrcSnsAmpMatch::kResults; ++k) out[k] = removeNegative ? pos(v[k]) : v[k];
}

void crlMix(const CSrcSnsMatchSums& s, bool removeNegative, double* out) {
  const double M = (s.cxy - s.dc) / (s.n * s.n);
  const double r3 = s.r * s.r * s.r, t3 = s.t * s.t * s.t;
  // Each factor is cut at 0 before the products are formed. Cutting just the product would let two
  // negative factors through as a positive result.
  if (removeNegative) {
    const double v[CSrcSnsAmpMatch::kResults] = {pos(s.r), pos(s.t), pos(r3), pos(t3), root(M) * pos(r3), root(M) * pos(t3)};
    std::copy(v, v + CSrcSnsAmpMatch::kResults, out);
  } else {
    const double v[CSrcSnsAmpMatch::kResults] = {s.r, s.t, r3, t3, sroot(M) * r3, sroot(M) * t3};
    std::copy(v, v + CSrcSnsAmpMatch::kResults, out);
  }
}

// The raw and the unit-length comparison alternate. When both vectors vary, hx and hy are both 1,
// so the fourth and sixth results agree up to rounding.
void covGofX(const CSrcSnsMatchSums& s, bool removeNegative, double* out) {
  const double n2 = s.n * s.n;
  const double v[CSrcSnsAmpMatch::kResults] = {(s.sxy - s.dr) / n2, (s.lu - s.dn) / n2, gof(s.sxx, s.dr),
                                               gof(s.hx, s.dn),     gof(s.syy, s.dr),   gof(s.hy, s.dn)};
  for (int k = 0; k < CSrcSnsAmpMatch::kResults; ++k) out[k] = removeNegative ? pos(v[k]) : v[k];
}

}  // namespace

// The t-value of a correlation r over n pairs: r = 0.6 and n = 18 give 0.6 * sqrt(16 / 0.64) = 3.
// Two pairs or fewer have no degrees of freedom and give 0. The lower bound on 1 - r * r keeps the
// result finite at |r| = 1.
double srcSnsMatchT(double r, double n) {
  if (!(n > 2.0)) return 0.0;
  const double e = std::max(1.0 - r * r, std::numeric_limits<double>::epsilon());
  return r * std::sqrt((n - 2.0) / e);
}

namespace srcsnsmatch {

namespace {

// One step of a carry, without a branch: a slot smaller than the carried sensor takes it and
// hands its own sensor on, so the carried magnitude only falls.
inline void carryStep(double& mag, int64_t& sensor, double& a, int64_t& carried) {
  // The test is strict, so an equal magnitude never displaces the sensor already in the slot. A
  // slot with 3 from sensor 0 that meets 5 from sensor 7 keeps 5 and 7 and sends 3 and 0 on.
  const bool take = mag < a;
  const double m = mag;
  const int64_t s = sensor;
  mag = take ? a : m;
  sensor = take ? carried : s;
  a = take ? m : a;
  carried = take ? s : carried;
}

// The plain carry of sensors from..n-1 through the K slots, passing over a sensor that no slot
// is smaller than (the carry would change nothing). A sensor not a number never takes a slot,
// and a slot holding one is never taken, as in the full carry.
void carryOn(int64_t from, int64_t n, const double* all, int64_t K, double* mag, int64_t* sensor) {
  double least = mag[0];
  bool unordered = false;
  for (int64_t k = 0; k < K; ++k) {
    least = mag[k] < least ? mag[k] : least;
    unordered = unordered || std::isnan(mag[k]);
  }
  for (int64_t j = from; j < n; ++j) {
    double a = all[j];
    // With a value not a number in a slot, least can't be relied on, so each sensor then makes the
    // full pass.
    if (!unordered && !(least < a)) continue;
    // Slots before the first smaller one keep their sensors; from it on the carry runs without
    // branches.
    int64_t k = 0;
    // The carried magnitude always ends up in a slot when least is in use, so it is a valid start
    // for the new minimum.
    double low = a;
    for (; k < K && !(mag[k] < a); ++k) low = mag[k] < low ? mag[k] : low;
    int64_t carried = j;
    for (; k < K; ++k) {
      carryStep(mag[k], sensor[k], a, carried);
      low = mag[k] < low ? mag[k] : low;
    }
    least = low;
  }
}

// Magnitudes fall into kBuckets + 1 buckets of equal width from 0 to the largest magnitude;
// the bucket of a magnitude never falls as the magnitude grows.
constexpr int kBuckets = 128;

// The carry of the later active sensors through the slots, the slots of the first K sensors
// that are not active being holes; each carry ends in the first hole. The plain carry goes on
// once every hole is taken (with ties).
void carryOverHoles(const double* all, const int32_t* bucket, int32_t active, int64_t n, int64_t K, double* mag,
                    int64_t* sensor) {
  // Scanning downward leaves hole at the first free slot, or at K when there is none.
  int64_t hole = K;
  for (int64_t k = K - 1; k >= 0; --k) {
    sensor[k] = k;
    mag[k] = bucket[k] >= active ? all[k] : -1.0;  // below every magnitude
    if (bucket[k] < active) hole = k;
  }
  int64_t j = K;
  // Stopping at the first hole gives the same slots as the full carry: the inactive sensor it
  // would push out is smaller than every active one and could displace only other inactive ones.
  // Slots 9, hole, 8 that meet 7 become 9, 7, 8. The active buckets hold at least K sensors, so
  // every hole gets filled.
  for (; j < n && hole < K; ++j) {
    if (bucket[j] < active) continue;
    double a = all[j];
    int64_t k = 0;
    while (!(mag[k] < a)) ++k;  // the hole at the latest
    int64_t carried = j;
    for (; k < hole; ++k) {
      carryStep(mag[k], sensor[k], a, carried);
    }
    mag[hole] = a;
    sensor[hole] = carried;
    while (++hole < K && !(mag[hole] < 0.0)) {
    }
  }
  if (j < n) carryOn(j, n, all, K, mag, sensor);
}

// The slots from what each slot keeps (see pickKeySlots), the later active sensors sorted by
// their buckets and within each bucket; false, with the slots unfinished, when two equal values
// compete for a slot.
bool keptBySlots(const double* all, const int32_t* bucket, const int32_t* count, int32_t active, int64_t n,
                 int64_t K, KeyPickWork& work) {
  using Entry = KeyPickWork::Entry;
  // Slot k keeps the largest sensor not yet kept among the first k + 1 sensors and all the later
  // ones. For {1, 3, 2, 5} with K = 2, slot 0 sees 1, 2, 5 and keeps 5; slot 1 sees 1, 3, 2 and
  // keeps 3. This gives the carry's result without moving sensors from slot to slot.
  auto& late = work.late;    // largest first
  auto& early = work.early;  // largest last
  early.clear();
  int32_t start[kBuckets + 2];
  int32_t lateCount[kBuckets + 1] = {};
  for (int b = active; b <= kBuckets; ++b) lateCount[b] = count[b];
  // count covers all sensors; taking off the first K leaves those that go into late.
  for (int64_t k = 0; k < K; ++k) lateCount[bucket[k]] -= bucket[k] >= active ? 1 : 0;
  start[kBuckets + 1] = 0;
  int32_t widest = 0;
  for (int b = kBuckets; b >= active; --b) {
    // Higher buckets come first. Late counts of 1, 2 and 3 in buckets 128, 127 and 126 give starts
    // of 0, 1 and 3 and a total of 6.
    start[b] = start[b + 1] + (b < kBuckets ? lateCount[b + 1] : 0);
    widest = std::max(widest, lateCount[b]);
  }
  const int32_t total = start[active] + lateCount[active];
  // Sensors that are not active go to one spare entry past the others, without a branch.
  late.resize(static_cast<size_t>(total) + 1);
  int32_t at[kBuckets + 1];
  std::fill(at, at + active, total);
  std::copy(start + active, start + kBuckets + 1, at + active);
  for (int64_t j = K; j < n; ++j) {
    const int32_t b = bucket[j];
    late[static_cast<size_t>(at[b])] = {all[j], j};
    // An inactive sensor leaves the index at total, so each one overwrites the same spare entry.
    at[b] += b >= active ? 1 : 0;
  }
  // Every value of a higher bucket is larger, so the entries are in order but within their
  // buckets: one insertion pass orders them, moving no entry out of its bucket. A full bucket
  // is sorted instead.
  Entry* first = late.data();
  // Insertion costs grow with the square of a bucket's width, so wide buckets go to std::sort.
  if (widest > 16) {
    std::sort(first, first + total, [](const Entry& x, const Entry& y) { return x.magnitude > y.magnitude; });
  } else {
    for (Entry* i = first + 1; i < first + total; ++i) {
      const Entry e = *i;
      Entry* p = i;
      for (; p > first && p[-1].magnitude < e.magnitude; --p) *p = p[-1];
      *p = e;
    }
  }
  size_t next = 0;
  for (int64_t k = 0; k < K; ++k) {
    // Sensor k becomes a candidate only from its own slot on, as in the carry, where it starts in
    // slot k and can only move to later slots.
    if (bucket[k] >= active) {
      size_t i = early.size();
      early.push_back({all[k], k});
      for (; i > 0 && early[i - 1].magnitude > all[k]; --i) early[i] = early[i - 1];
      early[i] = {all[k], k};
    }
    const double lateTop = next < static_cast<size_t>(total) ? late[next].magnitude : -1.0;
    const double earlyTop = early.empty() ? -1.0 : early.back().magnitude;
    // Which of two equal values wins depends on the order in which the carry meets them, and that
    // order is lost here. The caller then runs the real carry.
    if (lateTop == earlyTop) return false;
    if (lateTop > earlyTop) {
      if (next + 1 < static_cast<size_t>(total) && late[next + 1].magnitude == lateTop) return false;
      work.sensor[static_cast<size_t>(k)] = late[next++].sensor;
    } else {
      if (early.size() > 1 && early[early.size() - 2].magnitude == earlyTop) return false;
      work.sensor[static_cast<size_t>(k)] = early.back().sensor;
      early.pop_back();
    }
  }
  return true;
}

}  // namespace

// Leaves the chosen sensor numbers in work.sensor, in slot order. The buckets are a shortcut that
// rules out most small magnitudes before any comparison; they must not change the choice or its
// order. When keptBySlots succeeds it fills only the sensor numbers, not work.magnitude.
bool pickKeySlots(int64_t n, const double* computed, int64_t K, KeyPickWork& work) {
  if (K < 1 || K > n || computed == nullptr) return false;
  work.magnitude.resize(static_cast<size_t>(K));
  work.sensor.resize(static_cast<size_t>(K));
  work.all.resize(static_cast<size_t>(n));
  work.bucket.resize(static_cast<size_t>(n));
  double* mag = work.magnitude.data();
  int64_t* sensor = work.sensor.data();
  double* all = work.all.data();
  int32_t* bucket = work.bucket.data();
  // The largest magnitude and the sum of all (not a number when one is not), in two lanes so
  // that the loop is not held up by one chain of comparisons.
  double top0 = 0.0, top1 = 0.0, sum0 = 0.0, sum1 = 0.0;
  int64_t j = 0;
  for (; j + 1 < n; j += 2) {
    const double a = std::fabs(computed[j]), b = std::fabs(computed[j + 1]);
    all[j] = a;
    all[j + 1] = b;
    top0 = a > top0 ? a : top0;
    top1 = b > top1 ? b : top1;
    sum0 += a;
    sum1 += b;
  }
  for (; j < n; ++j) {
    all[j] = std::fabs(computed[j]);
    top0 = all[j] > top0 ? all[j] : top0;
    sum0 += all[j];
  }
  // Magnitudes are never negative, so even infinite ones can't cancel in the sum: it is not a
  // number only if some input is. With K == n the carry has no later sensor to bring in, and the
  // slots keep sensors 0 to n - 1.
  if (K == n || std::isnan(sum0 + sum1)) {  // no bucket holds a value not a number
    for (int64_t k = 0; k < K; ++k) {
      sensor[k] = k;
      mag[k] = all[k];
    }
    carryOn(K, n, all, K, mag, sensor);
    return true;
  }
  // The active sensors: those of the highest buckets that hold K sensors (every sensor when the
  // largest magnitude is 0 or not finite).
  const double largest = std::max(top0, top1);
  const double scale = kBuckets / largest;
  int32_t count[kBuckets + 1] = {};
  int32_t active = 0;
  // A tiny largest magnitude can make the scale overflow, hence the test on scale as well.
  if (largest > 0.0 && std::isfinite(largest) && std::isfinite(scale)) {
    // Two counts, so that neighbours in one bucket do not wait on each other's increment.
    int32_t odd[kBuckets + 1] = {};
    for (j = 0; j + 1 < n; j += 2) {
      // With a largest magnitude of 4 the scale is 32, so 4 falls in bucket 128 and 1 in bucket
      // 32. The minimum guards the array against a product rounded upward.
      bucket[j] = std::min(static_cast<int32_t>(all[j] * scale), static_cast<int32_t>(kBuckets));
      bucket[j + 1] = std::min(static_cast<int32_t>(all[j + 1] * scale), static_cast<int32_t>(kBuckets));
      ++count[bucket[j]];
      ++odd[bucket[j + 1]];
    }
    for (; j < n; ++j) {
      bucket[j] = std::min(static_cast<int32_t>(all[j] * scale), static_cast<int32_t>(kBuckets));
      ++count[bucket[j]];
    }
    int64_t above = 0;
    // The condition does the work: it joins the two counts of a bucket and adds them to above
    // until K sensors are reached. With K = 3 and counts of 1, 0 and 2 in buckets 128, 127 and
    // 126, it stops at active = 126. Counts below active stay unjoined, and keptBySlots doesn't
    // read them.
    for (active = kBuckets; active > 0 && (above += (count[active] += odd[active])) < K; --active) {
    }
    // The loop ends at bucket 0 without joining its counts, so that is done here.
    count[0] += odd[0];
  } else {
    // One bucket for all makes every sensor active, and the choice then rests on comparisons
    // alone.
    std::fill(bucket, bucket + n, 0);
    count[0] = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
  }
  if (!keptBySlots(all, bucket, count, active, n, K, work)) carryOverHoles(all, bucket, active, n, K, mag, sensor);
  return true;
}

// The choice goes by the magnitude of the computed values, but both outputs keep their signs, and
// each measured value follows its sensor. Computed {1, -5, 2} with K = 1 gives kc = {-5} and km =
// {measured[1]}. km and kc need room for K values.
bool pickKeyPairs(int64_t n, const double* measured, const double* computed, int64_t K, double* km, double* kc,
                  KeyPickWork& work) {
  if (measured == nullptr || !pickKeySlots(n, computed, K, work)) return false;
  const int64_t* sensor = work.sensor.data();
  for (int64_t k = 0; k < K; ++k) {
    km[k] = measured[sensor[k]];
    kc[k] = computed[sensor[k]];
  }
  return true;
}

}  // namespace srcsnsmatch

CSrcSnsAmpMatch::CSrcSnsAmpMatch() : m_strMeasureNames(kMeasureNames[0]) { getInfo4SrcSnsAmpMatch(); }

// The members are listed by hand, so a new setting has to be added here too or an assignment
// leaves it behind.
CSrcSnsAmpMatch& CSrcSnsAmpMatch::operator=(const CSrcSnsAmpMatch& other) {
  if (this == &other) return *this;
  m_megMath = other.m_megMath;
  m_statistic = other.m_statistic;
  m_mathMisc = other.m_mathMisc;
  m_nMeasureSet = other.m_nMeasureSet;
  m_nPairType = other.m_nPairType;
  m_bRemoveMean = other.m_bRemoveMean;
  m_bRemoveNegative = other.m_bRemoveNegative;
  m_product = other.m_product;
  m_measuredCentred = other.m_measuredCentred;
  m_computedCentred = other.m_computedCentred;
  m_bPickSns = other.m_bPickSns;
  m_nSns = other.m_nSns;
  m_nKeySns = other.m_nKeySns;
  m_keyMeasured = other.m_keyMeasured;
  m_keyComputed = other.m_keyComputed;
  m_nTotalSelect = other.m_nTotalSelect;
  m_nKeySelect = other.m_nKeySelect;
  m_strInfo = other.m_strInfo;
  m_strMeasureNames = other.m_strMeasureNames;
  return *this;
}

// A keySensors of -1 keeps the current key count: with 100 sensors and 40 key sensors set, (100,
// -1) prepares 40 slots. The counts are stored before they are checked, so a refused call can
// still have changed them.
int CSrcSnsAmpMatch::checkInitPickData(int64_t sensors, int64_t keySensors) {
  if (sensors > 3) m_nSns = sensors;
  if (keySensors != -1) m_nKeySns = keySensors;
  if (sensors < 4 || m_nKeySns < 4 || m_nKeySns > sensors) {
    AfxMessageBox("The numbers of sensors for Pattern Match are incorrect!?");
    return 0;
  }
  if (!m_pick.checkInitPickData(sensors, m_nKeySns)) return 0;
  if (m_keyMeasured.checkInitData(m_nKeySns, true) == nullptr) return 0;
  if (m_keyComputed.checkInitData(m_nKeySns, true) == nullptr) return 0;
  return 1;
}

int CSrcSnsAmpMatch::cleanPickData() {
  m_pick.cleanPickData();
  m_keyMeasured.cleanData();
  m_keyComputed.cleanData();
  return 1;
}

CString CSrcSnsAmpMatch::getInfo4SrcSnsAmpMatch() {
  m_strInfo.Format("Grd CxC Type:%d \n Pattern Match Type:%d \n pickSns:%d (Sns:%I64d KeySns:%I64d) \n Remove(mean%d neg%d)\n",
                   m_nPairType, m_nMeasureSet, m_bPickSns, static_cast<long long>(m_nSns),
                   static_cast<long long>(m_nKeySns), m_bRemoveMean, m_bRemoveNegative);
  return m_strInfo;
}

// -1 applies the current set again, which also brings a value out of range back to 0. The set
// number is the index into kMeasureNames, so both change together.
int CSrcSnsAmpMatch02CrlGofCov::ccgCmpSelect(int number) {
  if (number == -1) number = m_nMeasureSet;
  if (number < 1 || number >= kMeasureSets) number = 0;
  m_nMeasureSet = number;
  m_strMeasureNames = CString(kMeasureNames[number]);
  return 1;
}

CString CSrcSnsAmpMatch::getSrcSnsMatchInfo() const {
  CString a, b, c;
  a.Format("Source analysis PM: CGC:%d\n", m_nMeasureSet);
  b.Format("Remove Mean for Cov:%d Remove Negative:%d  \n", m_bRemoveMean, m_bRemoveNegative);
  c.Format("Source analysis Select Sensor Beam:%d total:%I64d beam:%I64d \n", m_bPickSns,
           static_cast<long long>(m_nSns), static_cast<long long>(m_nKeySns));
  return a + b + c;
}

// A plain sum of squares over all rows; rows without data are skipped. A null matrix gives 0,
// while getMagnitudeB marks null with -1.
double CSrcSnsAmpMatch00Scale::getErrScaleAllTimeSliceBmeasInv(const CMMatrix2Dqv* matrix) {
  if (matrix == nullptr) return 0.0;
  double sum = 0.0;
  for (int64_t r = 0; r < matrix->m_nRows; ++r) {
    const double* row = matrix->getDataPPr(r);
    if (row == nullptr) continue;
    for (int64_t c = 0; c < matrix->m_nCols; ++c) sum += row[c] * row[c];
  }
  return sum;
}

double CSrcSnsAmpMatch00Scale::getMagnitudeB(const double* values, int64_t n) {
  if (values == nullptr) return -1.0;
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) sum += values[i] * values[i];
  return sum;
}

// Sorts keys upward by signed value and moves companion along, so pairs stay together; high is the
// last index, not a count. {3, 1, 2} has pivot 2: the 1 moves to the front, the pivot is swapped
// into the middle, and the result is {1, 2, 3}. The left part recurses, the right part goes round
// the loop.
void CSrcSnsAmpMatch01SelectMeaSns::quickSortBcmpMaxN(double* keys, double* companion, int64_t low, int64_t high) {
  if (keys == nullptr || companion == nullptr) return;
  while (low < high) {
    const double pivot = keys[high];
    int64_t i = low;
    for (int64_t j = low; j < high; ++j) {
      if (keys[j] <= pivot) {
        std::swap(keys[i], keys[j]);
        std::swap(companion[i], companion[j]);
        ++i;
      }
    }
    std::swap(keys[i], keys[high]);
    std::swap(companion[i], companion[high]);
    quickSortBcmpMaxN(keys, companion, low, i - 1);
    low = i + 1;
  }
}

CString CSrcSnsAmpMatch02CrlGofCov::getInfo4CrlCovGof() {
  ccgCmpSelect(-1);
  return m_strMeasureNames;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::measure(int64_t n, double* measured, double* computed, int64_t& count,
                                            double* results) {
  // No pairs would give six 0 / 0 results reported as a measure: refused instead.
  if (n < 1 || measured == nullptr || computed == nullptr || results == nullptr) return 0;
  // A set out of range is measured as set 0, without changing m_nMeasureSet.
  const int set = m_nMeasureSet >= 1 && m_nMeasureSet < kMeasureSets ? m_nMeasureSet : 0;
  int64_t made = 0;
  switch (set) {
    case 1:
      made = bcmBmea61CrlCov(n, measured, computed, results);
      break;
    case 2:
      made = bcmBmea62GofMix(n, measured, computed, results);
      break;
    case 3:
      made = bcmBmea63CrlMix(n, measured, computed, results);
      break;
    case 4:
      made = bcmBmea64CovGofX(n, measured, computed, results);
      break;
    case 5:
      made = bcmBmea65WtCovGof(n, measured, computed, results);
      break;
    case 6:
      made = bcmBmea68WtBmWt(n, measured, computed, results);
      break;
    default:
      made = bcmBmea60BestFnd(n, measured, computed, results);
      break;
  }
  count = made;
  return made;
}

// Sets 5 and 6 weight or multiply sensor by sensor, which finished sums can't give. A number out
// of range counts as set 0, which reads sums.
bool CSrcSnsAmpMatch02CrlGofCov::measureReadsSums() const { return m_nMeasureSet < 5 || m_nMeasureSet >= kMeasureSets; }

// Row i of the results starts at i * stride, so a stride below kResults would make rows overwrite
// each other. For sets 0 and 4 the caller's sums must also hold the unit-length ones: lu, dn and
// the hx or hy the formula reads.
int64_t CSrcSnsAmpMatch02CrlGofCov::measureFromSums(const CSrcSnsMatchSums* sums, int64_t rows, int64_t stride,
                                                    double* results) const {
  if (sums == nullptr || results == nullptr || rows < 0 || !measureReadsSums()) return 0;
  const bool negative = m_bRemoveNegative != 0, mean = m_bRemoveMean != 0;
  for (int64_t i = 0; i < rows; ++i) {
    // The t-value is formed here from r, so that sums made by a caller get the same bound at
    // |r| = 1 as sums made from the vectors.
    CSrcSnsMatchSums z = sums[i];
    z.t = srcSnsMatchT(z.r, z.n);
    double* out = results + i * stride;
    switch (m_nMeasureSet) {
      case 1:
        crlCov(z, negative, out);
        break;
      case 2:
        gofMix(z, mean, negative, out);
        break;
      case 3:
        crlMix(z, negative, out);
        break;
      case 4:
        covGofX(z, negative, out);
        break;
      default:
        bestFind(z, out);
        break;
    }
  }
  return kResults;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::bcmBmea60BestFnd(int64_t n, const double* x, const double* y, double* out) {
  Sums s(n, x, y);
  // Built for its effect on s: the constructor reads the means and lengths from s and writes dn,
  // lu, hx and hy back into it. It must stand between Sums and the formula.
  const Unit u(n, x, y, s, m_measuredCentred, m_computedCentred);
  bestFind(s, out);
  return kResults;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::bcmBmea61CrlCov(int64_t n, const double* x, const double* y, double* out) {
  crlCov(Sums(n, x, y), m_bRemoveNegative != 0, out);
  return kResults;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::bcmBmea62GofMix(int64_t n, const double* x, const double* y, double* out) {
  gofMix(Sums(n, x, y), m_bRemoveMean != 0, m_bRemoveNegative != 0, out);
  return kResults;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::bcmBmea63CrlMix(int64_t n, const double* x, const double* y, double* out) {
  crlMix(Sums(n, x, y), m_bRemoveNegative != 0, out);
  return kResults;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::bcmBmea64CovGofX(int64_t n, const double* x, const double* y, double* out) {
  Sums s(n, x, y);
  const Unit u(n, x, y, s, m_measuredCentred, m_computedCentred);
  covGofX(s, m_bRemoveNegative != 0, out);
  return kResults;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::bcmBmea65WtCovGof(int64_t n, const double* x, const double* y, double* out) {
  Sums s(n, x, y);
  Unit u(n, x, y, s, m_measuredCentred, m_computedCentred);
  double sxy = 0.0, sxx = 0.0, dr = 0.0;
  // The weighted values are formed here; the caller's arrays stay as they are.
  for (int64_t i = 0; i < n; ++i) {
    // The weight comes from the centred, unit-length computed value and must be read before uy[i]
    // is scaled below. Each product then carries w twice, that is |uy[i]|: a value of 0.25 gives w
    // = 0.5 and a weight of 0.25.
    const double w = std::sqrt(std::fabs(u.uy[i]));
    u.ux[i] *= w;
    u.uy[i] *= w;
    const double xw = x[i] * w, yw = y[i] * w;
    sxy += xw * yw;
    sxx += xw * xw;
    dr += (xw - yw) * (xw - yw);
  }
  // u refers to s, so this puts the weighted sums into s.lu, s.dn and s.hx for the lines below.
  u.add(n);
  const double n2 = s.n * s.n;
  double b = sxy / n2, a = s.lu / n2, g = gof(sxx, dr), h = gof(s.hx, s.dn);
  // Cut before the products a * b and h * g, since two negative factors would give a positive
  // result. h * g multiplies two percentages: 80 and 50 give 4000.
  if (m_bRemoveNegative) {
    a = pos(a);
    b = pos(b);
    g = pos(g);
    h = pos(h);
  }
  const double v[kResults] = {b, a, g, h, a * b, h * g};
  std::copy(v, v + kResults, out);
  return kResults;
}

int64_t CSrcSnsAmpMatch02CrlGofCov::bcmBmea68WtBmWt(int64_t n, const double* x, const double* y, double* out) {
  const Sums s(n, x, y);
  double* p = m_product.checkInitData(n, false);
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    p[i] = x[i] * y[i];
    // Sums x * y * y, not the product stored in p. For x = {1, 2} and y = {3, 1} the sum is 9 + 2
    // = 11; with sxx = 5 and syy = 10 the last result is 11 / sqrt(50), about 1.56. All six
    // results take the sign of this sum, so removing negatives clears all or none.
    sum += x[i] * y[i] * y[i];
  }
  const double v[kResults] = {sum,
                              s.sxx > 0.0 ? sum / std::sqrt(s.sxx) : 0.0,
                              s.sxx > 0.0 ? sum / s.sxx : 0.0,
                              s.syy > 0.0 ? sum / std::sqrt(s.syy) : 0.0,
                              s.syy > 0.0 ? sum / s.syy : 0.0,
                              s.sxx > 0.0 && s.syy > 0.0 ? sum / std::sqrt(s.sxx * s.syy) : 0.0};
  for (int k = 0; k < kResults; ++k) out[k] = m_bRemoveNegative ? pos(v[k]) : v[k];
  return kResults;
}

// Subtracts in place, so the active values are replaced by the difference. Null arrays count as
// success only when there is nothing to subtract.
int CSrcSnsAmpMatch03ActCtlX::getActCtlResult(const double* control, double* active, int64_t n) {
  if (control == nullptr || active == nullptr) return n <= 0 ? 1 : 0;
  for (int64_t i = 0; i < n; ++i) active[i] -= control[i];
  return 1;
}

int64_t CSrcSnsAmpMatch07PMSnsPts::patternMatch01AllSns(int64_t n, double* measured, double* computed,
                                                        int64_t& count, double* results) {
  return measure(n, measured, computed, count, results);
}

// The measure then sees K pairs, so its divisions by n * n use K, not the full sensor count. The
// pairs and the pick's scratch space lie in members, so two threads must not call this on one
// object.
int64_t CSrcSnsAmpMatch07PMSnsPts::patternMatch02KeySns(int64_t n, const double* measured, const double* computed,
                                                        int64_t& count, double* results) {
  const int64_t K = m_nKeySns;
  if (measured == nullptr || computed == nullptr || K < 1 || K > n) return 0;
  double* km = m_keyMeasured.checkInitData(K, false);
  double* kc = m_keyComputed.checkInitData(K, false);
  if (km == nullptr || kc == nullptr) return 0;
  if (!srcsnsmatch::pickKeyPairs(n, measured, computed, K, km, kc, m_pickWork)) return 0;
  return measure(K, km, kc, count, results);
}

int64_t CSrcSnsAmpMatch07PMSnsPts::patternMatch02KeySnsBatch(int64_t voxels, int64_t n, const double* measured,
                                                             const double* computed, int64_t stride, double* results,
                                                             int threads) const {
  if (voxels < 0 || computed == nullptr || results == nullptr) return 0;
  // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of 1.
  const int64_t wanted = threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
  const int64_t workers = std::max<int64_t>(1, std::min(wanted, voxels));
  std::atomic<bool> failed{false};
  const auto run = [&](int64_t first, int64_t last) {
    // Each thread has its own matcher for the buffers and gets the settings copied by hand. A
    // further setting that the key-sensor match reads must be added here, or the batch would
    // ignore it.
    CSrcSnsAmpMatch07PMSnsPts worker;
    worker.m_nMeasureSet = m_nMeasureSet;
    worker.m_bRemoveMean = m_bRemoveMean;
    worker.m_bRemoveNegative = m_bRemoveNegative;
    worker.m_nKeySns = m_nKeySns;
    for (int64_t v = first; v < last; ++v) {
      int64_t count = kResults;
      if (worker.patternMatch02KeySns(n, measured, computed + v * stride, count, results + v * kResults) <= 0)
        failed = true;
    }
  };
  std::vector<std::thread> pool;
  // Neighbouring shares meet exactly: 10 voxels on 4 workers give 0-2, 2-5, 5-7 and 7-10, each end
  // excluded. The calling thread takes the first share itself.
  for (int64_t w = 1; w < workers; ++w) pool.emplace_back(run, voxels * w / workers, voxels * (w + 1) / workers);
  run(0, voxels / workers);
  // All threads must be joined before failed and run, which they use by reference, go out of
  // scope.
  for (std::thread& t : pool) t.join();
  return failed ? 0 : kResults;
}

int CSrcSnsAmpMatch07PMSnsPts::getMatch(int64_t n, const double* measured, const double* computed, double& r,
                                        double& t, double& g) {
  if (n < 1 || measured == nullptr || computed == nullptr) {
    r = t = g = 0.0;
    return 1;
  }
  const Sums s(n, measured, computed);
  r = s.r;
  t = s.t;
  // The difference is set against the measured vector's own variation: vx = 10 and dc = 2 give 80.
  // A constant measured vector gives 0.
  g = s.vx > 0.0 ? (1.0 - s.dc / s.vx) * 100.0 : 0.0;
  return 1;
}

int CSrcSnsAmpMatch08VirtualSns::patternMatchSelect() {
  // The choice is fixed in the pointer, so this has to run again after m_bPickSns changes.
  m_pPatternMatch = m_bPickSns ? &CSrcSnsAmpMatch07PMSnsPts::patternMatch02KeySnsW
                               : &CSrcSnsAmpMatch07PMSnsPts::patternMatch01AllSns;
  return 1;
}

double CSrcSnsAmpMatch08VirtualSns::getVirtSnsWave(int64_t n, double* measured, double* computed, int mode) {
  if (n < 1 || measured == nullptr || computed == nullptr) return 0.0;
  const double* x = measured;
  const double* y = computed;
  int64_t m = n;
  if (m_bPickSns) {
    const int64_t K = m_nKeySns;
    if (K < 1 || K > n) return 0.0;
    // Reorders the caller's two arrays, always together. The K pairs are then read from the end,
    // the largest signed values first, unlike patternMatch02KeySns, which goes by magnitude:
    // computed {-5, 1, 3} with K = 2 gives 3 and 1 here, -5 and 3 there. K is checked first, so a
    // bad count leaves the arrays as they came.
    quickSortBcmpMaxN(computed, measured, 0, n - 1);
    double* km = m_keyMeasured.checkInitData(K, false);
    double* kc = m_keyComputed.checkInitData(K, false);
    if (km == nullptr || kc == nullptr) return 0.0;
    for (int64_t k = 0; k < K; ++k) {
      km[k] = measured[n - 1 - k];
      kc[k] = computed[n - 1 - k];
    }
    x = km;
    y = kc;
    m = K;
  }
  const Sums s(m, x, y);
  const double m2 = s.n * s.n;
  // Modes 4 and 5 are the same covariance less difference, mean-removed and raw. Mode 9 is mode 6
  // weighted by r squared, so r = 0.5 keeps a quarter of it. An unlisted mode gives 0.
  switch (mode) {
    case 2:
      return s.r;
    case 3:
      return s.t;
    case 4:
      return (s.cxy - s.dc) / m2;
    case 5:
      return (s.sxy - s.dr) / m2;
    case 6:
      return s.cxy / s.n;
    case 7:
      return s.dr != 0.0 ? s.sxy / s.dr : 0.0;
    case 8:  // a constant vector would give an infinite or not-a-number wave value: 0
      return s.vx > 0.0 && s.vy > 0.0 ? (1.0 - s.dc / std::sqrt(s.vy * s.vx)) * 100.0 : 0.0;
    case 9:
      return s.r * s.r * s.cxy / s.n;
    default:
      return 0.0;
  }
}

// The dialog stays with the matcher that made it: m_pDlg is left alone here, since the destructor
// deletes it.
CSrcSnsAmpMatchqv& CSrcSnsAmpMatchqv::operator=(const CSrcSnsAmpMatchqv& other) {
  if (this == &other) return *this;
  m_nMeasureSet = other.m_nMeasureSet;
  m_nPairType = other.m_nPairType;
  m_bPickSns = other.m_bPickSns;
  m_nSns = other.m_nSns;
  m_nKeySns = other.m_nKeySns;
  m_nTotalSelect = other.m_nTotalSelect;
  m_nKeySelect = other.m_nKeySelect;
  return *this;
}
