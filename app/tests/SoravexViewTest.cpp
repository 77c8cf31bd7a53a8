// The document's view driven offscreen: what a paint draws and when the display facade is asked
// to draw, the mouse by work mode, keys, the right-click menu, the movie, trials dragged between
// documents, and that the edit, filter and time-domain commands change the dataset.
#include "analysis/pattern_detect/FaceWavePatternDetect.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"
#include "analysis/wave_result/show/FaceShowCommonWaveAnalyzeResult.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "app/SoravexView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/DC.h"
#include "afxui/DocTemplate.h"
#include "afxui/FrameInput.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "afxui/WndClass.h"
#include "afxui/Ui.h"
#include "analysis/data_edit/DlgDataSetTrialClassification.h"
#include "analysis/data_process/DlgMEGFilterMoveAvrgSettings.h"
#include "analysis/data_process/DlgMegFiltButterworthSettings.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/MultiFilterAnalyses.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "afxui/Cursor.h"
#include "analysis/high_order_gradients/HighOrderGradientsFace.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "app/DlgToolbarShowSetting.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "app/SoravexViewMovieSettings.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "render3d/meg_render_contour_map_3d_gl/ContMapWindows.h"
#include "app/tests/ProgramFixture.h"
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "testsupport/TestSupport.h"

namespace {

using proctest::kMeg;

using programtest::Probe;

// Four MEG channels of `samples` samples, channel c a sine of c + 1 Hz on an offset of c + 1.
CMEGDataqv* waveDataset(int trials = 1, INT64 samples = 3000) {
  const proctest::Wave wave = [](int t, int c, INT64 i) { return c + 1 + t + std::sin(0.002 * M_PI * (c + 1) * i); };
  auto made = proctest::makeDataset(trials, {kMeg, kMeg, kMeg, kMeg}, samples, 1000.0, 200, wave);
  CMEGDataqv* data = made.release();
  for (int c = 0; c < 4; ++c) {
    CString name;
    name.Format("MLC%02d", c + 1);
    data->getMDTrial(0)->setChannelName(name, c, false);
  }
  data->setSessionName(CString("waves"));
  return data;
}

class ViewTest : public programtest::ProgramFixture {
 protected:
  void TearDown() override {
    CSoravexView04Group::clearDragSource();
    close();
  }
  // The active document with a dataset of waves, fitted to its view and painted once.
  CMEGDataqv* loadWaves(int trials = 1) {
    CSoravexDocqv* doc = activeDoc();
    CMEGDataqv* data = waveDataset(trials);
    doc->addNewDataset(data);
    main().refreshDisplayBar(doc, TRUE);
    CRect rect;
    activeView()->GetClientRect(&rect);
    doc->getShow2DFace()->autoFitView(rect, doc->getDatasetList(), true, true);
    paint();
    return data;
  }
  CBitmap& paint(CSoravexViewqv* view = nullptr) {
    EXPECT_TRUE(afxui::renderWindow(view ? view : activeView(), shot));
    return shot;
  }
  CMEGDrawqv* drawer() { return activeDoc()->getShow2DFace()->getMegDrawqv(); }
  // The waves overlaid at one pixel a sample, drawn from `begin`.
  void showOverlayFrom(INT64 begin) {
    activeDoc()->getShow2DFace()->setDisplayMode(0);
    drawer()->timeScale = 1.0;
    drawer()->beginSample = begin;
    paint();
  }
  // A client point over the waveforms, and the sample the display says lies under it.
  CPoint waveformPoint(int x) {
    CRect rect;
    activeView()->GetClientRect(&rect);
    return CPoint(x, rect.Height() / 2);
  }
  INT64 sampleAt(CPoint point) {
    CRect rect;
    activeView()->GetClientRect(&rect);
    int area = 1;
    return activeDoc()->getShow2DFace()->getSampleID4Mouse(nullptr, point, rect, area);
  }

  CBitmap shot;
};

int darkPixels(const CBitmap& b, int width, int height) {
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) n += (b.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

TEST_F(ViewTest, APaintShowsAStatusLineOrCopiesTheBuffersAndDrawsOnlyWhatChanged) {
  CSoravexViewqv* view = activeView();
  ASSERT_TRUE(view);
  // No dataset: a white page with one line of text at its top, nothing asked of the display.
  paint();
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(shot.pixel(client.Width() - 2, client.Height() - 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_GT(darkPixels(shot, client.Width(), 14), 20) << "the no-data line";
  EXPECT_EQ(darkPixels(shot, client.Width(), client.Height()) , darkPixels(shot, client.Width(), 20));
  EXPECT_EQ(view->m_nDrawn, 0);

  CMEGDataqv* data = loadWaves();
  EXPECT_EQ(view->m_nDrawMain, 1);
  EXPECT_EQ(view->m_nDrawSelect, 1);
  // (The column layout's buffers leave the row scroll bar's strip at the right.)
  EXPECT_EQ(view->drawBufferSize(), CSize(view->drawingRect().Width(), client.Height()));
  struct Step {
    const char* what;
    std::function<void()> change;
    int main, select, full;
  } steps[] = {
      {"nothing changed: a copy", [] {}, 0, 0, 0},
      {"the selection changed", [&] { view->invalidateAll(); }, 0, 1, 0},
      {"the data changed", [&] { view->invalidateData(); }, 1, 1, 0},
      {"another window moved the drawer", [&] { drawer()->beginSample += 7; }, 1, 1, 0},
      {"optimised drawing off: everything at once", [&] { ASSERT_TRUE(command(378)); }, 0, 0, 1},
      {"and again on", [&] { ASSERT_TRUE(command(378)); }, 1, 1, 0},
  };
  for (const Step& s : steps) {
    const int m = view->m_nDrawMain, sel = view->m_nDrawSelect, f = view->m_nDrawFull;
    s.change();
    paint();
    EXPECT_EQ(view->m_nDrawMain - m, s.main) << s.what;
    EXPECT_EQ(view->m_nDrawSelect - sel, s.select) << s.what;
    EXPECT_EQ(view->m_nDrawFull - f, s.full) << s.what;
  }
  EXPECT_EQ(probe(378).checked, 1);

  // A resize makes buffers of the new size at the next paint, which draws the waveforms again.
  const int m = view->m_nDrawMain;
  const CRect before = client;
  view->GetParentFrame()->MoveWindow(0, 0, client.Width() + 120, client.Height() + 60);
  afxui::processEvents();
  view->GetClientRect(&client);
  ASSERT_NE(client.Width(), before.Width());
  paint();
  EXPECT_EQ(view->drawBufferSize(), CSize(view->drawingRect().Width(), client.Height()));
  EXPECT_EQ(view->m_nDrawMain, m + 1);
  // The resize registered the view with the dataset, whose workers repaint it.
  ASSERT_EQ(data->getViewers().GetSize(), 1);
  EXPECT_EQ(data->getViewers().GetAt(0), static_cast<void*>(static_cast<CWnd*>(view)));

  // While a worker changes the dataset only the status line is drawn; the buffers stay.
  data->setProcessing(1);
  const int drawn = view->m_nDrawn;
  view->invalidateData();
  paint();
  EXPECT_EQ(view->m_nDrawn, drawn);
  EXPECT_EQ(view->drawBufferSize(), CSize(view->drawingRect().Width(), client.Height()));
}

TEST_F(ViewTest, RefreshNeverTakesTheDatasetFromARunningWorker) {
  CMEGDataqv* data = loadWaves();
  data->setProcessing(1);
  boxes.answer(IDYES);
  ASSERT_TRUE(command(328));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("MEG data processing in progress...")}));
  EXPECT_EQ(data->getProcessing(), 1);
  // Once the worker is done the view draws again.
  data->setProcessing(0);
  const int drawn = activeView()->m_nDrawn;
  activeView()->invalidateData();
  paint();
  EXPECT_EQ(activeView()->m_nDrawn, drawn + 1);
}

TEST_F(ViewTest, TheMouseSelectsMovesAndScalesByWorkMode) {
  CMEGDataqv* data = loadWaves();
  CSoravexViewqv* view = activeView();
  CSoravexDocqv* doc = activeDoc();
  showOverlayFrom(100);
  // Mode 0: the selection begins where the button went down and ends under the mouse; left of
  // its begin it is the one sample under the mouse.
  const CPoint down = waveformPoint(200), right = waveformPoint(260), left = waveformPoint(120);
  const INT64 s0 = sampleAt(down), s1 = sampleAt(right), s2 = sampleAt(left);
  ASSERT_LT(s0, s1);
  ASSERT_LT(s2, s0);
  ASSERT_TRUE(afxui::input::mouseDown(*view, down));
  INT64 b = 0, e = 0;
  data->getSelect(b, e);
  EXPECT_EQ(b, s0);
  EXPECT_EQ(e, s0);
  ASSERT_TRUE(afxui::input::mouseMove(*view, right));
  data->getSelect(b, e);
  EXPECT_EQ(b, s0);
  EXPECT_EQ(e, s1);
  ASSERT_TRUE(afxui::input::mouseMove(*view, left));
  data->getSelect(b, e);
  EXPECT_EQ(b, s2);
  EXPECT_EQ(e, s2);
  ASSERT_TRUE(afxui::input::mouseUp(*view, left));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  // Mode 2: one sample for every 10 pixels, opposite to the mouse.
  ASSERT_TRUE(command(139));
  EXPECT_EQ(doc->m_nWorkMode, 2);
  struct Move {
    int dx;
    INT64 begin;
  } moves[] = {{-9, 100}, {-10, 101}, {-25, 102}, {+30, 97}};
  for (const Move& m : moves) {
    drawer()->beginSample = 100;
    ASSERT_TRUE(afxui::input::mouseDown(*view, waveformPoint(300)));
    ASSERT_TRUE(afxui::input::mouseMove(*view, waveformPoint(300 + m.dx)));
    EXPECT_EQ(drawer()->beginSample, m.begin) << m.dx;
    ASSERT_TRUE(afxui::input::mouseUp(*view, waveformPoint(300 + m.dx)));
  }
  // Mode 3: the baseline by one unit for every 10 pixels downwards.
  ASSERT_TRUE(command(178));
  const INT64 base = drawer()->baseLineY;
  ASSERT_TRUE(afxui::input::mouseDown(*view, CPoint(300, 100)));
  ASSERT_TRUE(afxui::input::mouseMove(*view, CPoint(300, 125)));
  EXPECT_EQ(drawer()->baseLineY, base + 2);
  ASSERT_TRUE(afxui::input::mouseUp(*view, CPoint(300, 125)));
  ASSERT_TRUE(command(156));
  EXPECT_EQ(doc->m_nWorkMode, 0);
}

TEST_F(ViewTest, ArrowKeysMoveThePageAndTheSelectionWithIt) {
  CMEGDataqv* data = loadWaves();
  CSoravexViewqv* view = activeView();
  drawer()->beginSample = 0;
  paint();
  // Down at the first sample stays there and draws nothing again.
  const int m = view->m_nDrawMain;
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, VK_DOWN));
  paint();
  EXPECT_EQ(drawer()->beginSample, 0);
  EXPECT_EQ(view->m_nDrawMain, m);
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, VK_UP));
  EXPECT_EQ(drawer()->beginSample, 20);
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, VK_DOWN));
  EXPECT_EQ(drawer()->beginSample, 0);
  // Left: the page one sample later, the selection with it; Right back.
  data->setSelect(50, 60);
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, VK_LEFT));
  INT64 b = 0, e = 0;
  data->getSelect(b, e);
  EXPECT_EQ(drawer()->beginSample, 1);
  EXPECT_EQ(b, 51);
  EXPECT_EQ(e, 61);
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, VK_RIGHT));
  data->getSelect(b, e);
  EXPECT_EQ(drawer()->beginSample, 0);
  EXPECT_EQ(b, 50);
  EXPECT_EQ(e, 60);
}

