// The axis-transform, spacing, dimension-scale and grey-scale dialogs: each button changes the
// processor's volume as the processor's operation does, the windows that show it are repainted
// (a window closed meanwhile is skipped), and the processor owns and destroys its dialogs.
#include "anatomy/analysis_data_process/DlgAnaDataProcess.h"

#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data_process/tests/ProcessDialogFixture.h"
#include "anatomy/analysis_data_process/tests/ProcessTestVolumes.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using procdlgtest::shownWindow;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::pumpUntil;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

CString captionOf(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

// Paints that reach the window once pending events run.
bool repainted(procdlgtest::CCountingWnd& w, int before) {
  // The caller must read the paint counter before its click. The wait ends at the first new paint,
  // or runs to the full limit when none comes, which is how a missing repaint is detected.
  return pumpUntil([&] { return w.paints > before; }, 2000);
}

TEST(CDlgXYZTransform, EachButtonTransformsTheVolumeAndRepaintsTheCaller) {
  using T = CDlgXYZTransform;
  struct Case {
    int button;
    const WORD* words;
    const INT64* dims;
  } cases[] = {
      {T::IDC_X_TO_Y, processtest::kFlipX2Y, processtest::kFlipX2YDims},
      {T::IDC_X_TO_Z, processtest::kFlipX2Z, processtest::kFlipX2ZDims},
      {T::IDC_Y_TO_Z, processtest::kFlipY2Z, processtest::kFlipY2ZDims},
      {T::IDC_REVERSE_X, processtest::kReverseX, processtest::kReverseXDims},
      {T::IDC_REVERSE_Y, processtest::kReverseY, processtest::kReverseYDims},
      {T::IDC_REVERSE_Z, processtest::kReverseZ, processtest::kReverseZDims},
  };
  // The dialog is opened before any volume is bound, so each click has to work on whatever volume
  // the processor holds at that moment.
  auto parent = shownWindow();
  CAnaDatProcessqv processor;
  ASSERT_EQ(processor.showXYZTransformDlg(parent.get()), 1);
  T* d = processor.dlgXYZTransform;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(captionOf(*d), CString("Coordinate transform"));
  EXPECT_TRUE(d->IsWindowVisible());
  for (const Case& c : cases) {
    // A fresh volume per button keeps the transforms from accumulating, so each result can be
    // compared with its own golden.
    CAnaDataqv volume;
    LOAD_GOLDEN(volume, kVolume);
    processor.anaData = &volume;
    // Lets paints still pending from earlier steps arrive first; otherwise one of them could be
    // counted as the repaint caused by the click.
    pumpUntil([] { return false; }, 20);
    const int before = parent->paints;
    clickButton(*d, c.button);
    EXPECT_TRUE(processtest::sameVolume(volume, c.words, c.dims)) << c.button;
    EXPECT_TRUE(repainted(*parent, before)) << c.button;
  }
  // The last volume went out of scope with the loop, so the processor must not keep its address.
  processor.anaData = nullptr;
  // Showing again, even with no caller window, returns the existing dialog instead of making
  // another.
  ASSERT_EQ(processor.showXYZTransformDlg(nullptr), 1);
  EXPECT_EQ(processor.dlgXYZTransform, d);
}

TEST(CDlgXYZTransform, ACallerClosedMeanwhileIsNotTouched) {
  CAnaDataqv volume;
  LOAD_GOLDEN(volume, kVolume);
  CAnaDatProcessqv processor;
  processor.anaData = &volume;
  auto parent = shownWindow();
  ASSERT_EQ(processor.showXYZTransformDlg(parent.get()), 1);
  // Both the window and its object are gone before the click. The dialog outlives its caller, and
  // the mirror must still be carried out although there is nothing left to repaint.
  parent->DestroyWindow();
  parent.reset();
  clickButton(*processor.dlgXYZTransform, CDlgXYZTransform::IDC_REVERSE_X);
  EXPECT_TRUE(SAME_AS_GOLDEN(volume, kReverseX));
}

// The axes sketch shows bitmap 1700 stretched over the picture control once the program has it,
// and drawn axes on white before.
TEST(CDlgXYZTransform, TheAxesPictureShowsItsBitmap) {
  CAnaDatProcessqv processor;
  ASSERT_EQ(processor.showXYZTransformDlg(nullptr), 1);
  CStXYZAxes& picture = processor.dlgXYZTransform->axesPicture;
  ASSERT_NE(picture.GetSafeHwnd(), nullptr);
  // Renders the control into a bitmap, then samples a pixel near the top right corner and counts
  // the pure black ones. A failed assertion leaves only the lambda; corner and dark then keep
  // their former values, which do not meet the expectations that follow.
  auto pixelsOf = [&](COLORREF& corner, int& dark) {
    CBitmap shot;
    ASSERT_TRUE(afxui::renderWindow(&picture, shot));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&shot);
    BITMAP info{};
    shot.GetBitmap(&info);
    const CSize size(info.bmWidth, info.bmHeight);
    ASSERT_GT(size.cx, 10);
    corner = dc.GetPixel(size.cx - 3, 2);
    dark = 0;
    for (int x = 0; x < size.cx; ++x)
      for (int y = 0; y < size.cy; ++y) dark += dc.GetPixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
  };
  COLORREF corner = 0;
  int dark = 0;
  pixelsOf(corner, dark);
  EXPECT_EQ(corner, RGB(255, 255, 255));
  EXPECT_GT(dark, 20) << "three axes drawn";

  // One flat colour without black: stretched to any size it gives the same corner pixel and a dark
  // count of 0, so leftover axes would show.
  CBitmap sketch;
  {
    // The inner scope ends the device context, and with it the selection of the bitmap, before the
    // bitmap is registered.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    sketch.CreateCompatibleBitmap(&dc, 24, 18);
    dc.SelectObject(&sketch);
    dc.FillSolidRect(0, 0, 24, 18, RGB(20, 160, 90));
  }
  afxui::registerBitmapResource(static_cast<UINT>(CDlgXYZTransform::IDB_AXES), sketch);
  // The same control is rendered again without reopening the dialog, so a bitmap registered late
  // must still be picked up.
  pixelsOf(corner, dark);
  EXPECT_EQ(corner, RGB(20, 160, 90));
  EXPECT_EQ(dark, 0);
}

