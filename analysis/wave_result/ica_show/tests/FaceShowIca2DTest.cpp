// The ICA component viewer and its selection dialog: the facade made once, an empty ICA facade
// for a trial without results, the lists of shown and hidden components, moving items, applying
// by name, Show All, and the zoom and scale taken from the controls.
#include "analysis/wave_result/ica_show/FaceShowIca2D.h"

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/wave_result/ica_show/DrawIcaWave.h"
#include "analysis/wave_result/ica_show/tests/ManyComponents.h"
#include "display/wave2d/WaveFit.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "outside/me_ica_data/DlgIcaManager.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgPenSetup.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

struct Fixture {
  explicit Fixture(bool withIca = true) {
    data = new CMEGDataqv;
    wavetest::makeMemoryDataset(*data, 3, 300, [](int, int c, INT64 t) { return c + 0.01 * t; });
    list.addNewData(data);
    if (!withIca) return;
    face = static_cast<CFaceIcaqv*>(data->getTrialqv(0)->getFaceIca(1));
    std::vector<double> m(16, 0.0), y(4 * 100, 1.0);
    for (int i = 0; i < 4; ++i) m[i * 5] = 1.0;
    double* mr[4] = {&m[0], &m[4], &m[8], &m[12]};
    double* yr[4] = {&y[0], &y[100], &y[200], &y[300]};
    entry = new CTrialIcaDataqv;
    EXPECT_EQ(entry->addIcaData(4, 4, 100, mr, mr, yr), 1);
    // Components 1 and 3 share a name.
    entry->components[1].name = CString("Eye");
    entry->components[3].name = CString("Eye");
    entry->components[2].showFlag = 0;
    entry->components[3].showFlag = 0;
    face->appendIcaData(entry);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceIcaqv* face = nullptr;
  CTrialIcaDataqv* entry = nullptr;
};

TEST(FaceShowIca2D, ViewerIsMadeOnceAndMakesAnEmptyIcaFacade) {
  Fixture f(false);
  CFaceShowIca2Dqv show;
  EXPECT_EQ(f.data->getTrialqv(0)->getFaceIca(0), nullptr);
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer* viewer = show.getViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->IsWindowVisible());
  EXPECT_EQ(afxui::iconResourceId(viewer->GetIcon(TRUE)), 24001u);
  EXPECT_NE(f.data->getTrialqv(0)->getFaceIca(0), nullptr);
  EXPECT_EQ(viewer->icaAtShow, f.data->getTrialqv(0)->getFaceIca(0));
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  EXPECT_EQ(show.getViewer(), viewer);

  // An empty list: the data combo says so and is disabled.
  CArrayMEDataSetqv empty;
  ASSERT_EQ(show.showDlgIcaWave(&empty), 1);
  EXPECT_EQ(itemsOf(*viewer, CDlgIcaWaveViewer::IDC_DATASETS), std::vector<CString>{CString("No Data")});
  EXPECT_FALSE(viewer->datasets.IsWindowEnabled());
}

TEST(FaceShowIca2D, ZoomAndScaleComeFromTheControls) {
  Fixture f;
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer& v = *show.getViewer();
  typeInto(v, CDlgIcaWaveViewer::IDC_ZOOM, CString("2.5"));
  typeInto(v, CDlgIcaWaveViewer::IDC_SCALE, CString("0"));
  clickButton(v, CDlgIcaWaveViewer::IDC_REFRESH);
  EXPECT_EQ(f.face->amplitudeFactor, 2.5);
  // A scale of 0 is kept in range.
  EXPECT_EQ(show.getDrawer()->pixelsPerSample, 1e-4);
  clickButton(v, CDlgIcaWaveViewer::IDC_SHOW_ALL);
  for (const CChnlIcaData& c : f.entry->components) EXPECT_EQ(c.showFlag, 1);
}

