// The covariance methods in both orientations against numpy.cov, the selectors, the helpers
// and the settings dialog driven as a user would.
#include "dsp/algebra/Covariance.h"

#include "dsp/algebra/DlgCovarianceSettings.h"
#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "outside/matrix/Matrix2D.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace golden {
#include "dsp/algebra/tests/data/CorrelationGoldens.inc"
}

namespace {

using fixtures::Matrix;

// As in CorrelationTest: the channels of scripts/make_stats_goldens.py.
Matrix channels() {
  const int S = golden::kSensors, T = golden::kSamples;
  Matrix u;
  for (int i = 0; i < S; ++i) u.push_back(fixtures::uniform(1, T, 100 + i)[0]);
  Matrix x = u;
  for (int i = 1; i < S; ++i) {
    // Reads from u, not x, so each row mixes in only the plain series before it and the mixing
    // does not build up from row to row.
    for (int t = 0; t < T; ++t) x[i][t] = u[i][t] + 0.5 * u[i - 1][t];
  }
  // Replaces the mixture the loop has just written to the last row.
  for (int t = 0; t < T; ++t) x[S - 1][t] = std::floor(3.0 * u[S - 1][t]);
  return x;
}

// Works on its own copy. Samples 0 to 99, 250 and 251 become zero in every channel, which makes
// them silent for the active-sample methods both at the start and in the middle; the series must
// be longer than 251 samples.
Matrix padded(Matrix x) {
  for (auto& row : x) {
    for (int t = 0; t < 100; ++t) row[t] = 0.0;
    row[250] = row[251] = 0.0;
  }
  return x;
}

double maxAbs(const double* g, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(g[i]));
  return m;
}

void expectMatrix(const Matrix& out, const double* g) {
  const int n = golden::kSensors;
  // The tolerance follows the largest golden entry, so small entries are judged by the scale of
  // the matrix, not by their own size.
  const double tol = 1e-13 * maxAbs(g, n * n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      EXPECT_NEAR(out[i][j], g[i * n + j], tol) << "(" << i << ", " << j << ")";
      // Symmetry has to be exact, not merely within tolerance.
      EXPECT_EQ(out[i][j], out[j][i]);
    }
  }
}

}  // namespace

TEST(Covariance, EveryMethodInBothOrientationsAgainstNumpy) {
  const int S = golden::kSensors, T = golden::kSamples;
  struct Case {
    const char* name;
    Matrix data;
    int removeMean;
    // Null where there is no golden for methods 0 to 2: on padded data they divide by all samples
    // and differ from methods 3 and 4. The plain cases share one golden, since there both counts
    // agree.
    const double* methods012;
    const double* methods34;
  };
  const Case cases[] = {
      {"plain", channels(), 1, golden::kCovariance, golden::kCovariance},
      {"plain, means kept", channels(), 0, golden::kMeanSquares, golden::kMeanSquares},
      {"zero padded", padded(channels()), 1, nullptr, golden::kActiveCovariance},
      {"zero padded, means kept", padded(channels()), 0, nullptr, golden::kActiveMeanSquares},
  };
  // One object runs all cases, so nothing left over from an earlier method or orientation may
  // change a later result.
  Covarianceqv cov;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cov.m_nRemoveMean = c.removeMean;
    Matrix st = c.data;
    Matrix ts = fixtures::transpose(st);
    std::vector<double*> stRows = fixtures::rows(st), tsRows = fixtures::rows(ts);
    for (int method = 0; method <= 4; ++method) {
      SCOPED_TRACE(method);
      const double* g = method <= 2 ? c.methods012 : c.methods34;
      if (!g) continue;
      // The filler 7.0 exposes entries the method fails to write.
      Matrix out(S, std::vector<double>(S, 7.0));
      std::vector<double*> o = fixtures::rows(out);
      ASSERT_EQ(cov.snsTimData2SnsCovariance(stRows.data(), o.data(), S, T, method), 1);
      expectMatrix(out, g);
      Matrix out2(S, std::vector<double>(S, 7.0));
      std::vector<double*> o2 = fixtures::rows(out2);
      // The two counts swap places along with the data layout, while the result stays S x S and
      // must match the same golden.
      ASSERT_EQ(cov.timeSnsrsData2SnsCovariance(tsRows.data(), o2.data(), T, S, method), 1);
      expectMatrix(out2, g);
    }
  }
}

