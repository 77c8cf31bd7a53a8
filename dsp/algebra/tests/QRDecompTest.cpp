// Householder QR: least squares against numpy.linalg.lstsq, the record of a lead field, sign
// conventions, the Apache form's own reflectors in its solves, relative rank (a near-silent
// column is rank deficient), the solves' messages and shapes that are refused.
#include "dsp/algebra/QRDecomp.h"

#include "dsp/algebra/tests/AlgebraFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using fixtures::Matrix;

CMMatrix2Dqv toMatrix(const Matrix& a) {
  CMMatrix2Dqv M(static_cast<int64_t>(a.size()), static_cast<int64_t>(a[0].size()));
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < a[0].size(); ++j) M[i][j] = a[i][j];
  }
  return M;
}

CMMatrix1Dqv toVector(const std::vector<double>& v) {
  CMMatrix1Dqv x;
  x.copy2Mtx(v.data(), static_cast<int64_t>(v.size()));
  return x;
}

}  // namespace

TEST(QRDecomp, LeastSquaresAgreeWithLstsqInEveryForm) {
  const CMMatrix2Dqv A = toMatrix(fixtures::uniform(40, 12, 2));
  const CMMatrix1Dqv b = toVector(fixtures::lstsqRightSide());
  CMMatrix2Dqv B(40, 1);
  for (int i = 0; i < 40; ++i) B[i][0] = b[i];

  CQRDecomp01 jama;
  ASSERT_EQ(jama.QRD01Jama(&A), 1);
  EXPECT_TRUE(jama.isFullRank());
  CMMatrix1Dqv x;
  ASSERT_EQ(jama.solve01BmXn(&b, &x), 1);
  CMMatrix2Dqv X;
  ASSERT_EQ(jama.solve02BmkXnk(&B, &X), 1);
  std::unique_ptr<CMMatrix2Dqv> X2(jama.solve02RBmkXnk(&B));

  CQRDecomp03 apache;
  ASSERT_EQ(apache.QRD01Apache(&A), 1);
  CMMatrix1Dqv xa;
  ASSERT_EQ(apache.solve01BmXn(&b, &xa), 1);  // with its own reflector scale
  CMMatrix2Dqv Xa;
  ASSERT_EQ(apache.solve02BmkXnk(&B, &Xa), 1);

  CQRDecomp04M members(&A);
  CMMatrix2Dqv Xm;
  ASSERT_EQ(members.solveXnxn(&B, &Xm), 1);
  std::unique_ptr<CMMatrix2Dqv> Xm2(members.solveBmxRnxn(&B));
  ASSERT_NE(Xm2, nullptr);

  for (int j = 0; j < 12; ++j) {
    const double truth = fixtures::kLstsq40x12[j];
    EXPECT_NEAR(x[j], truth, 1e-12);
    EXPECT_NEAR(X[j][0], truth, 1e-12);
    EXPECT_NEAR((*X2)[j][0], truth, 1e-12);
    EXPECT_NEAR(xa[j], truth, 1e-12);
    EXPECT_NEAR(Xa[j][0], truth, 1e-12);
    EXPECT_NEAR(Xm[j][0], truth, 1e-12);
    EXPECT_NEAR((*Xm2)[j][0], truth, 1e-12);
  }
}

TEST(QRDecomp, FactorsReproduceTheMatrixAndQIsOrthonormal) {
  const Matrix a = fixtures::uniform(7, 4, 3);
  const CMMatrix2Dqv A = toMatrix(a);
  CQRDecomp01 jama;
  ASSERT_EQ(jama.QRD01Jama(&A), 1);
  std::unique_ptr<CMMatrix2Dqv> Q(jama.getQ()), R(jama.getR()), H(jama.getH());
  EXPECT_LE(fixtures::orthogonalityError(Q->getDataPP(), 7, 4), 1e-15);
  CQRDecomp03 apache;
  ASSERT_EQ(apache.QRD01Apache(&A), 1);
  std::unique_ptr<CMMatrix2Dqv> Qa(apache.getQ()), Ra(apache.getR());
  EXPECT_LE(fixtures::orthogonalityError(Qa->getDataPP(), 7, 7), 1e-15);
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 4; ++j) {
      double s = 0.0, sa = 0.0;
      for (int k = 0; k < 4; ++k) s += (*Q)[i][k] * (*R)[k][j];
      for (int k = 0; k < 7; ++k) sa += (*Qa)[i][k] * (*Ra)[k][j];
      EXPECT_NEAR(s, a[i][j], 1e-15);
      EXPECT_NEAR(sa, a[i][j], 1e-15);
      if (j > i) {
        EXPECT_EQ((*H)[i][j], 0.0);
      }
    }
  }
  // The Apache form takes wide matrices too.
  const Matrix w = fixtures::uniform(3, 5, 4);
  const CMMatrix2Dqv W = toMatrix(w);
  ASSERT_EQ(apache.QRD01Apache(&W), 1);
  std::unique_ptr<CMMatrix2Dqv> Qw(apache.getQ()), Rw(apache.getR());
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 5; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += (*Qw)[i][k] * (*Rw)[k][j];
      EXPECT_NEAR(s, w[i][j], 1e-15);
    }
  }
  // The JAMA form refuses them (its columns run to row n - 1).
  EXPECT_EQ(jama.QRD01Jama(&W), 0);
  CQRDecomp04M m04;
  EXPECT_EQ(m04.QRD(&W), 0);
}

