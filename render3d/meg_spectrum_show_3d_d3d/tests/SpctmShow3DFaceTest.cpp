// The spectrum 3D facade on EGL: one window per time window made at first use and shown again
// without a second registration in the parameter dialog, MEG and EEG maps in one window, the
// hidden spectrogram window a contour map makes, the data-part message, the map's update while
// shown or hidden, and the "Settings" buttons opening the shared dialog.
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"

#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgContourMapSpctm3D.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgRnd3DSpctmOneChnl.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgSpctmRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/tests/SpctmSensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Face = CMEGSpctmShow3DdxFaceqv;
using Entry = int (Face::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
using spctmmaptest::SpctmSensorDataset;

// Two sensors lie low at y -110, z -100 and two high at y 110, z 200. SpctmSensorDataset makes one
// channel per position, so each dataset built from this list has channels 0 to 3.
const std::vector<spctmmaptest::Position> kFour = {{-150, -110, -100}, {150, -110, -100}, {150, 110, 200},
                                                   {-150, 110, 200}};

// The tests compare its address with the callback held by the controls, so the same function has
// to be passed to each entry.
int notify(int, int) { return 0; }

// How often a window is listed among the parameter dialog's controlled windows.
int registrations(const CDlgSpctmRnd3DStdSet* set, const CWnd* window) {
  // A missing dialog counts as 0. The whole slot array is scanned, so a window entered twice gives
  // 2 instead of passing as merely present.
  return set ? int(std::count(std::begin(set->m_pWnds), std::end(set->m_pWnds), window)) : 0;
}

// With nothing selected, or an index past the last item, the result is an empty string, so a
// comparison with an expected label fails cleanly instead of reading outside the list.
CString selectedText(CWnd& dlg, int id) {
  const int at = testsupport::selectionOf(dlg, id);
  const std::vector<CString> items = testsupport::itemsOf(dlg, id);
  return at >= 0 && at < int(items.size()) ? items[size_t(at)] : CString();
}

// Each test gets its own dataset and facade. A test runs an entry through open(), then fetches the
// resulting windows, renderer and parameter dialog from the facade's accessors. Those pointers
// belong to the facade's lifetime and must not be used after face is replaced or reset.
class SpctmShow3DFace : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    EngineOnProvider::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be tested here
    // before anything is built.
    if (IsSkipped()) return;
    // The values differ by channel, time and frequency, so the data has a real colour range: from
    // 1.0 (channel 0 at t 0, f 0) to 1 + 3 + 0.1 * (11 + 7) = 5.8 (channel 3 at the last grid
    // point).
    d = std::make_unique<SpctmSensorDataset>(kFour, 12, 8,
                                             [](int c, INT64 t, INT64 f) { return 1.0 + c + 0.1 * double(t + f); });
    face = std::make_unique<Face>();
  }
  void TearDown() override {
    face.reset();  // its windows go before the datasets they read
    // GoogleTest calls TearDown after a skipped SetUp too; both pointers are then null and the
    // resets do nothing.
    d.reset();
    EngineOnProvider::TearDown();
  }
  // The inner parentheses are required because a call binds tighter than ->*. The result is the
  // entry's own, which the tests expect to be 1, and the parent window is null.
  int open(Entry entry) { return (face.get()->*entry)(&d->list, &notify, nullptr); }

  // Declared before face, so that even plain member destruction, which runs in reverse order,
  // would remove the facade before the data.
  std::unique_ptr<SpctmSensorDataset> d;
  std::unique_ptr<Face> face;
};

