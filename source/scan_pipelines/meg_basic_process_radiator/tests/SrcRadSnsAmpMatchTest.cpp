// The radiator matchers against scripts/make_radiator_goldens.py (NumPy and scipy.stats.pearsonr),
// their edge cases, the pair buffers and the settings dialog.
#include "source/scan_pipelines/meg_basic_process_radiator/SrcRadSnsAmpMatch.h"

#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process_radiator/DlgSrcRadSettings.h"
#include "source/scan_pipelines/meg_basic_process_radiator/tests/RadiatorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

void expectClose(double ours, double ref, const char* what) {
  EXPECT_NEAR(ours, ref, 1e-12 * std::max(1.0, std::fabs(ref))) << what;
}

}  // namespace

TEST(SrcRadSnsAmpMatch, StatisticsAgreeWithNumPyAndSciPy) {
  const auto& cases = radtest::goldens()["match"];
  // An empty golden list would let the loop run zero times and the test pass without checking
  // anything.
  ASSERT_GT(cases.size(), 0u);
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    CSrcRadSnsAmpMatchqv match;
    match.m_bRemoveMean = static_cast<int32_t>(c["removeMean"].number);
    const std::vector<double> b = radtest::numbers(c["b"]), cc = radtest::numbers(c["c"]);
    const std::vector<double> ref = radtest::numbers(c["out"]);
    // The 9s are markers: an output slot the matcher leaves untouched fails the comparison instead
    // of passing by luck. This matters most in EdgeCases, where 0 is an expected result.
    double out[3] = {9, 9, 9};
    int count = 0;
    ASSERT_EQ(match.patternMatch01AllSns(static_cast<int64_t>(b.size()), b.data(), cc.data(), count, out), 3);
    EXPECT_EQ(count, 3);
    expectClose(out[0], ref[0], "signed amplitude");
    expectClose(out[1], ref[1], "power / residual");
    expectClose(out[2], ref[2], "t");
  }
}

TEST(SrcRadSnsAmpMatch, EdgeCases) {
  const double inf = std::numeric_limits<double>::infinity();
  // The finite expectations come from three sums: X, the cross product (about the means when
  // removeMean is 1), R, the sum of (b - c)^2, and P, the sum of b^2, the last two on the raw
  // values. a is sqrt(|X - R| / n) with the sign of X - R, and q is P / R, or 0 when R is 0. For
  // "two values", X = 1.5 + 1.5 = 3, R = 1 + 4 = 5 and P = 1 + 9 = 10, so a = -sqrt(2 / 2) = -1
  // and q = 2.
  const struct {
    const char* name;
    std::vector<double> b, c;
    int removeMean;
    double a, q, t;
  } cases[] = {
      // r = 1, R = 0: Q = 0 and t infinite; A = sqrt(X / n) with X = sum of squared deviations (2).
      {"identical", {1, 2, 3, 4}, {1, 2, 3, 4}, 1, std::sqrt(5.0 / 4.0), 0.0, inf},
      {"reversed", {1, 2, 3}, {3, 2, 1}, 1, -std::sqrt((-2.0 - 8.0) / -3.0), 14.0 / 8.0, -inf},
      // A constant measured pattern has no correlation.
      {"constant measured", {2, 2, 2}, {1, 2, 4}, 1, -std::sqrt(5.0 / 3.0), 12.0 / 5.0, 0.0},
      // Without the mean removed the raw cross product: X = 1 + 4 + 9 = 14 here.
      {"raw cross product", {1, 2, 3}, {1, 2, 3}, 0, std::sqrt(14.0 / 3.0), 0.0, inf},
      // n = 2: t = 0 whatever r is.
      {"two values", {1, 3}, {2, 5}, 1, -1.0, 10.0 / 5.0, 0.0},
      {"no values", {}, {}, 1, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSrcRadSnsAmpMatchqv match;
    match.m_bRemoveMean = c.removeMean;
    double out[3] = {9, 9, 9};
    int count = 0;
    // For "no values" the size is 0 and data() may be null, so the matcher has to write its three
    // zeros without reading either pattern.
    ASSERT_EQ(match.ccgBcmpBmea03A(static_cast<int64_t>(c.b.size()), c.b.data(), c.c.data(), count, out), 3);
    EXPECT_NEAR(out[0], c.a, 1e-14);
    EXPECT_NEAR(out[1], c.q, 1e-14);
    // The difference of two equal infinities is NaN, so a tolerance check does not suit them.
    // Equality also tells +inf from -inf, which is what separates "identical" from "reversed".
    if (std::isinf(c.t))
      EXPECT_EQ(out[2], c.t);
    else
      EXPECT_NEAR(out[2], c.t, 1e-14);
  }
}

TEST(SrcRadSnsCxcAmpMatch, PairDifferencesInTheirOrderAndTheirMatchAgreeWithNumPy) {
  const auto& cases = radtest::goldens()["pairs"];
  ASSERT_GT(cases.size(), 0u);
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const std::vector<double> b = radtest::numbers(c["b"]), cc = radtest::numbers(c["c"]);
    const std::vector<double> pb = radtest::numbers(c["pb"]), ref = radtest::numbers(c["out"]);
    const int64_t k = static_cast<int64_t>(b.size());
    CSrcRadSnsAmpMatchqv amp;
    CSrcRadSnsCxcAmpMatchqv cxc;
    // The pair matcher borrows the amplitude matcher. amp is a local declared before cxc, so it is
    // destroyed after it.
    cxc.m_pAmpMatch = &amp;
    ASSERT_EQ(cxc.checkInitPMGrdBuff(k), 1);
    ASSERT_EQ(cxc.setPairs(b.data(), k, cxc.m_measured), 1);
    ASSERT_EQ(cxc.setPairs(cc.data(), k, cxc.m_computed), 1);
    ASSERT_EQ(cxc.m_measured.getSize(), static_cast<int64_t>(pb.size()));
    // Exact equality, not a tolerance: this pins the order of the pairs as well as their values,
    // and a swapped order or sign shows at the first wrong index.
    for (size_t j = 0; j < pb.size(); ++j) EXPECT_EQ(cxc.m_measured[static_cast<int64_t>(j)], pb[j]) << j;
    double out[3];
    int count = 0;
    ASSERT_EQ(cxc.patternMatch04RadGrdCgc(count, out), 3);
    for (int j = 0; j < 3; ++j) expectClose(out[j], ref[static_cast<size_t>(j)], "pair match");
    // A copy holds its own buffers.
    CSrcRadSnsCxcAmpMatchqv copy = cxc;
    copy.m_measured[0] = 1e9;
    EXPECT_EQ(cxc.m_measured[0], pb[0]);
  }
}