TEST(CDlg3DPtSpace, ExchangesChangeTheVolumeAndApplySetsVolumeAndBox) {
  using S = CDlg3DPtSpace;
  CAnaDataqv volume;
  LOAD_GOLDEN(volume, kVolume);
  volume.spaceX = 1, volume.spaceY = 2, volume.spaceZ = 3;
  C3DSelectqv box;
  volume.set3DSelectqv(&box);
  auto viewer = shownWindow();
  // The dialog is shown without a caller, so the repaints counted below can only come through the
  // volume's own list of viewers.
  volume.viewer3DAdd(viewer.get());
  CAnaDatProcessqv processor;
  processor.anaData = &volume;
  ASSERT_EQ(processor.showXYZSpaceDlg(nullptr), 1);
  S& d = *processor.dlg3DPtSpace;
  EXPECT_EQ(captionOf(d), CString("Slice and volume spaces"));
  EXPECT_EQ(textOf(d, S::IDC_SPACE_X), CString("1"));
  EXPECT_EQ(textOf(d, S::IDC_SPACE_Y), CString("2"));
  EXPECT_EQ(textOf(d, S::IDC_SPACE_Z), CString("3"));

  // The exchanges build on each other: (1, 2, 3) becomes (2, 1, 3), then (3, 1, 2), then (3, 2,
  // 1).
  struct Case {
    int button;
    double x, y, z;
  } exchanges[] = {{S::IDC_SPACE_XY, 2, 1, 3}, {S::IDC_SPACE_XZ, 3, 1, 2}, {S::IDC_SPACE_YZ, 3, 2, 1}};
  for (const Case& c : exchanges) {
    pumpUntil([] { return false; }, 20);
    const int before = viewer->paints;
    clickButton(d, c.button);
    EXPECT_EQ(volume.spaceX, c.x);
    EXPECT_EQ(volume.spaceY, c.y);
    EXPECT_EQ(volume.spaceZ, c.z);
    EXPECT_TRUE(repainted(*viewer, before));
    // The edits are not reloaded.
    EXPECT_EQ(textOf(d, S::IDC_SPACE_X), CString("1"));
    EXPECT_EQ(textOf(d, S::IDC_SPACE_Z), CString("3"));
  }

  // All three values are exact in binary, so the parsed text can be compared without a tolerance.
  typeInto(d, S::IDC_SPACE_X, "0.5");
  typeInto(d, S::IDC_SPACE_Y, "0.75");
  typeInto(d, S::IDC_SPACE_Z, "1.25");
  pumpUntil([] { return false; }, 20);
  const int before = viewer->paints;
  clickButton(d, S::IDC_APPLY);
  EXPECT_EQ(volume.spaceX, 0.5);
  EXPECT_EQ(volume.spaceY, 0.75);
  EXPECT_EQ(volume.spaceZ, 1.25);
  EXPECT_EQ(box.m_dResX, 0.5);
  EXPECT_EQ(box.m_dResY, 0.75);
  EXPECT_EQ(box.m_dResZ, 1.25);
  EXPECT_TRUE(repainted(*viewer, before));

  // A spacing of 0 or below is refused with the field's message; nothing changes.
  for (const char* bad : {"0", "-1", "x"}) {
    // X holds a valid 4 while Y is bad. That X stays 0.5 shows that nothing is written until every
    // field has passed.
    typeInto(d, S::IDC_SPACE_X, "4");
    typeInto(d, S::IDC_SPACE_Y, bad);
    // A new recorder for each bad value starts its count at zero, so exactly one message per click
    // is checked.
    MessageBoxRecorder boxes;
    clickButton(d, S::IDC_APPLY);
    EXPECT_EQ(boxes.count(), 1u) << bad;
    EXPECT_EQ(volume.spaceX, 0.5) << bad;
    EXPECT_EQ(volume.spaceY, 0.75) << bad;
    EXPECT_EQ(box.m_dResX, 0.5) << bad;
  }
  {
    MessageBoxRecorder boxes;
    typeInto(d, S::IDC_SPACE_Y, "0");
    clickButton(d, S::IDC_APPLY);
    EXPECT_EQ(boxes.last(), CString("Please enter a number between 1e-06 and 1000000."));
  }

  // A new show reloads the volume's spacings.
  ASSERT_EQ(processor.showXYZSpaceDlg(nullptr), 1);
  // The refused 4 and 0 are still in the edits at this point and must give way to the volume's own
  // values.
  EXPECT_EQ(textOf(d, S::IDC_SPACE_X), CString("0.5"));
  EXPECT_EQ(textOf(d, S::IDC_SPACE_Y), CString("0.75"));
  // The volume is declared first and so destroyed last, after the viewer and the box; both are
  // detached while they still exist.
  volume.viewer3DRemove(nullptr, true);
  volume.set3DSelectqv(nullptr);
}

