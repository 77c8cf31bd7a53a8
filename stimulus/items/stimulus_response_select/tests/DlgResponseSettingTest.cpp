// The keyboard and mouse response dialogs, driven as a user would.
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::textOf;
using testsupport::typeInto;

// The key code is the first character of the typed text with its case kept: "Left" gives 'L', and
// an empty text gives 0.
TEST(DlgResponseSettingKeyboard, ShowsAndStoresTheKeyText) {
  struct Case {
    const char* typed;
    int code;
  };
  for (const Case c : {Case{"Left", 'L'}, Case{"", 0}}) {
    CResponsePackageqv pkg;
    // The preset differs from both typed texts, so the final value can only come from the edit
    // field; in the second case it also shows that emptying the field clears the stored key.
    pkg.m_strKeyStrokes = CString("q");
    CDlgResponseSettingKeyboard dlg;
    dlg.m_pResponsePkg = &pkg;
    DialogScript script;
    // Steps are queued before DoModal, which blocks until the dialog ends. The lambda's captures
    // by reference stay valid because it runs inside that call.
    script.then([&](CDialog& d) {
      EXPECT_EQ(textOf(d, IDC_EDIT_RESPONSE_KEY_INPUT), CString("q"));
      EXPECT_EQ(textOf(d, IDC_BUTTON_RESPONSE_CONSEQUENCE), CString("Consequence"));
      typeInto(d, IDC_EDIT_RESPONSE_KEY_INPUT, CString(c.typed));
      clickButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Keyboard Settings")});
    EXPECT_EQ(pkg.m_strKeyStrokes, CString(c.typed));
    EXPECT_EQ(pkg.m_nKeyCode, c.code);
  }
}

// Round trip: each choice 0 to 5 must come back from its button and action pair, which also proves
// that the six pairs are distinct.
TEST(DlgResponseSettingMouse, ChoiceMapsToButtonAndAction) {
  for (int choice = 0; choice < 6; ++choice) {
    int b = 0, a = 0;
    CDlgResponseSettingMouse::codesOf(choice, b, a);
    EXPECT_EQ(CDlgResponseSettingMouse::choiceOf(b, a), choice);
  }
  // Starting from 5 shows that codesOf writes both outputs for a choice outside 0 to 5, instead of
  // leaving them untouched.
  int b = 5, a = 5;
  CDlgResponseSettingMouse::codesOf(7, b, a);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(a, 0);

  // A middle-button package opens with nothing chosen and "Consequence" disabled.
  CResponsePackageqv pkg;
  // None of the six radio buttons stands for the middle button, so the dialog has no choice to
  // preselect.
  pkg.m_nMouseButtonId = kRespMouseMiddle;
  CDlgResponseSettingMouse dlg;
  dlg.m_pResponsePkg = &pkg;
  DialogScript script;
  // Each queued step serves one dialog, in the order they open. Clicking "Consequence" opens the
  // second dialog, which the next step must close before OK is clicked here.
  script.then([&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(IDC_BUTTON_RESPONSE_CONSEQUENCE)->IsWindowEnabled());
    EXPECT_EQ(textOf(d, IDC_RADIO_MOUSE_RIGHT_CLICK), CString("Right  Mouse Click"));
    clickButton(d, IDC_RADIO_MOUSE_RIGHT_UP);
    EXPECT_TRUE(d.GetDlgItem(IDC_BUTTON_RESPONSE_CONSEQUENCE)->IsWindowEnabled());
    clickButton(d, IDC_BUTTON_RESPONSE_CONSEQUENCE);
    clickButton(d, IDOK);
  });
  // Without an item the consequence dialog changes nothing: its fields are disabled.
  script.then([](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_EDIT_RESULT_STIM_TIME_CHANGE)->IsWindowEnabled());
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions(),
            (std::vector<CString>{CString("Mouse Settings"), CString("Consequence resulted from response ")}));
  // The right-up choice replaces the middle button preset above, and OK also marks the package as
  // a mouse response.
  EXPECT_EQ(pkg.m_nMouseButtonId, kRespMouseRight);
  EXPECT_EQ(pkg.m_nMouseActionId, 20);
  EXPECT_EQ(pkg.m_nResponseDevice, kRespDeviceMouse);
}

