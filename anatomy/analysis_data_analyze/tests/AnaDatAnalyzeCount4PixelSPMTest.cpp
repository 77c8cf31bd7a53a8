// Tests of the analyser's count layer: results and return values of the ten counts, the header
// step (date line, headers once per kind, the shared visible kind), the wrong-plane message, a
// hidden result window, measurements and counts in one result text, and the toolbar with its
// buttons.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"
#include "anatomy/analysis_data_analyze/DlgSgmntSPMAnalyze.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/TestSupport.h"

#include "ResultPlacement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using A = CAnaDatAnalyze4PixelSPM;
using T = CDlgSgmntSPMAnalyze;

// A window that stands for the MRI viewer.
constexpr UINT kViewerTemplate = 62442;
// Runs the count layer against a twelve-voxel volume whose sums can be checked by hand, with real
// result window and toolbar objects. Rig ties volume, renderer and analyser together and makes the
// result window; the tests then compare the window's stored text, its caption and the text its
// control shows. The count tests build a new Rig per case, since the last analysis kind and the
// pending date carry over from one count to the next. The toolbar tests cover creation, reuse,
// button wiring and the template's geometry.
const afxui::DialogTemplateRegistration registerViewer({
    .id = kViewerTemplate, .caption = "Viewer", .cx = 215, .cy = 312,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU, .controls = {}});

// The result window must already exist, because the pointer is used without a check.
CString resultText(const CAnaDatAnalyzeqv& a) { return a.resultWindow()->m_szResult; }
CString resultCaption(const CAnaDatAnalyzeqv& a) { return a.resultWindow()->m_szCaption; }
// The text the result window's control shows, with the analyser's line ends.
std::string shownText(const CAnaDatAnalyzeqv& a) {
  // The control hands back its lines ending in CR LF, while the stored string uses LF alone, so
  // the ends are made equal before comparing.
  CString shown = testsupport::textOf(*a.resultWindow(), IDC_MIA_RESULT);
  shown.Replace(CString("\r\n"), CString("\n"));
  return shown.toUtf8();
}

// Builds the expected first line from the current UTC day. Month and day are written without
// leading zeros, and a space stands before the newline.
std::string dateLine() {
  using namespace std::chrono;
  const year_month_day d{floor<days>(system_clock::now())};
  return "Analysis Time: " + std::to_string(static_cast<int>(d.year())) + " " +
         std::to_string(static_cast<unsigned>(d.month())) + " " + std::to_string(static_cast<unsigned>(d.day())) +
         " \n";
}

// A 2 x 2 x 3 volume: grey 10 * (index + 1); Mark1 on index 0 and 5, Mark2 on 7, code 5 on 11.
struct Rig {
  Rig() {
    WORD* w = new WORD[12];
    // The greys run from 10 to 120, so they stay clear of the four top bits that hold the mark
    // code.
    for (int i = 0; i < 12; ++i) w[i] = static_cast<WORD>(10 * (i + 1));
    // The code is added to the grey without changing it: word 5 becomes 0x1000 | 60, a Mark1 voxel
    // that still counts as 60. Code 5 on word 11 is none of Mark1 to Mark3 but does count as a
    // mark.
    w[0] |= 0x1000, w[5] |= 0x1000, w[7] |= 0x2000, w[11] |= 0x5000;
    // In this layout z runs fastest, then y, then x: index = z + 3 * y + 6 * x. Word 7 is
    // therefore x = 1, y = 0, z = 1.
    volume.setVoxels(w, 2, 2, 3);
    // The current position picks the slice of each view: x = 1 for sagittal, y = 0 for axial and z
    // = 2 for coronal.
    volume.planeX = 1, volume.planeY = 0, volume.planeZ = 2;
    // The bounds themselves count as outside. Over the volume the greys 40 to 80 are inside (5
    // voxels, sum 300), 30 goes with the lower group (10 + 20 + 30 = 60) and 90 with the upper one
    // (90 + 100 + 110 + 120 = 420).
    volume.showMin2D = 30, volume.showMax2D = 90;
    a.renderer = &renderer;
    a.anaData = &volume;
    // Without a caller the window is shown but not placed. It has to be visible, as a hidden one
    // receives no text.
    a.setForegroundWindow(nullptr);  // the result window, as the viewer's first measurement makes it
  }
  std::string out() const { return resultText(a).toUtf8(); }
  // The whole result text has been pushed to the control.
  bool pushed() const { return shownText(a) == out(); }

