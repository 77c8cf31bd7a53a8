// The "Neuronet Settings" dialog without a screen: opening on the renderer with the first-load
// range fit, the texts without data, the reversed up-down controls, refused and non-positive
// fields, the animation, the menu switches and the graph-theory report.
#include "render3d/volume_source_coherence_show_3d_d3d/DlgVicsSettings.h"

#include "afxui/Menu.h"
#include "afxui/Wnd.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/DlgNetworkAdvancedSettings.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/tests/VicsFixture.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;
using D = CDlgVicsSettings;

namespace {

// A renderer on a 1 x 1 x 3 network of three slices (|values| from 0.25 to 2 in slice 0) with
// its settings dialog open.
struct Opened {
  explicit Opened(bool withNetwork = true) {
    if (withNetwork) {
      net.image->setSamName(CString("net A"));
      net.fill({0.25, -2.0, 0.5, 1.0, 0.5, 0.5, 0.5, 0.5, 0.5});
    } else {
      net.face->deleteImageAt(0);
    }
    EXPECT_EQ(r.showDlgVlmSrcCohShow3DDx(&net.list, nullptr), 1);
  }
  D& dlg() { return *r.dlgSettings; }
  int64_t slice() const { return net.image->getTimeSliceID(); }
  vicstest::NetworkData net{1, 1, 3, {0, 0, 0}, {1, 1, 1}, 3};
  CVICS3Drenderqv r;
};

bool checked(D& d, UINT id) { return (d.GetMenu()->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

}  // namespace

TEST(DlgVicsSettings, OpensOnTheRendererAndFitsTheRangeOnce) {
  Opened o;
  D& d = o.dlg();
  EXPECT_TRUE(d.IsWindowVisible());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Neuronet Settings"));
  EXPECT_EQ(textOf(d, D::IDC_SLICE_RANGE), CString("Slice:0~3"));
  EXPECT_EQ(textOf(d, D::IDC_RANGE), CString("VSC Range:0.250~2.000"));
  EXPECT_EQ(textOf(d, D::IDC_CONNECT_COUNT), CString("Connect Num:0~9"));
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("1.125")) << "the fitted threshold";
  EXPECT_EQ(textOf(d, D::IDC_CONNECT_MAX), CString("300"));
  EXPECT_EQ(textOf(d, D::IDC_SLICE), CString("0"));
  EXPECT_EQ(checkOf(d, D::IDC_CONNECT_DIRECTION), 1);

  // Later loads keep the threshold the user set.
  o.r.threshold = 0.75;
  clickButton(d, D::IDC_UPDATE);
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0.75"));
  d.SendMessage(WM_COMMAND, IDOK, 0);  // "Exit"
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(o.r.showDlgVlmSrcCohShow3DDx(&o.net.list, nullptr), 1);
  EXPECT_EQ(o.r.dlgSettings, &d) << "shown again, not made again";
}

TEST(DlgVicsSettings, WithoutANetworkTheTextsSaySo) {
  // A trial without a network image facade: the no-data texts.
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  ASSERT_EQ(data->initMEGData(1, 1, 4), 1);
  list.addNewData(data);
  list.setCurrentSession(0);
  CVICS3Drenderqv r;
  ASSERT_EQ(r.showDlgVlmSrcCohShow3DDx(&list, nullptr), 1);
  D& d = *r.dlgSettings;
  EXPECT_EQ(d.loadSettings(), 1);
  EXPECT_EQ(textOf(d, D::IDC_SLICE_RANGE), CString("No Slice:0"));
  EXPECT_EQ(textOf(d, D::IDC_RANGE), CString("No Range:0.000 1.000"));
  EXPECT_EQ(textOf(d, D::IDC_CONNECT_COUNT), CString("No Connect:0~0"));
  EXPECT_EQ(d.applySettings(), 0) << "no image to apply to";

  // A facade without a current image: the values are shown and the load answers 0.
  Opened o(false);
  EXPECT_EQ(o.dlg().loadSettings(), 0);
  EXPECT_EQ(textOf(o.dlg(), D::IDC_CONNECT_MAX), CString("300"));
  // Without a dataset nothing loads.
  CArrayMEDataSetqv empty;
  CVICS3Drenderqv bare;
  bare.showDlgVlmSrcCohShow3DDx(&empty, nullptr);
  EXPECT_EQ(bare.dlgSettings->loadSettings(), 0);
}

TEST(DlgVicsSettings, UpDownControlsIncreaseWithTheUpperArrowAndStayInRange) {
  Opened o;
  D& d = o.dlg();
  struct {
    bool up;
    int64_t slice;
  } steps[] = {{true, 1}, {true, 2}, {true, 2}, {false, 1}, {false, 0}, {false, 0}};
  for (const auto& s : steps) {
    pressSpin(d, D::IDC_SPIN_SLICE, s.up);
    EXPECT_EQ(o.slice(), s.slice) << (s.up ? "up" : "down");
    EXPECT_EQ(textOf(d, D::IDC_SLICE), CString(std::to_string(s.slice).c_str()));
  }
  // The threshold moves by a hundredth of the range maximum (2), held in 0 .. 2.
  o.r.threshold = 1.99;
  pressSpin(d, D::IDC_SPIN_THRESHOLD, true);
  EXPECT_EQ(o.r.threshold, 2.0);
  pressSpin(d, D::IDC_SPIN_THRESHOLD, false);
  EXPECT_DOUBLE_EQ(o.r.threshold, 1.98);
  o.r.threshold = 0.01;
  pressSpin(d, D::IDC_SPIN_THRESHOLD, false);
  EXPECT_EQ(o.r.threshold, 0.0);
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0"));
}

// Both arrows read the panel before they load it again: a field that does not parse is
// reported, then shows the setting again.
TEST(DlgVicsSettings, TheArrowsReadThePanelFirst) {
  for (UINT spin : {UINT(D::IDC_SPIN_SLICE), UINT(D::IDC_SPIN_THRESHOLD)}) {
    Opened o;
    D& d = o.dlg();
    MessageBoxRecorder boxes;
    typeInto(d, D::IDC_SOURCE_SIZE, "big");
    const size_t before = boxes.count();
    pressSpin(d, spin, true);
    EXPECT_EQ(boxes.count(), before + 1) << spin;
    EXPECT_NE(textOf(d, D::IDC_SOURCE_SIZE), CString("big")) << spin;
  }
}

TEST(DlgVicsSettings, ApplyStoresTheFieldsExceptRefusedOrNonPositiveOnes) {
  Opened o;
  D& d = o.dlg();
  MessageBoxRecorder boxes;
  typeInto(d, D::IDC_THRESHOLD, "0.4");
  typeInto(d, D::IDC_SOURCE_SIZE, "big");
  clickButton(d, D::IDC_APPLY);
  EXPECT_GE(boxes.count(), 1u);
  EXPECT_EQ(o.r.threshold, 1.125) << "nothing stored while a field is refused";
  EXPECT_EQ(o.r.sourceSize, 3.0);

  typeInto(d, D::IDC_SOURCE_SIZE, "0");  // ignored while typed and on apply
  EXPECT_EQ(o.r.sourceSize, 3.0);
  typeInto(d, D::IDC_CONNECT_SIZE, "2.5");  // taken as typed
  EXPECT_EQ(o.r.connectSize, 2.5);
  typeInto(d, D::IDC_CONNECT_MAX, "-3");
  setChecked(d, D::IDC_AXES, 1);  // applies
  EXPECT_EQ(o.r.threshold, 0.4);
  EXPECT_EQ(o.r.showAxes, 1);
  EXPECT_EQ(o.r.sourceSize, 3.0);
  EXPECT_EQ(o.r.connectMax, 300);
  typeInto(d, D::IDC_CONNECT_MAX, "12");
  EXPECT_EQ(o.r.connectMax, 12);

  // The two switches with a command of their own go to the renderer alone.
  setChecked(d, D::IDC_SHOW_SOURCES, 1);
  setChecked(d, D::IDC_AXIS_DIRECTION, 1);
  EXPECT_EQ(o.r.showSources, 1);
  EXPECT_EQ(o.r.axisDirection, 1);
}

TEST(DlgVicsSettings, TheAnimationStepsTheSliceAroundUntilStopped) {
  Opened o;
  D& d = o.dlg();
  clickButton(d, D::IDC_ANIMATE);
  EXPECT_EQ(o.r.animationFlag, 0) << "set by the first tick";
  for (int64_t want : {1, 2, 0, 1}) {
    d.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
    EXPECT_EQ(o.slice(), want);
  }
  EXPECT_EQ(o.r.animationFlag, 1);
  EXPECT_EQ(textOf(d, D::IDC_ANIMATE), CString("Stop..."));
  EXPECT_EQ(textOf(d, D::IDC_SLICE), CString("1"));
  clickButton(d, D::IDC_ANIMATE);
  EXPECT_EQ(o.r.animationFlag, 0);
  EXPECT_EQ(textOf(d, D::IDC_ANIMATE), CString("Animate..."));

  // An image without its network has nothing to step: the tick stops quietly.
  o.net.image->_clean();
  d.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  EXPECT_EQ(o.net.image->getTimeSliceTotal(), 0);
}

TEST(DlgVicsSettings, MenuSwitchesAndTheirCheckMarks) {
  Opened o;
  D& d = o.dlg();
  struct {
    UINT command;
    bool want;
    int* field;
  } cases[] = {{D::ID_TOGGLE_SOURCES, true, &o.r.showSources}, {D::ID_TOGGLE_CONNECT, false, &o.r.showConnect},
               {D::ID_GT_THRESHOLD, false, &d.m_iGtThreshold},  {D::ID_GT_PRECISE, true, &d.m_iGtPrecise}};
  for (const auto& c : cases) {
    EXPECT_EQ(checked(d, c.command), !c.want) << c.command;
    d.SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(*c.field, c.want ? 1 : 0) << c.command;
    EXPECT_EQ(checked(d, c.command), c.want) << c.command;
  }

  // "Update Data" refits the image after asking about the diagonal.
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  d.SendMessage(WM_COMMAND, D::ID_UPDATE_DATA, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Exlude same point connection!?"));
  EXPECT_EQ(o.net.image->cohRangeMax, 2.0);
  EXPECT_EQ(o.net.image->cohRangeMin, 0.5) << "the diagonal left out";

  // "Advanced..." opens the region dialog on the renderer's region.
  clickButton(d, D::IDC_ADVANCED);
  ASSERT_NE(o.r.dlgAdvancedSettings, nullptr);
  EXPECT_TRUE(o.r.dlgAdvancedSettings->IsWindowVisible());
  EXPECT_EQ(o.r.dlgAdvancedSettings->m_pRegion, o.r.region);
}

TEST(DlgVicsSettings, TheGraphReportAsksAboutRegionsOnlyWhenOneIsSwitchedOn) {
  Opened o;
  D& d = o.dlg();
  MessageBoxRecorder boxes;
  typeInto(d, D::IDC_THRESHOLD, "0.75");
  o.r.getNtwkRegionqv(true);  // both switches off
  clickButton(d, D::IDC_GT_STAT);
  EXPECT_EQ(boxes.count(), 0u) << "no question";
  EXPECT_EQ(o.net.image->netThreshold[0], 0.75);
  CString text = d.m_resultWindow.getInfo();
  EXPECT_EQ(text, o.net.image->getGraphTheoryVvalueEpathDnc(1, 1, 0) + CString("Threshold:0.750000 \n"));

  o.r.region->seedRegionOn = 1;
  boxes.answer(IDNO);
  d.m_resultWindow.cleanInfo();
  clickButton(d, D::IDC_GT_ALL);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Would you like to limit the analysis to seed and/or result regions?!"));
  EXPECT_NE(d.m_resultWindow.getInfo().Find(CString("Threshold:0.750000 \n")), -1);
}

TEST(DlgVicsSettings, MaterialEditorsBelongToTheHostControlAndTheDialogCarriesItsIcon) {
  Opened o;
  CStatD3DMqv host;
  o.r.hostControl = &host;
  D& d = o.dlg();
  EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 2000u);
  struct {
    UINT command;
    CMMaterialqv* material;
  } cases[] = {{D::ID_MATERIAL_BASIC, &o.r.connectMaterial},
               {D::ID_MATERIAL_POSITIVE, &o.r.connectMaterialPositive},
               {D::ID_MATERIAL_NEGATIVE, &o.r.connectMaterialNegative}};
  for (const auto& c : cases) {
    d.SendMessage(WM_COMMAND, c.command, 0);
    ASSERT_TRUE(c.material->m_pDlgMaterialSetup) << c.command;
    // The editor repaints the 3D view that draws the network, not the settings dialog.
    EXPECT_EQ(c.material->m_pParentWnd, &host) << c.command;
    EXPECT_TRUE(c.material->m_pDlgMaterialSetup->IsWindowVisible()) << c.command;
  }
  o.r.hostControl = nullptr;
}