// "Consequence" of the keyboard dialog opens the consequence dialog on the package: it shows the
// package's flags and amounts and writes the edited ones back on OK.
TEST(DlgResponseResultMaker, LoadsAndStoresTheConsequences) {
  CStimParaqvResponseSelectqv item;
  // The item takes ownership in addOwnedResponsePkg, so the package must come from new and must
  // not be deleted here. The raw pointer stays usable for the checks below while the item lives.
  auto* pkg = new CResponsePackageqv;
  pkg->m_nResponseDevice = kRespDeviceKeyboard;
  pkg->m_bChangeStimTime = 1;
  pkg->m_dNewStimTime = -50.0;
  item.addOwnedResponsePkg(pkg);
  CDlgResponseSettingKeyboard dlg;
  dlg.m_pResponsePkg = pkg;
  dlg.m_pStimPara = &item;
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, IDC_EDIT_RESPONSE_KEY_INPUT, CString("z"));
    clickButton(d, IDC_BUTTON_RESPONSE_CONSEQUENCE);
    clickButton(d, IDCANCEL);
  });
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_EDIT_RESULT_STIM_TIME_CHANGE), CString("-50"));
    EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_RESULT_CHANGE_STIM_TIME), BST_CHECKED);
    EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_RESULT_CHANGE_INTVL), BST_UNCHECKED);
    EXPECT_EQ(textOf(d, IDC_BUTTON_RESULT_SETUP_TRIGGER), CString("Setup Trigger"));
    // Only the interval change is edited. The stimulus time change stays as loaded, so the checks
    // at the end also show that OK preserves untouched values.
    testsupport::setChecked(d, IDC_CHECK_RESULT_CHANGE_INTVL, BST_CHECKED);
    typeInto(d, IDC_EDIT_RESULT_INTVL_TIME_CHANGE, CString("12.5"));
    clickButton(d, IDOK);
  });
  // The keyboard dialog is cancelled, yet the key text and the consequences stay in the package:
  // Cancel does not roll back what "Consequence" has already applied.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Zero unfinished steps proves that the consequence dialog opened and its step ran to the end;
  // otherwise the expectations inside it could be skipped unnoticed.
  EXPECT_EQ(script.unfinished(), 0);
  // The keyboard dialog applied its text before opening the consequence dialog.
  EXPECT_EQ(pkg->m_strKeyStrokes, CString("z"));
  EXPECT_EQ(pkg->m_nKeyCode, 'z');
  EXPECT_EQ(pkg->m_bChangeStimIntvl, 1);
  EXPECT_DOUBLE_EQ(pkg->m_dNewStimIntvl, 12.5);
  EXPECT_DOUBLE_EQ(pkg->m_dNewStimTime, -50.0);
}

// Every response-select dialog shows the item's icon as its large icon.
TEST(ResponseSelectDialogs, EachShowsTheItemsIcon) {
  // The icon is read inside the step, while the dialog's window exists. A fresh script for each
  // call gives every dialog its own single step, and the result stays 0 if that step never runs.
  auto iconOf = [](CDialog& dlg) {
    UINT icon = 0;
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      icon = afxui::iconResourceId(d.GetIcon(TRUE));
      testsupport::clickButton(d, IDCANCEL);
    });
    dlg.DoModal();
    return icon;
  };
  CDlgStimResponseSelectSettings settings;
  CDlgResponseResultMaker result;
  CDlgResponseSettingKeyboard keyboard;
  CDlgResponseSettingMouse mouse;
  // The list type is spelled out because the four pointers have different types, from which a
  // plain braced list could not be deduced.
  for (CDialog* dlg : std::initializer_list<CDialog*>{&settings, &result, &keyboard, &mouse})
    EXPECT_EQ(iconOf(*dlg), IDI_RESPONSE_SELECT) << dlg->GetRuntimeClass()->m_lpszClassName;
}

// The library's parallel-port response template: no dialog class opens it, but it is there with
// its texts for one that would.
TEST(ResponseSelectDialogs, TheParallelPortTemplateIsInTheLibrary) {
  // A plain CDialog built from the template id is enough to create the controls and to end with
  // Cancel.
  CDialog dlg(IDD_DLG_RESPONSE_SETTING_PARALLEL);
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_BUTTON_RESPONSE_CONSEQUENCE), CString("Consequence"));
    EXPECT_EQ(textOf(d, IDOK), CString("OK"));
    EXPECT_EQ(textOf(d, IDCANCEL), CString("Cancel"));
    EXPECT_NE(d.GetDlgItem(IDC_EDIT_RESPONSE_PARALLEL_INPUT), nullptr);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Parallel Port Settings")});
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(IDD_DLG_RESPONSE_SETTING_PARALLEL);
  // This must stop the test on null, since the loop below dereferences the template.
  ASSERT_NE(t, nullptr);
  bool label = false;
  // The label is looked up by its text in the template's control list, and one match is enough.
  for (const auto& c : t->controls) label = label || c.text == std::string("Parallel Port Inputs");
  EXPECT_TRUE(label);
}
