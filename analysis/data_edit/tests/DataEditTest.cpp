// Data editing: the mark lists through the facade (classes, points, their lines and colours,
// picking and sorting), the view's selection added as a mark, and cutting or replacing the ranges
// marked for removal into a new dataset.
#include "analysis/data_edit/MEGDataEditFace.h"

#include "afxui/DC.h"
#include "afxui/Document.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"
#include "analysis/data_edit/DlgCutSelect.h"
#include "analysis/data_edit/DlgDataSetTrialClassification.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "display/wave2d/DatasetSwitches.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace proctest;
using MarkDlg = CDlgDataSetTrialClassification;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;

std::string u8(const CString& s) { return s.toUtf8(); }

CMarkerDataqv* addClass(CMarkerManagerqv* store, const char* name, const std::vector<std::pair<INT64, INT64>>& ranges,
                        int trial = 0) {
  auto* cls = new CMarkerDataqv;
  cls->m_strName = name;
  cls->m_nColour = 255;
  cls->m_dSampleRate = 1000;
  for (const auto& [b, e] : ranges) cls->addClassifyTrial(trial, 0, b, e, 1000, 0);
  store->addMarker(cls);
  return cls;
}

struct Picks {
  static inline int calls = 0, trial = -1;
  static inline INT64 sample = -1;
  static int show(int first, int t, INT64 s, bool redraw) {
    EXPECT_EQ(first, -1);
    EXPECT_TRUE(redraw);
    ++calls;
    trial = t;
    sample = s;
    return 1;
  }
};

class MarkLists : public ::testing::Test {
 protected:
  void SetUp() override {
    data = makeDataset(2, {kMeg, kEeg}, 300, 1000, 50, [](int, int, INT64 i) { return 1.0 * i; });
    list.addNewData(data.get());
    list.setCurrentSession(0);
    Picks::calls = 0;
  }
  void TearDown() override { list.m_arrDataset.RemoveAll(); }
  std::unique_ptr<CMEGDataqv> data;
  CArrayMEDataSetqv list;
  CMEGDataEditFaceqv face;
};

TEST_F(MarkLists, ClassesAndPointsOfTheModesStore) {
  CMarkerDataqv* cls = addClass(data->getMarkerManager(), "blink", {{100, 151}, {10, 20}});
  addClass(data->getMarkerManager(), "spike", {{5, 5}});
  data->getMarkerManager()->setCurrentMark(0);
  ASSERT_EQ(face.showDlgUserMarkers(&list, nullptr), 1);
  MarkDlg& dlg = *face.markDialogs[1];
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(u8(caption), "User Marker");
  EXPECT_EQ(testsupport::itemsOf(dlg, MarkDlg::IDC_CLASSES), (std::vector<CString>{"blink(2)", "spike(1)"}));
  dlg.SendMessage(WM_COMMAND, MarkDlg::ID_VIEW_SAMPLE);
  EXPECT_EQ(u8(testsupport::itemsOf(dlg, MarkDlg::IDC_POINTS)[0]), "0 Trial:0 Chnl:0 Sample:125 (100->151) -");
  // A sort reorders the class's points, and the list follows them.
  cls->getMarkPt(0)->matchValue[0] = 1;
  cls->getMarkPt(1)->matchValue[0] = 9;
  for (UINT command : {MarkDlg::ID_SORT_R, MarkDlg::ID_SORT_LATENCY}) {
    dlg.SendMessage(WM_COMMAND, command);
    ASSERT_EQ(cls->getTotalTrgMrkPts(), 2);
    EXPECT_EQ(testsupport::itemsOf(dlg, MarkDlg::IDC_POINTS)[0],
              CListBoxSubType::pointLine(1, 0, *cls->getMarkPt(0)));
    EXPECT_EQ(testsupport::itemsOf(dlg, MarkDlg::IDC_POINTS)[1],
              CListBoxSubType::pointLine(1, 1, *cls->getMarkPt(1)));
  }
  for (int i = 0; i < 2; ++i)
    if (cls->getMarkPt(i)->ptBegin == 100) cls->setCurrentTrig(i);

  // Picking a class loads its current point, not its first, and shows that trial and sample.
  face.setCbfDatasetTrialSample(&Picks::show);
  testsupport::chooseItem(dlg, MarkDlg::IDC_CLASSES, 0);
  EXPECT_EQ(dlg.beginId, 100);
  EXPECT_EQ(Picks::calls, 1);
  EXPECT_EQ(Picks::sample, 100);
  EXPECT_EQ(wave2d::markLineType(data.get()), 1);
  EXPECT_EQ(wave2d::syncView(data.get()), 1);
}