TEST(QRDecomp, SignConventionsOfTheFirstReflector) {
  struct Case {
    double a0, a1, d;
  };
  for (const Case& c : {Case{3, 4, -5}, {-3, 4, 5}}) {
    const CMMatrix2Dqv A = toMatrix({{c.a0}, {c.a1}});
    CQRDecomp01 jama;
    ASSERT_EQ(jama.QRD01Jama(&A), 1);
    EXPECT_EQ(jama.m_Rdiag[0], c.d);
    CQRDecomp03 apache;
    ASSERT_EQ(apache.QRD01Apache(&A), 1);
    EXPECT_EQ(apache.m_Rdiag[0], c.d);
  }
}

TEST(QRDecomp, TheRecordOfALeadField) {
  const Matrix g = fixtures::uniform(30, 3, 5);
  CDataQRqv data;
  ASSERT_EQ(data.checkInit(30, 3), 1);
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 3; ++j) data.m_QR[i][j] = g[i][j] * 1e-13;  // T per A m
  }
  data.m_nReady = 0;
  CQRDecomp01 qr;
  ASSERT_EQ(qr.qrd(&data), 1);
  EXPECT_EQ(data.m_nReady, 1);
  EXPECT_EQ(qr.m_QR, nullptr);
  const std::vector<double> moments = {2e-9, -1e-9, 5e-10};
  std::vector<double> field(30, 0.0);
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 3; ++j) field[i] += g[i][j] * 1e-13 * moments[j];
  }
  CMMatrix1Dqv b = toVector(field), x;
  ASSERT_EQ(qr.solveQR(&data, nullptr, nullptr, &b, &x), 1);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[j], moments[j], 1e-12 * 2e-9);

  CDataQRqv copy;
  copy = data;
  EXPECT_NE(copy.m_QR, data.m_QR);
  EXPECT_EQ(copy.m_Rdiag[2], data.m_Rdiag[2]);
  data.m_nReady = 0;
  EXPECT_EQ(data.isDataQRready(), 1);
  EXPECT_EQ(qr.solveQR(&data, nullptr, nullptr, &b, &x), 0);

  // The Apache record form leaves the ready flag as it is and solves without it; JAMA's solve
  // of the same record still asks for the flag.
  CQRDecomp03 apache;
  const CMMatrix2Dqv G = toMatrix(g);
  CDataQRqv adata;
  ASSERT_EQ(apache.qrd(&G, &adata), 1);
  EXPECT_EQ(adata.m_nReady, 0);
  EXPECT_EQ(qr.solveQR(&adata, nullptr, nullptr, &b, &x), 0);
  adata.m_nReady = 1;
  ASSERT_EQ(apache.qrd(&G, &adata), 1);
  EXPECT_EQ(adata.m_nReady, 1);
  adata.m_nReady = 0;
  std::vector<double> f2(30, 0.0);
  for (int i = 0; i < 30; ++i) {
    for (int j = 0; j < 3; ++j) f2[i] += g[i][j] * moments[j];
  }
  CMMatrix1Dqv b2 = toVector(f2), x2;
  ASSERT_EQ(apache.solveQR(&adata, nullptr, nullptr, &b2, &x2), 1);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(x2[j], moments[j], 1e-21);
}