TEST(Covariance, PaddingDilutesOnlyTheFullCountMethods) {
  // First half silent: methods 3/4 divide by half the samples, methods 0 to 2 by all of them.
  Matrix x = {{0, 0, 0, 0, 1, -1, 2, -2}};
  std::vector<double*> rows = fixtures::rows(x);
  Covarianceqv cov;
  cov.m_nRemoveMean = 0;
  double c = 0;
  // A result of order 1 still needs an array of row pointers, here with the single row c.
  double* out[] = {&c};
  ASSERT_EQ(cov.snsTimData2SnsCovariance(rows.data(), out, 1, 8, 3), 1);
  // The squares sum to 1 + 1 + 4 + 4 = 10. Four samples are active, giving 2.5, while method 0
  // divides by all eight and gives 1.25.
  EXPECT_DOUBLE_EQ(c, 10.0 / 4);
  ASSERT_EQ(cov.snsTimData2SnsCovariance(rows.data(), out, 1, 8, 0), 1);
  EXPECT_DOUBLE_EQ(c, 10.0 / 8);
  // The mean square with the means kept, pairwise too.
  const double v[] = {1, 2, 3};
  // With the means kept this is (1 + 4 + 9) / 3. Once the mean 2 is removed below it becomes (1 +
  // 0 + 1) / 3: the divisor is n, not n - 1.
  EXPECT_DOUBLE_EQ(cov.calculateConVariance(3, v, v), 14.0 / 3);
  EXPECT_DOUBLE_EQ(cov.cmpCovx(v, v, 3), 14.0 / 3);
  cov.m_nRemoveMean = 1;
  EXPECT_DOUBLE_EQ(cov.calculateConVariance(3, v, v), 2.0 / 3);
  EXPECT_DOUBLE_EQ(cov.covarianceSS(v, v, 3), 2.0 / 3);
  EXPECT_DOUBLE_EQ(cov.average_mean(v, 3), 2.0);

  Matrix silent = {{0, 0, 0}};
  rows = fixtures::rows(silent);
  // No sample is active, so the divisor would be zero; the method refuses. The calls below refuse
  // zero samples, null data and a method outside 0 to 4.
  EXPECT_EQ(cov.snsTimData2SnsCovariance(rows.data(), out, 1, 3, 4), 0);
  EXPECT_EQ(cov.snsTimData2SnsCovariance(rows.data(), out, 1, 0, 0), 0);
  EXPECT_EQ(cov.snsTimData2SnsCovariance(nullptr, out, 1, 3, 0), 0);
  EXPECT_EQ(cov.snsTimData2SnsCovariance(rows.data(), out, 1, 3, 5), 0);
}