TEST_P(SpctmShow3DFace, AnEntryShownAgainReusesItsWindowWithItsSettingsAndRegistersItOnce) {
  // The flag chooses which accessor finds the window: contourMapDialog for true, oneChannelDialog
  // for false. The number is the time window that the entry must pass on to both the dialog and
  // its control.
  const struct {
    Entry entry;
    int window;
    bool contourMap;
  } cases[] = {{&Face::show3DOneChnlSpctmAct, 0, false},    {&Face::show3DOneChnlSpctmCtl, 1, false},
               {&Face::show3DOneChnlSpctmRst, 2, false},    {&Face::show3DContMapSpctmMegAct, 0, true},
               {&Face::show3DContMapSpctmMegCtl, 1, true},  {&Face::show3DContMapSpctmMegRst, 2, true},
               {&Face::show3DContMapSpctmEegAct, 0, true},  {&Face::show3DContMapSpctmEegCtl, 1, true},
               {&Face::show3DContMapSpctmEegRst, 2, true}};
  for (const auto& c : cases) {
    // A fresh facade per row keeps windows and registrations of earlier rows out of the counts.
    // The assignment constructs the new facade before it destroys the old one, so the two exist
    // together for a moment.
    face = std::make_unique<Face>();
    ASSERT_EQ(open(c.entry), 1) << c.window;
    CMEGSpctm3DRndqv* renderer = face->renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->m_pList, &d->list);
    CDlgSpctmRnd3DStdSet* set = face->settingsDialog();
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->IsWindowVisible()) << "the dialog is made, not shown";
    EXPECT_EQ(set->m_pRenderer, renderer);
    CWnd* shown = nullptr;
    CWnd* control = nullptr;
    if (c.contourMap) {
      CDlgContourMapSpctm3Dqv* map = face->contourMapDialog(c.window);
      ASSERT_NE(map, nullptr);
      EXPECT_EQ(map->m_iTimeWindow, c.window);
      EXPECT_EQ(map->m_ctrl3D.m_iTimeWindow, c.window);
      EXPECT_EQ(map->m_ctrl3D.m_pRnd, renderer);
      EXPECT_EQ(map->m_ctrl3D.m_pArrayMEData, &d->list);
      EXPECT_EQ(map->m_ctrl3D.m_cbfNotify, &notify);
      EXPECT_EQ(map->m_ctrl3D.m_pWndOwner, map);
      // A marker set after the first opening. If the second opening rebuilt the window or reset
      // its settings, the 5 would be gone; the 55 in the other branch does the same job.
      map->m_ctrl3D.m_llWinWidth = 5;
      shown = map;
      control = &map->m_ctrl3D;
    } else {
      CDlgRnd3DSpctmOneChnl* one = face->oneChannelDialog(c.window);
      ASSERT_NE(one, nullptr);
      EXPECT_EQ(one->m_nTimeWindow, c.window);
      EXPECT_EQ(one->m_view.m_nTimeWindow, c.window);
      EXPECT_EQ(one->m_view.m_pRenderer, renderer);
      EXPECT_EQ(one->m_pList, &d->list);
      EXPECT_EQ(one->m_pDlgSet, set);
      EXPECT_EQ(one->m_view.m_cbfNotify, &notify);
      // The list's current trial is the window's, whether or not it has a spectrum of the window.
      EXPECT_EQ(one->m_pTrial, d->trial);
      one->m_dPeakHeight = 55;
      shown = one;
      // The parameter dialog lists the drawing control, not the window around it, so both pointers
      // are kept: shown for visibility and identity, control for counting registrations.
      control = &one->m_view;
    }
    EXPECT_TRUE(shown->IsWindowVisible()) << c.window;
    EXPECT_EQ(registrations(set, control), 1);
    // The close box hides the window; the entry shows the same object with what was set in it.
    shown->SendMessage(WM_CLOSE);
    EXPECT_FALSE(shown->IsWindowVisible());
    ASSERT_EQ(open(c.entry), 1);
    EXPECT_EQ(face->renderer(), renderer);
    EXPECT_EQ(face->settingsDialog(), set);
    if (c.contourMap) {
      EXPECT_EQ(face->contourMapDialog(c.window), shown);
      EXPECT_EQ(face->contourMapDialog(c.window)->m_ctrl3D.m_llWinWidth, 5);
    } else {
      EXPECT_EQ(face->oneChannelDialog(c.window), shown);
      EXPECT_EQ(face->oneChannelDialog(c.window)->m_dPeakHeight, 55);
    }
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(registrations(set, control), 1) << "no second registration";
  }
}

