// The dialog entry points: each dialog opened through the renderer works on that renderer
// (pictures, refreshes and the cut come from the renderer itself), the modeless settings
// window is made once and owned, and what the modal dialogs confirm is stored back.
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "display/slice_renderer/Dlg2DVeiwPlane.h"
#include "display/slice_renderer/DlgAnaDat2DSet.h"
#include "display/slice_renderer/DlgMIHistogram.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using rendtest::makeVolume;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

enum : int { IDC_BORDER = 1039, IDC_ANIMATION = 1040, IDC_AXIAL = 1055, IDC_FS_ALL = 1060 };

// Grey 100 + 10 x; voxel (0, 0, 0) carries mark 3.
WORD word(int x, int, int) { return WORD(100 + 10 * x) | (x == 0 ? 0x3000 : 0); }

}  // namespace

TEST(AtmDta2DRnd6Setting, TheSettingsWindowIsMadeOnceAndCutsThroughTheRenderer) {
  auto volume = makeVolume(8, 3, 2, word);
  CAtmDta2DRndqv r;
  EXPECT_EQ(r.fullScreenOn, 0);
  r.attachAnaData(volume.get());
  r.autoFocusView();
  CDlgShowParameters viewer;
  ASSERT_TRUE(viewer.Create(CDlgShowParameters::IDD, nullptr));
  ASSERT_EQ(r.showAnaData2DRndSetDlg(&viewer), 1);
  CDlgAnaDat2DSetqv* window = r.settingsWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(window->renderer, &r);
  EXPECT_EQ(window->hooks, static_cast<CAtmDta2DRndDlgHooks*>(&r));
  ASSERT_EQ(volume->analyz2DViewers.GetSize(), 1);
  EXPECT_EQ(volume->analyz2DViewers[0], &viewer);

  // Its graph is the renderer's spectrum, one bin per pixel column of the control.
  CBitmap graph;
  ASSERT_TRUE(afxui::renderWindow(&window->graph, graph));
  CRect client;
  window->graph.GetClientRect(&client);
  EXPECT_EQ(r.spectrumBinCount(), client.Width());

  window->ShowWindow(SW_HIDE);
  ASSERT_EQ(r.showAnaData2DRndSetDlg(&viewer), 1);
  EXPECT_EQ(r.settingsWindow(), window) << "made once";
  EXPECT_TRUE(window->IsWindowVisible());

  // Cut through the window: greys outside 120 .. 150 become 0, marks stay; undo brings them back.
  volume->showMin2D = 120, volume->showMax2D = 150;
  window->loadFromRenderer();
  MessageBoxRecorder boxes(IDYES);
  clickButton(*window, anadat2dset::IDC_CUT);
  const WORD* w = volume->get3DPtData();
  EXPECT_EQ(w[0], 0x3000);
  EXPECT_EQ(w[2 * 6] & 0x0FFF, 120);
  EXPECT_EQ(w[5 * 6] & 0x0FFF, 150);
  EXPECT_EQ(w[6 * 6] & 0x0FFF, 0);
  EXPECT_EQ(boxes.last(), CString("Do you like to permanently cut the out-range data?"));
  clickButton(*window, anadat2dset::IDC_UNDO);
  EXPECT_EQ(volume->get3DPtData()[0], 0x3000 | 100);
  EXPECT_EQ(volume->get3DPtData()[6 * 6] & 0x0FFF, 160);
}

TEST(AtmDta2DRnd6Setting, TheHistogramDialogDrawsTheRenderersProfile) {
  auto volume = makeVolume(8, 3, 2, word);
  CAtmDta2DRndqv r;
  r.attachAnaData(volume.get());
  r.checkDataRange();
  EXPECT_EQ(r.showMIHistogramDlg(nullptr, false), 0);
  DialogScript script;
  script.then([&](CDialog& d) {
    auto& dialog = static_cast<CDlgMIHistogram&>(d);
    EXPECT_EQ(dialog.histogram.renderer, &r);
    EXPECT_EQ(dialog.histogram.hooks, static_cast<CAtmDta2DRndDlgHooks*>(&r));
    CBitmap picture;
    ASSERT_TRUE(afxui::renderWindow(&dialog.histogram, picture));
    // The profile's white ground and its curves (blue 0x7D).
    const CSize size = picture.GetBitmapDimension();
    int white = 0, curve = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        white += picture.pixel(x, y) == RGB(255, 255, 255);
        curve += GetBValue(picture.pixel(x, y)) == 0x7D && GetGValue(picture.pixel(x, y)) == 0;
      }
    EXPECT_GT(white, 0);
    EXPECT_GT(curve, 0);
    d.EndDialog(IDOK);
  });
  script.then([](CDialog& d) { d.EndDialog(IDCANCEL); });
  EXPECT_EQ(r.showMIHistogramDlg(nullptr, true), 1);
  EXPECT_EQ(r.showMIHistogramDlg(nullptr, true), 2);
  EXPECT_EQ(script.runs(), 2);
}