TEST(SrcRadSnsCxcAmpMatch, BuffersNeedAtLeastTwoPairs) {
  const struct {
    int64_t k;
    int result;
    int64_t pairs;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 3}, {8, 1, 28}};
  // The pair count is k(k - 1) / 2, so 3 sensors give 3 pairs and 8 give 28. Two sensors give a
  // single pair, which is refused, yet both counts are still recorded.
  for (const auto& c : cases) {
    CSrcRadSnsCxcAmpMatchqv cxc;
    EXPECT_EQ(cxc.checkInitPMGrdBuff(c.k), c.result) << c.k;
    EXPECT_EQ(cxc.m_nSns, c.k);
    EXPECT_EQ(cxc.m_nPairs, c.pairs);
    if (c.result) {
      EXPECT_EQ(cxc.m_measured.getSize(), c.pairs);
      EXPECT_EQ(cxc.m_computed.getSize(), c.pairs);
    }
    int count = 0;
    double out[3];
    // No amplitude matcher is set in this test, so the answer is 0 even for the sizes whose
    // buffers were made.
    EXPECT_EQ(cxc.patternMatch04RadGrdCgc(count, out), 0) << "no amplitude matcher";
    // Cleaning answers 1 also when the buffers were refused before.
    EXPECT_EQ(cxc.cleanPMGrdBuff(), 1);
    EXPECT_EQ(cxc.m_measured.getSize(), 0);
  }
}

TEST(DlgSrcRadSettings, ListsAndRemoveMeanReachTheMatcher) {
  CSrcRadSnsAmpMatchqv match;
  match.m_nMatchKind = 3;
  match.m_bRemoveMean = 0;
  ASSERT_EQ(match.setupPatternMatch(nullptr), 1);
  ASSERT_NE(match.getDlg(), nullptr);
  // The reference is kept for the whole test, so that the second setup can be shown to reuse this
  // same dialog object.
  CDlgSrcRadSettings& d = *match.getDlg();
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup  Parameters for CAI"));
  const std::vector<CString> kinds = testsupport::itemsOf(d, CDlgSrcRadSettings::IDC_KIND_LIST);
  ASSERT_EQ(kinds.size(), 10u);
  EXPECT_EQ(kinds[0], CString("PM Type BST"));
  EXPECT_EQ(kinds[9], CString("PM Type 9"));
  // The initial selection equals m_nMatchKind, so a kind is the zero-based position in the list.
  EXPECT_EQ(testsupport::selectionOf(d, CDlgSrcRadSettings::IDC_KIND_LIST), 3);
  EXPECT_EQ(testsupport::itemsOf(d, CDlgSrcRadSettings::IDC_SECOND_LIST).size(), 0u);
  EXPECT_EQ(testsupport::checkOf(d, CDlgSrcRadSettings::IDC_REMOVE_MEAN), 0);
  // A selection is stored at once; Cancel keeps it and the remove-mean flag as they were.
  testsupport::chooseItem(d, CDlgSrcRadSettings::IDC_KIND_LIST, 5);
  EXPECT_EQ(match.m_nMatchKind, 5);
  testsupport::setChecked(d, CDlgSrcRadSettings::IDC_REMOVE_MEAN, 1);
  testsupport::clickButton(d, IDCANCEL);
  EXPECT_EQ(match.m_bRemoveMean, 0);
  // OK stores the check; the dialog lives on while hidden.
  ASSERT_EQ(match.setupPatternMatch(nullptr), 1);
  EXPECT_EQ(match.getDlg(), &d);
  testsupport::setChecked(d, CDlgSrcRadSettings::IDC_REMOVE_MEAN, 1);
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(match.m_bRemoveMean, 1);
  // A copy takes the settings, not the dialog.
  CSrcRadSnsAmpMatchqv copy = match;
  EXPECT_EQ(copy.getDlg(), nullptr);
  EXPECT_EQ(copy.m_nMatchKind, 5);
  EXPECT_EQ(copy.m_bRemoveMean, 1);
}
