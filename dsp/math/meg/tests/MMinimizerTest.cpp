// The Levenberg-Marquardt fit: exact and noisy exponentials (against scipy.optimize), stops,
// degenerate parameters and refused problems.
#include "dsp/math/meg/MMinimizer.h"

#include "dsp/math/meg/tests/FitFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Matrix = CMMinimizer::Matrix;

// a exp(-b t) + c at t = 0, 0.1, ..., 4.9 against stored data; an optional fourth parameter
// that the model ignores.
struct Problem {
  Matrix data = Matrix(1, std::vector<double>(50));
  Matrix weights = Matrix(1, std::vector<double>(50, 1.0));
  int stopAfter = -1;
  int reports = 0;
  bool lastDone = false;

  explicit Problem(bool noisy) {
    const std::vector<double> e = fitfix::uniform(50, 91);
    for (int i = 0; i < 50; ++i) data[0][i] = 2.5 * std::exp(-1.3 * (i * 0.1)) + 0.5 + (noisy ? 0.01 * e[i] : 0.0);
  }
  static void model(void* self, std::vector<double>& p, Matrix** data, Matrix** weights, Matrix* out) {
    auto* pr = static_cast<Problem*>(self);
    *data = &pr->data;
    *weights = &pr->weights;
    out->assign(1, std::vector<double>(50));
    for (int i = 0; i < 50; ++i) (*out)[0][i] = p[0] * std::exp(-p[1] * (i * 0.1)) + p[2];
  }
  static double cost(void*, std::vector<double>&) { return 0.0; }
  static void report(void* self, CMMinimizer* who, std::vector<double>&, double, int, bool done) {
    auto* pr = static_cast<Problem*>(self);
    ++pr->reports;
    pr->lastDone = done;
    if (pr->reports == pr->stopAfter) who->stop();
  }
};

void setUp(CMMinimizerqv& lm, Problem& pr, std::vector<double> guess, std::vector<double> limits) {
  lm.specifyCostFunc(Problem::cost, nullptr, static_cast<int>(guess.size()));
  lm.specifyFitDataFunc(Problem::model, &pr);
  lm.specifyReportFunc(Problem::report, &pr);
  lm.setInitialGuess(guess);
  lm.setLimits(limits);
}

}  // namespace

TEST(CMMinimizer, ExactDataGivesTheTruth) {
  Problem pr(false);
  CMMinimizerqv lm;
  setUp(lm, pr, {1, 1, 0}, {10, 10, 10});
  lm.start();
  EXPECT_TRUE(lm.converging());
  EXPECT_TRUE(pr.lastDone);
  EXPECT_NEAR(lm.getOptimalParams()[0], 2.5, 1e-6);
  EXPECT_NEAR(lm.getOptimalParams()[1], 1.3, 1e-6);
  EXPECT_NEAR(lm.getOptimalParams()[2], 0.5, 1e-6);
  EXPECT_LT(lm.getOptimalCost(), 1e-20);
  EXPECT_EQ(CMMinimizer01Basic::ID, "LevMarquardt");
}

TEST(CMMinimizer, NoisyDataAgainstScipyLeastSquares) {
  Problem pr(true);
  CMMinimizerqv lm;
  setUp(lm, pr, {1, 1, 0}, {10, 10, 10});
  lm.start();
  EXPECT_TRUE(lm.converging());
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(lm.getOptimalParams()[j], fitfix::kExpFit[j], 1e-4) << j;
}

TEST(CMMinimizer, ZeroLimitsStillGiveDerivatives) {
  // A limit of 0 used to give a zero step and derivatives of 0/0.
  Problem pr(false);
  CMMinimizerqv lm;
  setUp(lm, pr, {1, 1, 0}, {0, 0, 0});
  lm.start();
  EXPECT_TRUE(lm.converging());
  EXPECT_NEAR(lm.getOptimalParams()[1], 1.3, 1e-6);
}