TEST(Covariance, MatrixFormsAndSelectors) {
  CMMatrix2Dqv M(3, 5);
  const double rows[3][5] = {{4.0, 4.2, 3.9, 4.3, 4.1}, {2.0, 2.1, 2.0, 2.1, 2.2}, {0.60, 0.59, 0.58, 0.62, 0.63}};
  for (int i = 0; i < 3; ++i) {
    for (int t = 0; t < 5; ++t) M[i][t] = rows[i][t];
  }
  Covarianceqv cov;
  // Each of these forms returns a new matrix that the caller must delete.
  std::unique_ptr<CMMatrix2Dqv> c01(cov.snsrDataCov01_RN(&M)), c03(cov.snsrDataCov03_RN(&M)),
      c05(cov.snsrDataCov05sam_RN(&M));
  ASSERT_TRUE(c01 && c03 && c05);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR((*c01)[i][j], (*c03)[i][j], 1e-16);
      EXPECT_NEAR((*c01)[i][j], (*c05)[i][j], 1e-16);
    }
  }
  // Row 0 has mean 4.1 and deviations -0.1, 0.1, -0.2, 0.2, 0, so 0.10 / 5 = 0.02. Against row 2,
  // with mean 0.604, the products sum to 0.007, which gives 0.0014.
  EXPECT_NEAR((*c01)[0][0], 0.02, 1e-15);  // numpy.cov(bias=True)
  EXPECT_NEAR((*c01)[0][2], 0.0014, 1e-15);
  EXPECT_EQ(cov.snsrDataCov01_RN(nullptr), nullptr);

  // Stored method for the new-matrix selectors; the time x sensor form transposes first.
  CMMatrix2Dqv Mt(&M);
  // Turns the copy into 5 x 3, time by sensor; M keeps its shape for the other orientation.
  ASSERT_EQ(Mt.transpose(), 1);
  cov.m_nMethod = 2;
  std::unique_ptr<CMMatrix2Dqv> viaTime(cov.tmSnDataCov_RN(&Mt)), viaSensor(cov.snTmDataCov_RN(&M));
  ASSERT_TRUE(viaTime && viaSensor);
  EXPECT_EQ(viaTime->m_nRows, 3);
  EXPECT_NEAR((*viaTime)[1][2], (*c01)[1][2], 1e-16);
  // A stored method outside 0 to 4 makes both selectors return null instead of falling back to a
  // default.
  cov.m_nMethod = 7;
  EXPECT_EQ(cov.snTmDataCov_RN(&M), nullptr);
  EXPECT_EQ(cov.tmSnDataCov_RN(&Mt), nullptr);
  // Back to a valid method, because the -1 in the next call means the stored one.
  cov.m_nMethod = 2;

  // Matrix forms into a result that is already S x S; any other shape is refused.
  CMMatrix2Dqv C(3, 3), wrong(2, 2);
  EXPECT_EQ(cov.snsTimMtx2SnsCovMtx(&M, &C, -1), 1);
  EXPECT_NEAR(C[0][0], 0.02, 1e-15);
  EXPECT_EQ(cov.timSnsMtx2SnsCovMtx(&Mt, &C, 4), 1);
  EXPECT_EQ(cov.m_nMethod, 2);  // an explicit method is not stored
  // The result matrix is not resized to fit: 2 x 2 for three sensors is refused.
  EXPECT_EQ(cov.snsTimMtx2SnsCovMtx(&M, &wrong, 0), 0);
  EXPECT_EQ(cov.timSnsMtx2SnsCovMtx(&Mt, &wrong, 0), 0);
  EXPECT_EQ(cov.snsTimMtx2SnsCovMtx(nullptr, &C, 0), 0);
  EXPECT_EQ(cov.timSnsMtx2SnsCovMtx(&Mt, nullptr, 0), 0);

  // No active sample: the new-matrix form gives zeros.
  CMMatrix2Dqv silent(2, 4);
  std::unique_ptr<CMMatrix2Dqv> z(cov.snsrDataCov05sam_RN(&silent));
  // Unlike the array form, which returns 0 when no sample is active, this form still returns a
  // matrix, filled with zeros.
  ASSERT_NE(z, nullptr);
  EXPECT_EQ((*z)[1][1], 0.0);
}

TEST(Covarianceqv, HelpersAndAssignment) {
  Covarianceqv cov;
  double c[2][2] = {{1, 0}, {0, 1}};
  double* C[] = {c[0], c[1]};
  const double b[] = {1, 2};
  // Adds the outer product b b^T to what C already holds: the identity plus [[1, 2], [2, 4]] gives
  // [[2, 2], [2, 5]].
  EXPECT_EQ(cov.addSrcBcmp2Cov(b, C, 2), 1);
  EXPECT_EQ(c[0][0], 2);
  EXPECT_EQ(c[0][1], 2);
  EXPECT_EQ(c[1][0], 2);
  EXPECT_EQ(c[1][1], 5);
  EXPECT_EQ(cov.addSrcBcmp2Cov(nullptr, C, 2), 0);
  EXPECT_EQ(cov.addSrcBcmp2Cov(b, C, 0), 0);
  EXPECT_EQ(cov.xtestCovariance(), 1);
  CMMatrix2Dqv A(1, 1);
  EXPECT_EQ(cov.xtraceCompare2M(&A, &A), 1);
  EXPECT_EQ(cov.xtraceCompare2M(&A, nullptr), 0);

  // Both values differ from those of a new object, so the checks fail if the assignment skips
  // either of them.
  cov.m_nMethod = 4;
  cov.m_nRemoveMean = 0;
  Covarianceqv other;
  other = cov;
  EXPECT_EQ(other.m_nMethod, 4);
  EXPECT_EQ(other.m_nRemoveMean, 0);
}