TEST(AtmDta2DRnd6Setting, TheModalDialogsStoreWhatWasConfirmed) {
  CAtmDta2DRndqv r;
  r.imageBorder = 5;
  r.animationTime = 60;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_BORDER), CString("5"));
    EXPECT_EQ(textOf(d, IDC_ANIMATION), CString("60"));
    typeInto(d, IDC_BORDER, "9");
    typeInto(d, IDC_ANIMATION, "125");
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    typeInto(d, IDC_BORDER, "-3");
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(r.showShowParameterDlg(nullptr), 1);
  EXPECT_EQ(r.imageBorder, 9);
  EXPECT_EQ(r.animationTime, 125u);
  EXPECT_EQ(r.showShowParameterDlg(nullptr), 0);
  EXPECT_EQ(r.imageBorder, 9);

  r.setCurrentViewPlane(kPlaneCoronal);
  script.then([](CDialog& d) { clickButton(d, IDC_AXIAL); });
  script.then([](CDialog& d) { d.EndDialog(IDCANCEL); });
  EXPECT_EQ(r.show2DVeiwPlaneDlg(nullptr), kPlaneAxial);
  EXPECT_EQ(r.getCurrentViewPlane(), kPlaneAxial);
  EXPECT_EQ(r.show2DVeiwPlaneDlg(nullptr), kPlaneAxial);
  EXPECT_EQ(script.unfinished(), 0);

  // Without a volume the layout chooser's "All" leaves it open and the grid off.
  bool stillOpen = false;
  script.then([&](CDialog& d) {
    clickButton(d, IDC_FS_ALL);
    stillOpen = d.modalResult() == -1;
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(r.showFSSettings(nullptr, nullptr, kPlaneAxial), 1);
  EXPECT_EQ(script.captions().back(), CString("Full Screen Settings"));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(r.fullScreenOn, 0);
  EXPECT_EQ(r.setSetDlgForeground(nullptr), 1);
}

TEST(AtmDta2DRnd6Setting, TheSettingsWindowOutlivesAViewerThatClosesFirst) {
  auto volume = makeVolume(4, 2, 2, word);
  auto r = std::make_unique<CAtmDta2DRndqv>();
  r->attachAnaData(volume.get());
  {
    CDlgShowParameters viewer;
    ASSERT_TRUE(viewer.Create(CDlgShowParameters::IDD, nullptr));
    ASSERT_EQ(r->showAnaData2DRndSetDlg(&viewer), 1);
    volume->viewerAnalyz2DRemove(&viewer, true);
  }
  // The window may have gone with the viewer; showing it again and destroying the renderer
  // must work either way.
  EXPECT_EQ(r->showAnaData2DRndSetDlg(nullptr), 1);
  EXPECT_TRUE(r->settingsWindow()->IsWindowVisible());
  // Once its window is gone, the next show makes it again under the new viewer.
  CDlgAnaDat2DSetqv* window = r->settingsWindow();
  window->DestroyWindow();
  ASSERT_FALSE(::IsWindow(window->GetSafeHwnd()));
  CDlgShowParameters next;
  ASSERT_TRUE(next.Create(CDlgShowParameters::IDD, nullptr));
  EXPECT_EQ(r->showAnaData2DRndSetDlg(&next), 1);
  EXPECT_EQ(r->settingsWindow(), window);
  EXPECT_TRUE(::IsWindow(window->GetSafeHwnd()));
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(window->GetParent(), &next);
  r.reset();
}