  // Declared before the analyser, which points to both volume and renderer, so that the analyser
  // is destroyed first.
  CAnaDataqv volume;
  CAtmDta2DRndqv renderer;
  CAnaDatAnalyzeqv a;
};

}  // namespace

// Runs the ten counts one by one and checks return value, text, caption and message boxes. The
// expected sums follow from the greys: Mark1 over the volume is words 0 and 5, so 10 + 60 = 70
// with an average of 35.
TEST(AnaDatAnalyze4PixelSPM, CountsReturnTheirFiguresAndWriteTheirLines) {
  // One row of the table; the member pointer lets a single loop call all ten counts.
  struct Case {
    const char* name;
    int (A::*count)();
    int plane;
    // Mark counts on a slice expect 1 for success even where the class has 2 voxels or none; the
    // other forms expect the number of voxels.
    int result;
    const char* written;  // after the date line
    const char* caption;
  } cases[] = {
      // Coronal slice z = 2: words 2, 5 (Mark1), 8, 11 (code 5).
      {"Mark1 slice", &A::getMk1PointInfo2D, 10, 1,
       "**Mark1 point measurement**\nCoronal(2): \n"
       "Mark1 Points:1 (Total Pixel:60.000 Average Pixel:60.000) \n"
       "Non-Mark1 Points:3 (Total Pixel:240.000 Average Pixel:80.000) \n",
       "Measuring Mark1 Points"},
      {"Marks slice", &A::getMksPointInfo2D, 10, 1,
       "**Marks point measurement**\nCoronal(2): \n"
       "Marks Points:2 (Total Pixel:180.000 Average Pixel:90.000) \n"
       "Non-Marks Points:2 (Total Pixel:120.000 Average Pixel:60.000) \n",
       "Measuring Marks Points"},
      // Sagittal slice x = 1: words 6 to 11.
      {"Mark2 slice", &A::getMk2PointInfo2D, 11, 1,
       "**Mark2 point measurement**\nSagittal(1): \n"
       "Mark2 Points:1 (Total Pixel:80.000 Average Pixel:80.000) \n"
       "Non-Mark2 Points:5 (Total Pixel:490.000 Average Pixel:98.000) \n",
       "Measuring Mark2 Points"},
      // Axial slice y = 0: words 0, 1, 2, 6, 7, 8; no Mark3.
      {"Mark3 slice", &A::getMk3PointInfo2D, 12, 1,
       "**Mark3 point measurement**\nAxial(0): \n"
       "Mark3 Points:0 (Total Pixel:0.000 Average Pixel:-nan(ind)) \n"
       "Non-Mark3 Points:6 (Total Pixel:300.000 Average Pixel:50.000) \n",
       "Measuring Mark3 Points"},
      {"visible slice", &A::getVisiblePointInfo2D, 11, 2,
       "**Visible point measurement**\nSagittal(1): \n"
       "Total Points (<30):0 (Total Pixel:0.000 Average Pixel:-nan(ind)) \n"
       "Total Points (>90):4 (Total Pixel:420.000 Average Pixel:105.000) \n"
       "Total Points (30 - 90):2 (Total Pixel:150.000 Average Pixel:75.000) \n",
       "Measuring Visible Points"},
      {"Mark1 volume", &A::getMk1PointInfo3D, 10, 2,
       "**Mark1 point measurement 3D**\n"
       "Mark1 Points:2 (Total Pixel:70.000 Average Pixel:35.000) \n"
       "Non-Mark1 Points:10 (Total Pixel:710.000 Average Pixel:71.000) \n",
       "Measuring Mark1 Points 3D"},
      {"Mark2 volume", &A::getMk2PointInfo3D, 11, 1,
       "**Mark2 point measurement 3D**\n"
       "Mark2 Points:1 (Total Pixel:80.000 Average Pixel:80.000) \n"
       "Non-Mark2 Points:11 (Total Pixel:700.000 Average Pixel:63.636) \n",
       "Measuring Mark2 Points 3D"},
      // The volume forms need no view plane.
      {"Mark3 volume", &A::getMk3PointInfo3D, 99, 0,
       "**Mark3 point measurement 3D**\n"
       "Mark3 Points:0 (Total Pixel:0.000 Average Pixel:-nan(ind)) \n"
       "Non-Mark3 Points:12 (Total Pixel:780.000 Average Pixel:65.000) \n",
       "Measuring Mark3 Points 3D"},
      {"Marks volume", &A::getMksPointInfo3D, 12, 4,
       "**Marks point measurement 3D**\n"
       "Marks Points:4 (Total Pixel:270.000 Average Pixel:67.500) \n"
       "Non-Marks Points:8 (Total Pixel:510.000 Average Pixel:63.750) \n",
       "Measuring Marks Points 3D"},
      {"visible volume", &A::getVisiblePointInfo3D, 12, 5,
       "**Visible point measurement**\n"
       "Visible(30 - 90):5 (Sum:300.000   Avg:60.000)\n"
       "(<30):3 (Sum:60.000  Avg:20.000) \n"
       "(>90):4 (Sum:420.000 Avg:105.000) \n",
       "Measuring Visible Points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig per row keeps the date pending and the kind unset, so every row starts with the
    // date line and a first header.
    Rig rig;
    rig.renderer.currentViewPlane = static_cast<UINT32>(c.plane);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ((rig.a.*c.count)(), c.result);
    EXPECT_EQ(rig.out(), dateLine() + c.written);
    EXPECT_EQ(resultCaption(rig.a).toUtf8(), c.caption);
    CString title;
    // The stored caption and the real window title are separate, so both are checked.
    rig.a.resultWindow()->GetWindowText(title);
    EXPECT_EQ(title.toUtf8(), c.caption);
    // Text stored in the string alone would pass the comparison above without ever being shown.
    EXPECT_TRUE(rig.pushed());
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// Follows the header step through repeated and changed kinds. Two equal counts give one header and
// two blocks of figures.
TEST(AnaDatAnalyze4PixelSPM, AHeaderIsWrittenOnlyWhenTheKindChanges) {
  Rig rig;
  rig.renderer.currentViewPlane = 10;
  const std::string block =
      "Coronal(2): \nMark1 Points:1 (Total Pixel:60.000 Average Pixel:60.000) \n"
      "Non-Mark1 Points:3 (Total Pixel:240.000 Average Pixel:80.000) \n";
  rig.a.getMk1PointInfo2D();
  rig.a.getMk1PointInfo2D();
  EXPECT_EQ(rig.out(), dateLine() + "**Mark1 point measurement**\n" + block + block);

  // The two visible forms are one kind: the volume form after the slice form writes no header.
  rig.a.resultWindow()->m_szResult.Empty();
  // Emptying the string by hand leaves the analyser's kind and date state alone, so the header
  // that follows is a later one and no date line appears.
  rig.a.getVisiblePointInfo2D();
  rig.a.getVisiblePointInfo3D();
  const std::string visible = rig.out();
  // The first and the last occurrence being at the same place means there is exactly one header.
  EXPECT_EQ(visible.find("**Visible point measurement**"), visible.rfind("**Visible point measurement**"));
  EXPECT_NE(visible.find("\n**Visible point measurement**\nCoronal(2): \n"), std::string::npos);
  // The volume lines follow the slice lines directly. On this slice the greys are 30, 60, 90 and
  // 120, of which only 60 lies inside the window.
  EXPECT_NE(visible.find("Total Points (30 - 90):1 (Total Pixel:60.000 Average Pixel:60.000) \nVisible(30 - 90):5"),
            std::string::npos);

  // A later header of a volume form starts with a newline and sets the shorter caption.
  rig.a.resultWindow()->m_szResult.Empty();
  rig.a.getMk2PointInfo3D();
  // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
  // test.
  EXPECT_EQ(rig.out().rfind("\n**Mark2 point measurement 3D**\nMark2 Points:1 ", 0), 0u);
  // As a later header of its kind it sets the caption without "3D".
  EXPECT_EQ(resultCaption(rig.a).toUtf8(), "Measuring Mark2 Points");
}

// Mixes distance measurements with counts to show that they share the date line, the kind and the
// text, and that "Reset" restarts all of them.
TEST(AnaDatAnalyze4PixelSPM, MeasurementsAndCountsShareOneResultText) {
  Rig rig;
  // One millimetre per voxel and a zoom of 1 make window pixels equal to millimetres, so (0, 0) to
  // (3, 4) measures 5 mm.
  rig.volume.spaceX = rig.volume.spaceY = rig.volume.spaceZ = 1;
  rig.renderer.anaData = &rig.volume;
  rig.renderer.setCurrentViewPlane(kPlaneCoronal);
  rig.renderer.setViewPlaneZoom(1.0f, kPlaneCoronal);
  EXPECT_FLOAT_EQ(rig.a.get2PtDistanceZS(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(rig.a.getMk1PointInfo2D(), 1);
  EXPECT_EQ(rig.a.getMk1PointInfo2D(), 1);
  // The kind changes back to a distance, so its header is written again although it already stands
  // further up.
  EXPECT_FLOAT_EQ(rig.a.get2PtDistanceZS(0, 0, 6, 8), 10.0f);
  EXPECT_EQ(rig.a.getVisiblePointInfo3D(), 5);
  const std::string mark1 =
      "Coronal(2): \nMark1 Points:1 (Total Pixel:60.000 Average Pixel:60.000) \n"
      "Non-Mark1 Points:3 (Total Pixel:240.000 Average Pixel:80.000) \n";
  // One date line; each change of kind writes the later header of its own layer.
  EXPECT_EQ(rig.out(), dateLine() +
                           "**Distance (mm)**\n 5.0000 \n"
                           "\n**Mark1 point measurement**\n" +
                           mark1 + mark1 +
                           "**Distance (mm)**\n 10.0000 \n"
                           "\n**Visible point measurement**\n"
                           "Visible(30 - 90):5 (Sum:300.000   Avg:60.000)\n"
                           "(<30):3 (Sum:60.000  Avg:20.000) \n"
                           "(>90):4 (Sum:420.000 Avg:105.000) \n");
  EXPECT_EQ(resultCaption(rig.a).toUtf8(), "Measuring Visible Points");
  EXPECT_TRUE(rig.pushed());

  // "Reset" of the window the analyser owns starts a new text for the counts too.
  rig.a.showAnalyzeResult(nullptr);
  testsupport::clickButton(*rig.a.resultWindow(), IDC_MIA_RESET);
  // Reset also drops the renderer, which must be set again before the next count, or that count
  // would return 0 and write nothing.
  EXPECT_EQ(rig.a.renderer, nullptr);
  rig.a.renderer = &rig.renderer;
  EXPECT_EQ(rig.a.getMksPointInfo3D(), 4);
  EXPECT_EQ(rig.out(), dateLine() +
                           "**Marks point measurement 3D**\n"
                           "Marks Points:4 (Total Pixel:270.000 Average Pixel:67.500) \n"
                           "Non-Marks Points:8 (Total Pixel:510.000 Average Pixel:63.750) \n");
  EXPECT_EQ(resultCaption(rig.a).toUtf8(), "Measuring Marks Points 3D");
  EXPECT_FLOAT_EQ(rig.a.get2PtDistanceZS(0, 0, 3, 4), 5.0f);
  // The expected ending is 27 characters long: 17 for the title, 8 for the figure with its spaces,
  // and 2 newlines.
  EXPECT_EQ(rig.out().substr(rig.out().size() - 27), "**Distance (mm)**\n 5.0000 \n");
  EXPECT_EQ(resultCaption(rig.a).toUtf8(), "Distance");
}

// Runs the five slice counts on a plane that is not a view plane. Each must return 0 and raise one
// message, with its header already in the text.
TEST(AnaDatAnalyze4PixelSPM, AWrongPlaneIsReportedAfterItsHeader) {
  for (auto count : {&A::getMk1PointInfo2D, &A::getMk2PointInfo2D, &A::getMk3PointInfo2D, &A::getMksPointInfo2D,
                     &A::getVisiblePointInfo2D}) {
    Rig rig;
    // The view planes are 10, 11 and 12, so 13 is the first value above them.
    rig.renderer.currentViewPlane = 13;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ((rig.a.*count)(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().toUtf8(), "Measuring Wrong paint plane");
    EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_OK));
    // Only the date line and the header were written.
    EXPECT_EQ(rig.out().rfind(dateLine() + "**"), 0u);
    // The headers spell "point" in lower case, so a capital "Points" could come only from a line
    // of figures.
    EXPECT_EQ(rig.out().find("Points"), std::string::npos);
    // Nothing was pushed: the control still shows the first text.
    EXPECT_EQ(shownText(rig.a), "No information available");
  }
}

// Goes through the three ways the first check can fail: no renderer, no volume, and a volume
// without voxels.
TEST(AnaDatAnalyze4PixelSPM, WithoutRendererOrVoxelsNothingIsCountedOrWritten) {
  for (int missing = 0; missing < 3; ++missing) {
    Rig rig;
    CAnaDataqv empty;
    if (missing == 0) rig.a.renderer = nullptr;
    if (missing == 1) rig.a.anaData = nullptr;
    if (missing == 2) rig.a.anaData = &empty;
    testsupport::MessageBoxRecorder boxes;
    // Two slice and two volume forms cover the three private routines that hold the check.
    for (auto count : {&A::getMk1PointInfo2D, &A::getVisiblePointInfo2D, &A::getMksPointInfo3D,
                       &A::getVisiblePointInfo3D})
      EXPECT_EQ((rig.a.*count)(), 0) << missing;
    EXPECT_EQ(rig.out(), "No information available");
    // The check comes before the header step, so neither the kind nor the pending date may have
    // moved.
    EXPECT_EQ(rig.a.lastAnalysis, kAnalysisNone);
    EXPECT_EQ(rig.a.datePending, 1);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// With the window hidden the count still runs and returns its figure, but the text is left alone.
// The kind is recorded all the same, which decides whether the next count writes a header.
TEST(AnaDatAnalyze4PixelSPM, AHiddenResultWindowGetsNothingButTheKindStillChanges) {
  Rig rig;
  rig.a.resultWindow()->ShowWindow(SW_HIDE);
  EXPECT_EQ(rig.a.getMksPointInfo3D(), 4);
  EXPECT_EQ(rig.out(), "No information available");
  EXPECT_EQ(rig.a.lastAnalysis, kAnalysisMksVolume);
  EXPECT_EQ(rig.a.datePending, 1);
  // Shown again, the same kind appends only its lines; the date is still pending.
  rig.a.resultWindow()->ShowWindow(SW_SHOW);
  // The kind was already recorded while the window was hidden, so no header is due, and the
  // figures land directly behind the placeholder text.
  rig.a.getMksPointInfo3D();
  EXPECT_EQ(rig.out(), "No information available"
                       "Marks Points:4 (Total Pixel:270.000 Average Pixel:67.500) \n"
                       "Non-Marks Points:8 (Total Pixel:510.000 Average Pixel:63.750) \n");
  rig.a.getMk1PointInfo3D();
  // A new kind runs the header step in full: the pending date line now starts the text afresh, and
  // the placeholder and earlier figures are gone.
  EXPECT_EQ(rig.out().rfind(dateLine() + "**Mark1 point measurement 3D**\n", 0), 0u);
}

// Takes the toolbar through first use, a press of every button, a second call after the result
// window was closed, and a press without an analyser.
TEST(AnaDatAnalyze4PixelSPM, TheToolbarIsMadeOnceAndItsButtonsRunTheCounts) {
  Rig rig;
  // Rig already has a result window, so a separate analyser is needed to see the toolbar call
  // create one.
  CAnaDatAnalyzeqv fresh;  // no result window yet, no renderer
  fresh.anaData = &rig.volume;
  CDialog viewer(kViewerTemplate);
  ASSERT_TRUE(viewer.Create(kViewerTemplate));
  // Gives the viewer a known place on the screen for the position check on the result window.
  viewer.MoveWindow(300, 200, 700, 500);
  viewer.ShowWindow(SW_SHOW);
  const auto expectResultsBesideViewer = [&] {
    // A failed ASSERT leaves only the lambda, not the test around it.
    ASSERT_NE(fresh.resultWindow(), nullptr);
    expectBesideViewer(viewer, *fresh.resultWindow());
  };

  EXPECT_EQ(fresh.showSgmntSPMToolbar(&viewer, &rig.renderer), 1);
  EXPECT_EQ(fresh.renderer, &rig.renderer);
  T* toolbar = fresh.getSgmntSPMToolbar();
  ASSERT_NE(toolbar, nullptr);
  ASSERT_TRUE(toolbar->GetSafeHwnd());
  EXPECT_TRUE(toolbar->IsWindowVisible());
  EXPECT_EQ(toolbar->analyser, static_cast<CAnaDatAnalyze4PixelSPM*>(&fresh));
  ASSERT_NE(fresh.resultWindow(), nullptr);
  EXPECT_EQ(toolbar->resultWindow, fresh.resultWindow());
  expectResultsBesideViewer();

  EXPECT_EQ(afxui::iconResourceId(toolbar->GetIcon(TRUE)), 2456u);
  const std::pair<CButton*, UINT> icons[] = {
      {&toolbar->visible2D, 2444}, {&toolbar->mark1_2D, 2446}, {&toolbar->mark2_2D, 2447},
      {&toolbar->mark3_2D, 2448},  {&toolbar->marks2D, 2450},  {&toolbar->visible3D, 2452},
      {&toolbar->mark1_3D, 2453},  {&toolbar->mark2_3D, 2454}, {&toolbar->mark3_3D, 2455},
      {&toolbar->marks3D, 2456}};
  // Compares icons through the button members, so it covers the id table, the data exchange and
  // the positional pairing in OnInitDialog together.
  for (const auto& [button, icon] : icons) EXPECT_EQ(afxui::iconResourceId(button->GetIcon()), icon);

  // Each button starts its own count.
  rig.renderer.currentViewPlane = 11;
  // A button id with a piece of text that its count must write.
  struct Press {
    int id;
    // The space after the number closes it, so that "Mark2 Points:1 " does not match a count of
    // 11.
    const char* line;
  } presses[] = {
      {T::IDC_VISIBLE_2D, "Total Points (30 - 90):2 "}, {T::IDC_MARK1_2D, "Non-Mark1 Points:6 "},
      {T::IDC_MARK2_2D, "Mark2 Points:1 "},            {T::IDC_MARK3_2D, "Non-Mark3 Points:6 "},
      {T::IDC_MARKS_2D, "Marks Points:2 "},             {T::IDC_VISIBLE_3D, "Visible(30 - 90):5 "},
      {T::IDC_MARK1_3D, "Non-Mark1 Points:10 "},       {T::IDC_MARK2_3D, "Non-Mark2 Points:11 "},
      {T::IDC_MARK3_3D, "Non-Mark3 Points:12 "},       {T::IDC_MARKS_3D, "Non-Marks Points:8 "},
  };
  for (const Press& p : presses) {
    // Clears the figures of the previous button, so that a match can come only from this press.
    fresh.resultWindow()->m_szResult.Empty();
    testsupport::clickButton(*toolbar, p.id);
    EXPECT_NE(resultText(fresh).toUtf8().find(p.line), std::string::npos) << p.id << ": " << resultText(fresh).toUtf8();
  }

  // A second call reuses the toolbar and the result window, and shows a closed result window
  // beside the viewer again.
  CDlgMedImagAnalyze* results = fresh.resultWindow();
  // Moved away and then closed, so the second call has to both show the window and place it again.
  results->MoveWindow(0, 0, 200, 300);
  testsupport::clickButton(*results, IDOK);
  EXPECT_FALSE(results->IsWindowVisible());
  EXPECT_EQ(fresh.showSgmntSPMToolbar(&viewer, &rig.renderer), 1);
  EXPECT_EQ(fresh.getSgmntSPMToolbar(), toolbar);
  // Closing hid the window but kept the object, so the pointer the toolbar holds stays valid.
  EXPECT_EQ(fresh.resultWindow(), results);
  EXPECT_EQ(toolbar->resultWindow, results);
  expectResultsBesideViewer();

  // Without an analyser a button does nothing.
  toolbar->analyser = nullptr;
  fresh.resultWindow()->m_szResult.Empty();
  testsupport::clickButton(*toolbar, T::IDC_MARKS_3D);
  EXPECT_TRUE(resultText(fresh).IsEmpty());
  viewer.DestroyWindow();
}

// Checks the registered template itself, without creating a window.
TEST(AnaDatAnalyze4PixelSPM, TheToolbarTemplateIsOneColumnOfTenIconButtons) {
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(T::IDD);
  // An ASSERT rather than an EXPECT, because the lines below read through the pointer.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->cx, 38);
  EXPECT_EQ(t->cy, 222);
  EXPECT_STREQ(t->fontName, "MS Sans Serif");
  EXPECT_EQ(t->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
  // The rows are 21 units apart with buttons 20 high. The tenth starts at 4 + 9 * 21 = 193 and
  // ends at 213, inside the height of 222.
  const std::pair<int, int> rows[] = {{T::IDC_VISIBLE_2D, 4},  {T::IDC_MARK1_2D, 25},  {T::IDC_MARK2_2D, 46},
                                      {T::IDC_MARK3_2D, 67},   {T::IDC_MARKS_2D, 88},  {T::IDC_VISIBLE_3D, 109},
                                      {T::IDC_MARK1_3D, 130},  {T::IDC_MARK2_3D, 151}, {T::IDC_MARK3_3D, 172},
                                      {T::IDC_MARKS_3D, 193}};
  // Must hold before the loop, which indexes the controls by the length of the table.
  ASSERT_EQ(t->controls.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const afxui::DialogControl& c = t->controls[i];
    // Checks order as well as presence: the ids do not rise with the position, as 2437 stands
    // before 2431.
    EXPECT_EQ(c.id, rows[i].first);
    EXPECT_EQ(c.kind, afxui::Control::PushButton);
    EXPECT_EQ(std::make_tuple(c.x, c.y, c.cx, c.cy), std::make_tuple(4, rows[i].second, 29, 20)) << c.id;
    EXPECT_TRUE(c.style & BS_ICON) << c.id;
  }
}
