// The package list of the response-select settings dialog, driven as a user would: filling,
// the current package, "Edit" by device code, "Delete", and new packages from the buttons.
#include "stimulus/items/stimulus_response_select/ListResponsePkg.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::cellOf;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::DialogScript;
using testsupport::rowsOf;

namespace {

// Fills an item with response packages, opens the settings dialog on it and checks the package
// list, then the item itself once the dialog has closed. Script steps answer the dialogs in
// opening order; a step that opens another dialog pauses until that one closes, so its next check
// sees the outcome. Packages are built straight on the parameters, or made through the dialog's
// own buttons. The row of the no-action package, when there is one, comes first and shifts the
// other rows by one against their package index.
const CString kSettings("Stimulation Response Selection");

// Sends the command as a menu choice would arrive, with no control handle. SendMessage returns
// after the handler has run, so the caller can check the list at once.
void command(CDialog& d, UINT id) { d.SendMessage(WM_COMMAND, id, 0); }

// The cast is unchecked: pass only the settings dialog, never one of the dialogs opened from it.
CListResponsePkgqv& pkgListOf(CDialog& d) { return static_cast<CDlgStimResponseSelectSettings&>(d).m_listResponsePkg; }

// Makes a sensory stimulus without opening its dialog. The sensory parameters are requested first
// because the next line dereferences the facade's parameters to set the name.
CStimFaceqv* namedSensory(const char* name) {
  auto* f = new CStimFaceqvSensoryqv;
  f->getStimParaSensoryqv(1);
  f->getStimParaqv()->setStimName(CString(name));
  return f;
}

// An item and its facade, ready for the dialog. The constructor body runs after both members are
// initialised, so para is already valid there although it is declared after face.
struct Item {
  Item() { face.setStimParaqvResponseSelect(para); }
  CStimFaceqvResponseSelectqv face;
  CStimParaqvResponseSelectqv* para = new CStimParaqvResponseSelectqv;
  CResponsePackageqv* addPkg(int device) {
    auto* p = new CResponsePackageqv;
    p->m_nResponseDevice = device;
    para->addOwnedResponsePkg(p);
    return p;
  }
  // Fills the separate no-action slot, so this package has no index among those added by addPkg.
  CResponsePackageqv* setNoAction() {
    auto* p = new CResponsePackageqv;
    para->setOwnedNoActionPkg(p);
    return p;
  }
};

}  // namespace

TEST(ListResponsePkg, NoActionRowThenThePackages) {
  itemtest::RunStateGuard state;
  Item item;
  CResponsePackageqv* none = item.setNoAction();
  // The three packages cover one consequence, two and none: a time change here, a stimulus plus a
  // trigger for the keyboard, nothing for the mouse. Their "Total Resp" cells therefore read 1, 2
  // and 0.
  none->m_bChangeStimTime = 1;
  none->m_dNewStimTime = -50.0;
  CResponsePackageqv* keys = item.addPkg(kRespDeviceKeyboard);
  item.para->setResultStim(keys, namedSensory("Reward"));
  keys->m_bSendResultTrig = 1;
  item.para->setResultTrig(keys, new CTriggerPackageqv);
  CResponsePackageqv* mouse = item.addPkg(kRespDeviceMouse);
  DialogScript script;
  script.then([&](CDialog& d) {
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESPONSE_PKG), 3);
    const std::vector<std::vector<CString>> rows = {
        {CString("No Response"), CString("Total Resp:1"), CString("None"), CString("Change Time:-50.000000"),
         CString("None"), CString("None")},
        {CString("Keyboard"), CString("Total Resp:2"), CString("Reward"), CString("None"), CString("None"),
         CString("Send Trig")},
        {CString("Mouse"), CString("Total Resp:0"), CString("None"), CString("None"), CString("None"), CString("None")},
    };
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 6; ++c) EXPECT_EQ(cellOf(d, IDC_LIST_RS_RESPONSE_PKG, r, c), rows[r][c]) << r << "," << c;
    CListResponsePkgqv& list = pkgListOf(d);
    EXPECT_EQ(list.GetItemImage(0), 0);
    EXPECT_EQ(list.GetItemImage(1), 1);
    EXPECT_EQ(list.GetItemImage(2), 2);
    // Rows pick their icon by position in this list, so the order matters as much as the set.
    const UINT icons[] = {12052, 12055, 12057, 12059, 12061, 12112, 12109, 12111};
    CImageList* images = list.GetImageList(LVSIL_SMALL);
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->GetImageCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(images->iconIdAt(i), icons[i]);
    EXPECT_EQ(list.GetExtendedStyle(), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE));
    // A click on a row makes its package the current one.
    clickListRow(d, IDC_LIST_RS_RESPONSE_PKG, 2);
    // Row 2 is package index 1, because the no-action package takes row 0: 2 - 1 = 1.
    EXPECT_EQ(item.para->m_nCurrentRspPkg, 1);
    // The item's total is not the sum of the row totals (1 + 2 + 0). It reads 1 here, where one
    // package has a result stimulus.
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_RS_TOTAL_RESPONSES), CString("1"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
  // The packages keep the row they were listed in after the dialog has closed.
  EXPECT_EQ(none->getListItemId(), 0);
  EXPECT_EQ(keys->getListItemId(), 1);
  EXPECT_EQ(mouse->getListItemId(), 2);
}

