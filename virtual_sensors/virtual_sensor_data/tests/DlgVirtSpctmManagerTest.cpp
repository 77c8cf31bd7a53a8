// The virtual spectrum manager driven as a user would: what its list shows, deleting without a
// question, showing and hiding selected rows, the context menu and the parameter editor.
#include "virtual_sensors/virtual_sensor_data/DlgVirtSpctmManager.h"

#include "afxui/Menu.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/DlgParam4VirtSns.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/tests/SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using D = CDlgVirtSpctmManager;
using testsupport::cellOf;
using testsupport::clickButton;
using testsupport::rowsOf;

// Sends what a menu choice sends: the command ID in the low word and notification code 0 in the
// high word.
void command(CWnd& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Each test starts with the manager open on three spectra, VS0 to VS2, of which VS2 is current and
// VS1 has no sensor. dlg is borrowed from the set and is good only while the set lives. boxes is
// declared before the set, so it is destroyed after it and still records during the set's
// destruction.
class VirtSpctmManager : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      // Spectrum i gets i + 2 rows of two values, so the counts 2, 3 and 4 tell the list rows
      // apart.
      auto s = spctmtest::spectrumOf(spctmtest::Rows(static_cast<size_t>(i + 2), std::vector<double>(2, 1.0)));
      s->setNameRawShow(CString(("VS" + std::to_string(i)).c_str()));
      if (i != 1) {
        CVirtSnsParamqv p;
        p.location[0] = 0.5 * i;
        p.location[2] = -1.25;
        p.direction[1] = 1;
        s->setVirtSnsParamqv(&p);
      }
      set.addVirtChnlSpctm(std::move(s));
    }
    set.setCurrent(2);
    ASSERT_EQ(set.showDlgVirtSpctmManager(nullptr), 1);
    dlg = set.manager();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // dlg.
    ASSERT_NE(dlg, nullptr);
  }
  std::vector<CString> column(int c) {
    std::vector<CString> cells;
    for (int r = 0; r < rowsOf(*dlg, D::IDC_LIST_VIRTSPCTM); ++r) cells.push_back(cellOf(*dlg, D::IDC_LIST_VIRTSPCTM, r, c));
    return cells;
  }
  void select(const std::vector<int>& rows) {
    // Item -1 addresses all rows, which clears the earlier selection before the new one is made.
    dlg->m_list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) dlg->m_list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlSpctmqv set;
  D* dlg = nullptr;
};

TEST_F(VirtSpctmManager, ListsEverySpectrumWithItsSensor) {
  EXPECT_TRUE(dlg->IsWindowVisible());
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Virtual Spectrum Manager"));
  EXPECT_EQ(afxui::iconResourceId(dlg->GetIcon(TRUE)), static_cast<UINT>(D::IDI_MANAGER));
  for (int c = 0; c < 8; ++c) EXPECT_EQ(dlg->m_list.GetColumnWidth(c), 90) << c;
  EXPECT_EQ(dlg->m_list.GetColumnWidth(8), 0);
  EXPECT_EQ(column(0), (std::vector<CString>{"VS0", "VS1", "VS2"}));
  EXPECT_EQ(column(1), (std::vector<CString>{"2", "3", "4"}));
  // VS1 has no sensor, so its cells are empty and not 0.000000. For VS2 the x position is 0.5 * 2
  // = 1.
  EXPECT_EQ(column(2), (std::vector<CString>{"0.000000", "", "1.000000"}));
  EXPECT_EQ(column(4), (std::vector<CString>{"-1.250000", "", "-1.250000"}));
  EXPECT_EQ(column(6), (std::vector<CString>{"1.000000", "", "1.000000"}));
  // Image 1 is the icon for a shown spectrum and image 0 the one for a hidden spectrum, as the
  // image lists below confirm.
  for (int r = 0; r < 3; ++r) EXPECT_EQ(dlg->m_list.GetItemImage(r), 1);
  for (int type : {LVSIL_NORMAL, LVSIL_SMALL}) {
    CImageList* images = dlg->m_list.GetImageList(type);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->iconIdAt(0), static_cast<UINT>(D::IDI_HIDDEN));
    EXPECT_EQ(images->iconIdAt(1), static_cast<UINT>(D::IDI_SHOWN));
  }
  // The spectrum records the row it was listed in.
  EXPECT_EQ(set.getVirtChnlSpctm(2)->listRow, 2);

  // The next call shows the same window again, refilled.
  set.getVirtChnlSpctm(0)->shown = 0;
  // The flag was changed directly on the spectrum, so the row's icon can only follow if this call
  // fills the list again.
  ASSERT_EQ(set.showDlgVirtSpctmManager(nullptr), 1);
  EXPECT_EQ(set.manager(), dlg);
  EXPECT_EQ(dlg->m_list.GetItemImage(0), 0);

  // OK hides the window without destroying it, which lets the set keep the same manager for the
  // next call.
  clickButton(*dlg, IDOK);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(set.manager(), dlg);
}