TEST(DlgCovarianceSettings, TheTemplateAsTheResourceDescribesIt) {
  CDlgCovarianceSettings dlg;
  const afxui::DialogTemplate* t = dlg.dialogTemplate();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CString(t->caption), CString("Covariance Settings"));
  EXPECT_EQ(t->cx, 382);
  EXPECT_EQ(t->cy, 111);
  struct Row {
    int id;
    const char* text;
    int x, y, cx, cy;
  };
  // The radio ids have gaps: 7002 stands for method 2, 7005 for 3 and 7006 for 4, so a method
  // cannot be found by subtracting a base id. The ids 1 and 2 are IDOK and IDCANCEL.
  const Row rows[] = {{6999, "Type I", 17, 32, 37, 10},     {7001, "Type II", 83, 32, 39, 10},
                      {7002, "Type III", 151, 32, 42, 10},  {7005, "Type IV", 222, 32, 41, 10},
                      {7006, "Type V", 292, 32, 38, 10},    {3003, "Remove Mean", 19, 50, 71, 10},
                      {7018, "", 149, 49, 40, 14},          {3000, "Test Cova...", 235, 50, 50, 14},
                      {3002, "Update", 36, 90, 50, 14},     {3001, "Apply", 99, 90, 50, 14},
                      {1, "OK", 173, 90, 50, 14},           {2, "Cancel", 235, 90, 50, 14}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const afxui::DialogControl* found = nullptr;
    for (const afxui::DialogControl& c : t->controls) {
      if (c.id == r.id) found = &c;
    }
    // Has to stop the test here, since found is dereferenced next.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(CString(found->text), CString(r.text));
    EXPECT_EQ(found->x, r.x);
    EXPECT_EQ(found->y, r.y);
    EXPECT_EQ(found->cx, r.cx);
    EXPECT_EQ(found->cy, r.cy);
  }
}

TEST(DlgCovarianceSettings, OkStoresMethodAndSwitch) {
  Covarianceqv cov;
  testsupport::DialogScript script;
  // The steps are queued before setupCovarianceCmpt opens the dialog, as that call returns only
  // once the dialog has closed.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, 6999), 1);
    EXPECT_EQ(testsupport::checkOf(d, 3003), 1);  // the object's switch, not the 0 set before
    testsupport::clickButton(d, 7002);
    testsupport::clickButton(d, 3003);
    testsupport::clickButton(d, 3000);  // the self test changes nothing
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(cov.setupCovarianceCmpt(), 1);
  EXPECT_EQ(script.captions().at(0), CString("Covariance Settings"));
  EXPECT_EQ(cov.m_nMethod, 2);
  EXPECT_EQ(cov.m_nRemoveMean, 0);

  // The selectors now run "Type III"; an explicit 4 runs method 3/4 without storing it.
  Matrix x = {{0, 0, 1, 3}};
  std::vector<double*> rows = fixtures::rows(x);
  double c = 0;
  double* out[] = {&c};
  // The dialog turned mean removal off, so this is (1 + 9) / 4 over all samples. Method 4 below
  // counts only the two active samples and gives 10 / 2.
  ASSERT_EQ(cov.snsTimData2SnsCovariance(rows.data(), out, 1, 4, -1), 1);
  EXPECT_DOUBLE_EQ(c, 10.0 / 4);
  ASSERT_EQ(cov.snsTimData2SnsCovariance(rows.data(), out, 1, 4, 4), 1);
  EXPECT_DOUBLE_EQ(c, 10.0 / 2);
  EXPECT_EQ(cov.m_nMethod, 2);
}

TEST(DlgCovarianceSettings, CancelKeepsWhatApplyStored) {
  Covarianceqv cov;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::clickButton(d, 7006);
    testsupport::clickButton(d, 3001);  // Apply
    // These two changes come after Apply, so Cancel must drop them; it does not undo what Apply
    // stored, and the call still returns 0.
    testsupport::clickButton(d, 7001);
    testsupport::clickButton(d, 3003);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(cov.setupCovarianceCmpt(), 0);
  EXPECT_EQ(cov.m_nMethod, 4);
  EXPECT_EQ(cov.m_nRemoveMean, 1);
}

TEST(DlgCovarianceSettings, UpdateRestoresTheObjectsValues) {
  Covarianceqv cov;
  // Values other than the defaults, so that Update is seen to reload from the object and not to
  // reset the dialog.
  cov.m_nMethod = 3;
  cov.m_nRemoveMean = 0;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, 7005), 1);
    EXPECT_EQ(testsupport::checkOf(d, 3003), 0);
    // Changes both settings on screen only. Update must discard them, so the OK that follows
    // writes back 3 and 0.
    testsupport::clickButton(d, 6999);
    testsupport::clickButton(d, 3003);
    testsupport::clickButton(d, 3002);  // Update
    EXPECT_EQ(testsupport::checkOf(d, 7005), 1);
    EXPECT_EQ(testsupport::checkOf(d, 6999), 0);
    EXPECT_EQ(testsupport::checkOf(d, 3003), 0);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(cov.setupCovarianceCmpt(), 1);
  EXPECT_EQ(cov.m_nMethod, 3);
  EXPECT_EQ(cov.m_nRemoveMean, 0);
}