TEST_F(MarkLists, ItemColours) {
  const MarkItemColours red = markItemColours(true, RGB(255, 0, 0), true, false);
  EXPECT_TRUE(red.fill);
  EXPECT_EQ(red.fillColour, RGB(255, 0, 0));
  EXPECT_EQ(red.textColour, RGB(0, 255, 255)) << "the complement of red is cyan";
  EXPECT_EQ(markItemColours(true, RGB(10, 20, 30), false, false).textColour, RGB(10, 20, 30));
  EXPECT_FALSE(markItemColours(true, RGB(10, 20, 30), false, false).fill);
}

// Both lists are drawn by the dialog: each row as high as the menu check mark, the selected one
// filled with its class's colour, the others on the window colour.
TEST_F(MarkLists, BothListsPaintTheirRowsInTheClassColour) {
  const COLORREF first = RGB(200, 40, 40), second = RGB(40, 40, 200);
  addClass(data->getMarkerManager(), "blink", {{10, 20}})->m_nColour = static_cast<int>(first);
  CMarkerDataqv* cls = addClass(data->getMarkerManager(), "spike", {{5, 5}, {50, 60}});
  cls->m_nColour = static_cast<int>(second);
  data->getMarkerManager()->setCurrentMark(1);
  face.showDlgUserMarkers(&list, nullptr);
  MarkDlg& dlg = *face.markDialogs[1];
  const int h = GetSystemMetrics(SM_CYMENUCHECK);
  ASSERT_GT(h, 0);
  // Row 1 of h pixels filled, rows 0 and beyond the last on the window colour.
  auto secondRowFilled = [&](CListBox& box, const char* what) {
    ASSERT_NE(box.GetStyle() & LBS_OWNERDRAWFIXED, 0u) << what;
    CBitmap shot;
    ASSERT_TRUE(afxui::renderWindow(&box, shot)) << what;
    const int x = shot.GetBitmapDimension().cx - 24;  // past the text, inside the frame
    EXPECT_EQ(shot.pixel(x, h - 1), GetSysColor(COLOR_WINDOW)) << what;
    EXPECT_EQ(shot.pixel(x, h + 1), second) << what;
    EXPECT_EQ(shot.pixel(x, 2 * h - 1), second) << what;
    EXPECT_EQ(shot.pixel(x, 2 * h + 1), GetSysColor(COLOR_WINDOW)) << what;
  };
  secondRowFilled(dlg.mainList, "the current class");
  testsupport::chooseItem(dlg, MarkDlg::IDC_POINTS, 1);
  secondRowFilled(dlg.subList, "a picked point, in its class's colour");
}