TEST(CMMinimizer, AParameterTheModelIgnoresStaysWhereItIs) {
  // Its row and column of the curvature are zero; damping by the largest curvature keeps the
  // system solvable and leaves that parameter at its guess.
  Problem pr(false);
  CMMinimizerqv lm;
  setUp(lm, pr, {1, 1, 0, 7}, {10, 10, 10, 10});
  lm.start();
  EXPECT_TRUE(lm.converging());
  EXPECT_EQ(lm.getOptimalParams()[3], 7);
  EXPECT_NEAR(lm.getOptimalParams()[0], 2.5, 1e-6);
}

TEST(CMMinimizer, StopsAndLimits) {
  Problem pr(true);
  pr.stopAfter = 2;
  CMMinimizerqv lm;
  setUp(lm, pr, {1, 1, 0}, {10, 10, 10});
  lm.start();
  // The stop asked for in the second report ends the run after the next step.
  EXPECT_FALSE(lm.converging());
  EXPECT_EQ(pr.reports, 3);
  EXPECT_TRUE(pr.lastDone);
  EXPECT_EQ(lm.getIterationCount(), 4);
  EXPECT_EQ(lm.getMaxTries(), 250);
}

TEST(CMMinimizer, RefusedProblemsDoNotRun) {
  Problem pr(false);
  {
    CMMinimizerqv lm;
    setUp(lm, pr, {1, 1, 0}, {10, 10, 10});
    lm.specifyCostFunc(nullptr, nullptr, 3);
    lm.start();
    EXPECT_FALSE(lm.converging());
    EXPECT_EQ(pr.reports, 0);
  }
  {
    CMMinimizerqv lm;
    lm.specifyCostFunc(Problem::cost, nullptr, 4);
    lm.specifyFitDataFunc(Problem::model, &pr);
    lm.setInitialGuess({1, 1, 0});  // reported, and copied all the same
    EXPECT_EQ(lm.getInitialGuess().size(), 3u);
    lm.setLimits({10, 10, 10, 10});
    lm.start();
    EXPECT_FALSE(lm.converging());
    EXPECT_EQ(lm.getIterationCount(), 0);
  }
  {
    CMMinimizerqv lm;
    lm.specifyCostFunc(Problem::cost, nullptr, 0);
    lm.setInitialGuess({1, 1, 0});
    lm.setLimits({10, 10, 10});
    lm.start();  // no fit-data function
    EXPECT_FALSE(lm.converging());
  }
}

TEST(CMMinimizer, CopiesAndAssignment) {
  Problem pr(false);
  CMMinimizerqv lm;
  setUp(lm, pr, {1, 1, 0}, {10, 10, 10});
  lm.setCostTolerance(1e-9);
  CMMinimizerqv copy(lm);
  EXPECT_EQ(copy.getInitialGuess().size(), 3u);
  EXPECT_EQ(copy.getCostTolerance(), 1e-9);
  CMMinimizerqv other;
  other = lm;
  EXPECT_EQ(other.getCostTolerance(), 1e-9);
  EXPECT_TRUE(other.getInitialGuess().empty());  // the base stays as it was
  EXPECT_EQ(lm == copy, 0);
  copy.start();
  EXPECT_TRUE(copy.converging());
}

namespace {

// Reads the per-parameter model stores.
struct StoreView : CMMinimizerqv {
  const std::vector<std::unique_ptr<Matrix>>& plus() const { return m_plusModels; }
  const std::vector<std::unique_ptr<Matrix>>& minus() const { return m_minusModels; }
};

}  // namespace

TEST(CMMinimizer, EachRunUsesTheFirstStoresOfEachList) {
  Problem pr(false);
  StoreView lm;
  setUp(lm, pr, {1, 1, 0}, {10, 10, 10});
  lm.start();
  lm.start();
  // Two preparations appended two sets; the second run filled the first set again and left
  // its own appended set empty.
  ASSERT_EQ(lm.plus().size(), 6u);
  ASSERT_EQ(lm.minus().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lm.plus()[i]->empty(), i >= 3);
    EXPECT_EQ(lm.minus()[i]->empty(), i >= 3);
  }
  EXPECT_TRUE(lm.converging());
}