// Delete removes the current spectrum at once, asking nothing. Deleting the last, current entry
// leaves the new last one current.
TEST_F(VirtSpctmManager, DeleteRemovesTheCurrentSpectrumWithoutAQuestion) {
  clickButton(*dlg, D::IDC_BTN_DELETE);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(set.getTotalVirtChnlSpctm(), 2);
  // The deleted spectrum had index 2, which no longer exists among two entries, so the index falls
  // back to 1.
  EXPECT_EQ(set.getCurrentIndex(), 1);
  EXPECT_EQ(column(0), (std::vector<CString>{"VS0", "VS1"}));

  command(*dlg, D::ID_SOURCE_DELETE);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(column(0), (std::vector<CString>{"VS0"}));
  command(*dlg, D::ID_SOURCE_DELETE);
  EXPECT_EQ(set.getTotalVirtChnlSpctm(), 0);
  EXPECT_EQ(set.getCurrentIndex(), -1);

  // Without a current spectrum nothing is deleted.
  CFaceVirtChnlSpctmqv other;
  // Adding a spectrum does not make it current, so this set has one entry and no current index.
  other.addVirtChnlSpctm(spctmtest::spectrumOf({{1}}));
  ASSERT_EQ(other.showDlgVirtSpctmManager(nullptr), 1);
  clickButton(*other.manager(), D::IDC_BTN_DELETE);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(other.getTotalVirtChnlSpctm(), 1);
}

TEST_F(VirtSpctmManager, CleanAllAsksNothingAndKeepsTheSummaries) {
  // The summary is computed while the three spectra exist; its spectrumCount must still be 3 after
  // they are gone.
  ASSERT_NE(set.cmpVirtSpctmSum(true, true, 0), nullptr);
  clickButton(*dlg, D::IDC_BTN_CLEANALL);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(set.getTotalVirtChnlSpctm(), 0);
  EXPECT_EQ(rowsOf(*dlg, D::IDC_LIST_VIRTSPCTM), 0);
  EXPECT_EQ(set.getSumChnlSpctmData(0)->spectrumCount, 3);
}

TEST_F(VirtSpctmManager, HideAndShowTheSelectedRows) {
  // The unselected row 1 lies between the two, so a command that acted on a range would hide it
  // too.
  select({0, 2});
  command(*dlg, D::ID_SOURCE_HIDE);
  EXPECT_EQ(set.getVirtChnlSpctm(0)->shown, 0);
  EXPECT_EQ(set.getVirtChnlSpctm(1)->shown, 1);
  EXPECT_EQ(set.getVirtChnlSpctm(2)->shown, 0);
  EXPECT_EQ(dlg->m_list.GetItemImage(2), 0);
  // Row 0 loses its selection here and therefore has to stay hidden after Show.
  select({2});
  command(*dlg, D::ID_SOURCE_SHOW);
  EXPECT_EQ(set.getVirtChnlSpctm(0)->shown, 0);
  EXPECT_EQ(set.getVirtChnlSpctm(2)->shown, 1);
}

