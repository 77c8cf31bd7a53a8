// The processing facade: its objects made once and rebound on every call, its results and its
// copies.
#include "analysis/data_process/MEGDataProcFace.h"

#include "analysis/data_process/DlgAverager.h"
#include "analysis/data_process/DlgCutData2Trials.h"
#include "analysis/data_process/DlgMegFiltButterworthSettings.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace proctest;

// The facade asks for a document getter and a dataset-taking callback on each dialog call; these
// two stubs satisfy it with a null document and 0.
CDocument* noDocument() { return nullptr; }
int takeNothing(CPtrArray*, CDocument*) { return 0; }

// Two trials of two channels, 20 samples long, whose values encode where they sit. With offset
// 100, trial 1, channel 1, sample 2 holds 100 + 1 + 3 + 2 = 106, so datasets made with different
// offsets can be told apart.
std::unique_ptr<CMEGDataqv> small(int offset) {
  return makeDataset(2, {kMeg, kMeg}, 20, 1000, 5, [offset](int t, int c, INT64 i) { return offset + t + c * 3.0 + i; });
}

TEST(MEGDataProcFace, DialogsAreMadeOnceAndRebound) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CArrayMEDataSetqv first, second;
  // release() gives up the unique_ptr's ownership, so from here on the list is the one holding the
  // dataset.
  first.addNewData(small(0).release());
  second.addNewData(small(0).release());
  second.addNewData(small(100).release());
  // Session 1 is made current so that the later check on dlg->dataset can tell a refresh from the
  // list's current dataset from a fallback to the first one.
  second.setCurrentSession(1);
  {
    // The facade lives in an inner scope, after the lists, so it and its dialogs go before the
    // lists those dialogs point to.
    CMEGDataProcFaceqv face;
    EXPECT_EQ(face.doAverage(nullptr, &noDocument, &takeNothing), 0);
    ASSERT_EQ(face.doAverage(&first, &noDocument, &takeNothing), 1);
    CDlgAverager* dlg = face.dlgAverager;
    ASSERT_EQ(face.doAverage(&second, &noDocument, &takeNothing), 1);
    EXPECT_EQ(face.dlgAverager, dlg);
    EXPECT_EQ(dlg->datasetList, &second);
    EXPECT_EQ(dlg->dataset, second.getSessionData(1)) << "refreshed from the list";
    EXPECT_TRUE(dlg->IsWindowVisible());
    ASSERT_EQ(face.cutData2Trials(&second, &noDocument, &takeNothing), 1);
    EXPECT_EQ(face.dlgCutData2Trials->oldTrialSize, 20);
    EXPECT_EQ(face.combineTrials(&first, &noDocument, &takeNothing), 1);

    CMEGFilterqv* f = face._01checkInitMEGFilter();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(face._01checkInitMEGFilter(), f);
    EXPECT_EQ(face.doFilterBasic(first.getSessionData(0), &first, nullptr), 0) << "0 although the dialog opened";
    EXPECT_NE(f->dlgMoveAvrgSettings, nullptr);
    CArrayMEDataSetqv empty;
    EXPECT_EQ(face.doFilterStd(nullptr, &empty, nullptr), 0);
    ASSERT_NE(f->dlgButterworthSettings, nullptr);
    EXPECT_TRUE(f->dlgButterworthSettings->IsWindowVisible());
    EXPECT_EQ(face.doFilterProf(first.getSessionData(0), &first, nullptr), 1);
    EXPECT_EQ(face.multiFreqAnalys(nullptr, &first, nullptr), 1);

    // The copy starts with null pointers although the source has its filter and averager by now.
    // No object is therefore shared by two facades that are each destroyed on their own.
    CMEGDataProcFaceqv copy(face);
    EXPECT_EQ(copy.megFilter, nullptr) << "a copy makes its own objects";
    EXPECT_EQ(copy.dlgAverager, nullptr);
  }  // destroying the facade closes its open dialogs
}

TEST(MEGDataProcFace, NormaliseEveryDatasetOfTheList) {
  CArrayMEDataSetqv list;
  for (int k = 0; k < 3; ++k) list.addNewData(small(10 * k).release());
  CMEGDataProcFaceqv face;
  face.normalizer.normalizeKind = 1;
  EXPECT_EQ(face.normalizeChannelX(nullptr), 0);
  ASSERT_EQ(face.normalizeChannelX(&list), 1);
  for (int k = 0; k < 3; ++k) {
    const std::vector<double> a = samplesOf(*list.getSessionData(k), 0, 0), b = samplesOf(*list.getSessionData(k), 0, 1);
    // The two channels differ by 3 at every sample, so taking off their common mean leaves
    // opposite values, -1.5 and +1.5 before any scaling, and each pair sums to zero.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i] + b[i], 0, 1e-12) << k;
  }
  CMEGDataqv empty;
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(face.normalizeChannel(&empty, 7), 1) << "1 whatever the normalisation gave";
  EXPECT_EQ(face.accumulateAllX(&list, true), nullptr);
  EXPECT_EQ(face.accumulateData2(nullptr, nullptr, 0), 1);
}

}  // namespace