TEST_P(SpctmShow3DFace, TheMegAndTheEegMapOfATimeWindowShareOneWindowAndOneRenderer) {
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegCtl), 1);
  CDlgContourMapSpctm3Dqv* map = face->contourMapDialog(1);
  ASSERT_NE(map, nullptr);
  // The sensor type is 0 after the MEG entry and 1 after the EEG entry. It is switched on the
  // existing control, so the window shows whichever kind was opened last.
  EXPECT_EQ(map->m_ctrl3D.m_iSnsType, 0);
  ASSERT_EQ(open(&Face::show3DContMapSpctmEegCtl), 1);
  EXPECT_EQ(face->contourMapDialog(1), map);
  EXPECT_EQ(map->m_ctrl3D.m_iSnsType, 1);
  // The accessor gives null for a time window that has not been opened, which proves that the two
  // entries for window 1 made no others.
  EXPECT_EQ(face->contourMapDialog(0), nullptr);
  EXPECT_EQ(face->contourMapDialog(2), nullptr);
  // Another time window has its own window on the same renderer.
  ASSERT_EQ(open(&Face::show3DContMapSpctmEegAct), 1);
  ASSERT_NE(face->contourMapDialog(0), nullptr);
  EXPECT_NE(face->contourMapDialog(0), map);
  EXPECT_EQ(face->contourMapDialog(0)->m_ctrl3D.m_pRnd, map->m_ctrl3D.m_pRnd);
  EXPECT_EQ(registrations(face->settingsDialog(), &map->m_ctrl3D), 1);
  EXPECT_EQ(registrations(face->settingsDialog(), &face->contourMapDialog(0)->m_ctrl3D), 1);
}

TEST_P(SpctmShow3DFace, AContourMapMakesTheHiddenSpectrogramOfItsTimeWindow) {
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegRst), 1);
  CDlgRnd3DSpctmOneChnl* one = face->oneChannelDialog(2);
  ASSERT_NE(one, nullptr);
  ASSERT_TRUE(one->GetSafeHwnd());
  EXPECT_FALSE(one->IsWindowVisible());
  EXPECT_EQ(one->m_nTimeWindow, 2);
  EXPECT_EQ(face->contourMapDialog(2)->m_pDlgOneChnl, one);
  EXPECT_EQ(face->oneChannelDialog(0), nullptr);
  EXPECT_EQ(face->oneChannelDialog(1), nullptr);
  // The spectrogram entry then shows that same window.
  ASSERT_EQ(open(&Face::show3DOneChnlSpctmRst), 1);
  EXPECT_EQ(face->oneChannelDialog(2), one);
  EXPECT_TRUE(one->IsWindowVisible());

  // Valid time windows are 0 to 2; the values just outside, 3 and -1, are refused with 0. Window 2
  // already exists at this point, while 0 and 1 are made by the call.
  const struct {
    int window, result;
  } single[] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {-1, 0}};
  for (const auto& s : single) {
    EXPECT_EQ(face->checkInitSpctmDlgSingleChnl(s.window), s.result) << s.window;
    if (s.result) {
      EXPECT_EQ(face->oneChannelDialog(s.window)->m_nTimeWindow, s.window);
    }
  }
  // The request for window 2 in the loop must have found the existing spectrogram, not replaced
  // it.
  EXPECT_EQ(face->oneChannelDialog(2), one);
}

TEST_P(SpctmShow3DFace, TheDataPartMessageReachesEveryWindowAndOtherMessagesChangeNothing) {
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegAct), 1);
  ASSERT_EQ(open(&Face::show3DOneChnlSpctmRst), 1);
  CDlgContourMapSpctm3Dqv* map = face->contourMapDialog(0);
  // No entry opened this one; it exists because the contour map of window 0 made it. It checks
  // that the message also reaches windows that are not visible.
  CDlgRnd3DSpctmOneChnl* hidden = face->oneChannelDialog(0);
  CDlgRnd3DSpctmOneChnl* shown = face->oneChannelDialog(2);
  ASSERT_TRUE(map && hidden && shown);
  // The rows build on each other, so their order matters. Message 4 with 1 selects part 1; message
  // 3, and message 4 with 9 or -1, leave it at 1; message 4 with 2 and then 0 changes it again.
  const struct {
    int message, value, part;
  } cases[] = {{4, 1, 1}, {3, 2, 1}, {4, 9, 1}, {4, -1, 1}, {4, 2, 2}, {4, 0, 0}};
  for (const auto& c : cases) {
    // The result is 1 for ignored messages and out-of-range values as well, so it does not tell a
    // caller whether the part changed.
    EXPECT_EQ(face->sendMessageX(c.message, c.value), 1) << c.message << " " << c.value;
    EXPECT_EQ(map->m_iDataPart, c.part);
    EXPECT_EQ(map->m_ctrl3D.m_iDataPart, c.part);
    EXPECT_EQ(testsupport::selectionOf(*map, CDlgContourMapSpctm3D::IDC_DATA_PART), c.part);
    for (CDlgRnd3DSpctmOneChnl* one : {hidden, shown}) {
      EXPECT_EQ(one->m_nDataPart, c.part);
      EXPECT_EQ(one->m_view.m_nDataPart, c.part);
      EXPECT_EQ(testsupport::selectionOf(*one, CDlgRnd3DSpctmOneChnl::IDC_PART), c.part);
    }
  }
  face->sendMessageX(4, 1);
  EXPECT_EQ(selectedText(*map, CDlgContourMapSpctm3D::IDC_DATA_PART), CString("Imag Data"));
  EXPECT_EQ(selectedText(*shown, CDlgRnd3DSpctmOneChnl::IDC_PART), CString("Imag Data"));
  // The base layer takes no message.
  CMEGSpctmShow3DdxFace& base = *face;
  // The qualified name calls the base class's own function even though the object is the derived
  // facade. It returns 0, and the part stays at the 1 set just above.
  EXPECT_EQ(base.CMEGSpctmShow3DdxFace::sendMessageX(4, 2), 0);
  EXPECT_EQ(map->m_iDataPart, 1);
}

