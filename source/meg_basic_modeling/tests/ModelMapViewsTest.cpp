// The model map views on a small scan: the colour-scale fits of the computed and the residual
// map, the modelled field L q of the least-squares moment, the measured means and normalisation.
#include "source/meg_basic_modeling/StaticModelDx.h"

#include "source/meg_basic_modeling/tests/ModelingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using modeltest::ScanFixture;

class ModelMapViews : public ::testing::Test, public ScanFixture {
 protected:
  void SetUp() override {
    view.scan = &scan;
    view.engineView = &owner;
  }
  CStaticModelDxQv owner;
  CStaticModelDxQv view;
};

TEST_F(ModelMapViews, ComputedScalesFollowTheValuesOfTheChosenLeadFieldComponent) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> rows;
    int component;
    double max, min, ratioP, ratioN, statMin, statMax;
  } cases[] = {
      {"component 1 from -4 to 2", {{-4, 9}, {2, 9}, {0.5, 9}}, 0, 1, -2, 1.0 / 380, -2.0 / 380, -4, 2},
      {"component 2 from -4 to 2", {{9, -4}, {9, 2}, {9, 0.5}}, 1, 1, -2, 1.0 / 380, -2.0 / 380, -4, 2},
      {"all values 0", {{0, 0}, {0, 0}, {0, 0}}, 0, 0, 0, 0.0001, 0.0001, 0, 0},
      {"all positive", {{2, 0}, {4, 0}, {6, 0}}, 0, 3, 1, 3.0 / 380, 1.0 / 380, 2, 6},
  };
  for (const Case& c : cases) {
    setLeadFields(c.rows);
    view.leadfieldComponent = c.component;
    ASSERT_EQ(view.autofitComputed(nullptr), 1) << c.what;
    EXPECT_DOUBLE_EQ(view.computedViewMax, c.max) << c.what;
    EXPECT_DOUBLE_EQ(view.computedViewMin, c.min) << c.what;
    EXPECT_DOUBLE_EQ(view.computedRatioP, c.ratioP) << c.what;
    EXPECT_DOUBLE_EQ(view.computedRatioN, c.ratioN) << c.what;
    EXPECT_DOUBLE_EQ(view.computedStats.minimum, c.statMin) << c.what;
    EXPECT_DOUBLE_EQ(view.computedStats.maximum, c.statMax) << c.what;
  }
  // An unknown component, or no scan: nothing changes.
  const double before = view.computedViewMax;
  view.leadfieldComponent = 5;
  EXPECT_EQ(view.autofitComputed(nullptr), 0);
  view.leadfieldComponent = 0;
  CStaticModelDxQv lonely;
  EXPECT_EQ(lonely.autofitComputed(nullptr), 0);
  EXPECT_EQ(view.computedViewMax, before);
}

// L = [1 0; 0 1; 1 1], b = (1, 2, 4): q = (4/3, 7/3), L q = (4/3, 7/3, 11/3), b - L q =
// (-1/3, -1/3, 1/3), GOF = 1 - (1/3) / 21 = 62/63.
TEST_F(ModelMapViews, TheModelMapIsLqAndTheResidualMapIsBMinusLqWithItsGoodnessOfFit) {
  // The scan's stored computed values are the scan's: the fit works on its own.
  const double stored[3] = {0.25, -8.0, 3.5};
  for (int j = 0; j < 3; ++j) current().snsLf[j].bcmp = stored[j];
  view.leadfieldComponent = 4;
  ASSERT_EQ(view.autofitComputed(nullptr), 1);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(current().snsLf[j].bcmp, stored[j]) << j;
  EXPECT_NEAR(view.computedStats.minimum, 4.0 / 3, 1e-14);
  EXPECT_NEAR(view.computedStats.maximum, 11.0 / 3, 1e-14);
  EXPECT_NEAR(view.computedViewMax, 11.0 / 6, 1e-14);

  ASSERT_EQ(view.autofitDifference(nullptr, nullptr), 1);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(current().snsLf[j].bcmp, stored[j]) << j;
  EXPECT_NEAR(view.differenceStats.minimum, -1.0 / 3, 1e-14);
  EXPECT_NEAR(view.differenceStats.maximum, 1.0 / 3, 1e-14);
  EXPECT_NEAR(view.differenceViewMax, 1.0 / 6, 1e-14);
  EXPECT_NEAR(view.differenceViewMin, -1.0 / 6, 1e-14);
  EXPECT_NEAR(view.differenceRatioP, (1.0 / 6) / 380, 1e-16);
  EXPECT_NEAR(view.goodnessOfFit, 62.0 / 63, 1e-14);

  // A field the lead fields explain: no residual, GOF 1; the zero residual scale takes the
  // smallest ratio rather than a zero step.
  setMeasured({1, 2, 3});
  ASSERT_EQ(view.autofitDifference(nullptr, nullptr), 1);
  EXPECT_NEAR(view.goodnessOfFit, 1.0, 1e-14);
  EXPECT_NEAR(view.differenceStats.maximum, 0.0, 1e-14);

  // Without a dataset or without an engine view the difference scale stays.
  const double kept = view.differenceViewMax;
  scan.megData = nullptr;
  EXPECT_EQ(view.autofitDifference(nullptr, nullptr), 0);
  scan.megData = data.data;
  view.engineView = nullptr;
  EXPECT_EQ(view.autofitDifference(nullptr, nullptr), 0);
  EXPECT_EQ(view.differenceViewMax, kept);
}

TEST_F(ModelMapViews, TheMeasuredMeanIsTheSampleMeanOverTheSelection) {
  double* s = data.data->getTrialqv(-1)->getChannMEGData(2);
  for (int k = 0; k < 8; ++k) s[k] = k;  // 0, 1, ..., 7
  struct Case {
    INT64 first, last;
    double mean;
  } cases[] = {{3, 3, 3.0}, {0, 7, 3.5}, {2, 4, 3.0}, {6, 7, 6.5}};
  for (const Case& c : cases) {
    ASSERT_EQ(data.data->setSelect(c.first, c.last), 1);
    std::vector<double> b;
    ASSERT_EQ(view.measuredMeans(data.data, current(), b), 1);
    EXPECT_DOUBLE_EQ(b[1], c.mean) << c.first << ".." << c.last;
    EXPECT_DOUBLE_EQ(b[0], 1.0);
  }
  std::vector<double> none;
  EXPECT_EQ(view.measuredMeans(nullptr, current(), none), 0);
}

TEST_F(ModelMapViews, NormalScalesTheStoredLeadFieldsAndLeavesAllZeroValuesAlone) {
  setLeadFields({{-4, 7}, {2, 7}, {1, 7}});
  view.leadfieldComponent = 0;
  ASSERT_EQ(view.normalizeLeadfields(), 1);
  EXPECT_DOUBLE_EQ(current().snsLf[0].getLf(0), -1.0);
  EXPECT_DOUBLE_EQ(current().snsLf[1].getLf(0), 0.5);
  EXPECT_DOUBLE_EQ(current().snsLf[2].getLf(0), 0.25);
  EXPECT_DOUBLE_EQ(current().snsLf[0].getLf(1), 7.0);  // the other component stays

  setLeadFields({{0, 7}, {0, 7}, {0, 7}});
  EXPECT_EQ(view.normalizeLeadfields(), 0);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(current().snsLf[j].getLf(0), 0.0);  // no NaN written
}

}  // namespace
