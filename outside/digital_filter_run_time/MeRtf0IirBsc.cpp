/*
 * Runs cascades of second-order sections over sample blocks in place, one channel at a time or up
 * to four in vector lanes, and designs the cascades for the Butterworth engine and the DC blocker.
 * For Butterworth, setCheckCoefs turns settings into stages, makeAllButterworthCoeffs turns stages
 * into sections, and takeSections installs them with zeroed states. Both filter paths hand the
 * same section runner an object that loads and stores states, plus one function that reads samples
 * and one that writes them. The states stay in each engine between calls, so consecutive blocks
 * must be passed in order.
 */
#include "outside/digital_filter_run_time/MeRtf0IirBsc.h"

#include "afx/MessageBox.h"
#include "core/settings/FilterDcLtSetAcq.h"
#include "dsp/filters/SosSections.h"

#include <algorithm>

namespace {

// One channel: the states in the engine's own array.
struct ScalarOps {
  double* z;
  [[gnu::always_inline]] double splat(double c) const { return c; }
  [[gnu::always_inline]] double load(size_t j) const { return z[j]; }
  [[gnu::always_inline]] void store(size_t j, double v) const { z[j] = v; }
};

constexpr int kLanes = CMeRtf0IirBsc::kLanes;
static_assert(kLanes == 4, "one vector holds one sample of each lane");
typedef double v4 __attribute__((vector_size(32)));
// The same vector with 8-byte alignment only, so that it can be read from and written to at any
// position in a double array.
typedef double v4u __attribute__((vector_size(32), aligned(8)));

// Four channels: state j of every channel side by side in one vector.
struct LaneOps {
  v4u* z;
  [[gnu::always_inline]] v4 splat(double c) const { return v4{c, c, c, c}; }
  [[gnu::always_inline]] v4 load(size_t j) const { return z[j]; }
  [[gnu::always_inline]] void store(size_t j, v4 v) const { z[j] = v; }
};

typedef long long v4i __attribute__((vector_size(32)));

// Four vectors of four values each, rows turned into columns.
[[gnu::always_inline]] inline void transpose(v4& a, v4& b, v4& c, v4& d) {
  // Indices 0 to 3 pick from the first operand and 4 to 7 from the second. t0 becomes a0 b0 a2 b2
  // and t2 becomes c0 d0 c2 d2, so the new a is a0 b0 c0 d0, the first column.
  const v4 t0 = __builtin_shuffle(a, b, v4i{0, 4, 2, 6});
  const v4 t1 = __builtin_shuffle(a, b, v4i{1, 5, 3, 7});
  const v4 t2 = __builtin_shuffle(c, d, v4i{0, 4, 2, 6});
  const v4 t3 = __builtin_shuffle(c, d, v4i{1, 5, 3, 7});
  a = __builtin_shuffle(t0, t2, v4i{0, 1, 4, 5});
  b = __builtin_shuffle(t1, t3, v4i{0, 1, 4, 5});
  c = __builtin_shuffle(t0, t2, v4i{2, 3, 6, 7});
  d = __builtin_shuffle(t1, t3, v4i{2, 3, 6, 7});
}

// Four samples of the four channels are read and written at once as a 4 x 4 tile turned
// around, the rest of the block one sample at a time; the arithmetic is the same either way.
[[gnu::always_inline]] inline void lanesBody(const sos::Cascade& s, v4u* z, double* const* x, INT64 from, INT64 n) {
  double* x0 = x[0] + from;
  double* x1 = x[1] + from;
  double* x2 = x[2] + from;
  double* x3 = x[3] + from;
  // Rounds down to a multiple of 4: a block of 10 samples runs 8 in tiles and 2 singly.
  const INT64 tiled = n & ~INT64(3);
  v4 in[4], out[4];
  sos::sections::runAny(
      LaneOps{z}, s, tiled,
      [&](INT64 i) {
        // The tile is read at its first sample and then handed out one time step at a time, which
        // relies on i rising by one from 0.
        if ((i & 3) == 0) {
          in[0] = *reinterpret_cast<const v4u*>(x0 + i);
          in[1] = *reinterpret_cast<const v4u*>(x1 + i);
          in[2] = *reinterpret_cast<const v4u*>(x2 + i);
          in[3] = *reinterpret_cast<const v4u*>(x3 + i);
          transpose(in[0], in[1], in[2], in[3]);
        }
        return in[i & 3];
      },
      [&](INT64 i, v4 y) {
        out[i & 3] = y;
        // Results wait in out until the fourth step, then are turned back into one row per channel
        // and written at the tile's start, i - 3.
        if ((i & 3) == 3) {
          transpose(out[0], out[1], out[2], out[3]);
          *reinterpret_cast<v4u*>(x0 + i - 3) = out[0];
          *reinterpret_cast<v4u*>(x1 + i - 3) = out[1];
          *reinterpret_cast<v4u*>(x2 + i - 3) = out[2];
          *reinterpret_cast<v4u*>(x3 + i - 3) = out[3];
        }
      });
  // The last 0 to 3 samples go on from the states that the tiled run left in z.
  sos::sections::runAny(
      LaneOps{z}, s, n - tiled, [&](INT64 i) { return v4{x0[tiled + i], x1[tiled + i], x2[tiled + i], x3[tiled + i]}; },
      [&](INT64 i, v4 y) {
        x0[tiled + i] = y[0];
        x1[tiled + i] = y[1];
        x2[tiled + i] = y[2];
        x3[tiled + i] = y[3];
      });
}

void lanesBaseline(const sos::Cascade& s, v4u* z, double* const* x, INT64 from, INT64 n) {
  lanesBody(s, z, x, from, n);
}

// lanesBody is forced inline, so its code is compiled here for AVX2. The target does not add FMA:
// a fused multiply-add rounds once instead of twice and would break bit equality with the
// single-channel run.
__attribute__((target("avx2"))) void lanesAvx2(const sos::Cascade& s, v4u* z, double* const* x, INT64 from,
                                               INT64 n) {
  lanesBody(s, z, x, from, n);
}

bool haveAvx2() {
  // The processor is asked once, on the first call, and the answer is kept.
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

}  // namespace

// The sections stay, so the engine can filter again at once from rest.
int CMeRtf0IirBsc::reset() {
  std::fill(states.begin(), states.end(), 0.0);
  lastFilteredPos = 0;
  filteredChannel = -1;
  return 1;
}

int CMeRtf0IirBsc::ready2filter() {
  filteredChannel = -1;
  return 1;
}

void CMeRtf0IirBsc::takeSections(sos::Cascade s) {
  sections = std::move(s);
  // Two zeros for each section; sections and states must change together, since the runner indexes
  // the states by section.
  states.assign(2 * sections.size(), 0.0);
}

int CMeRtf0IirBsc::filtDataAcq(double* samples, INT64 count, INT64 from, INT64 to, int, int, int channel) {
  // An empty range (from == to) is accepted: it filters nothing but still records the position and
  // channel.
  if (!samples || from < 0 || to > count || from > to) return 0;
  if (!sections.empty() && to > from) {
    double* x = samples + from;
    sos::sections::runAny(
        ScalarOps{states.data()}, sections, to - from, [&](INT64 i) { return x[i]; },
        [&](INT64 i, double y) { x[i] = y; });
  }
  lastFilteredPos = to;
  filteredChannel = channel;
  return 1;
}

int CMeRtf0IirBsc::filtDataAcqLanes(CMeRtf0IirBsc* const* engines, double* const* samples, int channels, INT64 count,
                                    INT64 from, INT64 to, const int* channelIndex) {
  if (channels < 1 || channels > kLanes || from < 0 || to > count || from > to) return 0;
  // All checks come before the first write, so a refused call leaves samples and engines as they
  // were. Only the number of states is compared; the coefficients used are those of engine 0.
  for (int k = 0; k < channels; ++k) {
    if (!engines[k] || !samples[k]) return 0;
    if (engines[k]->states.size() != engines[0]->states.size()) return 0;
  }
  const sos::Cascade& s = engines[0]->sections;
  const size_t nz = 2 * s.size();
  if (nz > 0 && to > from) {
    // Gather the channels' states into lanes; lanes without a channel run a copy of the first
    // channel's samples on a scratch buffer of their own, so that nothing is written twice.
    v4u local[32];
    std::vector<double> heap;
    v4u* z = local;
    // Up to 16 sections fit on the stack; 20 sections have 40 states and take 160 doubles from the
    // heap.
    if (nz > 32) {
      heap.resize(kLanes * nz);
      z = reinterpret_cast<v4u*>(heap.data());
    }
    for (size_t j = 0; j < nz; ++j) {
      v4 v{0, 0, 0, 0};
      for (int k = 0; k < channels; ++k) v[k] = engines[k]->states[j];
      z[j] = v;
    }
    std::vector<double> spare;
    double* x[kLanes];
    for (int k = 0; k < kLanes; ++k) {
      if (k < channels) {
        x[k] = samples[k];
      } else {
        // One spare buffer serves all empty lanes: they start from equal samples and zero states,
        // so they write equal values.
        if (spare.empty()) spare.assign(samples[0] + from, samples[0] + to);
        // Shifted back by from, because lanesBody adds from to each lane's pointer.
        x[k] = spare.data() - from;
      }
    }
    if (haveAvx2())
      lanesAvx2(s, z, x, from, to - from);
    else
      lanesBaseline(s, z, x, from, to - from);
    // Only the real channels get their states back; those of the empty lanes are dropped.
    for (size_t j = 0; j < nz; ++j)
      for (int k = 0; k < channels; ++k) engines[k]->states[j] = z[j][k];
  }
  for (int k = 0; k < channels; ++k) {
    engines[k]->lastFilteredPos = to;
    // Without an index table a channel is recorded by its position in the call.
    engines[k]->filteredChannel = channelIndex ? channelIndex[k] : k;
  }
  return 1;
}

int CMeRtfButterworthqv::setCheckCoefs(const CFilterDcLtSetAcqqv& st) {
  // Cleared before the rate check, so refused settings leave no stages behind.
  stages.clear();
  if (!(st.sampleRateHz > 0)) {
    AfxMessageBox(CString("Please setup the filter parameters first!"), MB_OK);
    return 0;
  }
  sampleRate = st.sampleRateHz;
  order = std::clamp(st.filterOrder, 1, 20);
  const double nyquist = sampleRate / 2;
  // An edge must lie strictly between 0 and half the rate; otherwise the stage is left out without
  // a message.
  if (st.highPassOn && st.highPassHz > 0 && st.highPassHz < nyquist) stages.push_back({1, st.highPassHz, 0});
  if (st.lowPassOn && st.lowPassHz > 0 && st.lowPassHz < nyquist) stages.push_back({0, 0, st.lowPassHz});
  auto bandStop = [&](double lo, double hi) {
    if (lo > 0 && hi > lo && hi < nyquist) stages.push_back({3, lo, hi});
  };
  for (int k = 0; k < kNotches; ++k)
    if (st.notchOn[k]) bandStop(st.notchLowHz[k], st.notchHighHz[k]);
  if (st.powerNoiseOn) {
    const double f0 = st.powerLineChoice == 0 ? 60.0 : st.powerLineChoice == 1 ? 50.0 : st.powerLineHz;
    const double half = st.powerLineWidthHz / 2;
    const int harmonics = std::clamp(st.powerHarmonics, 0, kMaxHarmonics);
    if (f0 > 0 && half > 0)
      for (int h = 1; h <= harmonics; ++h) bandStop(h * f0 - half, h * f0 + half);
  }
  return int(stages.size());
}

int CMeRtfButterworthqv::makeAllButterworthCoeffs(int) {
  sos::Cascade all;
  for (const Stage& g : stages) {
    // A band stop doubles the poles of its prototype, so order 4 uses 2; order 1 would halve to 0
    // and is held at 1.
    const int n = g.kind == 3 ? std::max(1, order / 2) : order;
    const sos::Cascade s = sos::butterworth(g.kind, n, g.low, g.high, sampleRate);
    all.insert(all.end(), s.begin(), s.end());
  }
  takeSections(std::move(all));
  return int(sections.size());
}

CStringA CMeRtfButterworthqv::getFilterInfo(int detail) const {
  CStringA text;
  text.Format("Butterworth order %d at %.6f Hz, %d sections\n", order, sampleRate, int(sections.size()));
  static const char* const kKinds[] = {"low pass", "high pass", "band pass", "band stop"};
  // The kind indexes the name table directly, so the names must stay in the order of the kind
  // numbers.
  for (const Stage& g : stages) text.AppendFormat("%s %.6f %.6f Hz\n", kKinds[g.kind], g.low, g.high);
  // 17 significant digits are enough to read back the exact double.
  if (detail)
    for (const sos::Section& c : sections)
      text.AppendFormat("%.17g %.17g %.17g 1 %.17g %.17g\n", c.b0, c.b1, c.b2, c.a1, c.a2);
  text.AppendFormat("last filtered %lld, channel %d\n", (long long)lastFilteredPos, filteredChannel);
  return text;
}

int CMeRtDcBlockerqv::setSampleRate(double fs) {
  // Dropping the old section first means that a refused rate or corner leaves an engine that
  // passes samples through.
  takeSections({});
  // The negated comparisons also refuse NaN.
  if (!(fs > 0) || !(cornerHz > 0) || cornerHz >= fs / 2) return 0;
  sampleRate = fs;
  takeSections(sos::butterworth(1, 1, cornerHz, 0, fs));
  return sections.empty() ? 0 : 1;
}