// The document's OpenGL 3D contour map, when its window is shown, is checked again when the
// arrow keys move the selection and, with "Mark Selection", when the current channel
// changes through the channel callback: a threshold typed into it gives way to the one fitted to
// the data.
TEST_F(ViewTest, TheOpenGL3DContourMapFollowsTheKeysAndTheChannel) {
  CMEGDataqv* data = loadWaves();
  // The map places the sensors' values at their coils: four coils on a line, normals along z.
  for (int c = 0; c < 4; ++c) {
    CMDChannelqv* channel = data->getMDTrial(0)->getChannel(c);
    ASSERT_EQ(channel->initSensorInfo(CMEGSensor::hwSquid, 100, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
    CMEGSensorqv* sensor = channel->getMEGSensorqv();
    sensor->setSnsPos(CMEGSensor::hwNone, 0, -30 + 20 * c, 0, 100);
    sensor->setSnsOrn(CMEGSensor::hwNone, 0, 0, 0, 1);
    double* normal = sensor->getCoil(0)->nmlDirXYZW;
    normal[0] = normal[1] = 0;
    normal[2] = 1;
  }
  CSoravexViewqv* view = activeView();
  CSoravexDocqv* doc = activeDoc();
  C3DRendDlgFaceqv* face = doc->get3DRendDlgFace();
  ASSERT_EQ(face->show3DContMapTimeDomain(data, doc->m_cbSetCurrentChannels, nullptr), 1);
  CDlgContMap3DTimedomain* dialog = face->timeDomainDialog();
  ASSERT_NE(dialog, nullptr);
  double& threshold = dialog->m_contMap.map.upperThreshold;
  const double fitted = threshold;
  ASSERT_GT(fitted, 0);

  // A selection made with the mouse or moved by the movie leaves the map alone; the arrow
  // keys refresh it.
  threshold = 42;
  ASSERT_TRUE(afxui::input::mouseDown(*view, waveformPoint(200)));
  ASSERT_TRUE(afxui::input::mouseUp(*view, waveformPoint(200)));
  EXPECT_EQ(threshold, 42);
  doc->m_nMovieStep = 10;
  doc->m_bMovieChangeSelection = 1;
  data->setSelect(150, 160);
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieOnTimer, 0);
  EXPECT_EQ(threshold, 42);

  ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, VK_LEFT));
  EXPECT_NE(threshold, 42);
  EXPECT_GT(threshold, 0);

  // A new current channel: checked again only while "Mark Selection" is ticked.
  threshold = 42;
  ASSERT_NE(doc->m_cbSetCurrentChannels, nullptr);
  doc->m_cbSetCurrentChannels(2, data->getCurrentTrialPt()->getTotalChannel());
  EXPECT_EQ(threshold, 42);
  dialog->m_markSelection = 1;
  doc->m_cbSetCurrentChannels(1, data->getCurrentTrialPt()->getTotalChannel());
  EXPECT_NE(threshold, 42);

  // Hidden, it is left alone.
  testsupport::clickButton(*dialog, IDOK);
  threshold = 42;
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, VK_LEFT));
  EXPECT_EQ(threshold, 42);
}

// The source-scan workspace, while shown, takes the selection as the view changes it: a click
// and a drag in the normal mode and each tick of the movie fit its sensor colours again (to the
// sample at the selection's begin).
TEST_F(ViewTest, TheSourceScanWorkspaceFollowsTheSelection) {
  CMEGDataqv* data = loadWaves();
  CSoravexViewqv* view = activeView();
  CSoravexDocqv* doc = activeDoc();
  showOverlayFrom(100);
  ASSERT_NE(doc->getSourceScanFace()->showDlgSrcScan(doc->getDatasetList(), nullptr, nullptr, nullptr), nullptr);
  const auto mark = [&] {
    CDatasetDisplay d = data->getDisplaySettings();
    d.sensors.colours2D.thresholdPositive = 42;
    data->setDisplaySettings(d);
  };
  const auto fitted = [&] { return data->getDisplaySettings().sensors.colours2D.thresholdPositive != 42; };

  mark();
  ASSERT_TRUE(afxui::input::mouseDown(*view, waveformPoint(200)));
  EXPECT_TRUE(fitted()) << "button down";
  mark();
  ASSERT_TRUE(afxui::input::mouseMove(*view, waveformPoint(260)));
  EXPECT_TRUE(fitted()) << "drag";
  mark();
  ASSERT_TRUE(afxui::input::mouseUp(*view, waveformPoint(260)));
  EXPECT_TRUE(fitted()) << "button up";

  doc->m_nMovieStep = 10;
  doc->m_bMovieChangeSelection = 1;
  data->setSelect(150, 160);
  mark();
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieOnTimer, 0);
  EXPECT_TRUE(fitted()) << "movie";

  // Hidden, it is left alone.
  doc->getSourceScanFace()->window->ShowWindow(SW_HIDE);
  mark();
  ASSERT_TRUE(afxui::input::mouseDown(*view, waveformPoint(200)));
  ASSERT_TRUE(afxui::input::mouseUp(*view, waveformPoint(200)));
  EXPECT_FALSE(fitted());
}

// Each marking command hands the mark list the document's go-to-sample callback, so that
// choosing a class there brings its mark into view, whether or not any other window has handed
// it before.
TEST_F(ViewTest, ChoosingAClassInAMarkListOpenedByAnyMarkingCommandBringsItsMarkIntoView) {
  CMEGDataqv* data = loadWaves();
  CSoravexDocqv* doc = activeDoc();
  CMEGDataEditFaceqv* edit = doc->getDataEditFace();
  showOverlayFrom(0);
  const INT64 markAt = 2500;
  const struct {
    UINT id;
    int lineType;
  } commands[] = {{287, 0}, {161, 1}, {288, 2}, {286, 3}, {383, 4}, {382, 5}, {381, 6}, {361, 6}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.id);
    CMarkerManagerqv* store = data->getShowMarkLineManager(c.lineType);
    ASSERT_NE(store, nullptr);
    store->cleanMarks();
    if (c.id == 361) {
      // The cut selection is the mark.
      data->setSelect(markAt, markAt + 100);
    } else {
      store->newMegMarkerqv(CString("picked"), RGB(255, 0, 0));
      store->getMarker(-1, false)->addClassifyTrial(0, 0, markAt, markAt + 100, 1000.0, 0.0);
    }
    edit->setCbfDatasetTrialSample(nullptr);
    drawer()->beginSample = 0;
    paint();
    ASSERT_LT(drawer()->endSample, markAt);
    ASSERT_TRUE(command(c.id));
    CDlgDataSetTrialClassification* dialog = edit->markDialogs[c.lineType];
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(store->getTotalMarkqv(), 1);
    testsupport::chooseItem(*dialog, CDlgDataSetTrialClassification::IDC_CLASSES, 0);
    paint();
    EXPECT_LE(drawer()->beginSample, markAt);
    EXPECT_GE(drawer()->endSample, markAt);
    EXPECT_GT(drawer()->beginSample, 0);
  }
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

