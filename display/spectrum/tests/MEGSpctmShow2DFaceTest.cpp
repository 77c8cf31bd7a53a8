// The spectrum display facade: windows made once and re-bound, the one-channel window of a
// class shared with its maps, the settings links, the relay of a component and of a
// selection, the value range, the parent's repaint and the callback.
#include "display/spectrum/MEGSpctmShow2DFace.h"

#include "display/spectrum/DlgSpctm1C.h"
#include "display/spectrum/DlgSpctmMap.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spectest::SpectrumData;

namespace {

// Three sensors with spectra of every class: lo at one point, hi at others, 0 elsewhere.
struct LayoutData : SpectrumData {
  // The base makes the trial and its spectra before the body runs. With the defaults channel 0 is
  // -2 at time 0, frequency 0 and channel 2 is 5 at all 8 frequencies of time 1, so the data span
  // -2 to 5 and are 0 elsewhere.
  explicit LayoutData(double lo = -2, double hi = 5)
      : SpectrumData(
            3, 20, 8,
            [=](int c, INT64 t, INT64 f) { return c == 0 && t == 0 && f == 0 ? lo : c == 2 && t == 1 ? hi : 0.0; },
            {0, 1, 2}) {
    // The positions go to the MEG and the EEG layout alike, so the same three channels carry maps
    // of both types; both extents run from 0 to 100 in x and y.
    setLayout({{0, 0}, {100, 0}, {50, 100}});
  }
};

int called = 0;
int callback(int) { return ++called; }

TEST(SpctmFace, AMapIsMadeOnceAndReboundToTheListGiven) {
  testsupport::MessageBoxRecorder boxes;
  LayoutData a, b;
  CMEGSpctmShow2DFaceqv face;
  // With no window opened yet the result is 0; the same call gives 1 at the end, once the map
  // exists.
  EXPECT_EQ(face.updateMegSpectrumShow(), 0);
  face.setSpctmCallbackFunction(callback);
  ASSERT_EQ(face.showMegSpctmDlgActCntMp(&a.list, nullptr), 1);
  CDlgMegSpctmTopographicFlags* made = face.m_dlgMegCntMapAct;
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsWindowVisible());
  EXPECT_EQ(made->m_map.m_showFlags, 1);
  EXPECT_EQ(made->m_map.m_chnlType, 0);
  EXPECT_EQ(made->m_callback, &callback);
  EXPECT_EQ(made->m_settings, face.m_dlgMegStdSet);
  EXPECT_FALSE(afxui::input::isEnabled(*made, spctmmap::IDC_KIND));
  // The second list must land in the same window: the pointer stays and m_dataSets moves from a to
  // b. The map keeps the list's address, so both lists are declared before the facade and outlive
  // it.
  ASSERT_EQ(face.showMegSpctmDlgActCntMp(&b.list, nullptr), 1);
  EXPECT_EQ(face.m_dlgMegCntMapAct, made);
  EXPECT_EQ(made->m_map.m_dataSets, &b.list);
  EXPECT_EQ(face.updateMegSpectrumShow(), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SpctmFace, AMapsOneChannelWindowIsTheFacadesOwn) {
  LayoutData a;
  CMEGSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showMegSpctmDlgCtlCntMapFieldLine(&a.list, nullptr), 1);
  CDlgSpctm1C* one = face.m_dlgOneChnlCtl;
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(face.m_dlgMegFieldLineCtl->m_oneChannel, one);
  EXPECT_EQ(one->m_kind, 1);
  EXPECT_EQ(face.m_dlgMegFieldLineCtl->m_map.m_showFlags, 0);
  // Opening the map has already made this window, so showing it by itself must find that one; a
  // second window would leave the map linked to the wrong one.
  ASSERT_EQ(face.showSpctmDlgCtlOneChnl(&a.list, nullptr), 1);
  EXPECT_EQ(face.m_dlgOneChnlCtl, one);
  EXPECT_EQ(one->m_control.m_spctmClass, 1);
  EXPECT_EQ(one->m_megSettings, face.m_dlgMegStdSet);
  EXPECT_EQ(one->m_eegSettings, face.m_dlgEegStdSet);
  // An EEG map of the same class shares it too, linked to the EEG settings only.
  ASSERT_EQ(face.showEegSpctmDlgCtlCntMap(&a.list, nullptr), 1);
  EXPECT_EQ(face.m_dlgEegCntMapCtl->m_oneChannel, one);
  EXPECT_EQ(face.m_dlgEegCntMapCtl->m_settings, face.m_dlgEegStdSet);
  EXPECT_EQ(face.m_dlgEegCntMapCtl->m_map.m_chnlType, 1);
  // The classes run from 0 to 2, so 3 is refused.
  EXPECT_EQ(face.checkInitSpctmDlgSingleChnl(3), 0);
  EXPECT_EQ(face.updateEegSpectrumShow(), 0);
}

