// The menu bars of the time-frequency settings dialogs and of their single-window twins.
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/DlgGaborSettings.h"
#include "analysis/time_frequency/tests/TemplateOverlap.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The bar as text: pop-ups in brackets, items as "id text", separators as "-".
std::string describe(CMenu* menu) {
  std::string out;
  for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    const UINT id = menu->GetMenuItemID(i);
    if (id == static_cast<UINT>(-1))
      out += "[" + text.toUtf8() + ": " + describe(menu->GetSubMenu(i)) + "] ";
    else if (id == 0)
      out += "- ";
    else
      out += std::to_string(id) + " " + text.toUtf8() + "; ";
  }
  return out;
}

const std::string kFullBar =
    "[File: 1 Exit; ] [Analysis: 32772 Show Real Coefficients; 32774 Show Imaginary  Coefficients; ] "
    "[Help: 32776 About; 32777 New Feature; 32778 Software Guide; ] ";
const std::string kAnalysisBar =
    "[Analysis: 32772 Show Real Coefficients; 32774 Show Imaginary  Coefficients; ] ";

template <class Dialog>
void expectBar(UINT id, const std::string& bar, bool exitHides) {
  SCOPED_TRACE(id);
  auto d = std::make_unique<Dialog>();
  ASSERT_TRUE(d->Create(id, nullptr));
  d->ShowWindow(SW_SHOW);
  EXPECT_EQ(describe(d->GetMenu()), bar);
  if (exitHides) {
    // "File" > "Exit" acts as the Exit button: the window goes away.
    d->SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(d->IsWindowVisible());
  }
  // The Help commands are handled by no dialog: they change nothing and the window stays.
  d->ShowWindow(SW_SHOW);
  for (UINT help : {32776u, 32777u, 32778u}) d->SendMessage(WM_COMMAND, help);
  EXPECT_TRUE(d->IsWindowVisible());
  d->DestroyWindow();
}

TEST(SettingsMenus, TheTimeFrequencyDialogsCarryTheirMenuBar) {
  expectBar<CDlgCWTsettings>(CDlgCWTsettings::IDD, kFullBar, true);
  expectBar<CDlgCwtCxcSettings>(CDlgCwtCxcSettings::IDD, kFullBar, true);
  expectBar<CDlgGaborSettings>(CDlgGaborSettings::IDD, kFullBar, true);
  expectBar<CDlgGaborCxcSettings>(CDlgGaborCxcSettings::IDD, kFullBar, true);
  expectBar<CDlgFourierTransform>(CDlgFourierTransform::IDD, kFullBar, true);
  expectBar<CDlgHilbertTransform>(CDlgHilbertTransform::IDD, kFullBar, true);
  expectBar<CDlgMicroCwtSettings>(CDlgMicroCwtSettings::IDD, kAnalysisBar, false);
  expectBar<CDlgMicroGaborSettings>(CDlgMicroGaborSettings::IDD, kAnalysisBar, false);
}

}  // namespace

namespace {

TEST(SettingsTemplates, NoControlCoversAnother) {
  templatecheck::expectNoControlCoversAnother({1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133});
}

// The Fourier dialog names the columns of its control window.
TEST(SettingsTemplates, TheFourierControlWindowColumnsAreNamed) {
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(CDlgFourierTransform::IDD);
  ASSERT_NE(t, nullptr);
  int named = 0;
  for (const afxui::DialogControl& c : t->controls)
    if (c.kind == afxui::Control::Text && c.x >= 134 && c.x < 222 &&
        (CString(c.text) == CString("Points") || CString(c.text) == CString("Time(ms)")))
      ++named;
  EXPECT_EQ(named, 2);
}

}  // namespace