// A record whose decomposition failed is not solved: a second matrix of the same size with a
// value that is not finite is refused by both forms, and the record, which keeps the diagonal
// of the first decomposition, must not then give a solution from the raw copy of the second.
TEST(QRDecomp, ARecordWhoseDecompositionFailedIsNotSolved) {
  const Matrix g = fixtures::uniform(12, 3, 8);
  Matrix bad = g;
  bad[4][1] = std::numeric_limits<double>::quiet_NaN();
  const CMMatrix2Dqv G = toMatrix(g), Bad = toMatrix(bad);
  CMMatrix1Dqv b = toVector(std::vector<double>(12, 1.0)), x;

  CQRDecomp03 apache;
  CDataQRqv adata;
  ASSERT_EQ(apache.qrd(&G, &adata), 1);
  ASSERT_EQ(apache.solveQR(&adata, nullptr, nullptr, &b, &x), 1);
  EXPECT_EQ(apache.qrd(&Bad, &adata), 0);
  EXPECT_EQ(apache.solveQR(&adata, nullptr, nullptr, &b, &x), 0);
  ASSERT_EQ(apache.qrd(&G, &adata), 1);  // a good matrix makes the record usable again
  EXPECT_EQ(apache.solveQR(&adata, nullptr, nullptr, &b, &x), 1);

  CQRDecomp01 jama;
  CDataQRqv jdata;
  ASSERT_EQ(jdata.checkInit(12, 3), 1);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 3; ++j) jdata.m_QR[i][j] = bad[i][j];
  EXPECT_EQ(jama.qrd(&jdata), 0);
  EXPECT_EQ(jama.solveQR(&jdata, nullptr, nullptr, &b, &x), 0);
}

// Nothing to decompose is a decomposition that succeeds (the ready flag is set), but the
// solves refuse a record without rows or columns; a record with a missing array cannot be
// decomposed.
TEST(QRDecomp, AnEmptyDecompositionSucceedsAndSolvesNothing) {
  CQRDecomp01 jama;
  EXPECT_EQ(jama.QRD00(), 1);
  CDataQRqv empty;
  EXPECT_EQ(jama.qrd(&empty), 1);
  EXPECT_EQ(empty.m_nReady, 1);
  EXPECT_EQ(empty.isDataQRready(), 0);
  CMMatrix1Dqv b = toVector({1.0, 2.0}), x;
  EXPECT_EQ(jama.solveQR(&empty, nullptr, nullptr, &b, &x), 0);

  CDataQRqv partial;
  ASSERT_EQ(partial.checkInit(4, 2), 1);
  delete[] partial.m_Rdiag;
  partial.m_Rdiag = nullptr;
  partial.m_nReady = 1;
  EXPECT_EQ(jama.qrd(&partial), 0);
  EXPECT_EQ(partial.m_nReady, 0);
  EXPECT_EQ(jama.solveQR(&partial, nullptr, nullptr, &b, &x), 0);
}

TEST(QRDecomp, RankDeficiencyIsRelativeAndReportedBeforeTheShape) {
  testsupport::MessageBoxRecorder boxes;
  // A zero column.
  Matrix z = fixtures::uniform(5, 3, 6);
  for (auto& row : z) row[1] = 0.0;
  const CMMatrix2Dqv Z = toMatrix(z);
  CQRDecomp01 qr;
  ASSERT_EQ(qr.QRD01Jama(&Z), 1);  // it still decomposes
  EXPECT_FALSE(qr.isFullRank());
  CMMatrix2Dqv wrongRows(4, 1, 1.0), X;
  EXPECT_EQ(qr.solve02BmkXnk(&wrongRows, &X), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Matrix is rank deficient."));

  // A radial column near 1e-16 of the others: rank deficient, not a solve with huge moments.
  const Matrix radial = fixtures::svdFixture("306x3 with a 1e-16 column");
  const CMMatrix2Dqv R = toMatrix(radial);
  ASSERT_EQ(qr.QRD01Jama(&R), 1);
  EXPECT_FALSE(qr.isFullRank());
  CMMatrix1Dqv b(306), x;
  EXPECT_EQ(qr.solve01BmXn(&b, &x), 0);
  CQRDecomp04M m04(&R);
  EXPECT_FALSE(m04.isFullRank());
  // The same matrix at SI scale without the silent column is of full rank.
  Matrix si = fixtures::scaled(fixtures::uniform(306, 3, 8), 1e-13);
  const CMMatrix2Dqv S = toMatrix(si);
  ASSERT_EQ(qr.QRD01Jama(&S), 1);
  EXPECT_TRUE(qr.isFullRank());

  boxes.clear();
  CMMatrix2Dqv B4(4, 1, 1.0);
  EXPECT_EQ(qr.solve02BmkXnk(&B4, &X), 0);
  EXPECT_EQ(boxes.last(), CString("Matrix row dimensions must agree."));
  CMMatrix1Dqv b307(307);
  EXPECT_EQ(qr.solve01BmXn(&b307, &x), 0);  // silently
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(qr.solve02RBmkXnk(&B4), nullptr);

  Matrix bad = fixtures::uniform(5, 3, 6);
  bad[0][0] = std::numeric_limits<double>::infinity();
  const CMMatrix2Dqv Bad = toMatrix(bad);
  EXPECT_EQ(qr.QRD01Jama(&Bad), 0);
  CQRDecomp03 apache;
  EXPECT_EQ(apache.QRD01Apache(&Bad), 0);
}
