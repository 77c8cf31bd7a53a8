// The virtual wave window: the two images against the drawer's own passes, the selection-only
// redraw over the cached image, the one-pass mode, what a paint shows without data or while
// busy, and the transfer of the waves into a new dataset of the document.
#include "display/virtual_wave/StatVirtSnsWave.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "dataset/channel/MDChannelqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"
#include "display/virtual_wave/DlgVirtSnsWaveView.h"
#include "display/virtual_wave/tests/WaveViewFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;
using wavefix::Waves;

namespace {

constexpr int kWidth = 320, kHeight = 200;

// A memory image of the window's size for the drawer's reference passes.
struct Image {
  Image() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bitmap);
  }
  CDC dc;
  CBitmap bitmap;
};

// The number of pixels in which two images differ (and -1 for different sizes).
int differences(const CBitmap& a, const CBitmap& b) {
  const CSize sa = a.GetBitmapDimension(), sb = b.GetBitmapDimension();
  if (sa != sb) return -1;
  int n = 0;
  for (int y = 0; y < sa.cy; ++y)
    for (int x = 0; x < sa.cx; ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

int pixelsUnlike(const CBitmap& a, COLORREF colour) {
  const CSize s = a.GetBitmapDimension();
  int n = 0;
  for (int y = 0; y < s.cy; ++y)
    for (int x = 0; x < s.cx; ++x) n += a.pixel(x, y) != colour;
  return n;
}

struct Window {
  explicit Window(Waves& w) : waves(w) {
    drawer.setDrawMEGData(&w.list);
    window.drawer = &drawer;
    target.CreateCompatibleDC(nullptr);
  }
  int render() { return window.render(&target, CRect(0, 0, kWidth, kHeight)); }
  Waves& waves;
  CDrawVirtSnsWaveqv drawer;
  CStatVirtSnsWaveqv window;
  CDC target;
};

}  // namespace

TEST(VirtualWaveWindow, RendersTheDrawersMainAndSelectionPassesIntoItsTwoImages) {
  Waves w(6, 200);
  Window win(w);
  ASSERT_EQ(win.window.updateDataPointers(), 1);
  EXPECT_EQ(win.window.waveSet, w.set());
  EXPECT_EQ(win.window.dataSet, w.data);
  ASSERT_EQ(w.set()->redrawNeeded, 1);  // a new wave set asks to be drawn
  ASSERT_EQ(win.render(), 1);
  EXPECT_EQ(w.set()->redrawNeeded, 0);
  ASSERT_TRUE(win.window.mainBitmap && win.window.screenBitmap);
  EXPECT_EQ(win.window.bufferRect, CRect(0, 0, kWidth, kHeight));

  Image main, screen;
  RECT r = {0, 0, kWidth, kHeight};
  win.drawer.drawOptmMain(&main.dc, r, &w.list);
  RECT s = {0, 0, kWidth, kHeight};
  screen.dc.BitBlt(0, 0, kWidth, kHeight, &main.dc, 0, 0, SRCCOPY);
  win.drawer.drawOptmSelect(&screen.dc, s, &w.list);
  EXPECT_EQ(differences(*win.window.mainBitmap, main.bitmap), 0);
  EXPECT_EQ(differences(*win.window.screenBitmap, screen.bitmap), 0);
  // The waves are really there: more than the background.
  EXPECT_GT(pixelsUnlike(*win.window.mainBitmap, win.drawer.backColor), 0);
}

TEST(VirtualWaveWindow, ASelectionRedrawKeepsTheCachedMainImage) {
  Waves w(6, 200);
  Window win(w);
  ASSERT_EQ(win.render(), 1);
  // A mark only the cached image holds: it survives a selection redraw and goes with a full one.
  const COLORREF mark = RGB(1, 2, 3);
  win.window.mainDC->SetPixel(kWidth - 2, kHeight - 2, mark);
  ASSERT_EQ(win.window.redrawSelection(), 1);
  EXPECT_EQ(win.window.redrawRequested, 1);
  ASSERT_EQ(win.render(), 1);
  EXPECT_EQ(win.window.redrawRequested, 0);
  EXPECT_EQ(win.window.mainBitmap->pixel(kWidth - 2, kHeight - 2), mark);
  EXPECT_EQ(win.window.screenBitmap->pixel(kWidth - 2, kHeight - 2), mark);

  ASSERT_EQ(win.window.redrawAll(), 1);
  EXPECT_EQ(w.set()->redrawNeeded, 1);
  ASSERT_EQ(win.render(), 1);
  EXPECT_NE(win.window.mainBitmap->pixel(kWidth - 2, kHeight - 2), mark);
}

TEST(VirtualWaveWindow, WithoutOptimisedDrawingEveryRenderIsTheOnePass) {
  Waves w(6, 200);
  Window win(w);
  win.window.optimisedDrawing = 0;
  ASSERT_EQ(win.render(), 1);
  Image whole;
  RECT r = {0, 0, kWidth, kHeight};
  win.drawer.draw(&whole.dc, r, &w.list);
  EXPECT_EQ(differences(*win.window.screenBitmap, whole.bitmap), 0);
  EXPECT_GT(pixelsUnlike(whole.bitmap, win.drawer.backColor), 0);
}

TEST(VirtualWaveWindow, NothingIsRenderedOrRedrawnWithoutAWaveSet) {
  Waves w(3);
  Window win(w);
  CArrayMEDataSetqv empty;
  win.drawer.dataSetList = nullptr;
  win.drawer.dataSet = nullptr;
  win.drawer.trial = nullptr;
  win.drawer.waveSet = nullptr;
  EXPECT_EQ(win.window.updateDataPointers(), 0);
  EXPECT_EQ(win.render(), 0);
  EXPECT_EQ(win.window.redrawAll(), 0);
  EXPECT_EQ(win.window.screenBitmap, nullptr);
  CStatVirtSnsWaveqv noDrawer;
  EXPECT_EQ(noDrawer.updateDataPointers(), 0);
  EXPECT_EQ(noDrawer.redrawAll(), 0);
}

TEST(VirtualWaveWindow, APaintShowsTheImageAndTellsTheViewerOrSaysWhyNot) {
  Waves w(4, 300);
  CVirtualSensorWave2DShowFaceqv face;
  w.useCallbacks();
  ASSERT_EQ(face.showDlgVirtSnsWave(0, &w.list, &Waves::getDocument, &Waves::take), 1);
  CStatVirtSnsWaveqv& window = face.viewer->waveWindow;
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(&window, picture));
  ASSERT_TRUE(window.screenBitmap);
  EXPECT_EQ(differences(picture, *window.screenBitmap), 0);
  EXPECT_GT(pixelsUnlike(picture, face.drawer->backColor), 0);
  // The viewer took the paint's message: its page count follows the drawn view.
  ASSERT_GT(face.drawer->viewSampleCount, 0);
  EXPECT_EQ(face.viewer->navPageCount, static_cast<int>(300 / face.drawer->viewSampleCount));

  // Busy: only the text, and the cached image is not rendered again.
  w.set()->busy = 1;
  w.set()->redrawNeeded = 1;
  CBitmap busy;
  ASSERT_TRUE(afxui::renderWindow(&window, busy));
  EXPECT_NE(differences(busy, *window.screenBitmap), 0);
  EXPECT_EQ(w.set()->redrawNeeded, 1);
  w.set()->busy = 0;
}