TEST_F(ViewTest, TheRightClickMenuShowsTheTrialsStateAndOnlyWithATrial) {
  CSoravexViewqv* view = activeView();
  std::vector<afxui::PopupMenuEntry> shown;
  UINT choose = 0;
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&](const afxui::PopupMenuRequest& r) {
    shown = r.entries;
    return choose;
  });
  view->SendMessage(WM_CONTEXTMENU, 0, makePointLParam(50, 50));
  EXPECT_TRUE(shown.empty()) << "no menu without a trial";
  CMEGDataqv* data = loadWaves();
  choose = 305;
  view->SendMessage(WM_CONTEXTMENU, 0, makePointLParam(50, 50));
  afxui::processEvents();
  auto entry = [&](UINT id) {
    for (const auto& e : shown)
      if (e.id == id) return e;
    ADD_FAILURE() << "no item " << id;
    return afxui::PopupMenuEntry();
  };
  EXPECT_TRUE(entry(305).checked);
  EXPECT_TRUE(entry(306).checked);
  EXPECT_TRUE(entry(304).checked);
  EXPECT_TRUE(entry(138).enabled);
  // "Good Trial..." chosen: the trial is bad now, and the next menu says so.
  EXPECT_EQ(data->getCurrentTrialPt()->isGoodTrial(), 0);
  choose = 0;
  view->SendMessage(WM_CONTEXTMENU, 0, makePointLParam(50, 50));
  EXPECT_FALSE(entry(305).checked);
  afxui::setPopupMenuHandler(previous);
}

TEST_F(ViewTest, EditCommandsMarkFlagAndHideOnTheCurrentDataset) {
  EXPECT_FALSE(probe(305).enabled);
  EXPECT_FALSE(probe(304).enabled);
  EXPECT_FALSE(probe(307).enabled);
  EXPECT_FALSE(probe(33048).enabled);
  // Without a dataset the marking commands open nothing.
  ASSERT_TRUE(command(287));
  EXPECT_EQ(activeDoc()->getDataEditFace()->markDialogs[0], nullptr);

  CMEGDataqv* data = loadWaves();
  CSoravexDocqv* doc = activeDoc();
  for (UINT id : {305u, 304u, 306u, 307u, 33048u}) EXPECT_TRUE(probe(id).enabled) << id;
  struct Mark {
    UINT id;
    int lineType;
    int mode;  // -1: left as it was
  } marks[] = {{287, 0, 4}, {161, 1, 5}, {288, 2, 6}, {286, 3, 7}, {383, 4, -1}, {382, 5, -1}, {381, 6, -1}};
  for (const Mark& m : marks) {
    doc->m_nWorkMode = 9;
    ASSERT_TRUE(command(m.id));
    EXPECT_EQ(wave2d::markLineType(data), m.lineType) << m.id;
    EXPECT_EQ(doc->m_nWorkMode, m.mode < 0 ? 9 : m.mode) << m.id;
    CDlgDataSetTrialClassification* dialog = doc->getDataEditFace()->markDialogs[m.lineType];
    ASSERT_TRUE(dialog) << m.id;
    EXPECT_TRUE(dialog->IsWindowVisible()) << m.id;
    EXPECT_EQ(dialog->datasetList, doc->getDatasetList()) << m.id;
  }

  // "Good Channel..." makes the current channel bad and hidden in all trials, then good again.
  data->getCurrentTrialPt()->setCurrentChannel(2);
  ASSERT_TRUE(command(304));
  EXPECT_FALSE(data->isGoodChnl4Alltrials(2));
  EXPECT_FALSE(data->isShowChnl4Alltrials(2));
  ASSERT_TRUE(command(304));
  EXPECT_TRUE(data->isGoodChnl4Alltrials(2));
  EXPECT_TRUE(data->isShowChnl4Alltrials(2));
  ASSERT_TRUE(command(306));
  EXPECT_FALSE(data->isShowChnl4Alltrials(2));
  ASSERT_TRUE(command(306));
  // "Hide Bad Channels..." shows the bad ones again first and then flips the flag.
  data->setGoodChnl4Alltrials(1, 0);
  data->setShowChnl4Alltrials(1, 1);
  ASSERT_TRUE(command(307));
  EXPECT_EQ(data->getUseGoodChnlOnly(), 1);
  EXPECT_EQ(probe(307).checked, 1);
  EXPECT_FALSE(data->isShowChnl4Alltrials(1));
  ASSERT_TRUE(command(307));
  EXPECT_EQ(probe(307).checked, 0);

  // The selection becomes a cut segment, shown as marks selected for moving.
  data->setSelect(100, 400);
  doc->m_nWorkMode = 5;
  auto markedPoints = [&] {
    CMarkerManagerqv* cuts = data->getMkManagerSelect4Move();
    int n = 0;
    for (int i = 0; i < cuts->getTotalMarkqv(); ++i) n += cuts->getMarker(i, false)->getTotalTrgMrkPts();
    return n;
  };
  const int segments = markedPoints();
  ASSERT_TRUE(command(361));
  EXPECT_EQ(markedPoints(), segments + 1);
  EXPECT_EQ(wave2d::markLineType(data), 6);
  EXPECT_EQ(doc->m_nWorkMode, 0);
}

TEST_F(ViewTest, FilterCommandsOpenTheProcessingDialogsThatChangeTheDataset) {
  // Nothing opens without data.
  ASSERT_TRUE(command(283));
  EXPECT_EQ(activeDoc()->getDataProcFace()->megFilter, nullptr);
  CMEGDataqv* data = loadWaves();
  CSoravexDocqv* doc = activeDoc();
  CSoravexViewqv* view = activeView();
  ASSERT_TRUE(command(283));
  CMEGFilterqv* filter = doc->getDataProcFace()->megFilter;
  ASSERT_TRUE(filter && filter->dlgMoveAvrgSettings);
  CDlgMEGFilterMoveAvrgSettings& basic = *filter->dlgMoveAvrgSettings;
  EXPECT_TRUE(basic.IsWindowVisible());
  // Only the offsets removed: every channel ends with mean 0, the view draws the new samples.
  for (int id : {CDlgMEGFilterMoveAvrgSettings::IDC_LOW_ON, CDlgMEGFilterMoveAvrgSettings::IDC_HIGH_ON})
    testsupport::setChecked(basic, id, 0);
  const int m = view->m_nDrawMain;
  testsupport::clickButton(basic, CDlgMEGFilterMoveAvrgSettings::IDC_START);
  for (int c = 0; c < 4; ++c) {
    const std::vector<double> y = proctest::samplesOf(*data, 0, c);
    EXPECT_NEAR(proctest::mean(y), 0.0, 1e-9) << c;
  }
  paint();
  EXPECT_EQ(view->m_nDrawMain, m + 1);

  ASSERT_TRUE(command(190));
  ASSERT_TRUE(filter->dlgButterworthSettings);
  EXPECT_TRUE(filter->dlgButterworthSettings->IsWindowVisible());
  ASSERT_TRUE(command(299));
  ASSERT_TRUE(doc->getDataProcFace()->multiFilterAnalyses);
  EXPECT_TRUE(doc->getDataProcFace()->multiFilterAnalyses->dlgMultiFreqBandSettings);
}

TEST_F(ViewTest, ScaleButtonsAndFieldsChangeTheDisplayByExactFactors) {
  CMEGDataqv* data = loadWaves();
  const double zoom = data->getShowZoomUsed();
  ASSERT_TRUE(command(268));
  EXPECT_DOUBLE_EQ(data->getShowZoomUsed(), zoom * 2);
  CString text;
  main().m_amplitude.GetWindowText(text);
  CString expected;
  expected.Format("%f", zoom * 2);
  EXPECT_EQ(text, expected);
  ASSERT_TRUE(command(269));
  EXPECT_DOUBLE_EQ(data->getShowZoomUsed(), zoom);

  const double scale = drawer()->timeScale;
  ASSERT_TRUE(command(267));
  EXPECT_DOUBLE_EQ(drawer()->timeScale, scale * 2);
  ASSERT_TRUE(command(266));
  EXPECT_DOUBLE_EQ(drawer()->timeScale, scale);

  // A typed time scale is taken when it is a number above 0; the view repaints in any case.
  struct Typed {
    const char* text;
    double scale;
  } typed[] = {{"0.5", 0.5}, {"abc", 0.5}, {"", 0.5}, {"0", 0.5}, {"-2", 0.5}, {"2.25", 2.25}};
  CSoravexViewqv* view = activeView();
  for (const Typed& t : typed) {
    main().m_timeScale.SetWindowText(CString(t.text));
    const int m = view->m_nDrawMain;
    main().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDIT_TIME_SCALE, EN_KILLFOCUS),
                       reinterpret_cast<LPARAM>(main().m_timeScale.GetSafeHwnd()));
    EXPECT_DOUBLE_EQ(drawer()->timeScale, t.scale) << t.text;
    paint();
    EXPECT_EQ(view->m_nDrawMain, m + 1) << t.text;
  }
  main().m_amplitude.SetWindowText(CString("0.25"));
  main().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDIT_AMPLITUDE, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(main().m_amplitude.GetSafeHwnd()));
  EXPECT_DOUBLE_EQ(data->getShowZoomMEGSensor(), 0.25);
}