// 128, 256 and 512 refresh the renderer and repaint the parent; 64 only scales.
TEST(CDlgAnaDataProcessqv, EachSizeLimitScalesTheVolumeAndRefreshesTheRenderer) {
  using D = CDlgAnaDataProcessqv;
  struct Case {
    int button;
    INT64 in[3];
    INT64 want[3];
    bool refreshed;
  } cases[] = {
      {D::IDC_64, {300, 200, 100}, {75, 50, 50}, false},
      {D::IDC_256, {1024, 1, 2}, {512, 1, 2}, true},
      {D::IDC_512, {513, 600, 2}, {256, 300, 2}, true},
      {D::IDC_128, {130, 129, 128}, {65, 64, 128}, true},
  };
  auto parent = shownWindow();
  CAnaDatProcessqv processor;
  ASSERT_EQ(processor.showDimensionScaleDlg(parent.get()), 1);
  D* d = processor.dlgDimensionScale;
  EXPECT_EQ(captionOf(*d), CString("Dimensional scale"));
  for (const Case& c : cases) {
    CAnaDataqv volume;
    const size_t n = static_cast<size_t>(c.in[0] * c.in[1] * c.in[2]);
    WORD* block = new WORD[n];
    // Values stay below 4000 and thus below 0x1000, so no voxel carries a mark.
    for (size_t i = 0; i < n; ++i) block[i] = static_cast<WORD>(i % 4000);
    volume.setVoxels(block, c.in[0], c.in[1], c.in[2]);
    volume.autoFocusView();
    CAtmDta2DRndqv renderer;
    ASSERT_EQ(renderer.attachAnaData(&volume), 1);
    processor.anaData = &volume;
    processor.renderer = &renderer;
    pumpUntil([] { return false; }, 20);
    const int before = parent->paints;
    clickButton(*d, c.button);
    EXPECT_EQ(volume.dimX, c.want[0]) << c.button;
    EXPECT_EQ(volume.dimY, c.want[1]) << c.button;
    EXPECT_EQ(volume.dimZ, c.want[2]) << c.button;
    // Checked for 64 as well: the attached renderer must cope with the smaller volume even though
    // that button does not refresh it.
    EXPECT_EQ(renderer.updateVisibleDisplay(), 1) << c.button;
    // For 64 the expected answer is false, so this waits out the whole limit to show that no paint
    // arrives.
    EXPECT_EQ(repainted(*parent, before), c.refreshed) << c.button;
    // Renderer and volume end with this iteration while the processor lives on, so both pointers
    // are cleared.
    processor.renderer = nullptr;
    processor.anaData = nullptr;
  }
}