TEST(SpctmFace, TheActiveMegFieldLineMapKeepsItsOwnSettingsAndRegistersWithBoth) {
  LayoutData a;
  CMEGSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showMegSpctmDlgActCntMpFieldLine(&a.list, nullptr), 1);
  CDlgMegSpctmContourFieldLine* map = face.m_dlgMegFieldLineAct;
  EXPECT_EQ(map->m_settings, face.m_dlgMegStdSet);
  // Only a MEG map was opened, yet the EEG settings must exist too, because this map registers
  // with both; the lines below also dereference them.
  ASSERT_NE(face.m_dlgEegStdSet, nullptr);
  // Registered: a second registration of the same window is refused.
  EXPECT_EQ(face.m_dlgEegStdSet->addControlledWindow(&map->m_map), 0);
  EXPECT_EQ(face.m_dlgMegStdSet->addControlledWindow(&map->m_oneChannel->m_control), 0);
}

TEST(SpctmFace, TheRelayOfComponentsAndSelections) {
  LayoutData a;
  CMEGSpctmShow2DFaceqv face;
  CMEGSpctmShow2DFace base;
  EXPECT_EQ(base.sendMessageX(4, 0, 1), 0);
  ASSERT_EQ(face.showMegSpctmDlgRstCntMap(&a.list, nullptr), 1);
  ASSERT_EQ(face.showMegSpctmDlgActCntMpFieldLine(&a.list, nullptr), 1);
  ASSERT_EQ(face.showEegSpctmDlgActCntMp(&a.list, nullptr), 1);
  ASSERT_EQ(face.showSpctmDlgRstOneChnl(&a.list, nullptr), 1);
  // Message 4 carries the component in its third argument, and one send reaches maps and
  // one-channel windows of different classes.
  EXPECT_EQ(face.sendMessageX(4, 0, 2), 1);
  EXPECT_EQ(face.m_dlgMegCntMapRst->m_map.m_component, 2);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_type, 2);
  EXPECT_EQ(face.m_dlgOneChnlRst->m_control.m_component, 2);
  // This window was never shown by name: the field/line map above brought it along, and the relay
  // still sets its type.
  EXPECT_EQ(testsupport::selectionOf(*face.m_dlgOneChnlAct, CDlgSpctm1C::IDC_TYPE), 2);
  EXPECT_EQ(face.m_dlgEegCntMapAct->m_map.m_component, 0);  // the EEG maps are not touched
  // A one-channel selection reaches the field/line map of its class.
  face.m_drawer.m_beginTimeIdx = 3;
  face.m_drawer.m_endTimeIdx = 6;
  face.m_drawer.m_beginFreqIdx = 1;
  face.m_drawer.m_endFreqIdx = 2;
  // The second argument is the class. Class 1 has no field/line map here, so the selection 3 to 6
  // goes nowhere and the class 0 map keeps 0. The result is 1 all the same, so it does not tell
  // whether a window was reached.
  EXPECT_EQ(face.sendMessageX(5, 1, 0), 1);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_timeBegin, 0);
  EXPECT_EQ(face.sendMessageX(5, 0, 0), 1);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_timeBegin, 3);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_timeEnd, 6);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_freqEnd, 2);
  // A begin of 9 makes a wrong delivery visible: neither class 3 nor message 7 may move the map's
  // 3.
  face.m_drawer.m_beginTimeIdx = 9;
  EXPECT_EQ(face.sendMessageX(5, 3, 0), 1);
  EXPECT_EQ(face.sendMessageX(7, 0, 0), 1);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_timeBegin, 3);
}