namespace {

struct TransferCase {
  const char* what;
  CDocument* (*document)();
  int (*add)(CPtrArray*, CDocument*);
  int kind;
  int result;
  const char* message;  // the last message, "" for none
  size_t handed;        // datasets the document holds afterwards
};

}  // namespace

TEST(VirtualWaveWindow, TheTransferMakesADatasetOrReportsWhyNotAndLeavesNothingBehind) {
  const TransferCase cases[] = {
      {"taken", &Waves::getDocument, &Waves::take, 0, 1, "", 1},
      {"taken, iEEG", &Waves::getDocument, &Waves::take, 1, 1, "", 1},
      {"taken, answered 0", &Waves::getDocument, &Waves::takeAndAnswerZero, 2, 1, "", 1},
      {"refused", &Waves::getDocument, &Waves::refuse, 0, 0,
       "The virtual sensor waves could not be transferred: the document did not take the new dataset!", 0},
      {"no document", &Waves::noDocument, &Waves::take, 0, 0, "", 0},
  };
  for (const TransferCase& c : cases) {
    SCOPED_TRACE(c.what);
    Waves w(3, 40);
    w.useCallbacks();
    Window win(w);
    win.window.getDocument = c.document;
    win.window.addDataSets = c.add;
    win.window.transferKind = c.kind;
    MessageBoxRecorder boxes(IDYES);
    EXPECT_EQ(win.window.transferVirtSns2Dataset(), c.result);
    EXPECT_EQ(Waves::handed.size(), c.handed);
    EXPECT_EQ(w.data->getProcessing(), 0);
    if (*c.message) EXPECT_EQ(boxes.last(), CString(c.message));
    if (c.result) EXPECT_EQ(win.window.transferStatus, CString("Virtual sensor has been transferred successfully!"));
    if (c.handed == 0) continue;
    CMEGDataqv* made = Waves::handed[0];
    ASSERT_EQ(made->getTotalTrial(), 1);
    CMDTrialqv* trial = made->getMDTrial(0);
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->getTrialName(), CString("Virtual2EEG"));
    ASSERT_EQ(trial->getTotalChannel(), 3);
    const int types[3] = {350, 340, 302};  // SEEG, iEEG, EEG channels
    for (int ch = 0; ch < 3; ++ch) {
      CString name;
      name.Format("VS%d", ch);
      CMDChannelqv* channel = trial->getAllChannelPt()[ch];
      EXPECT_EQ(trial->getChannelName(ch), name);
      EXPECT_EQ(channel->getChannelType(), types[c.kind]);
      ASSERT_EQ(channel->getTotalSample(), 40);
      for (INT64 k = 0; k < 40; ++k) ASSERT_EQ(channel->getDataWave()[k], wavefix::value(ch, k)) << ch << " " << k;
    }
  }
}

// A wave set from which no trial can be made stops the transfer without a word and frees the
// source again.
TEST(VirtualWaveWindow, ATransferWithoutATrialStopsSilently) {
  Waves w(0, 40);
  w.useCallbacks();
  Window win(w);
  win.window.getDocument = &Waves::getDocument;
  win.window.addDataSets = &Waves::take;
  MessageBoxRecorder boxes;
  EXPECT_EQ(win.window.transferVirtSns2Dataset(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(Waves::handed.empty());
  EXPECT_EQ(w.data->getProcessing(), 0);
}

TEST(VirtualWaveWindow, TheTransferRefusesABusyDataset) {
  Waves w(3, 40);
  w.useCallbacks();
  Window win(w);
  win.window.getDocument = &Waves::getDocument;
  win.window.addDataSets = &Waves::take;
  w.data->setProcessing(1);
  MessageBoxRecorder boxes;
  EXPECT_EQ(win.window.transferVirtSns2Dataset(), 0);
  EXPECT_EQ(boxes.last(), CString("Data processing in progress!!"));
  EXPECT_TRUE(Waves::handed.empty());
  EXPECT_EQ(w.data->getProcessing(), 1);  // the other operation still holds it
  w.data->setProcessing(0);
}