TEST_P(SpctmShow3DFace, TheParameterDialogsDataPartBoxSwitchesEveryWindow) {
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegAct), 1);
  ASSERT_EQ(open(&Face::show3DOneChnlSpctmCtl), 1);
  CDlgContourMapSpctm3Dqv* map = face->contourMapDialog(0);
  CDlgRnd3DSpctmOneChnl* one = face->oneChannelDialog(1);
  // Opening the dialog through the facade hands it the list and the map's control before the box
  // is used.
  ASSERT_NE(face->showSpctmStdSetDlg(&d->list, &map->m_ctrl3D), nullptr);
  CDlgSpctmRnd3DStdSet* set = face->settingsDialog();
  ASSERT_TRUE(map && one && set);
  // Each part differs from the one before it, so a window that missed a switch would still hold
  // the old value and fail.
  for (int part : {2, 1, 0}) {
    testsupport::chooseItem(*set, CDlgSpctmRnd3DStdSet::IDC_PART, part);
    EXPECT_EQ(set->m_nDataPart, part);
    EXPECT_EQ(map->m_iDataPart, part);
    EXPECT_EQ(map->m_ctrl3D.m_iDataPart, part);
    EXPECT_EQ(testsupport::selectionOf(*map, CDlgContourMapSpctm3D::IDC_DATA_PART), part);
    EXPECT_EQ(one->m_nDataPart, part);
    EXPECT_EQ(testsupport::selectionOf(*one, CDlgRnd3DSpctmOneChnl::IDC_PART), part);
  }
}

TEST_P(SpctmShow3DFace, TheActiveMapIsUpdatedOnlyWhileItIsShown) {
  EXPECT_EQ(face->update3DCntmapWave(d->data), 0) << "no window";
  // A map of another time window is not the one updated.
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegCtl), 1);
  // Only time window 1 is open here, and the update looks for the map of window 0.
  EXPECT_EQ(face->update3DCntmapWave(d->data), 0);
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegAct), 1);
  CDlgContourMapSpctm3Dqv* map = face->contourMapDialog(0);
  // Without a surface to bring up to date the control takes any dataset.
  map->m_ctrl3D.m_iSurfaceStyle = 0;
  map->m_ctrl3D.m_iShowSurface = 0;
  EXPECT_EQ(face->update3DCntmapWave(d->data), 1);
  map->SendMessage(WM_CLOSE);
  EXPECT_EQ(face->update3DCntmapWave(d->data), 0) << "hidden";
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegAct), 1);
  // Reopening shows the same control, so the surface settings switched off above still hold and
  // the update succeeds again.
  EXPECT_EQ(face->update3DCntmapWave(d->data), 1);

  // The list given later reaches the active map's control.
  SpctmSensorDataset other(kFour, 4, 4, [](int, INT64, INT64) { return 2.0; });
  EXPECT_EQ(face->setCbfGetMEGData(&other.list), 1);
  EXPECT_EQ(map->m_ctrl3D.m_pArrayMEData, &other.list);
  // Only the map of window 0 takes the new list; the map of window 1 keeps the one it was opened
  // with.
  EXPECT_EQ(face->contourMapDialog(1)->m_ctrl3D.m_pArrayMEData, &d->list);
  // The local dataset is destroyed when this test body ends, but the map lives until TearDown, so
  // its control must be pointed back at the fixture's list first.
  face->setCbfGetMEGData(&d->list);
}