// ICA data open on the whole trial: in every layout the last sample lands on the traces, near
// their right end; a scale set by the user stays when the same data are shown again, and data
// computed anew open on the whole trial again.
TEST(FaceShowIca2D, TheDefaultWindowShowsTheWholeTrial) {
  Fixture f;
  CFaceShowIca2Dqv show;
  for (int mode : {1, 0, 2}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
    CDlgIcaWaveViewer& v = *show.getViewer();
    CDrawIcaWaveqv& d = *show.getDrawer();
    d.displayMode = mode;
    v.fittedData = nullptr;  // as if shown for the first time in this layout
    d.setDrawBeginSampleIDX(40);
    ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
    CRect client;
    v.view.GetClientRect(&client);
    const INT64 n = f.entry->getTotalSample();
    const INT64 values = d.showValues ? d.valueWidth : 0;
    INT64 left = d.nameWidth, width = client.Width() - d.nameWidth;
    if (mode != 0) {
      const INT64 from = mode == 1 ? 0 : client.right / (d.displayColumn + 1);
      width = (client.right - from) / d.displayColumn - d.nameWidth - d.columnGap - values;
      left = from + d.nameWidth;
    }
    EXPECT_EQ(d.beginSample, 0);
    EXPECT_EQ(v.scaleValue, d.pixelsPerSample);
    const double last = static_cast<double>(left) + static_cast<double>(n - 1) * d.pixelsPerSample;
    EXPECT_LE(last, static_cast<double>(left + width));
    EXPECT_GE(last, static_cast<double>(left) + 0.9 * static_cast<double>(width));
  }
  CDrawIcaWaveqv& d = *show.getDrawer();
  d.pixelsPerSample = 4.0;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  EXPECT_EQ(d.pixelsPerSample, 4.0);
  std::vector<double> m(4, 1.0), y(2 * 50, 1.0);
  double* mr[2] = {&m[0], &m[2]};
  double* yr[2] = {&y[0], &y[50]};
  ASSERT_EQ(f.entry->addIcaData(2, 2, 50, mr, mr, yr), 1);
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  EXPECT_NE(d.pixelsPerSample, 4.0);
}

TEST(FaceShowIca2D, SpinsModesDragsAndTheScrollBar) {
  Fixture f;
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer& v = *show.getViewer();
  CDrawIcaWaveqv& d = *show.getDrawer();
  // One pixel a sample, as typed by the user.
  typeInto(v, CDlgIcaWaveViewer::IDC_SCALE, CString("1"));
  clickButton(v, CDlgIcaWaveViewer::IDC_REFRESH);
  // The up arrow doubles, the down arrow halves.
  pressSpin(v, CDlgIcaWaveViewer::IDC_ZOOM_SPIN, true);
  EXPECT_EQ(f.face->amplitudeFactor, 2.0);
  pressSpin(v, CDlgIcaWaveViewer::IDC_ZOOM_SPIN, false);
  pressSpin(v, CDlgIcaWaveViewer::IDC_ZOOM_SPIN, false);
  EXPECT_EQ(f.face->amplitudeFactor, 0.5);
  pressSpin(v, CDlgIcaWaveViewer::IDC_SCALE_SPIN, false);
  EXPECT_EQ(d.pixelsPerSample, 0.5);
  pressSpin(v, CDlgIcaWaveViewer::IDC_SCALE_SPIN, true);
  EXPECT_EQ(d.pixelsPerSample, 1.0);

  // Normal: a press and a drag over the trace select from the press to the release.
  d.displayMode = 0;
  v.view.Invalidate(FALSE);
  pumpUntil([] { return false; }, 20);
  const int x0 = static_cast<int>(d.nameWidth);
  ASSERT_TRUE(afxui::input::mouseDown(v.view, CPoint(x0 + 10, 50)));
  ASSERT_TRUE(afxui::input::mouseMove(v.view, CPoint(x0 + 30, 50)));
  ASSERT_TRUE(afxui::input::mouseUp(v.view, CPoint(x0 + 30, 50)));
  int64_t first = 0, last = 0;
  f.entry->getSelect(first, last);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 30);

  // "<-->": a drag of 25 pixels to the left moves the begin by the samples of 2 pixels.
  d.setDrawBeginSampleIDX(50);
  clickButton(v, CDlgIcaWaveViewer::IDC_DRAG);
  EXPECT_EQ(v.view.mouseMode, 2);
  ASSERT_TRUE(afxui::input::mouseDown(v.view, CPoint(200, 60)));
  ASSERT_TRUE(afxui::input::mouseMove(v.view, CPoint(175, 60)));
  ASSERT_TRUE(afxui::input::mouseUp(v.view, CPoint(175, 60)));
  EXPECT_EQ(d.beginSample, 52);
  // "v--^": a drag of 30 pixels down moves the baseline by 3.
  clickButton(v, CDlgIcaWaveViewer::IDC_BASELINE);
  const INT64 base = d.baseLineY;
  ASSERT_TRUE(afxui::input::mouseDown(v.view, CPoint(200, 60)));
  ASSERT_TRUE(afxui::input::mouseMove(v.view, CPoint(200, 90)));
  ASSERT_TRUE(afxui::input::mouseUp(v.view, CPoint(200, 90)));
  EXPECT_EQ(d.baseLineY, base + 3);
  clickButton(v, CDlgIcaWaveViewer::IDC_NORMAL);
  EXPECT_EQ(v.view.mouseMode, 0);

  // The scroll bar maps its range onto the longest component (100 samples).
  scrollBar(v, CDlgIcaWaveViewer::IDC_SCROLL, SB_LEFT);
  EXPECT_EQ(d.beginSample, 0);
  scrollBar(v, CDlgIcaWaveViewer::IDC_SCROLL, SB_THUMBPOSITION, v.scrollWidth / 2);
  EXPECT_EQ(d.beginSample, 50);
}

TEST(FaceShowIca2D, MouseModesShowTheirCursorsOverTheView) {
  Fixture f;
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer& v = *show.getViewer();
  const struct {
    int button;
    UINT cursor;  // 0: the view's own
  } cases[] = {{CDlgIcaWaveViewer::IDC_DRAG, 110},
               {CDlgIcaWaveViewer::IDC_BASELINE, 114},
               {CDlgIcaWaveViewer::IDC_MEASURE, 226},
               {CDlgIcaWaveViewer::IDC_NORMAL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    clickButton(v, c.button);
    ASSERT_TRUE(afxui::input::pointAt(v, CDlgIcaWaveViewer::IDC_VIEW));
    const HCURSOR shown = afxui::input::cursorOver(v, CDlgIcaWaveViewer::IDC_VIEW);
    EXPECT_EQ(shown ? afxui::cursorResourceId(shown) : 0u, c.cursor);
  }
}

TEST(FaceShowIca2D, MeasureLinesGiveTheLatencyInItsUnit) {
  // The dataset's sample k lies at k ms; the selection's end plus the offset gives the latency.
  struct Case {
    INT64 offset;
    const char* header;
    const char* latency;
  } cases[] = {{450, "Name,ID,Lms, Min,Mean,Max,RMS:", "500.000000"}, {1450, "Name,ID,Lsec, Min,Mean,Max,RMS:", "1.500000"}};
  for (const Case& c : cases) {
    Fixture f;
    // A dataset long enough for both latencies.
    f.data->getMEGRecordInfoqv()->samplesPerTrial = 3000;
    f.entry->sampleOffset = c.offset;
    CFaceShowIca2Dqv show;
    ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
    CDlgIcaWaveViewer& v = *show.getViewer();
    CDrawIcaWaveqv& d = *show.getDrawer();
    d.displayMode = 0;
    typeInto(v, CDlgIcaWaveViewer::IDC_SCALE, CString("1"));
    clickButton(v, CDlgIcaWaveViewer::IDC_REFRESH);
    clickButton(v, CDlgIcaWaveViewer::IDC_MEASURE);
    const int x0 = static_cast<int>(d.nameWidth);
    ASSERT_TRUE(afxui::input::mouseDown(v.view, CPoint(x0 + 20, 50)));
    ASSERT_TRUE(afxui::input::mouseMove(v.view, CPoint(x0 + 50, 50)));
    ASSERT_TRUE(afxui::input::mouseUp(v.view, CPoint(x0 + 50, 50)));
    const std::string text = v.results.getInfo().toUtf8();
    EXPECT_EQ(v.view.mouseMode, 11);
    int64_t first = 0, last = 0;
    f.entry->getSelect(first, last);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(last, 50);
    EXPECT_NE(text.find(c.header), std::string::npos) << text;
    EXPECT_NE(text.find(c.latency), std::string::npos) << text;
  }
}

TEST(FaceShowIca2D, ManagerButtonOpensTheManagerThatShowsEntriesInThisViewer) {
  MessageBoxRecorder boxes;
  Fixture f;
  auto* second = new CTrialIcaDataqv(*f.entry);
  second->name = CString("Second");
  f.face->appendIcaData(second);
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer& viewer = *show.getViewer();
  clickButton(viewer, CDlgIcaWaveViewer::IDC_MANAGER);
  CDlgIcaManager* manager = f.face->getManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsWindowVisible());
  // The viewer gave the manager its "Show in Viewer" and its busy test.
  clickListRow(*manager, CDlgIcaManager::IDC_ENTRIES, 1);
  viewer.ShowWindow(SW_HIDE);
  clickButton(*manager, CDlgIcaManager::IDC_SHOW);
  EXPECT_TRUE(viewer.IsWindowVisible());
  EXPECT_EQ(f.face->getIcaData(-1), second);
  EXPECT_EQ(boxes.count(), 0u);
  f.data->setProcessing(1);
  EXPECT_TRUE(f.face->managerHost.isBusy());
  f.data->setProcessing(0);

  // Data of a trial that is not the current one are not shown in its place.
  CFaceIcaqv lone;
  lone.appendIcaData(new CTrialIcaDataqv(*f.entry));
  show.bindIcaManager(&lone, &f.list);
  EXPECT_EQ(lone.managerHost.showEntry(lone, 0), 0);
  EXPECT_EQ(boxes.last(), CString("The trial of these ICA data is not the current trial: please make it current first."));
}