TEST_F(ViewTest, DisplayModeBoxesRefillTheLayoutBox) {
  loadWaves();
  CMEGShow2DFaceqv* show = activeDoc()->getShow2DFace();
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, 1));
  EXPECT_EQ(show->getDisplayMode(), 1u);
  EXPECT_EQ(afxui::input::items(main().m_wndDisplayBar, IDC_BOX_LAYOUT).size(), 7u);
  EXPECT_EQ(afxui::input::items(main().m_wndDisplayBar, IDC_BOX_LAYOUT)[1], CString("2 Columns"));
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_LAYOUT, 3));
  EXPECT_EQ(show->getDisplayColum(), 4);
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, 0));
  EXPECT_EQ(show->getDisplayMode(), 0u);
  EXPECT_EQ(afxui::input::items(main().m_wndDisplayBar, IDC_BOX_LAYOUT),
            (std::vector<CString>{u"All", u"Two Sides", u"Four Regions"}));
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_LAYOUT, 2));
  EXPECT_EQ(show->getMegDrawqv()->getOverlayType(), 2);
}

TEST_F(ViewTest, TheMovieMovesThePageOnEachTickAndAsksAtTheEnds) {
  CMEGDataqv* data = loadWaves();
  CSoravexDocqv* doc = activeDoc();
  CSoravexViewqv* view = activeView();
  doc->m_nMovieVelocity = 100;
  doc->m_nMovieStep = 10;
  doc->m_bMovieChangeSelection = 1;
  // Timer 102 ("Move Backward") moves the page on; the selection keeps its distance to it.
  ASSERT_TRUE(command(118));
  EXPECT_EQ(view->movieTimer(), static_cast<UINT_PTR>(CSoravexViewqv::kMovieOnTimer));
  drawer()->beginSample = 100;
  data->setSelect(150, 160);
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieOnTimer, 0);
  INT64 b = 0, e = 0;
  data->getSelect(b, e);
  EXPECT_EQ(drawer()->beginSample, 110);
  EXPECT_EQ(b, 160);
  EXPECT_EQ(e, 170);
  // A selection beginning at sample 1 stays; the page still moves.
  data->setSelect(1, 5);
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieOnTimer, 0);
  data->getSelect(b, e);
  EXPECT_EQ(drawer()->beginSample, 120);
  EXPECT_EQ(b, 1);
  // "Move Forward" runs timer 101: from sample 5 a step of 10 reaches the begin and asks.
  ASSERT_TRUE(command(117));
  EXPECT_EQ(view->movieTimer(), static_cast<UINT_PTR>(CSoravexViewqv::kMovieBackTimer));
  drawer()->beginSample = 5;
  boxes.clear();
  boxes.answer(IDYES);
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieBackTimer, 0);
  EXPECT_EQ(drawer()->beginSample, 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Reach the begin of data, stop?")}));
  EXPECT_EQ(view->movieTimer(), 0u);
  // At the end the other question.
  ASSERT_TRUE(command(118));
  drawer()->beginSample = data->getTotalSample() - 5;
  boxes.clear();
  boxes.answer(IDNO);
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieOnTimer, 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Reach the end of data, stop?")}));
  EXPECT_NE(view->movieTimer(), 0u);
  ASSERT_TRUE(command(120));
  EXPECT_EQ(view->movieTimer(), 0u);
}

TEST_F(ViewTest, TheMovieSettingsWriteThroughAndCancelPutsThemBack) {
  loadWaves();
  CSoravexDocqv* doc = activeDoc();
  doc->m_nMovieVelocity = 1;
  doc->m_nMovieStep = 10;
  drawer()->ptsPerView = 400;
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    // The velocity's down arrow at 1 keeps 1; "Get" takes half a page; all written through.
    testsupport::pressSpin(dlg, CDlgMovieSettings::IDC_VELOCITY_SPIN, false);
    EXPECT_EQ(testsupport::textOf(dlg, CDlgMovieSettings::IDC_VELOCITY), CString("1"));
    testsupport::pressSpin(dlg, CDlgMovieSettings::IDC_VELOCITY_SPIN, true);
    EXPECT_EQ(doc->m_nMovieVelocity, 2);
    EXPECT_EQ(testsupport::textOf(dlg, CDlgMovieSettings::IDC_PAGE_POINTS), CString("400"));
    testsupport::clickButton(dlg, CDlgMovieSettings::IDC_GET);
    EXPECT_EQ(doc->m_nMovieStep, 200);
    testsupport::typeInto(dlg, CDlgMovieSettings::IDC_STEP, CString("33"));
    EXPECT_EQ(doc->m_nMovieStep, 33);
    testsupport::clickButton(dlg, IDCANCEL);
  });
  script.then([&](CDialog& dlg) {
    testsupport::typeInto(dlg, CDlgMovieSettings::IDC_STEP, CString("25"));
    testsupport::setChecked(dlg, CDlgMovieSettings::IDC_CHANGE_SELECTION, 0);
    testsupport::clickButton(dlg, IDOK);
  });
  ASSERT_TRUE(command(157));
  EXPECT_EQ(doc->m_nMovieVelocity, 1);
  EXPECT_EQ(doc->m_nMovieStep, 10);
  EXPECT_EQ(doc->m_bMovieChangeSelection, 1);
  ASSERT_TRUE(command(157));
  EXPECT_EQ(doc->m_nMovieStep, 25);
  EXPECT_EQ(doc->m_bMovieChangeSelection, 0);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(script.unfinished(), 0);
}

TEST_F(ViewTest, APickedMarkBringsItsSampleToTheMiddleOfThePage) {
  CMEGDataqv* data = loadWaves();
  CSoravexViewqv* view = activeView();
  drawer()->ptsPerView = 500;
  wave2d::setSyncView(data, 1);
  struct Case {
    INT64 sample;
    INT64 begin;
  } cases[] = {{700, 450}, {100, 0}, {data->getTotalSample() + 600, data->getTotalSample() - 250}};
  for (const Case& c : cases) {
    MarkTrigClass point;
    point.ptBegin = c.sample;
    EXPECT_EQ(view->SendMessage(CSoravexViewqv::WM_MARK_PICKED, reinterpret_cast<WPARAM>(&point), 0), 1);
    EXPECT_EQ(drawer()->beginSample, c.begin) << c.sample;
  }
  // A re-sampled dataset places the mark by its latency at the working rate: 500 ms after the
  // trigger is sample (200 + 500) / 1000 x 1000 = 700, whatever sample the point names.
  data->getMEGRecordInfoqv()->resampleRatio = 2;
  MarkTrigClass late;
  late.ptBegin = 1500;
  late.timeBegin = 500.0;
  EXPECT_EQ(view->SendMessage(CSoravexViewqv::WM_MARK_PICKED, reinterpret_cast<WPARAM>(&late), 0), 1);
  EXPECT_EQ(drawer()->beginSample, 450);
  data->getMEGRecordInfoqv()->resampleRatio = 1;
  view->SendMessage(CSoravexViewqv::WM_MARK_PICKED, reinterpret_cast<WPARAM>(&late), 0);
  EXPECT_EQ(drawer()->beginSample, 1250);
  // Without the follow switch the page stays.
  wave2d::setSyncView(data, 0);
  MarkTrigClass point;
  point.ptBegin = 100;
  view->SendMessage(CSoravexViewqv::WM_MARK_PICKED, reinterpret_cast<WPARAM>(&point), 0);
  EXPECT_EQ(drawer()->beginSample, 1250);
}

// A document whose view is painted or clicked installs its callbacks as the last one, so that
// the shared callbacks act on the document the user works in.
TEST_F(ViewTest, PaintingOrClickingAViewMakesItsDocumentTheLastToInstallItsCallbacks) {
  CSoravexDocqv* first = activeDoc();
  CSoravexViewqv* firstView = activeView();
  loadWaves();
  CSoravexDocqv* second = dynamic_cast<CSoravexDocqv*>(app->newDocument());
  ASSERT_TRUE(second && second != first);
  CSoravexViewqv* secondView = viewOf(second);
  ASSERT_TRUE(secondView);
  second->setDisplayCallbacks();
  ASSERT_EQ(CSoravexDoc::lastCallbackDocument(), second);
  paint(firstView);
  EXPECT_EQ(CSoravexDoc::lastCallbackDocument(), first);
  paint(secondView);
  EXPECT_EQ(CSoravexDoc::lastCallbackDocument(), second);
  ASSERT_TRUE(afxui::input::mouseDown(*firstView, waveformPoint(200)));
  ASSERT_TRUE(afxui::input::mouseUp(*firstView, waveformPoint(200)));
  EXPECT_EQ(CSoravexDoc::lastCallbackDocument(), first);
}

TEST_F(ViewTest, ATrialDraggedIntoAnotherDocumentIsDroppedThereOnly) {
  CSoravexDocqv* source = activeDoc();
  CMEGDataqv* data = loadWaves(2);
  proctest::giveFiles(*data, tmp.path(), "waves");
  CSoravexViewqv* from = activeView();
  CSoravexDocqv* target = dynamic_cast<CSoravexDocqv*>(app->newDocument());
  ASSERT_TRUE(target && target != source);
  CSoravexViewqv* to = viewOf(target);
  ASSERT_TRUE(to);
  main().MDIActivate(from->GetParentFrame());
  // Documents open maximised: side by side, as a user sets them to drag between them.
  main().MDITile();
  afxui::processEvents();

  // Match modes need two samples selected in the source: the drop is refused and stays pending.
  ASSERT_TRUE(command(32996));
  EXPECT_EQ(source->m_nWorkMode, 12);
  data->setSelect(300, 300);
  ASSERT_TRUE(afxui::input::mouseDown(*from, CPoint(100, 100)));
  ASSERT_TRUE(CSoravexView04Group::s_dragSource.pending());
  boxes.clear();
  ASSERT_TRUE(afxui::input::dragRelease(*from, *to, CPoint(50, 50)));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("The size of selection must be larger than 1 ?")}));
  EXPECT_EQ(target->getDatasetList(), nullptr);

  // Released over its own view it is ignored.
  ASSERT_TRUE(command(32976));
  ASSERT_TRUE(afxui::input::mouseDown(*from, CPoint(100, 100)));
  ASSERT_TRUE(afxui::input::mouseUp(*from, CPoint(120, 100)));
  EXPECT_EQ(source->getDatasetList()->getTotalDataset(), 1);

  // The whole trial into a document without datasets: a new dataset named after the source.
  files.choose(tmp.file("target.meg"));
  ASSERT_TRUE(afxui::input::mouseDown(*from, CPoint(100, 100)));
  ASSERT_TRUE(afxui::input::dragRelease(*from, *to, CPoint(50, 50)));
  ASSERT_TRUE(target->getDatasetList());
  CMEGDataqv* dropped = target->getCurrentData();
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->getSessionName(), CString("wavesDragDrop"));
  EXPECT_EQ(dropped->getTotalTrial(), 1);
  EXPECT_EQ(dropped->getTotalSample(), data->getTotalSample());
  EXPECT_FALSE(CSoravexView04Group::s_dragSource.pending());
  // Into a document with a dataset the trial joins that dataset.
  ASSERT_TRUE(afxui::input::mouseDown(*from, CPoint(100, 100)));
  ASSERT_TRUE(afxui::input::dragRelease(*from, *to, CPoint(50, 50)));
  EXPECT_EQ(target->getDatasetList()->getTotalDataset(), 1);
  EXPECT_EQ(target->getCurrentData()->getTotalTrial(), 2);

  // A source whose document was closed before the drop is forgotten, not read.
  ASSERT_TRUE(afxui::input::mouseDown(*from, CPoint(100, 100)));
  ASSERT_TRUE(CSoravexView04Group::s_dragSource.pending());
  source->SetModifiedFlag(FALSE);
  source->OnCloseDocument();
  afxui::processEvents();
  ASSERT_TRUE(afxui::input::mouseUp(*to, CPoint(50, 50)));
  EXPECT_EQ(target->getCurrentData()->getTotalTrial(), 2);
  EXPECT_FALSE(CSoravexView04Group::s_dragSource.pending());
}

TEST_F(ViewTest, ViewCommandsAreOnForWhatTheDocumentHolds) {
  struct State {
    UINT id;
    bool empty;
    bool loaded;
  } states[] = {
      {328, true, true},    {358, false, true},   {378, true, true},    {33075, true, true},
      {33076, true, true},  {33077, true, true},  {305, false, true},   {304, false, true},
      {306, false, true},   {307, false, true},   {303, false, true},   {361, false, true},
      {33048, false, true}, {33116, false, true}, {196, false, false},  {216, false, false},
      {33063, false, true}, {33064, false, true}, {130, true, true},    {283, true, true},
      {190, true, true},    {148, true, true},    {299, true, true},    {32992, true, true},
      {287, true, true},    {268, true, true},    {193, true, true},    {32969, true, true},
      {117, true, true},    {157, true, true},    {32976, true, true},
      // Multi-trial spectral processing opens its dialog whenever the menu is there.
      {329, true, true},
      {33065, false, true}, {33066, false, true}, {33067, false, true},
      // The detection settings are always on; they open with a dataset in the list.
      {379, true, true},    {380, true, true},
      // "Select Replace or Cut Settings" follows the document's select-cut settings, on with a
      // dataset.
      {360, false, true},
      // The measuring commands are always on; they measure with a dataset.
      {290, true, true},    {33039, true, true},
      // The time-domain 3D contour maps open their windows whatever the document holds.
      {291, true, true},    {33006, true, true},  {163, true, true},
      // The AI commands are always on; they act with a current dataset. The AI items without a
      // handler stay off.
      {33041, true, true},  {33042, true, true},  {33043, true, true},  {33044, true, true},
      {33045, false, false}, {33046, false, false}, {33047, false, false},
      // The result views are on only with results to show; the finite fits have no action, the
      // time fit is on with a dataset, the spectrum fit with spectra to draw.
      {33068, false, false}, {33069, false, false}, {33072, false, false},
      {194, false, true},   {207, false, false}};
  for (const State& s : states) EXPECT_EQ(probe(s.id).enabled, s.empty) << s.id << " empty";
  loadWaves();
  for (const State& s : states) EXPECT_EQ(probe(s.id).enabled, s.loaded) << s.id << " loaded";
}

}  // namespace

namespace {

TEST_F(ViewTest, TheDialogBarShowsAndMovesTheActiveView) {
  CMEGDataqv* data = loadWaves();
  CDlgToolbarShowSetting& bar = main().m_wndDlgBar;
  // A trace 40000 pixels wide scrolls on a bar of 32000 units.
  drawer()->timeScale = 40000.0 / static_cast<double>(data->getTotalSample());
  ASSERT_EQ(bar.refreshPosition(activeDoc(), 1), 1);
  EXPECT_NEAR(bar.m_dScrollFactor, 0.8, 1e-4);
  EXPECT_EQ(bar.m_nScrollRange, 32000);
  // A trace wider than an int holds still scrolls on 32000 units, and the thumb takes a
  // position on them back to the first sample it stands for.
  const double wide = 5e9 / static_cast<double>(data->getTotalSample());
  drawer()->timeScale = wide;
  const INT64 perView = drawer()->ptsPerView;
  drawer()->ptsPerView = 10;  // a page of 10 samples: the thumb is not held at the bar's end
  drawer()->beginSample = data->getTotalSample() / 2;
  ASSERT_EQ(bar.refreshPosition(activeDoc(), 1), 1);
  EXPECT_EQ(bar.m_nScrollRange, 32000);
  EXPECT_NEAR(bar.m_dScrollFactor, 32000.0 / 5e9, 1e-12);
  auto* scroll = static_cast<CScrollBar*>(bar.GetDlgItem(198));
  ASSERT_TRUE(scroll);
  EXPECT_NEAR(scroll->GetScrollPos(), 16000, 20);
  testsupport::scrollBar(bar, 198, SB_THUMBPOSITION, 8000);
  EXPECT_NEAR(static_cast<double>(drawer()->beginSample), data->getTotalSample() / 4.0, 2.0);
  drawer()->timeScale = 40000.0 / static_cast<double>(data->getTotalSample());
  drawer()->ptsPerView = perView;
  drawer()->beginSample = 0;
  ASSERT_EQ(bar.refreshPosition(activeDoc(), 1), 1);
  // 0.5 s after the trigger, with 200 samples before it at 1 kHz, is sample 700.
  testsupport::typeInto(bar, 1023, CString("0.5"));
  testsupport::clickButton(bar, 126);
  EXPECT_EQ(drawer()->beginSample, 700);
  // "View Draw Begin" switches the bar between the first and the centre sample.
  EXPECT_EQ(probe(33077).checked, 1);
  ASSERT_TRUE(command(33077));
  EXPECT_EQ(bar.m_nBeginSwitch, 0);
  EXPECT_EQ(probe(33077).checked, 0);
  EXPECT_EQ(testsupport::textOf(bar, 1022), CString(std::to_string(drawer()->getDrawDataPtCnt()).c_str()));
  // A move through the bar asks the view for its waveforms again, as every move does.
  for (int button : {129, 133, 397, 137, 125, 126}) {
    paint();
    ASSERT_FALSE(wave2d::mainRedrawRequested(data)) << button;
    if (button == 126) testsupport::typeInto(bar, 1022, CString("300"));
    testsupport::clickButton(bar, button);
    EXPECT_TRUE(wave2d::mainRedrawRequested(data)) << button;
  }
}

// "Update" that reaches the frame other than through the bar refreshes the bar from the active
// document's drawer and lists its trigger classes.
TEST_F(ViewTest, TheFramesUpdateRefreshesTheDialogBar) {
  CMEGDataqv* data = loadWaves();
  CDlgToolbarShowSetting& bar = main().m_wndDlgBar;
  auto* triggers = static_cast<CComboBox*>(bar.GetDlgItem(122));
  ASSERT_TRUE(triggers);
  triggers->ResetContent();
  drawer()->timeScale = 40000.0 / static_cast<double>(data->getTotalSample());
  bar.m_dScrollFactor = 1.0;
  main().SendMessage(WM_COMMAND, 134, 0);
  EXPECT_NEAR(bar.m_dScrollFactor, 0.8, 1e-4);
  ASSERT_EQ(triggers->GetCount(), 1);
  CString text;
  triggers->GetLBText(0, text);
  EXPECT_EQ(text, CString("No Trigger"));
}

TEST_F(ViewTest, TheDatasetTrialAndChannelBoxesSwitchWhatTheViewShows) {
  CSoravexDocqv* doc = activeDoc();
  doc->SetPathName(tmp.file("boxes.meg"));
  CMEGDataqv* first = loadWaves(2);
  proctest::giveFiles(*first, tmp.path(), "waves");
  CMEGDataqv* second = waveDataset(1);
  second->setSessionName(CString("second"));
  doc->addNewDataset(second);
  main().refreshDisplayBar(doc, TRUE);
  ASSERT_EQ(doc->getCurrentData(), second);
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_DATASET, 0));
  EXPECT_EQ(doc->getCurrentData(), first);
  EXPECT_EQ(doc->GetTitle(), CString("waves"));
  main().refreshDisplayBar(doc, TRUE);
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_TRIAL, 1));
  EXPECT_EQ(first->getCurrentTrialIndx(), 1);
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_CHANNEL, 3));
  EXPECT_EQ(first->getCurrentTrialPt()->getCurntChnlIndx(), 3);
}