// "Edit" opens the dialog of the selected package's device; devices without one open nothing.
TEST(ListResponsePkg, EditByDeviceCode) {
  itemtest::RunStateGuard state;
  struct Case {
    int device;
    const char* caption;  // null: no dialog
    const char* message;  // null: no message
  };
  const Case cases[] = {
      {kRespDeviceNone, "Consequence resulted from response ", nullptr},
      {kRespDeviceKeyboard, "Keyboard Settings", nullptr},
      {kRespDeviceMouse, "Mouse Settings", nullptr},
      {kRespDeviceSound, "Sound Capture Card Settings", nullptr},
      {kRespDeviceParallel, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Both ways to edit must behave alike, so each device runs twice, with a new item and script
    // each time.
    for (bool doubleClick : {false, true}) {
      SCOPED_TRACE(testing::Message() << "device " << c.device << (doubleClick ? " double click" : " menu"));
      testsupport::MessageBoxRecorder boxes;
      Item item;
      // The no-action package goes into its own slot instead of being added with a device code.
      if (c.device == kRespDeviceNone) {
        item.setNoAction();
      } else {
        item.addPkg(c.device);
      }
      DialogScript script;
      script.then([&](CDialog& d) {
        if (doubleClick) {
          testsupport::doubleClickRow(d, IDC_LIST_RS_RESPONSE_PKG, 0);
        } else {
          // The menu command carries no row, so the click has to select one first. The double
          // click names its row itself.
          clickListRow(d, IDC_LIST_RS_RESPONSE_PKG, 0);
          command(d, ID_RS_PKG_EDIT);
        }
        clickButton(d, IDOK);
      });
      // A second step is queued only where a dialog is expected; the caption check below then
      // proves whether one opened.
      if (c.caption) script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
      EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
      std::vector<CString> captions{kSettings};
      if (c.caption) captions.push_back(CString(c.caption));
      EXPECT_EQ(script.captions(), captions);
      EXPECT_EQ(boxes.texts(), c.message ? std::vector<CString>{CString(c.message)} : std::vector<CString>{});
    }
  }
}

TEST(ListResponsePkg, DeleteTheSelectedPackage) {
  itemtest::RunStateGuard state;
  Item item;
  item.setNoAction();
  item.para->addStimResponseSelect(namedSensory("Main"));
  CResponsePackageqv* first = item.addPkg(kRespDeviceKeyboard);
  CResponsePackageqv* second = item.addPkg(kRespDeviceMouse);
  // The second package shows the current stimulus, which stays with the item.
  item.para->shareCurrentStimAsResult(second);
  item.para->setResultStim(first, namedSensory("Own"));
  DialogScript script;
  script.then([&](CDialog& d) {
    // Nothing selected: nothing deleted.
    command(d, ID_RS_PKG_DELETE);
    EXPECT_EQ(rowsOf(d, IDC_LIST_RS_RESPONSE_PKG), 3);
    // Row 0 is the no-action package. Deleting it moves the keyboard package up to row 0 and the
    // mouse package to row 1.
    clickListRow(d, IDC_LIST_RS_RESPONSE_PKG, 0);
    command(d, ID_RS_PKG_DELETE);
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESPONSE_PKG), 2);
    EXPECT_EQ(cellOf(d, IDC_LIST_RS_RESPONSE_PKG, 0, 0), CString("Keyboard"));
    clickListRow(d, IDC_LIST_RS_RESPONSE_PKG, 1);
    // With the no-action row gone, row and package index agree: row 1 is package 1.
    EXPECT_EQ(item.para->m_nCurrentRspPkg, 1);
    command(d, ID_RS_PKG_DELETE);
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESPONSE_PKG), 1);
    EXPECT_EQ(cellOf(d, IDC_LIST_RS_RESPONSE_PKG, 0, 2), CString("Own"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
  EXPECT_EQ(item.para->getDefaultNoActionResponsePkg(), nullptr);
  ASSERT_EQ(item.para->getTotalResponsePkgs(), 1);
  EXPECT_EQ(item.para->getResponsePkg(0), first);
  // The current index was 1 when that package was deleted. It falls back to 0, the one index still
  // valid.
  EXPECT_EQ(item.para->m_nCurrentRspPkg, 0);
  ASSERT_NE(item.para->getStimResponseSelect4Index(0), nullptr);
  // The deleted package only shared "Main", so the item still holds it.
  EXPECT_EQ(item.para->getStimResponseSelect4Index(0)->getStimName(), CString("Main"));
}

// A new keyboard package gets a result stimulus in its consequence dialog before it is confirmed;
// OK keeps both, Cancel releases both.
TEST(ListResponsePkg, NewPackageWithResultStimulus) {
  itemtest::RunStateGuard state;
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    Item item;
    DialogScript script;
    script.then([&](CDialog& d) {
      clickButton(d, IDC_BUTTON_RS_KEYBOARD);
      // This runs after the keyboard dialog and everything opened from it have closed, so the list
      // already reflects the answer.
      EXPECT_EQ(rowsOf(d, IDC_LIST_RS_RESPONSE_PKG), answer == IDOK ? 1 : 0);
      if (answer == IDOK) EXPECT_EQ(cellOf(d, IDC_LIST_RS_RESPONSE_PKG, 0, 2), CString("Sensory"));
      clickButton(d, IDOK);
    });
    script.then([&](CDialog& d) {
      testsupport::typeInto(d, IDC_EDIT_RESPONSE_KEY_INPUT, CString("b"));
      clickButton(d, IDC_BUTTON_RESPONSE_CONSEQUENCE);
      // Only the keyboard dialog gets the varying answer. The consequence and sensory dialogs are
      // confirmed in both runs, so on Cancel a finished result stimulus already hangs on the
      // unconfirmed package.
      clickButton(d, answer);
    });
    script.then([](CDialog& d) {
      command(d, ID_RS_SENSORY);
      EXPECT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 1);
      clickButton(d, IDOK);
    });
    script.then([](CDialog& d) { clickButton(d, IDOK); });
    EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
    // Both runs open the same four dialogs, each from inside the one before it.
    EXPECT_EQ(script.captions(),
              (std::vector<CString>{kSettings, CString("Keyboard Settings"),
                                    CString("Consequence resulted from response "),
                                    CString("Sensory Stimulation Settings")}));
    ASSERT_EQ(item.para->getTotalResponsePkgs(), answer == IDOK ? 1 : 0);
    if (answer == IDOK) {
      CResponsePackageqv* pkg = item.para->getResponsePkg(0);
      EXPECT_EQ(pkg->m_strKeyStrokes, CString("b"));
      ASSERT_NE(item.para->getResultStim(pkg), nullptr);
      EXPECT_EQ(item.para->getTotalResponses(), 1);
    }
  }
}

// "Sound..." confirmed adds the package, shows it in the list and switches sound monitoring on.
TEST(ListResponsePkg, NewSoundPackageSwitchesMonitoringOn) {
  itemtest::RunStateGuard state;
  // The flag is static and shared by all items. Clearing it first means the 1 checked below can
  // only come from this dialog run, and clearing it again at the end keeps it from reaching later
  // tests.
  CStimParaqv::setMonitorSnd(0);
  Item item;
  DialogScript script;
  script.then([](CDialog& d) {
    clickButton(d, IDC_BUTTON_RS_SOUND);
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESPONSE_PKG), 1);
    EXPECT_EQ(cellOf(d, IDC_LIST_RS_RESPONSE_PKG, 0, 0), CString("Sound"));
    EXPECT_EQ(pkgListOf(d).GetItemImage(0), 6);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
  EXPECT_EQ(CStimParaqv::getMonitorSnd(), 1);
  CStimParaqv::setMonitorSnd(0);
}