TEST(CDlgAnaDataGrayScaleqv, EachLevelCountRescalesTheGreyAndKeepsTheMarks) {
  using G = CDlgAnaDataGrayScaleqv;
  struct Case {
    int button;
    int levels;
  } cases[] = {{G::IDC_256, 256}, {G::IDC_512, 512}, {G::IDC_768, 768}, {G::IDC_1024, 1024}};
  CAnaDatProcessqv processor;
  // No operation of the processor makes this dialog; the processor still destroys one it holds.
  processor.dlgGrayScale = new G;
  G& d = *processor.dlgGrayScale;
  ASSERT_TRUE(d.Create(G::IDD, nullptr));
  d.ShowWindow(SW_SHOW);
  EXPECT_EQ(captionOf(d), CString("Gray Scale"));
  auto parent = shownWindow();
  // The caller window and, below, the processor are set by hand because no show operation does it
  // for this dialog.
  d.parentWnd.set(parent.get());
  clickButton(d, G::IDC_256);  // without a processor nothing happens
  d.processor = &processor;
  for (const Case& c : cases) {
    CAnaDataqv volume;
    // The low 12 bits hold the grey and the bits above are marks. The greys run from 100 to 1124,
    // a span of 1024, which gives the divisor in the expected values.
    const WORD words[] = {100, 0x1000 | 1124, 0x3000 | 612, 356, 0x4000 | 100};
    volume.setVoxels(new WORD[5]{words[0], words[1], words[2], words[3], words[4]}, 5, 1, 1);
    processor.anaData = &volume;
    pumpUntil([] { return false; }, 20);
    const int before = parent->paints;
    clickButton(d, c.button);
    const int top = c.levels - 1;
    // Each grey becomes (grey - 100) * top / 1024, rounded down, under its old mark. With 256
    // levels top is 255: 612 gives 127, 356 gives 63, 1124 gives 255, and a marked 100 leaves the
    // bare mark 0x4000.
    const std::vector<WORD> want = {0, static_cast<WORD>(0x1000 | top), static_cast<WORD>(0x3000 | (512 * top / 1024)),
                                    static_cast<WORD>(256 * top / 1024), 0x4000};
    EXPECT_EQ(std::vector<WORD>(volume.voxels, volume.voxels + 5), want) << c.levels;
    EXPECT_EQ(volume.grayMax, top) << c.levels;
    EXPECT_TRUE(repainted(*parent, before)) << c.levels;
    processor.anaData = nullptr;
  }
}

TEST(CAnaDatProcessqv, DialogsAreMadeOnceAndDestroyedWithTheProcessor) {
  CFaceAnaDataqv list;
  auto parent = shownWindow();
  auto processor = std::make_unique<CAnaDatProcessqv>();
  // Dialogs are made on first show, so a new processor holds none.
  EXPECT_EQ(processor->dlgVlmOperator, nullptr);
  EXPECT_EQ(processor->showMultiVolumeOperator(&list, &list, parent.get()), 1);
  EXPECT_EQ(processor->showXYZTransformDlg(parent.get()), 1);
  EXPECT_EQ(processor->showXYZSpaceDlg(parent.get()), 1);
  EXPECT_EQ(processor->showDimensionScaleDlg(parent.get()), 1);
  EXPECT_EQ(processor->volumeListA, &list);
  EXPECT_EQ(processor->volumeListB, &list);
  const void* made[] = {processor->dlgVlmOperator, processor->dlgXYZTransform, processor->dlg3DPtSpace,
                        processor->dlgDimensionScale};
  for (const void* p : made) EXPECT_NE(p, nullptr);
  EXPECT_EQ(processor->showXYZSpaceDlg(parent.get()), 1);
  // The second show must reuse the first dialog, so its address is compared with the one noted
  // before.
  EXPECT_EQ(processor->dlg3DPtSpace, made[2]);
  EXPECT_EQ(processor->dlgGrayScale, nullptr);
  // Destroyed explicitly while the caller window and the list still exist, so the dialogs go
  // first.
  processor.reset();  // the sanitizer run checks that windows and objects go
}

}  // namespace