TEST(SpctmFace, TheOneChannelLinkSendsItsSelectionToTheMaps) {
  LayoutData a;
  CMEGSpctmShow2DFaceqv face;
  ASSERT_EQ(face.showMegSpctmDlgActCntMpFieldLine(&a.list, nullptr), 1);
  ASSERT_EQ(face.showSpctmDlgActOneChnl(&a.list, nullptr), 1);
  // The selection is written straight into the drawer, without the mouse; ticking the link box
  // must then be enough to send it on.
  face.m_drawer.m_beginTimeIdx = 4;
  face.m_drawer.m_endTimeIdx = 7;
  testsupport::setChecked(*face.m_dlgOneChnlAct, CDlgSpctm1C::IDC_LINK_MAP, 1);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_timeBegin, 4);
  EXPECT_EQ(face.m_dlgMegFieldLineAct->m_timeEnd, 7);
}

TEST(SpctmFace, TheValueRangeOfTheCurrentTrial) {
  LayoutData a(-2, 5), b(2, 5);
  CMEGSpctmShow2DFaceqv face;
  EXPECT_EQ(face.setSpctmRange(-1.5, 4.5), 1);
  EXPECT_EQ(face.m_drawer.m_windowMin, -1.5);
  // The result is 0 even though the range is replaced, so the fields have to be checked: -1.5
  // gives way to the data's -2.
  EXPECT_EQ(face.initSpctmRange(&a.list, 0, 0), 0);
  EXPECT_EQ(face.m_drawer.m_windowMin, -2);
  EXPECT_EQ(face.m_drawer.m_windowMax, 5);
  EXPECT_EQ(face.m_drawer.m_stdMax, 5);
  EXPECT_EQ(face.m_drawer.m_stdThreshold, 0);
  EXPECT_EQ(face.initSpctmRange(&b.list, 0, 0), 0);
  EXPECT_EQ(face.m_drawer.m_windowMin, 0);  // the grid's other points are 0
  // Without a list the drawer keeps its dataset.
  EXPECT_EQ(face.initSpctmRange(nullptr, 0, 0), 0);
  EXPECT_EQ(face.m_drawer.m_crntData, b.data);
  CArrayMEDataSetqv empty;
  // The 99 is a mark no data here could produce; it survives because an empty list leaves the
  // range alone.
  face.m_drawer.m_windowMax = 99;
  EXPECT_EQ(face.initSpctmRange(&empty, 0, 0), 0);
  EXPECT_EQ(face.m_drawer.m_windowMax, 99);
}

TEST(SpctmFace, TheSettingsWindowsOpenOnTheList) {
  LayoutData a;
  CMEGSpctmShow2DFaceqv face;
  CWnd view;
  ASSERT_EQ(face.showMegSpctmSetStdDlg(&a.list, &view), 1);
  ASSERT_EQ(face.showEegSpctmSetStdDlg(&a.list, &view), 1);
  for (CDlgSpctmShowStdSet* s : {static_cast<CDlgSpctmShowStdSet*>(face.m_dlgMegStdSet),
                                 static_cast<CDlgSpctmShowStdSet*>(face.m_dlgEegStdSet)}) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(s->m_drawer, &face.m_drawer);
    EXPECT_EQ(s->m_facade, &face);
    EXPECT_EQ(s->m_controlled[0], &view);
    // 5 is the fixture's largest value, so opening the settings has already read the trial.
    EXPECT_DOUBLE_EQ(s->m_trialMax, 5);
  }
  CString caption;
  face.m_dlgEegStdSet->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Standard Display Parameters for 2D EEG Spectrum"));
  EXPECT_EQ(testsupport::textOf(*face.m_dlgEegStdSet, CDlgSpctmShowStdSet::IDC_POLARITY), CString("Magnetic Polarity View"));
}

}  // namespace