TEST_F(ViewTest, EachWorkModeShowsItsCursor) {
  loadWaves();
  CSoravexViewqv* view = activeView();
  struct Mode {
    UINT command;
    UINT cursor;
  } modes[] = {{139, 111}, {178, 114}, {287, 223}, {161, 113}, {288, 227}, {286, 224},
               {32976, 213}, {32996, 233}, {32997, 235}, {32998, 237}};
  for (const Mode& m : modes) {
    ASSERT_TRUE(command(m.command));
    ASSERT_TRUE(afxui::input::mouseHover(*view, CPoint(60 + static_cast<int>(m.cursor % 7), 60)));
    EXPECT_EQ(GetCursor(), AfxGetApp()->LoadCursor(m.cursor)) << m.command;
  }
  ASSERT_TRUE(command(156));
  ASSERT_TRUE(afxui::input::mouseHover(*view, CPoint(70, 70)));
  for (const Mode& m : modes) EXPECT_NE(GetCursor(), AfxGetApp()->LoadCursor(m.cursor)) << "normal mode";
}

TEST_F(ViewTest, ToolAndGradientCommandsWorkOnTheCurrentDataset) {
  CSoravexDocqv* doc = activeDoc();
  auto made = proctest::makeDataset(1, {kMeg, kMeg, proctest::kTrig}, 3000, 1000.0, 0, [](int, int c, INT64 i) {
    return c == 2 ? (i % 1000 >= 100 && i % 1000 < 110 ? 4.0 : 0.0) : std::sin(0.01 * i);
  });
  CMEGDataqv* data = made.release();
  doc->addNewDataset(data);
  ASSERT_EQ(data->getTotalTrigs(), 0);
  testsupport::DialogScript script;
  // The scan's setup dialogs, each taken as it comes.
  for (int i = 0; i < 2; ++i) script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  ASSERT_TRUE(command(32969));
  EXPECT_EQ(script.runs(), 2);
  EXPECT_GT(data->getTotalTrigs(), 0);
  ASSERT_TRUE(command(193));
  ASSERT_TRUE(doc->getHighOrderGradientsFace()->getDialog());
  EXPECT_TRUE(doc->getHighOrderGradientsFace()->getDialog()->IsWindowVisible());
}

}  // namespace

namespace {

TEST_F(ViewTest, TheAnalysersFilterTrialsWithTheDocumentsDatasetFilter) {
  CMEGDataqv* data = loadWaves();
  CSoravexDocqv* doc = activeDoc();
  CMEGTimeFreqAnalyzFaceqv* tf = doc->getTimeFreqFace();
  ASSERT_TRUE(command(33064));
  ASSERT_TRUE(tf->htAnalyz.filter);
  EXPECT_EQ(tf->htAnalyz.dataset, data);
  ASSERT_TRUE(command(33063));
  ASSERT_TRUE(tf->ftAnalyz.filter);
  EXPECT_EQ(tf->ftAnalyz.filter, tf->htAnalyz.filter);
  // The filter the analysers see is the one the filter commands set up.
  ASSERT_TRUE(command(283));
  EXPECT_EQ(tf->ftAnalyz.filter->getCurrentFilterName(), CString("Basic"));
  ASSERT_TRUE(command(190));
  EXPECT_EQ(tf->ftAnalyz.filter->getCurrentFilterName(), CString("Butterworth"));
  EXPECT_EQ(tf->ftAnalyz.filter->getCurrentFilterName(), doc->getDataProcFace()->megFilter->getCurrentFilterName());
  // A worker holding the dataset keeps the analysis windows closed.
  data->setProcessing(1);
  tf->htAnalyz.dataset = nullptr;
  boxes.clear();
  ASSERT_TRUE(command(33064));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("MEG data processing in progress...")}));
  EXPECT_EQ(tf->htAnalyz.dataset, nullptr);
  data->setProcessing(0);
}

}  // namespace

namespace {

TEST_F(ViewTest, AMoviePeriodOfZeroTicksAtTheShortestPeriodOnly) {
  CMEGDataqv* data = loadWaves();
  CSoravexDocqv* doc = activeDoc();
  doc->m_nMovieVelocity = 0;
  doc->m_nMovieStep = 1;
  drawer()->beginSample = 1000;
  data->setSelect(1100, 1110);
  ASSERT_TRUE(command(118));
  testsupport::pumpUntil([] { return false; }, 200);
  ASSERT_TRUE(command(120));
  const INT64 ticks = drawer()->beginSample - 1000;
  EXPECT_GE(ticks, 1);
  EXPECT_LE(ticks, 25) << "ticks every 10 ms at most";
}

}  // namespace

namespace {

// Every command of the view on a dataset without trials, and the mouse and keys in every work
// mode: each leaves the document as it is, without a crash; the only messages are the refusals
// of the libraries that say there is nothing to work on.
TEST_F(ViewTest, CommandsMouseAndKeysLeaveADatasetWithoutTrialsAlone) {
  CSoravexDocqv* doc = activeDoc();
  auto* empty = new CMEGDataqv;
  doc->addNewDataset(empty);
  CSoravexViewqv* view = activeView();
  paint();
  const UINT ids[] = {328,   305,   304,   306,   307,   303,   361,   287,   161,   288,   286,   383,
                      382,   381,   33048, 32992, 32993, 32994, 32995, 33034, 283,   190,   148,   299,
                      33116, 196,   216,   32976, 32996, 32997, 32998, 378,   378,   33075, 33075, 33076,
                      33077, 33077, 268,   269,   267,   266,   152,   33005, 32977, 33004, 193,   192,
                      32969, 32970, 32971, 32972, 32973, 33063, 33064, 156,   139,   178,   117,   118,
                      120,   138,   130,   135,   146,   179};
  for (UINT id : ids) {
    command(id);
    afxui::processEvents();
  }
  for (UINT mode : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 11u, 12u, 20u}) {
    doc->m_nWorkMode = static_cast<int>(mode);
    ASSERT_TRUE(afxui::input::mouseDown(*view, CPoint(40, 40)));
    ASSERT_TRUE(afxui::input::mouseMove(*view, CPoint(90, 60)));
    ASSERT_TRUE(afxui::input::mouseUp(*view, CPoint(90, 60)));
  }
  for (UINT key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}) ASSERT_TRUE(afxui::input::pressKeyInWindow(*view, key));
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieOnTimer, 0);
  view->SendMessage(WM_TIMER, CSoravexViewqv::kMovieBackTimer, 0);
  MarkTrigClass point;
  view->SendMessage(CSoravexViewqv::WM_MARK_PICKED, reinterpret_cast<WPARAM>(&point), 1);
  paint();
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 1);
  EXPECT_EQ(empty->getTotalTrial(), 0);
  const std::vector<CString> refusals = {u"There is no data!", u"No trial ?!", u"No Sensor Coefficients data!?",
                                         u"No recorded triggers can be found!"};
  for (const CString& t : boxes.texts())
    EXPECT_NE(std::find(refusals.begin(), refusals.end(), t), refusals.end()) << t.toUtf8();
}

}  // namespace

namespace {

// In a marking mode a drag over the waveforms marks the selected range in that mode's store.
TEST_F(ViewTest, ADragInAMarkingModeMarksTheSelectionInThatModesStore) {
  CMEGDataqv* data = loadWaves();
  CSoravexViewqv* view = activeView();
  activeDoc()->getShow2DFace()->setDisplayMode(0);
  drawer()->timeScale = 1.0;
  drawer()->beginSample = 0;
  paint();
  struct Mode {
    UINT command;
    CMarkerManagerqv* (CMEGDataqv::*store)();
  } modes[] = {{161, &CMEGDataqv::getMarkerManager},
               {288, &CMEGDataqv::getSegmentManager},
               {286, &CMEGDataqv::getClassManager}};
  for (const Mode& m : modes) {
    CMarkerManagerqv* store = (data->*m.store)();
    store->newMegMarkerqv(CString("picked"), RGB(255, 0, 0));
    ASSERT_TRUE(command(m.command));
    const CPoint down = waveformPoint(150), up = waveformPoint(230);
    const INT64 b = sampleAt(down), e = sampleAt(up);
    ASSERT_LT(b, e);
    ASSERT_TRUE(afxui::input::mouseDown(*view, down));
    ASSERT_TRUE(afxui::input::mouseMove(*view, up));
    ASSERT_TRUE(afxui::input::mouseUp(*view, up));
    CMarkerDataqv* cls = store->getMarker(-1, false);
    ASSERT_TRUE(cls) << m.command;
    ASSERT_EQ(cls->getTotalTrgMrkPts(), 1) << m.command;
    EXPECT_EQ(cls->getMarkPt(0)->ptBegin, b) << m.command;
    EXPECT_EQ(cls->getMarkPt(0)->ptEnd, e) << m.command;
  }
  EXPECT_TRUE(boxes.texts().empty());
}

}  // namespace

namespace {

TEST_F(ViewTest, TheWaveStatisticsAndEntropyWindowsOpenOnTheCurrentTrial) {
  loadWaves();
  CFaceMegAnalyzWaveqv* face = activeDoc()->getAnalyzWaveFace();
  ASSERT_TRUE(command(33066));
  EXPECT_NE(face->statisticDialog, nullptr);
  EXPECT_EQ(face->entropyDialog, nullptr);
  ASSERT_TRUE(command(33065));
  EXPECT_NE(face->entropyDialog, nullptr);
  // The document closes them before its datasets go; shown again, they are made again.
  face->closeDialogs();
  EXPECT_EQ(face->statisticDialog, nullptr);
  EXPECT_EQ(face->entropyDialog, nullptr);
  ASSERT_TRUE(command(33067));
  EXPECT_NE(face->statisticDialog, nullptr);
}

}  // namespace

namespace {

TEST_F(ViewTest, TheDetectionSettingsOpenOnTheDocumentsDetectionFacade) {
  loadWaves();
  ASSERT_TRUE(command(379));
  CFaceWavePatternDetectqv* face = activeDoc()->getWavePatternDetectFace();
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->m_pDlgThreshold);
  ASSERT_TRUE(command(380));
  EXPECT_TRUE(face->m_pDlgPatternMatch);
}

}  // namespace

namespace {

// The Fourier data windows follow the kinds of frequency data the current trial holds.
TEST_F(ViewTest, FourierDataWindowsOpenForTheKindsTheTrialHolds) {
  CMEGDataqv* data = loadWaves();
  CMDTrialqv* trial = data->getCurrentTrialPt();
  ASSERT_TRUE(trial && trial->getTotalChannel() > 0);
  for (UINT id : {33117u, 33118u, 33119u, 33121u}) EXPECT_FALSE(probe(id).enabled) << id;
  auto* freq = static_cast<CFreqDataChnlqv*>(trial->getChannel(0)->getFreqChnl(true, 1));
  ASSERT_TRUE(freq);
  freq->checkInit(5);
  EXPECT_FALSE(probe(33117).enabled);
  EXPECT_TRUE(probe(33118).enabled);
  EXPECT_FALSE(probe(33119).enabled);
  EXPECT_TRUE(probe(33121).enabled);
  CFaceMultiFreqDataShowqv* face = activeDoc()->getMultiFreqDataShowFace();
  ASSERT_TRUE(command(33117));
  EXPECT_EQ(face->activeViewer, nullptr);
  ASSERT_TRUE(command(33118));
  EXPECT_TRUE(face->controlViewer);
  ASSERT_TRUE(command(33121));
  EXPECT_TRUE(face->multiFreqViewer);
}

}  // namespace

namespace {

// The result viewer opens for the kinds of results the current trial holds.
TEST_F(ViewTest, TheResultViewerOpensForTheResultsTheTrialHolds) {
  CMEGDataqv* data = loadWaves();
  CMDTrialqv* trial = data->getCurrentTrialPt();
  ASSERT_TRUE(trial && trial->getTotalChannel() > 0);
  CFaceShowCommonWaveAnalyzeResultqv* face = activeDoc()->getWaveResultShowFace();
  ASSERT_TRUE(command(33068));
  EXPECT_EQ(face->getViewer(), nullptr);
  auto* freq = static_cast<CFreqDataChnlqv*>(trial->getChannel(0)->getFreqChnl(true, 0));
  ASSERT_TRUE(freq);
  freq->checkInit(5);
  EXPECT_TRUE(probe(33068).enabled);
  EXPECT_FALSE(probe(33070).enabled);
  ASSERT_TRUE(command(33068));
  EXPECT_TRUE(face->getViewer());
}

// The recordings a user opens first, with the channel type their display starts with and the
// unit of their scale note.
struct FirstPicture {
  const char* path;
  const char* group;
  const char* units[2];
};
const FirstPicture kFirstPictures[] = {
    {"ctf/somMDYO-18av.ds", "All MEG", {" fT", " pT"}},
    {"brainvision/test_NO.vhdr", "All EEG", {" uV", " mV"}},
    {"neuroscan/scan41_short.cnt", "All EEG", {" uV", " mV"}},
};

// The first and last x of [x0, x1) where the rows y0..y1 of the picture hold wave ink (black or
// the current channel's colour).
std::pair<int, int> waveInk(const CBitmap& b, int x0, int x1, int y0, int y1) {
  int first = -1, last = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) {
      const unsigned v = b.pixel(x, y) & 0xFFFFFF;
      if (v == 0x000000 || v == 0xFF4100) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

TEST_F(ViewTest, ARecordingOpensInAWindowFillingTheFrameFittedToItsDataAndFollowsAResize) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  // The start-up's document window fills the frame's client area.
  ASSERT_TRUE(main().MDIGetActive());
  EXPECT_TRUE(main().MDIGetActive()->IsZoomed());
  const CRect area = afxui::input::clientArea(main());
  int n = 0;
  for (const FirstPicture& k : kFirstPictures) {
    SCOPED_TRACE(k.path);
    files.choose(tmp.file("first" + std::to_string(++n) + ".meg"));
    app->m_pCurDoc = nullptr;
    app->openFileByExtension(CString((testsupport::testDataDir() + "/" + k.path).c_str()));
    afxui::processEvents();
    CSoravexDocqv* doc = activeDoc();
    ASSERT_TRUE(doc && doc->getCurrentData());
    CMEGDataqv* data = doc->getCurrentData();
    CSoravexViewqv* view = activeView();
    CMDIChildWnd* child = main().MDIGetActive();
    EXPECT_TRUE(child->IsZoomed());
    CRect client;
    view->GetClientRect(&client);
    EXPECT_GE(client.Width(), area.Width() - 12);
    EXPECT_GE(client.Height(), area.Height() - 40);

    // The display toolbar speaks of the recording's type and shows the fitted scales and columns.
    EXPECT_EQ(afxui::input::items(main().m_wndDisplayBar, IDC_BOX_GROUP).front(), CString(k.group));
    EXPECT_EQ(afxui::input::selectedIndex(main().m_wndDisplayBar, IDC_BOX_GROUP), 0);
    CString amplitude, expected;
    main().m_amplitude.GetWindowText(amplitude);
    expected.Format("%f", data->getShowZoomUsed());
    EXPECT_EQ(amplitude, expected);
    EXPECT_EQ(afxui::input::selectedIndex(main().m_wndDisplayBar, IDC_BOX_LAYOUT), drawer()->displayColumns - 1);
    const CString note = drawer()->scaleNoteAmplitudeText();
    EXPECT_TRUE(note.Right(3) == CString(k.units[0]) || note.Right(3) == CString(k.units[1])) << note.toUtf8();

    // Small, then maximised again: each picture's waves run over the first column's wave area.
    for (int step = 0; step < 3; ++step) {
      SCOPED_TRACE(step);
      if (step == 1) {
        child->MDIRestore();
        child->MoveWindow(0, 0, 480, 340);
      } else if (step == 2) {
        child->MDIMaximize();
      }
      afxui::processEvents();
      view->GetClientRect(&client);
      paint(view);
      CMEGDrawqv* d = drawer();
      const int w0 = static_cast<int>(d->nameBarWidth), w1 = w0 + d->columnWidth - d->valueBarWidth;
      ASSERT_GT(w1 - w0, 40);
      const auto [first, last] = waveInk(shot, w0, w1 + 1, static_cast<int>(d->nameBarHeight) + 4,
                                         static_cast<int>(d->nameBarHeight + (d->channelsPerColumn + 1) * d->rowHeight));
      EXPECT_LE(first, w0 + 3);
      EXPECT_GE(last, w1 - (w1 - w0) / 20);
      if (step == 2) EXPECT_GE(client.Width(), area.Width() - 12);
    }
  }
}

TEST_F(ViewTest, DisplaySettingsTheUserSavedComeBackWhenTheDocumentIsOpenedAgain) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  const CString saved = tmp.file("exam.meg");
  files.choose(saved);
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString((testsupport::testDataDir() + "/ctf/somMDYO-18av.ds").c_str()));
  afxui::processEvents();
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc && doc->getCurrentData());
  // The user's two columns, time scale and twice the amplitude.
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_LAYOUT, 1));
  main().m_timeScale.SetWindowText(CString("0.5"));
  main().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDIT_TIME_SCALE, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(main().m_timeScale.GetSafeHwnd()));
  ASSERT_TRUE(command(268));
  paint();
  EXPECT_EQ(drawer()->timeScale, 0.5);
  const double scale = drawer()->timeScale;
  const double zoom = doc->getCurrentData()->getShowZoomMEGSensor();
  EXPECT_EQ(drawer()->displayColumns, 2);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), ID_FILE_SAVE));
  const CString path = doc->GetPathName();
  ASSERT_FALSE(path.IsEmpty());
  doc->OnCloseDocument();
  afxui::processEvents();

  auto* again = dynamic_cast<CSoravexDocqv*>(app->OpenDocumentFile(path));
  afxui::processEvents();
  ASSERT_TRUE(again && again->getCurrentData());
  ASSERT_EQ(activeDoc(), again);
  paint();
  CMEGDrawqv* d = again->getShow2DFace()->getMegDrawqv();
  EXPECT_EQ(d->timeScale, scale);
  EXPECT_EQ(d->displayColumns, 2);
  EXPECT_EQ(d->autoColumns, 0);
  EXPECT_EQ(again->getCurrentData()->getShowZoomMEGSensor(), zoom);
  CString shown, expected;
  main().m_timeScale.GetWindowText(shown);
  expected.Format("%f", scale);
  EXPECT_EQ(shown, expected);
}

}  // namespace