TEST_F(VirtSpctmManager, TheContextMenuTicksShowForTheCurrentSpectrum) {
  struct Case {
    const char* what;
    INT64 current;
    int shown;
    bool enabled, checked;
  } cases[] = {
      {"shown current", 2, 1, true, true},
      {"hidden current", 2, 0, true, false},
      {"no current", -1, 1, false, false},
  };
  // The cases share one set. The one without a current spectrum has to come last because it
  // empties the set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set.getVirtChnlSpctm(2)->shown = c.shown;
    if (c.current < 0) {
      // Emptying the set and adding one spectrum gives a filled list with no current entry, so a
      // disabled Show cannot be put down to an empty list.
      set.cleanVirtSpctm();
      set.addVirtChnlSpctm(spctmtest::spectrumOf({{1}}));
    } else {
      set.setCurrent(static_cast<int>(c.current));
    }
    std::vector<afxui::PopupMenuRequest> shown;
    // The handler stands in for the real popup, records the request and returns 0, meaning that no
    // command was chosen.
    afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&shown](const afxui::PopupMenuRequest& r) {
      shown.push_back(r);
      return 0u;
    });
    dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->m_list.GetSafeHwnd()), MAKELPARAM(20, 30));
    // The handler refers to the local vector shown, so it is replaced before that vector goes and
    // before an ASSERT can leave the function.
    afxui::setPopupMenuHandler(previous);
    ASSERT_EQ(shown.size(), 1u);
    std::vector<CString> texts;
    for (const afxui::PopupMenuEntry& e : shown[0].entries) {
      texts.push_back(e.separator ? CString("-") : e.text);
      if (e.id == D::ID_SOURCE_SHOW) {
        EXPECT_EQ(e.enabled, c.enabled);
        EXPECT_EQ(e.checked, c.checked);
      }
    }
    EXPECT_EQ(texts, (std::vector<CString>{"Source Edit", "Source Delete", "-", "Hide", "Show", "-"}));
  }
  // Over the buttons or the window itself no menu opens.
  std::vector<afxui::PopupMenuRequest> shown;
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&shown](const afxui::PopupMenuRequest& r) {
    shown.push_back(r);
    return 0u;
  });
  // The WPARAM of WM_CONTEXTMENU names the window that was clicked. The point is the same as
  // above, so only that handle can make the difference.
  dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->GetDlgItem(D::IDC_BTN_DELETE)->GetSafeHwnd()),
                   MAKELPARAM(20, 30));
  dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->GetSafeHwnd()), MAKELPARAM(20, 30));
  afxui::setPopupMenuHandler(previous);
  EXPECT_TRUE(shown.empty());
}

TEST_F(VirtSpctmManager, SourceEditChangesTheCurrentSensor) {
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_VSPOS_X, "0.75");
    clickButton(d, IDOK);
  });
  command(*dlg, D::ID_SOURCE_EDIT);
  ASSERT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString("Virtual Sensor Parameters"));
  // The current sensor's x was 1 and becomes 0.75, both in the record and in the refilled row.
  EXPECT_EQ(set.getVirtChnlSpctm(2)->param->location[0], 0.75);
  EXPECT_EQ(cellOf(*dlg, D::IDC_LIST_VIRTSPCTM, 2, 2), CString("0.750000"));
}

TEST_F(VirtSpctmManager, TheListFollowsTheWindowSize) {
  testsupport::resizeClient(*dlg, 700, 400);
  CRect r;
  dlg->m_list.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, which must be converted before they are compared with
  // the client size. The list ends 10 pixels inside each edge: 700 - 10 = 690 and 400 - 10 = 390.
  dlg->ScreenToClient(&r);
  EXPECT_EQ(r.right, 690);
  EXPECT_EQ(r.bottom, 390);
}

}  // namespace