// The window's menu reaches the selection and show commands: each entry, sent as the command it
// names, acts on the current ICA data.
TEST(FaceShowIca2D, MenuCommandsActOnTheCurrentIcaData) {
  Fixture f;
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer& viewer = *show.getViewer();
  CMenu* menu = viewer.GetMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetMenuItemCount(), 3);
  struct Entry {
    int popup, position;
    UINT id;
    const char* text;
  } entries[] = {{1, 0, 32771, "Remove Select"}, {2, 0, 32772, "Show All"}, {2, 1, 32773, "Hide Select ICA"}};
  const char* titles[] = {"File", "Edit", "View"};
  for (int i = 0; i < 3; ++i) {
    CString title;
    menu->GetMenuString(i, title, MF_BYPOSITION);
    EXPECT_EQ(title, CString(titles[i]));
  }
  UINT ids[3] = {};
  for (int i = 0; i < 3; ++i) {
    CMenu* popup = menu->GetSubMenu(entries[i].popup);
    ASSERT_NE(popup, nullptr);
    ids[i] = popup->GetMenuItemID(entries[i].position);
    EXPECT_EQ(ids[i], entries[i].id);
    CString text;
    popup->GetMenuString(ids[i], text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(entries[i].text));
  }

  // Remove Select shrinks the selection to its first sample.
  ASSERT_EQ(f.entry->setSelect(20, 60), 1);
  viewer.SendMessage(WM_COMMAND, ids[0], 0);
  int64_t first = -1, last = -1;
  EXPECT_EQ(f.entry->getSelect(first, last), 1);
  EXPECT_EQ(first, 20);
  EXPECT_EQ(last, 20);
  // Hide Select ICA hides the current component, Show All shows every one again.
  f.entry->currentComponent = 1;
  viewer.SendMessage(WM_COMMAND, ids[2], 0);
  EXPECT_EQ(f.entry->components[1].showFlag, 0);
  EXPECT_EQ(f.entry->components[0].showFlag, 1);
  viewer.SendMessage(WM_COMMAND, ids[1], 0);
  for (const CChnlIcaData& c : f.entry->components) EXPECT_EQ(c.showFlag, 1);
}

TEST(FaceShowIca2D, SetPenEditsTheTracePenAndACancelPutsTheOldOneBack) {
  Fixture f;
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer& viewer = *show.getViewer();
  CPen& pen = show.getDrawer()->tracePen;
  const LOGPEN before = pen.logPen();
  // Width 5 confirmed, then width 3 chosen and cancelled: the pen stays at 5.
  struct Case {
    const char* what;
    int widthItem;
    UINT key;
    LONG width;
  } cases[] = {{"confirmed", 4, VK_RETURN, 5}, {"cancelled", 2, VK_ESCAPE, 5}};
  for (const Case& c : cases) {
    DialogScript script;
    script.then([&](CDialog& d) {
      chooseItem(d, IDC_PEN_WIDTH, c.widthItem);
      EXPECT_EQ(pen.logPen().lopnWidth.x, c.widthItem + 1) << c.what;  // live while the dialog is open
      pressKey(d, 0, c.key);
    });
    clickButton(viewer, CDlgIcaWaveViewer::IDC_SET_PEN);
    EXPECT_EQ(script.runs(), 1) << c.what;
    EXPECT_EQ(pen.logPen().lopnWidth.x, c.width) << c.what;
    EXPECT_EQ(pen.logPen().lopnColor, before.lopnColor) << c.what;
  }
  // Without current ICA data the pen dialog does not open.
  f.face->cleanAll();
  DialogScript none;
  clickButton(viewer, CDlgIcaWaveViewer::IDC_SET_PEN);
  EXPECT_EQ(none.runs(), 0);
}

