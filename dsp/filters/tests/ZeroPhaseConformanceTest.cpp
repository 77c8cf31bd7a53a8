#include "dsp/filters/DigitFiltCoefMak01Butterworth01ctf.h"
#include "dsp/filters/DigitFiltCoefMak01ButterworthAcq.h"
#include "dsp/filters/MeFilterButterworth03Prcs.h"

#include "dsp/filters/tests/ZeroPhaseGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Every zero-phase path of the library against scipy.signal.sosfiltfilt on a long record:
// stable, the same level and the same samples away from the ends of the record.

namespace {

using goldens::GoldenCase;
using goldens::GoldenStage;

filter_iirspec slotFor(const GoldenStage& g, double fs) {
  filter_iirspec s{};
  s.enabled = 1;
  s.kind = g.kind;
  s.order = g.order;
  s.sampleRate = fs;
  s.freqLow = g.kind == 0 ? fs * 0.0001 : g.low;
  s.freqHigh = g.kind == 1 ? fs * 0.5 : g.high;
  return s;
}

// Slot of stage s in the dataset layout: one stage by its kind, a cascade in slots 0, 1 and
// from 4 on (the power-line harmonics).
int slotIndex(const GoldenCase& c, int s) {
  if (c.stageCount == 1) return c.stages[0].kind;
  return s < 2 ? s : s + 2;
}

template <class T>
void fillTable(T& f, const GoldenCase& c) {
  f.initCtfButterworthFilter4SmplRate(c.fs);
  for (filter_iirspec& s : f.filterSlots) s.enabled = 0;
  for (int s = 0; s < c.stageCount; ++s) f.filterSlots[slotIndex(c, s)] = slotFor(c.stages[s], c.fs);
}

class Table : public CDigitFiltCoefMak01Butterworth02ctfqv {};
class Own : public CDigitFiltCoefMak01Butterworth01ctf {};
class Acq : public CDigitFiltCoefMak01ButterworthAcqqv {};

// 1 when the path filtered the record, 0 when it failed, -1 for a case it cannot express.
using Path = std::function<int(const GoldenCase&, std::vector<double>&)>;

int slotTable(const GoldenCase& c, std::vector<double>& x) {
  Table f;
  fillTable(f, c);
  const INT64 n = static_cast<INT64>(x.size());
  std::vector<double> work(x.size()), tmp(x.size());
  double* data = x.data();
  double* other = work.data();
  if (f.ctfFilterQv(data, other, tmp.data(), n) != 1) return 0;
  if (data != x.data()) std::copy(data, data + n, x.begin());
  return 1;
}

int ownInPlace(const GoldenCase& c, std::vector<double>& x) {
  Own f;
  fillTable(f, c);
  return f.ctfFilterStd(x.data(), static_cast<INT64>(x.size()), CDigitFiltCoefMak01Butterworth::kSlots,
                        f.filterSlots) == 1;
}

int ownInOut(const GoldenCase& c, std::vector<double>& x) {
  Own f;
  std::vector<filter_iirspec> slots;
  for (int s = 0; s < c.stageCount; ++s) slots.push_back(slotFor(c.stages[s], c.fs));
  std::vector<double> out(x.size());
  if (f.ctfFilterIOF(x.data(), out.data(), static_cast<INT64>(x.size()), slots.data(),
                     static_cast<unsigned>(slots.size())) != 1)
    return 0;
  x = out;
  return 1;
}

int acquisition(const GoldenCase& c, std::vector<double>& x) {
  Acq f;
  fillTable(f, c);
  if (f.makeAllButterworthCoeffs(true) != c.stageCount) return 0;
  std::vector<double> work(x.size()), tmp(x.size()), out(x.size());
  const INT64 n = static_cast<INT64>(x.size());
  if (f.fastFilterInOut(x.data(), out.data(), work.data(), tmp.data(), n) != 1) return 0;
  if (f.fastFilterIn(x.data(), work.data(), tmp.data(), n) != 1) return 0;
  EXPECT_EQ(x, out) << "in place and from in to out differ";
  return 1;
}

// The section lists hold even orders; their band records of order 4m are the band slots of
// order 2m.
int sectionList(const GoldenCase& c, std::vector<double>& x) {
  CMeFilterButterworthqv f;
  for (int s = 0; s < c.stageCount; ++s) {
    const GoldenStage& g = c.stages[s];
    if (g.order % 2) return -1;
    if (g.kind <= 1) {
      f.makeCoefLopsHips(g.order, c.fs, g.kind == 0, g.high, g.kind == 1, g.low);
    } else {
      f.makeCoefBndpasBndstp(2 * g.order, c.fs, g.high, g.low, g.kind == 2);
    }
    static_cast<MeFilterButterworthx*>(f.records[s])->enabled = 1;
  }
  return f.filtDataZeroShift(x.data(), static_cast<INT64>(x.size()));
}

struct Named {
  const char* name;
  Path path;
  double tolerance;  // of the output's RMS
};

class ZeroPhaseConformance : public testing::TestWithParam<Named> {};

TEST_P(ZeroPhaseConformance, MatchesSciPy) {
  testsupport::MessageBoxRecorder boxes;
  for (size_t i = 0; i < goldens::kGoldenCaseCount; ++i) {
    const GoldenCase& c = goldens::kGoldenCases[i];
    SCOPED_TRACE(c.name);
    std::vector<double> y = goldens::record(c.fs, c.seconds);
    const int done = GetParam().path(c, y);
    ASSERT_NE(done, 0);
    if (done < 0) continue;
    const int n = static_cast<int>(y.size());
    double squares = 0;
    for (int k = 0; k < n; ++k) ASSERT_TRUE(std::isfinite(y[k]) && std::fabs(y[k]) < 100) << k << ": " << y[k];
    for (int k = c.margin; k < n - c.margin; ++k) squares += y[k] * y[k];
    EXPECT_NEAR(std::sqrt(squares / (n - 2 * c.margin)), c.rms, 1e-6 * c.rms);
    double worst = 0;
    for (int j = 0; j < c.sampleCount; ++j) {
      const int k = j * c.step;
      if (k >= c.margin && k < n - c.margin) worst = std::max(worst, std::fabs(y[k] - c.samples[j]));
    }
    EXPECT_LT(worst, GetParam().tolerance * c.rms);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, ZeroPhaseConformance,
                         // The fourth-order band sections of the section lists carry
                         // their rounding into poles that lie close together near 1 at
                         // low band edges: about 1e-8 of the output at 1 Hz and 5 kHz.
                         testing::Values(Named{"SlotTable", slotTable, 1e-9},
                                         Named{"OwnBuffersInPlace", ownInPlace, 1e-9},
                                         Named{"OwnBuffersInOut", ownInOut, 1e-9},
                                         Named{"Acquisition", acquisition, 1e-9},
                                         Named{"SectionList", sectionList, 1e-7}),
                         [](const testing::TestParamInfo<Named>& p) { return std::string(p.param.name); });

}  // namespace