TEST_P(SpctmShow3DFace, TheSettingsButtonsOpenTheSharedDialogForTheirWindow) {
  ASSERT_EQ(open(&Face::show3DContMapSpctmMegRst), 1);
  ASSERT_EQ(open(&Face::show3DOneChnlSpctmCtl), 1);
  CDlgSpctmRnd3DStdSet* set = face->settingsDialog();
  ASSERT_NE(set, nullptr);
  EXPECT_FALSE(set->IsWindowVisible());
  CDlgContourMapSpctm3Dqv* map = face->contourMapDialog(2);
  // The part is changed before the button is pressed, so the dialog must show 1 when it opens.
  face->sendMessageX(4, 1);
  testsupport::clickButton(*map, CDlgContourMapSpctm3D::IDC_SETTINGS);
  EXPECT_TRUE(set->IsWindowVisible());
  EXPECT_EQ(set->m_nTimeWindow, 2);
  EXPECT_EQ(set->m_nDataPart, 1);
  EXPECT_EQ(set->m_pList, &d->list);
  EXPECT_EQ(registrations(set, &map->m_ctrl3D), 1);

  // Hiding the dialog first means that its next appearance can only come from the spectrogram's
  // button.
  set->SendMessage(WM_CLOSE);
  EXPECT_FALSE(set->IsWindowVisible());
  CDlgRnd3DSpctmOneChnl* one = face->oneChannelDialog(1);
  testsupport::clickButton(*one, CDlgRnd3DSpctmOneChnl::IDC_SETTING);
  EXPECT_TRUE(set->IsWindowVisible());
  EXPECT_EQ(set->m_pOwnerView, &one->m_view);
  EXPECT_EQ(registrations(set, &one->m_view), 1);

  // The facade's own opening lists a further window once and loads the dialog's settings.
  CWnd extra;
  enginetest::makeWindow(extra, 32, 32);
  EXPECT_EQ(face->showSpctmStdSetDlg(&d->list, &extra), set);
  EXPECT_EQ(face->showSpctmStdSetDlg(&d->list, &extra), set);
  EXPECT_EQ(registrations(set, &extra), 1);
  EXPECT_EQ(set->m_pTrial, d->trial);
  // The extra window is a local that ends with this test, while the dialog lives until TearDown.
  // Its slot, found as the distance from the start of the array, is cleared so that the dialog
  // keeps no dangling pointer.
  set->m_pWnds[std::find(std::begin(set->m_pWnds), std::end(set->m_pWnds), &extra) - std::begin(set->m_pWnds)] =
      nullptr;
}

TEST_P(SpctmShow3DFace, TheSpectrogramSettingButtonOpensTheDialogLoadedForItsList) {
  // Only the spectrogram window is open: the dialog has not been given a list yet.
  ASSERT_EQ(open(&Face::show3DOneChnlSpctmAct), 1);
  CDlgSpctmRnd3DStdSet* set = face->settingsDialog();
  ASSERT_NE(set, nullptr);
  // This is the condition that the test depends on: with a list already set, the button would not
  // be shown to supply one.
  ASSERT_EQ(set->m_pList, nullptr);
  CDlgRnd3DSpctmOneChnl* one = face->oneChannelDialog(0);
  face->renderer()->m_dColorHigh = 123.0;  // a value no load of the data gives
  testsupport::clickButton(*one, CDlgRnd3DSpctmOneChnl::IDC_SETTING);
  EXPECT_TRUE(set->IsWindowVisible());
  EXPECT_EQ(set->m_pList, &d->list);
  EXPECT_EQ(set->m_pTrial, d->trial) << "the dialog loaded its settings";
  EXPECT_NE(set->m_dSelectHigh, 123.0) << "the first load takes the range from the data";
  // Loading writes the range to the renderer too, so both hold the same upper limit and the 123 is
  // gone from each.
  EXPECT_EQ(set->m_dSelectHigh, face->renderer()->m_dColorHigh);
  EXPECT_EQ(set->m_pOwnerView, &one->m_view);
  EXPECT_EQ(one->m_pDlgSet, set);
  EXPECT_EQ(registrations(set, &one->m_view), 1);
}

// These tests run under the core profile only, and profileName supplies the suffix of each test's
// name.
INSTANTIATE_TEST_SUITE_P(Profiles, SpctmShow3DFace, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace
