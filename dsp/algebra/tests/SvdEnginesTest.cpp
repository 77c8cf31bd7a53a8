// Every SVD engine through the facade against numpy.linalg.svd on one table of matrices:
// singular values within 10 max(m, n) eps s_max, sorted, U and V orthonormal, A reproduced,
// the rank of numpy's matrix_rank, exact scaling by powers of two, SI-scaled data, and the
// refusal of wide, non-finite and overflowing input (never a success with a wrong result).
#include "dsp/algebra/FaceSVD.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/SVD01Array.h"
#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "outside/matrix/AryVctMtxBasic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using fixtures::Matrix;

const int kEngines[] = {CFaceSVD::kTypeI, CFaceSVD::kTypeII, CFaceSVD::kTypeIII, CFaceSVD::kTypeIV};
const char* const kEngineNames[] = {"Type I (Recipes, default)", "Type II (JAMA)", "Type III (Recipes)",
                                    "Type IV (Golub-Reinsch)"};
const double kEps = std::ldexp(1.0, -52);

struct Result {
  int code = -1;
  Matrix U, V;
  std::vector<double> S;
};

// Decomposes through svd01A2USV (A kept or used as work space) and through svd01A2SV (A
// becomes U); both must agree.
Result decompose(int engine, const Matrix& a) {
  const int m = static_cast<int>(a.size()), n = static_cast<int>(a[0].size());
  CFaceSVDqv face;
  face.m_nSvdType = engine;
  Result r;
  r.U.assign(m, std::vector<double>(n, 0.0));
  r.V.assign(n, std::vector<double>(n, 0.0));
  r.S.assign(n, 0.0);
  Matrix work = a;
  auto w = fixtures::rows(work);
  auto u = fixtures::rows(r.U);
  auto v = fixtures::rows(r.V);
  r.code = face.svd01A2USV(w.data(), m, n, u.data(), r.S.data(), v.data());

  Matrix inPlace = a, v2(n, std::vector<double>(n, 0.0));
  std::vector<double> s2(n, 0.0);
  auto ip = fixtures::rows(inPlace);
  auto vp = fixtures::rows(v2);
  const int code2 = face.svd01A2SV(ip.data(), m, n, s2.data(), vp.data());
  EXPECT_EQ(code2, r.code);
  if (code2 == 1 && r.code == 1) {
    EXPECT_EQ(s2, r.S);
  }
  return r;
}

}  // namespace

TEST(SvdEngines, AgreeWithNumpyOnEveryFixture) {
  for (const fixtures::GoldenSvd& g : fixtures::goldenSvd()) {
    const Matrix a = fixtures::svdFixture(g.name);
    const double smax = g.s[0];
    for (int e = 0; e < 4; ++e) {
      SCOPED_TRACE(std::string(g.name) + ", " + kEngineNames[e]);
      const Result r = decompose(kEngines[e], a);
      if (kEngines[e] == CFaceSVD::kTypeI && g.n <= 1) {
        EXPECT_EQ(r.code, 0);  // the default engine takes only n > 1
        continue;
      }
      ASSERT_EQ(r.code, 1);
      for (int k = 0; k < g.n; ++k) {
        EXPECT_NEAR(r.S[k], g.s[k], 10.0 * std::max(g.m, g.n) * kEps * smax) << "s[" << k << "]";
        EXPECT_GE(r.S[k], 0.0);
        if (k > 0) {
          EXPECT_GE(r.S[k - 1], r.S[k]);
        }
      }
      auto u = fixtures::rows(const_cast<Matrix&>(r.U));
      auto v = fixtures::rows(const_cast<Matrix&>(r.V));
      EXPECT_LE(fixtures::reconstructionError(a, u.data(), r.S.data(), v.data()), 1e-13 * std::max(smax, 1e-300));
      EXPECT_LE(fixtures::orthogonalityError(u.data(), g.m, g.n), 2e-13);
      EXPECT_LE(fixtures::orthogonalityError(v.data(), g.n, g.n), 2e-13);
      if (g.rankIsClear) {
        const double tol = std::max(g.m, g.n) * kEps * r.S[0];
        int rank = 0;
        for (double s : r.S) rank += s > tol ? 1 : 0;
        EXPECT_EQ(rank, g.rank);
      }
    }
  }
}

TEST(SvdEngines, CopiesScaledByPowersOfTwoScaleTheValuesExactly) {
  const Matrix a = fixtures::svdFixture("tall 40x12");
  for (int e = 0; e < 4; ++e) {
    SCOPED_TRACE(kEngineNames[e]);
    const Result plain = decompose(kEngines[e], a);
    ASSERT_EQ(plain.code, 1);
    for (double factor : {0x1p-43, 0x1p43, 0x1p-90}) {
      SCOPED_TRACE(factor);
      const Result r = decompose(kEngines[e], fixtures::scaled(a, factor));
      ASSERT_EQ(r.code, 1);
      for (int k = 0; k < 12; ++k) EXPECT_EQ(r.S[k], plain.S[k] * factor);
    }
  }
}

TEST(SvdEngines, RefuseWideAndNonFiniteMatrices) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Matrix a;
  };
  Matrix withNan = fixtures::uniform(6, 4, 21);
  withNan[3][2] = nan;
  Matrix withInf = fixtures::uniform(6, 4, 21);
  withInf[0][0] = -inf;
  const Case cases[] = {{"wide 3x5", fixtures::uniform(3, 5, 7)}, {"NaN", withNan}, {"infinity", withInf}};
  for (const Case& c : cases) {
    for (int e = 0; e < 4; ++e) {
      SCOPED_TRACE(std::string(c.name) + ", " + kEngineNames[e]);
      if (kEngines[e] == CFaceSVD::kTypeIII && c.a.size() < c.a[0].size()) continue;  // takes any size
      EXPECT_EQ(decompose(kEngines[e], c.a).code, 0);
    }
  }
}

// The standard Recipes engine checks no shape: a matrix with fewer rows than columns comes back
// as U (m x n), n values of which n - m are 0, and an orthogonal V that rebuild it.
TEST(SvdEngines, TheStandardEngineDecomposesWideMatrices) {
  struct Case {
    int m, n;
  };
  for (const Case& c : {Case{3, 5}, Case{2, 4}, Case{4, 6}, Case{1, 3}}) {
    SCOPED_TRACE(testing::Message() << c.m << "x" << c.n);
    const Matrix a = fixtures::uniform(c.m, c.n, 11 + c.n);
    const Result r = decompose(CFaceSVD::kTypeIII, a);
    ASSERT_EQ(r.code, 1);
    double smax = 0;
    for (double s : r.S) smax = std::max(smax, s);
    int zeros = 0;
    for (double s : r.S) {
      EXPECT_GE(s, 0.0);
      zeros += s <= 1e-13 * smax ? 1 : 0;
    }
    EXPECT_EQ(zeros, c.n - c.m);
    auto u = fixtures::rows(const_cast<Matrix&>(r.U));
    auto v = fixtures::rows(const_cast<Matrix&>(r.V));
    EXPECT_LE(fixtures::reconstructionError(a, u.data(), r.S.data(), v.data()), 1e-13 * smax);
    EXPECT_LE(fixtures::orthogonalityError(v.data(), c.n, c.n), 2e-13);
  }
}

TEST(SvdEngines, ASuccessIsAlwaysACorrectDecompositionEvenNearOverflow) {
  // Entries near the largest double overflow the unscaled sums of squares (Golub-Reinsch) or
  // the scale sums (Recipes); an engine may give up, but must say so.
  for (double size : {1e150, 1e300, 1.7e308}) {
    Matrix a = fixtures::scaled(fixtures::uniform(8, 5, 31), size);
    for (int e = 0; e < 4; ++e) {
      SCOPED_TRACE(testing::Message() << size << ", " << kEngineNames[e]);
      const Result r = decompose(kEngines[e], a);
      if (r.code != 1) continue;
      for (double s : r.S) ASSERT_TRUE(std::isfinite(s));
      auto u = fixtures::rows(const_cast<Matrix&>(r.U));
      auto v = fixtures::rows(const_cast<Matrix&>(r.V));
      EXPECT_LE(fixtures::orthogonalityError(u.data(), 8, 5), 1e-13);
      EXPECT_LE(fixtures::reconstructionError(a, u.data(), r.S.data(), v.data()), 1e-13 * r.S[0]);
    }
  }
}

TEST(SvdEngines, ThroughTheRecordSortedForEveryEngine) {
  const Matrix a = fixtures::svdFixture("rank 3 5x5");
  const fixtures::GoldenSvd& g = fixtures::svdGolden("rank 3 5x5");
  for (int e = 0; e < 4; ++e) {
    SCOPED_TRACE(kEngineNames[e]);
    CDataSvdqv data;
    ASSERT_EQ(data.initDataMN(5, 5), 1);
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 5; ++j) data.m_U[i][j] = a[i][j];
    }
    CFaceSVDqv face;
    face.m_nSvdType = kEngines[e];
    ASSERT_EQ(face.svd01DataSvd(&data), 1);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(data.m_S[k], g.s[k], 50 * kEps * g.s[0]);
    EXPECT_LE(fixtures::reconstructionError(a, data.m_U, data.m_S, data.m_V), 1e-13 * g.s[0]);

    // Back substitution with the two vanishing values truncated, as the callers do.
    const double largest = data.m_S[0];
    for (int k = 0; k < 5; ++k) {
      if (data.m_S[k] / largest < face.m_truncation) data.m_S[k] = 0.0;
    }
    const std::vector<double> b = {1, 2, 3, 4, 5};
    ASSERT_EQ(face.svdBksb01(&data, 5, 5, b.data(), nullptr), 1);  // into the moments
    // The minimum-norm least-squares solution: A^T (A x - b) = 0.
    for (int j = 0; j < 5; ++j) {
      double g2 = 0.0;
      for (int i = 0; i < 5; ++i) {
        double r = -b[i];
        for (int k = 0; k < 5; ++k) r += a[i][k] * data.m_moments[k];
        g2 += a[i][j] * r;
      }
      EXPECT_NEAR(g2, 0.0, 1e-10);
    }
  }
}