namespace {

// 273 MEG channels "N000" ... "N272" of a slow sine each.
CMEGDataqv* manyChannels() {
  const proctest::Wave wave = [](int, int c, INT64 i) { return std::sin(0.01 * static_cast<double>(i) + c); };
  auto made = proctest::makeDataset(1, std::vector<unsigned>(273, kMeg), 600, 1000.0, 0, wave);
  CMEGDataqv* data = made.release();
  for (int c = 0; c < 273; ++c) {
    CString name;
    name.Format("N%03d", c);
    data->getMDTrial(0)->setChannelName(name, c, false);
  }
  data->setSessionName(CString("many"));
  return data;
}

// With fewer rows than channels (one column of 273), the view shows a scroll bar for the rows
// beside the waveforms: its end brings the last channel, whose name a click picks, and the
// wheel and its arrows move through the rows, and the status bar names the channels drawn; when
// the columns hold every row (seven columns) it goes and the waveforms take the whole window again.
TEST_F(ViewTest, TheRowBarReachesEveryChannelThatDoesNotFitItsColumns) {
  CSoravexDocqv* doc = activeDoc();
  doc->addNewDataset(manyChannels());
  main().refreshDisplayBar(doc, TRUE);
  CSoravexViewqv* view = activeView();
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, 1));
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_LAYOUT, 0));
  paint();
  afxui::processEvents();
  paint();
  CRect client;
  view->GetClientRect(&client);
  ASSERT_TRUE(view->rowBarScrolls());
  EXPECT_EQ(view->drawingRect().right, client.right - GetSystemMetrics(SM_CXVSCROLL));
  CMEGDrawqv* d = drawer();
  EXPECT_EQ(d->getTotalRows(), 273);
  const int shown = d->getShownRows();
  ASSERT_GT(shown, 10);
  ASSERT_LT(shown, 273);
  EXPECT_EQ(d->firstRow, 0);
  // The waves keep clear of the bar: they end before it.
  EXPECT_LE(d->columnWidth + d->nameBarWidth + d->columnGap, view->drawingRect().Width());
  // The status bar says which channels are drawn, and follows the rows.
  const auto drawnText = [](int first, int last) {
    CString text;
    text.Format(u"Channels %d-%d of 273 are drawn: the row bar reaches the others", first, last);
    return text;
  };
  EXPECT_EQ(main().m_wndStatusBar.GetPaneText(0), drawnText(1, shown));

  // The bar's end: the last rows; a click on the last name makes its channel current.
  ASSERT_TRUE(afxui::input::scroll(*view, CSoravexView00Basic::IDC_ROW_BAR, SB_BOTTOM));
  paint();
  EXPECT_EQ(d->firstRow, 273 - shown);
  EXPECT_EQ(afxui::input::scrollThumb(*view, CSoravexView00Basic::IDC_ROW_BAR), 273 - shown);
  EXPECT_EQ(main().m_wndStatusBar.GetPaneText(0), drawnText(274 - shown, 273));
  const int lastBase = static_cast<int>(d->nameBarHeight) + shown * d->rowHeight;
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  int area = 0;
  EXPECT_EQ(doc->getShow2DFace()->getSampleID4Mouse(nullptr, CPoint(5, lastBase + d->rowHeight / 2), view->drawingRect(), area), 272);
  EXPECT_EQ(area, 2);
  EXPECT_EQ(trial->getCurntChnlIndx(), 272);
  // One wheel notch up: three rows; the bar's arrow down: one row; a page up: the rows shown.
  ASSERT_TRUE(afxui::input::mouseWheel(*view, CPoint(200, 200), WHEEL_DELTA));
  EXPECT_EQ(d->firstRow, 273 - shown - 3);
  ASSERT_TRUE(afxui::input::scroll(*view, CSoravexView00Basic::IDC_ROW_BAR, SB_LINEDOWN));
  EXPECT_EQ(d->firstRow, 273 - shown - 2);
  ASSERT_TRUE(afxui::input::scroll(*view, CSoravexView00Basic::IDC_ROW_BAR, SB_PAGEUP));
  EXPECT_EQ(d->firstRow, std::max(273 - 2 * shown - 2, 0));
  // The thumb dragged to the top brings the first channel back.
  ASSERT_TRUE(afxui::input::scroll(*view, CSoravexView00Basic::IDC_ROW_BAR, SB_THUMBPOSITION, 0));
  EXPECT_EQ(d->firstRow, 0);

  // Seven columns hold the 273 rows: the bar stays in its strip (the layout's width does not
  // change when the rows come to fit) but does not scroll.
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_LAYOUT, 6));
  paint();
  EXPECT_GE(d->getShownRows(), 273);
  EXPECT_EQ(d->firstRow, 0);
  EXPECT_TRUE(view->rowBarShown());
  EXPECT_FALSE(view->rowBarScrolls());
  EXPECT_EQ(main().m_wndStatusBar.GetPaneText(0), CString("Ready"));
  EXPECT_EQ(view->drawingRect().right, client.right - GetSystemMetrics(SM_CXVSCROLL));
  ASSERT_TRUE(afxui::input::mouseWheel(*view, CPoint(200, 200), -WHEEL_DELTA));
  EXPECT_EQ(d->firstRow, 0);
  // The overlay has no rows: no bar, the whole window drawn.
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, 0));
  paint();
  EXPECT_FALSE(view->rowBarShown());
  EXPECT_EQ(view->drawingRect(), client);
}


// A window restored to the size it had before comes back hidden at that size: it is fitted when it
// is next painted, so the overlay's waves stand inside it again (not at the baseline and time
// scale of the maximised window, below its bottom edge).
TEST_F(ViewTest, AWindowRestoredToItsEarlierSizeDrawsItsOverlayInsideIt) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  files.choose(tmp.file("restored.meg"));
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString((testsupport::testDataDir() + "/ctf/somMDYO-18av.ds").c_str()));
  afxui::processEvents();
  CSoravexViewqv* view = activeView();
  CMDIChildWnd* child = main().MDIGetActive();
  ASSERT_TRUE(view && child);
  auto ink = [&] {
    CRect client;
    view->GetClientRect(&client);
    paint(view);
    int n = 0;
    for (int x = 0; x < client.Width(); ++x)
      for (int y = 0; y < client.Height(); ++y) {
        const unsigned v = shot.pixel(x, y) & 0xFFFFFF;
        n += v == 0x000000 || v == 0xFF4100;
      }
    return n;
  };
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, 0));
  child->MDIRestore();
  child->MoveWindow(0, 0, 415, 300);
  afxui::processEvents();
  const int small = ink();
  const double base = drawer()->baseLineY, scale = drawer()->timeScale;
  CRect client;
  view->GetClientRect(&client);
  ASSERT_LT(base, client.Height());
  // Maximised, through the columns and back to the overlay, then restored to that size again.
  child->MDIMaximize();
  afxui::processEvents();
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, 1));
  ink();
  ASSERT_TRUE(afxui::input::chooseItem(main().m_wndDisplayBar, IDC_BOX_MODE, 0));
  ink();
  child->MDIRestore();
  afxui::processEvents();
  EXPECT_EQ(ink(), small);
  EXPECT_EQ(drawer()->baseLineY, base);
  EXPECT_NEAR(drawer()->timeScale, scale, 1e-9);
}

}  // namespace