TEST_F(MarkLists, EditingClassesAndPoints) {
  MessageBoxRecorder boxes;
  // A store-less dialog: nothing to add to.
  MarkDlg lonely;
  ASSERT_TRUE(lonely.Create(MarkDlg::IDD));
  clickButton(lonely, MarkDlg::IDC_CLASS_ADD);
  EXPECT_EQ(u8(boxes.last()), "Please initialize classification manager!");

  face.showDlgMEGDataTrialClassification(&list, nullptr);
  MarkDlg& dlg = *face.markDialogs[3];
  testsupport::typeInto(dlg, MarkDlg::IDC_NAME, "left");
  testsupport::typeInto(dlg, MarkDlg::IDC_PRE, "20");
  clickButton(dlg, MarkDlg::IDC_CLASS_ADD);
  ASSERT_EQ(data->getClassManager()->getTotalMarkqv(), 1);
  CMarkerDataqv* cls = data->getClassManager()->getMarker(0, false);
  testsupport::chooseItem(dlg, MarkDlg::IDC_CLASSES, 0);
  EXPECT_EQ(u8(cls->getName()), "left");
  EXPECT_EQ(cls->m_nPreRangeCentre, 20);
  testsupport::typeInto(dlg, MarkDlg::IDC_TRIAL, "1");
  testsupport::typeInto(dlg, MarkDlg::IDC_BEGIN, "30");
  testsupport::typeInto(dlg, MarkDlg::IDC_END, "40");
  clickButton(dlg, MarkDlg::IDC_POINT_ADD);
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(cls->getMarkPt(0)->trial, 1);
  testsupport::typeInto(dlg, MarkDlg::IDC_END, "45");
  clickButton(dlg, MarkDlg::IDC_POINT_APPLY);
  EXPECT_EQ(cls->getMarkPt(0)->ptEnd, 45);
  clickButton(dlg, MarkDlg::IDC_POINT_DELETE);
  EXPECT_EQ(cls->getTotalTrgMrkPts(), 0);
  clickButton(dlg, MarkDlg::IDC_CLASS_DELETE);
  EXPECT_EQ(data->getClassManager()->getTotalMarkqv(), 0);
}

TEST_F(MarkLists, TheViewsSelectionBecomesAMark) {
  addClass(data->getMkManagerSelect4Move(), "cut", {});
  data->getMkManagerSelect4Move()->setCurrentMark(0);
  data->setSelect(40, 60);
  ASSERT_EQ(face.setMouseSelectDataTrialPt(&list, nullptr, 6), 1);
  CMarkerDataqv* cls = data->getMkManagerSelect4Move()->getMarker(0, false);
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(cls->getMarkPt(0)->ptBegin, 40);
  EXPECT_EQ(cls->getMarkPt(0)->ptEnd, 60);
  MessageBoxRecorder boxes;
  EXPECT_EQ(face.setMouseSelectDataTrialPt(&list, nullptr, 7), 0);
  EXPECT_EQ(u8(boxes.last()), "Unknown edit mode!");
}

// ---- Cut or replace ----

// A document that counts how often it was closed and is not deleted by the close.
struct ClosingDocument : CDocument {
  ClosingDocument() { m_bAutoDelete = FALSE; }
  void OnCloseDocument() override {
    ++closes;
    CDocument::OnCloseDocument();
  }
  int closes = 0;
};

struct Documents {
  static inline CDocument* document = nullptr;
  static inline int made = 0;
  static inline std::vector<std::unique_ptr<CMEGDataqv>> received;
  static CDocument* make() {
    ++made;
    return document;
  }
  static int take(CPtrArray* datasets, CDocument*) {
    for (INT_PTR i = 0; i < datasets->GetSize(); ++i) received.emplace_back(static_cast<CMEGDataqv*>(datasets->GetAt(i)));
    datasets->RemoveAll();
    return 0;
  }
};

class CutSelect : public MarkLists {
 protected:
  void SetUp() override {
    MarkLists::SetUp();
    doc.SetPathName(dir.file("Edited.msi"));
    Documents::document = &doc;
    Documents::made = 0;
    Documents::received.clear();
    CMEGRecordInfoqvProqv& info = *data->getMEGRecordInfoqv();
    info.samplesPerTrial = info.orgSamplesPerTrial = 100;
    info.preTrigPts = info.orgPreTrigPts = 50;
  }
  void TearDown() override {
    Documents::received.clear();
    MarkLists::TearDown();
  }
  CDlgCutSelect& open() {
    EXPECT_EQ(face.showDlgSelectCutSettings(&list, nullptr, &Documents::make, &Documents::take), 1);
    return *face.cutSelectDialog;
  }
  testsupport::TempDir dir;
  ClosingDocument doc;
};

TEST_F(CutSelect, PreviewOfTheMarkedRanges) {
  data = makeDataset(1, {kMeg}, 100, 1000, 50, [](int, int, INT64 i) { return 1.0 * i; });
  list.m_arrDataset.RemoveAll();
  list.addNewData(data.get());
  CMarkerDataqv* cls = addClass(data->getMkManagerSelect4Move(), "cut", {});
  CDlgCutSelect& dlg = open();
  EXPECT_EQ(u8(dlg.cutTotalText), "Total Cut Points:0  (Data Size:100->100)");
  cls->addClassifyTrial(0, 0, 10, 20, 1000, 0);
  cls->addClassifyTrial(0, 0, 15, 30, 1000, 0);
  clickButton(dlg, CDlgCutSelect::IDC_UPDATE);
  EXPECT_EQ(u8(dlg.cutTotalText), " 21  (Data Size:100->79)");
  EXPECT_EQ(u8(dlg.cutPreText), " 21 (Data Size:50->29)");
}

TEST_F(CutSelect, CutMovesTheTriggerMarksWithTheirSamples) {
  data = makeDataset(1, {kMeg}, 100, 1000, 50, [](int, int, INT64 i) { return 1.0 * i; });
  list.m_arrDataset.RemoveAll();
  list.addNewData(data.get());
  addClass(data->getMkManagerSelect4Move(), "cut", {{10, 20}, {15, 30}, {-5, 1}, {98, 200}});
  addClass(data->getTrigManager(), "stim", {{60, 60}, {25, 25}, {5, 5}});
  CDlgCutSelect& dlg = open();
  testsupport::setChecked(dlg, CDlgCutSelect::IDC_REPLACE, 0);
  clickButton(dlg, IDOK);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  CMDTrialqv* trial = made.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  // Cut: 0 ... 1, 10 ... 30 and 98 ... 99; kept 2 ... 9 and 31 ... 97 (75 samples).
  const CMDChannelqv* ch = trial->getChannel(0);
  ASSERT_EQ(ch->getTotalSample(), 75);
  EXPECT_EQ(ch->getDataWave()[0], 2);
  EXPECT_EQ(ch->getDataWave()[8], 31);
  EXPECT_EQ(ch->getBkData()[8], 31);
  EXPECT_EQ(made.getMEGRecordInfoqv()->samplesPerTrial, 75);
  EXPECT_EQ(made.getMEGRecordInfoqv()->preTrigPts, 8 + 19);
  CMarkerDataqv* stim = made.getTrigManager()->getMarker(0, false);
  ASSERT_EQ(stim->getTotalTrgMrkPts(), 2) << "the mark at 25 lay in a cut range";
  EXPECT_EQ(stim->getMarkPt(0)->ptBegin, 60 - 23);
  EXPECT_EQ(stim->getMarkPt(1)->ptBegin, 5 - 2);
  EXPECT_FALSE(dlg.IsWindowVisible()) << "Apply hides the dialog";
  EXPECT_EQ(data->getProcessing(), 0);
}

TEST_F(CutSelect, ReplaceByValueAverageOrTheLineBetweenGoodSamples) {
  std::vector<double> src(20);
  for (int i = 0; i < 20; ++i) src[i] = i * i;
  CMarkerDataqv marks;
  marks.addClassifyTrial(0, 0, 5, 7, 1000, 0);
  marks.addClassifyTrial(0, 0, 8, 9, 1000, 0);
  marks.addClassifyTrial(0, 0, -3, 0, 1000, 0);
  std::vector<double> out = src;
  CDlgCutSelect::replaceRanges(src.data(), out.data(), 20, marks, 0, -1.5, 3);
  EXPECT_EQ(out[6], -1.5);
  EXPECT_EQ(out[10], 100);
  out = src;
  CDlgCutSelect::replaceRanges(src.data(), out.data(), 20, marks, 1, 0, 3);
  EXPECT_DOUBLE_EQ(out[0], (0 + 1 + 4 + 9) / 7.0) << "at the start the window is cut short, its width is not";
  EXPECT_DOUBLE_EQ(out[6], (9 + 16 + 25 + 36 + 49 + 64 + 81) / 7.0);
  out = src;
  CDlgCutSelect::replaceRanges(src.data(), out.data(), 20, marks, 2, 0, 3);
  // 5 ... 9 are marked: the line from sample 4 (16) to sample 10 (100), not through a marked sample.
  for (int l = 5; l <= 9; ++l) EXPECT_DOUBLE_EQ(out[l], 16 + (l - 4) * (100 - 16) / 6.0) << l;
  EXPECT_DOUBLE_EQ(out[0], 1) << "at the start the good sample after the range holds";
}

// The mean over the window, the window summed afresh at every sample, against the sliding sum:
// ranges at both ends of a record with a large offset, long ones, windows from none to wider
// than the record; the samples outside the ranges stay.
TEST_F(CutSelect, ReplaceByAverageIsTheWindowMeanAtEverySample) {
  const INT64 L = 3000;
  std::vector<double> src(L);
  std::mt19937_64 rng(11);
  std::normal_distribution<double> noise(0, 1);
  for (INT64 i = 0; i < L; ++i) src[i] = 1e6 + 50 * std::sin(0.01 * static_cast<double>(i)) + noise(rng);
  CMarkerDataqv marks;
  const std::pair<INT64, INT64> ranges[] = {{-5, 40}, {100, 2800}, {2790, 2795}, {2950, 3100}};
  for (const auto& [b, e] : ranges) marks.addClassifyTrial(0, 0, b, e, 1000, 0);
  for (INT64 A : {0, 1, 2, 3, 50, 2999, 5000}) {
    SCOPED_TRACE("half width " + std::to_string(A));
    std::vector<double> out(L, -7.0);
    CDlgCutSelect::replaceRanges(src.data(), out.data(), L, marks, 1, 0, A);
    for (INT64 l = 0; l < L; ++l) {
      const bool marked = l <= 40 || (l >= 100 && l <= 2800) || l >= 2950;
      if (!marked) {
        ASSERT_EQ(out[l], -7.0) << l;
        continue;
      }
      double sum = 0;
      for (INT64 k = std::max<INT64>(l - A, 0); k <= std::min<INT64>(l + A, L - 1); ++k) sum += src[k];
      const double want = sum / static_cast<double>(2 * A + 1);
      ASSERT_NEAR(out[l], want, 1e-12 * std::fabs(want)) << l;
    }
  }
}

// NaN and infinities spoil only the windows that hold them: once they have left the window the
// mean is that of its finite samples again, as summing each window afresh gives.
TEST_F(CutSelect, ReplaceByAverageSpoilsOnlyTheWindowsHoldingANonFiniteSample) {
  const INT64 L = 200;
  std::vector<double> src(L);
  for (INT64 i = 0; i < L; ++i) src[i] = 3.0 + std::sin(0.1 * static_cast<double>(i));
  const double inf = std::numeric_limits<double>::infinity();
  src[20] = std::numeric_limits<double>::quiet_NaN();
  src[60] = inf;
  src[100] = inf;
  src[104] = -inf;
  src[150] = -inf;
  CMarkerDataqv marks;
  marks.addClassifyTrial(0, 0, 0, L - 1, 1000, 0);
  for (INT64 A : {0, 2, 5}) {
    SCOPED_TRACE("half width " + std::to_string(A));
    std::vector<double> out(L, -7.0);
    CDlgCutSelect::replaceRanges(src.data(), out.data(), L, marks, 1, 0, A);
    for (INT64 l = 0; l < L; ++l) {
      double sum = 0;
      for (INT64 k = std::max<INT64>(l - A, 0); k <= std::min<INT64>(l + A, L - 1); ++k) sum += src[k];
      const double want = sum / static_cast<double>(2 * A + 1);
      if (std::isnan(want))
        ASSERT_TRUE(std::isnan(out[l])) << l;
      else if (std::isinf(want))
        ASSERT_EQ(out[l], want) << l;
      else
        ASSERT_NEAR(out[l], want, 1e-12 * std::fabs(want)) << l;
    }
    EXPECT_TRUE(std::isfinite(out[L - 1]));
  }
}