TEST(DlgIcaSelect, ListsMoveAndApplyByName) {
  Fixture f;
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  DialogScript script;
  script.then([&](CDialog& dialog) {
    auto& d = static_cast<CDlgIcaSelect&>(dialog);
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 24001u);
    EXPECT_EQ(itemsOf(d, CDlgIcaSelect::IDC_INCLUDED), (std::vector<CString>{CString("ICA 1"), CString("Eye")}));
    EXPECT_EQ(itemsOf(d, CDlgIcaSelect::IDC_EXCLUDED), (std::vector<CString>{CString("ICA 3"), CString("Eye")}));
    EXPECT_EQ(itemsOf(d, CDlgIcaSelect::IDC_GROUP), std::vector<CString>{CString("All")});
    // Select "ICA 3" in the excluded list and Add it: it moves with its item data.
    focusControl(d, CDlgIcaSelect::IDC_INCLUDED);
    EXPECT_EQ(d.addToIncluded, 0);
    EXPECT_EQ(afxui::iconResourceId(d.addButton.GetIcon()), 3081u) << "the arrow towards the excluded list";
    focusControl(d, CDlgIcaSelect::IDC_EXCLUDED);
    EXPECT_EQ(d.addToIncluded, 1);
    EXPECT_EQ(afxui::iconResourceId(d.addButton.GetIcon()), 3082u) << "the arrow towards the included list";
    selectRows(d, CDlgIcaSelect::IDC_EXCLUDED, {0});
    clickButton(d, CDlgIcaSelect::IDC_ADD);
    EXPECT_EQ(itemsOf(d, CDlgIcaSelect::IDC_INCLUDED),
              (std::vector<CString>{CString("ICA 1"), CString("Eye"), CString("ICA 3")}));
    EXPECT_EQ(d.included.GetItemData(2), 2u);
    EXPECT_EQ(d.selCapacity, 4) << "room for every item of both lists";
    EXPECT_EQ(d.selCount, 1);
    // Double-clicking "ICA 1" in the included list moves it back.
    doubleClickRow(d, CDlgIcaSelect::IDC_INCLUDED, 0);
    EXPECT_EQ(itemsOf(d, CDlgIcaSelect::IDC_EXCLUDED), (std::vector<CString>{CString("Eye"), CString("ICA 1")}));
    clickButton(d, IDOK);
  });
  clickButton(*show.getViewer(), CDlgIcaWaveViewer::IDC_SELECT);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(script.unfinished(), 0);
  // Both components named "Eye" are shown by one included item of that name.
  const int expected[4] = {0, 1, 1, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.entry->components[i].showFlag, expected[i]) << i;

  // Cancel leaves the flags.
  script.then([&](CDialog& dialog) { clickButton(dialog, IDCANCEL); });
  clickButton(*show.getViewer(), CDlgIcaWaveViewer::IDC_SELECT);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.entry->components[i].showFlag, expected[i]) << i;
}

}  // namespace

namespace {

// The viewer opens on new ICA data readable: the selection on the first sample (no inverted
// picture), rows a text line apart in the columns that hold them, the whole trial across, and
// the zoom field showing the amplitude fitted from the components; made larger, the window
// keeps the whole trial across its wider traces and the amplitude relative to its rows.
TEST(FaceShowIca2D, OpensReadableAndAResizeKeepsTheFit) {
  constexpr int kSamples = 400;
  icatest::ManyComponents f(48, kSamples);
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  CDlgIcaWaveViewer& v = *show.getViewer();
  CDrawIcaWaveqv& d = *show.getDrawer();
  int64_t first = -1, last = -1;
  f.entry->getSelect(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  CClientDC dc(&v.view);
  EXPECT_GE(d.rowHeight, wave2d::textLineHeight(&dc, d.font));
  EXPECT_EQ(d.displayMode, 1);
  EXPECT_EQ(std::min(48, d.rowsPerColumn * d.displayColumn), 48) << d.displayColumn << " columns";
  EXPECT_NE(f.face->amplitudeFactor, 1.0);
  EXPECT_EQ(v.zoomValue, f.face->amplitudeFactor);
  EXPECT_EQ(v.scaleValue, d.pixelsPerSample);
  // Where the last sample lies on the trace (it is drawn while it lies on it).
  const auto across = [&] { return (kSamples - 1) * d.pixelsPerSample / (d.columnWidth - d.valueWidth); };
  EXPECT_LE(across(), 1.0);
  EXPECT_GE(across(), 0.98);
  const double zoom = f.face->amplitudeFactor, scale = d.pixelsPerSample;
  const int rowHeight = d.rowHeight;

  v.MoveWindow(0, 0, 1400, 900);
  pumpUntil([] { return false; }, 50);
  EXPECT_GT(d.pixelsPerSample, scale);
  EXPECT_LE(across(), 1.0);
  EXPECT_GE(across(), 0.97);
  EXPECT_NEAR(f.face->amplitudeFactor / zoom, static_cast<double>(d.rowHeight) / rowHeight, 0.02);
  EXPECT_EQ(v.scaleValue, d.pixelsPerSample);
  EXPECT_EQ(v.zoomValue, f.face->amplitudeFactor);
}

// The trial, layout and column boxes as the wave-result viewer fills them; a column count the
// user chooses stays when the window changes, and the whole trial stays across.
TEST(FaceShowIca2D, TrialLayoutAndColumnBoxes) {
  using V = CDlgIcaWaveViewer;
  icatest::ManyComponents f(12, 300);
  CFaceShowIca2Dqv show;
  ASSERT_EQ(show.showDlgIcaWave(&f.list), 1);
  V& v = *show.getViewer();
  CDrawIcaWaveqv& d = *show.getDrawer();
  EXPECT_EQ(itemsOf(v, V::IDC_TRIALS), std::vector<CString>{f.data->getTrialFileName(0)});
  EXPECT_EQ(selectionOf(v, V::IDC_TRIALS), 0);
  EXPECT_EQ(itemsOf(v, V::IDC_MODE), (std::vector<CString>{CString("Overlay"), CString("Column")}));
  EXPECT_EQ(selectionOf(v, V::IDC_MODE), 1);
  const std::vector<CString> columns = itemsOf(v, V::IDC_COLUMNS);
  ASSERT_EQ(columns.size(), 7u);
  EXPECT_EQ(columns[0], CString("1 Column"));
  EXPECT_EQ(columns[2], CString("3 Columns"));
  EXPECT_EQ(selectionOf(v, V::IDC_COLUMNS), d.displayColumn - 1);

  chooseItem(v, V::IDC_COLUMNS, 2);
  EXPECT_EQ(d.displayColumn, 3);
  EXPECT_EQ(d.autoColumns, 0);
  // The last sample is drawn while it lies on the trace.
  const auto lastX = [&] { return (300 - 1) * d.pixelsPerSample; };
  EXPECT_LE(lastX(), d.columnWidth - d.valueWidth);
  EXPECT_GE(lastX(), 0.97 * (d.columnWidth - d.valueWidth - 1));
  v.MoveWindow(0, 0, 1300, 700);
  pumpUntil([] { return false; }, 50);
  EXPECT_EQ(d.displayColumn, 3);
  EXPECT_LE(lastX(), d.columnWidth - d.valueWidth);
  EXPECT_GE(lastX(), 0.97 * (d.columnWidth - d.valueWidth - 1));

  chooseItem(v, V::IDC_MODE, 0);
  EXPECT_EQ(d.displayMode, 0);
  EXPECT_EQ(itemsOf(v, V::IDC_COLUMNS), std::vector<CString>{CString("All")});
  CRect client;
  v.view.GetClientRect(&client);
  EXPECT_LE((300 - 1) * d.pixelsPerSample, client.Width() - d.nameWidth);
  EXPECT_GE((300 - 1) * d.pixelsPerSample, 0.97 * (client.Width() - d.nameWidth - 1));
  chooseItem(v, V::IDC_MODE, 1);
  EXPECT_EQ(selectionOf(v, V::IDC_COLUMNS), 2);
}

}  // namespace