// A million marked samples with a half width of 25,000: summing the window afresh at every
// sample is 5 * 10^10 additions (most of a minute), sliding it 2 * 10^6; a bound far above the
// second still stops the first coming back. Samples across the record keep the window's mean.
TEST_F(CutSelect, ReplaceByAverageOfALongRecordWithAWideWindowSlidesTheSum) {
  const INT64 L = 1000000, A = 25000;
  std::vector<double> src(static_cast<size_t>(L));
  for (INT64 i = 0; i < L; ++i) src[i] = 1e6 + 50 * std::sin(0.001 * static_cast<double>(i)) + static_cast<double>(i % 7);
  CMarkerDataqv marks;
  marks.addClassifyTrial(0, 0, 0, L - 1, 1000, 0);
  std::vector<double> out(static_cast<size_t>(L), -7.0);
  const auto start = std::chrono::steady_clock::now();
  CDlgCutSelect::replaceRanges(src.data(), out.data(), L, marks, 1, 0, A);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  for (INT64 l : {INT64{0}, A - 1, A, INT64{123457}, INT64{500000}, L - A - 1, L - A, L - 2, L - 1}) {
    long double sum = 0;
    for (INT64 k = std::max<INT64>(l - A, 0); k <= std::min<INT64>(l + A, L - 1); ++k) sum += src[k];
    const double want = static_cast<double>(sum / static_cast<long double>(2 * A + 1));
    EXPECT_NEAR(out[l], want, 1e-12 * std::fabs(want)) << l;
  }
}

// A refused Apply makes no new document; one made for trials that then cannot be saved is
// closed again, so no empty document window stays open.
TEST_F(CutSelect, NothingMarkedMakesNoDataset) {
  addClass(data->getMkManagerSelect4Move(), "cut", {});
  CDlgCutSelect& dlg = open();
  MessageBoxRecorder boxes;
  for (int replace : {1, 0}) {
    testsupport::setChecked(dlg, CDlgCutSelect::IDC_REPLACE, replace);
    clickButton(dlg, IDOK);
    EXPECT_EQ(u8(boxes.last()), "There is no selection to cut or replace!");
  }
  EXPECT_TRUE(Documents::received.empty());
  CMarkerDataqv* cls = data->getMkManagerSelect4Move()->getMarker(0, false);
  cls->addClassifyTrial(0, 0, -10, 500, 1000, 0);
  testsupport::setChecked(dlg, CDlgCutSelect::IDC_REPLACE, 0);
  clickButton(dlg, IDOK);
  EXPECT_EQ(u8(boxes.last()), "All data points have been cut!");
  // A changed sampling rate the user does not go on with.
  cls->cleanMarkedPts();
  cls->addClassifyTrial(0, 0, 10, 20, 500, 0);
  cls->m_dSampleRate = 500;
  boxes.answer(IDNO);
  clickButton(dlg, IDOK);
  EXPECT_EQ(u8(boxes.last()), "The sampling rate changed, the cut range is invalidated!!?? Continue?");
  // The source is busy.
  ASSERT_TRUE(data->claimProcessing());
  testsupport::setChecked(dlg, CDlgCutSelect::IDC_REPLACE, 1);
  clickButton(dlg, IDOK);
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  data->setProcessing(0);
  EXPECT_EQ(Documents::made, 0);
  EXPECT_EQ(doc.closes, 0);
  EXPECT_TRUE(Documents::received.empty());
  // The current trial has no channels: no trial is made, and the new document is closed.
  cls->m_dSampleRate = 1000;
  data->getTrialqv(0)->allocateChannels(0);
  ASSERT_EQ(data->getTrialqv(0)->getTotalChannel(), 0);
  for (int replace : {1, 0}) {
    testsupport::setChecked(dlg, CDlgCutSelect::IDC_REPLACE, replace);
    clickButton(dlg, IDOK);
  }
  EXPECT_EQ(Documents::made, 2);
  EXPECT_EQ(doc.closes, 2);
  EXPECT_TRUE(Documents::received.empty());
  CArrayMEDataSetqv empty;
  EXPECT_EQ(face.showDlgSelectCutSettings(&empty, nullptr, &Documents::make, &Documents::take), 0);
  EXPECT_EQ(u8(boxes.last()), "There is no data!");
}

}  // namespace
