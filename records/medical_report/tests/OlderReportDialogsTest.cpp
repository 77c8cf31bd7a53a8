// The two small dialogs of the older report build against the newer build's: each opens its
// own template, with its own controls, and hands its caller the values typed.
#include "records/medical_report/DlgImageArrangeMent.h"
#include "records/medical_report/DlgItmTxtInput.h"

#include "afxui/DialogTemplate.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace o = older_report;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

CSize clientOf(CDialog& d) {
  CRect r;
  d.GetClientRect(&r);
  return r.Size();
}

// Converts a template size in dialog units with the base units of the font named here, so the
// expected size follows the font metrics instead of fixed pixel numbers.
CSize pixelsOf(int cx, int cy) {
  const CRect r = afxui::dialogUnitsToPixels(CRect(0, 0, cx, cy), afxui::dialogBaseUnits("MS Sans Serif", 8));
  return r.Size();
}

}  // namespace

// Both builds have classes and control names that differ only in their namespace. Looking for the
// other build's control ids, and not finding them, shows that each class opened its own template
// and not its namesake's.
TEST(ReportDialogTemplates, EachBuildOpensItsOwnTemplate) {
  struct Case {
    const char* build;
    // A factory rather than a dialog, so that each dialog is built inside its own pass of the
    // loop.
    std::function<std::unique_ptr<CDialog>()> make;
    const char* caption;
    CSize units;
    std::vector<int> present;
    std::vector<int> absent;
  } cases[] = {
      {"older arrangement", [] { return std::make_unique<o::CDlgImageArrangeMent>(); }, "Image Arrangement",
       CSize(119, 66),
       {IDOK, IDCANCEL, static_cast<int>(o::IDC_EDIT_ARRANGE_COLUMNS), static_cast<int>(o::IDC_EDIT_ARRANGE_ROWS)},
       {static_cast<int>(IDC_EDIT_ARRANGE_COLUMNS), static_cast<int>(IDC_EDIT_ARRANGE_ROWS),
        static_cast<int>(IDC_EDIT_ARRANGE_BORDER), static_cast<int>(IDC_BUTTON_ARRANGE_BACKGROUND)}},
      {"newer arrangement", [] { return std::make_unique<CDlgImageArrangeMent>(); }, "Image Arrangement",
       CSize(119, 95),
       {IDOK, IDCANCEL, static_cast<int>(IDC_EDIT_ARRANGE_COLUMNS), static_cast<int>(IDC_EDIT_ARRANGE_ROWS),
        static_cast<int>(IDC_EDIT_ARRANGE_BORDER), static_cast<int>(IDC_BUTTON_ARRANGE_BACKGROUND)},
       {static_cast<int>(o::IDC_EDIT_ARRANGE_COLUMNS), static_cast<int>(o::IDC_EDIT_ARRANGE_ROWS)}},
      {"older text item", [] { return std::make_unique<o::CDlgItmTxtInput>(); }, "Text Item Setup Dialog",
       CSize(242, 168),
       {IDOK, IDCANCEL, static_cast<int>(o::IDC_EDIT_ITEM_NAME), static_cast<int>(o::IDC_CHECK_ITEM_REPORT),
        static_cast<int>(o::IDC_RICHEDIT_ITEM_CONTEXT)},
       {static_cast<int>(IDC_EDIT_ITEM_NAME), static_cast<int>(IDC_CHECK_ITEM_REPORT),
        static_cast<int>(IDC_RICHEDIT_ITEM_CONTEXT)}},
      {"newer text item", [] { return std::make_unique<CDlgItmTxtInput>(); }, "Text Item Setup Dialog",
       CSize(242, 168),
       {IDOK, IDCANCEL, static_cast<int>(IDC_EDIT_ITEM_NAME), static_cast<int>(IDC_CHECK_ITEM_REPORT),
        static_cast<int>(IDC_RICHEDIT_ITEM_CONTEXT)},
       {static_cast<int>(o::IDC_EDIT_ITEM_NAME), static_cast<int>(o::IDC_CHECK_ITEM_REPORT),
        static_cast<int>(o::IDC_RICHEDIT_ITEM_CONTEXT)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    std::unique_ptr<CDialog> dlg = c.make();
    DialogScript script;
    // DoModal() does not return until the dialog closes, so the checks are queued beforehand and
    // run while it is open; the step must end by closing it.
    script.then([&](CDialog& d) {
      for (int id : c.present) EXPECT_NE(d.GetDlgItem(id), nullptr) << "control " << id;
      for (int id : c.absent) EXPECT_EQ(d.GetDlgItem(id), nullptr) << "control " << id;
      // A dialog with a sizing frame is left out of the size comparison; the others must have
      // exactly the template's client size.
      if (!(d.GetStyle() & WS_THICKFRAME)) EXPECT_EQ(clientOf(d), pixelsOf(c.units.cx, c.units.cy));
      clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_EQ(script.captions(), std::vector<CString>{CString(c.caption)});
  }
}

// Tries both ends of the range and the first value beyond each. In a refused case only one of the
// two fields is bad, so the expected focus shows which field was found at fault.
TEST(OlderImageArrangement, ReturnsTheCountsWithinOneTo125) {
  struct Case {
    const char* columns;
    const char* rows;
    bool accepted;
    int focus;
  } cases[] = {
      {"1", "1", true, 0},
      {"125", "125", true, 0},
      {"0", "2", false, static_cast<int>(o::IDC_EDIT_ARRANGE_COLUMNS)},
      {"126", "2", false, static_cast<int>(o::IDC_EDIT_ARRANGE_COLUMNS)},
      {"2", "0", false, static_cast<int>(o::IDC_EDIT_ARRANGE_ROWS)},
      {"2", "126", false, static_cast<int>(o::IDC_EDIT_ARRANGE_ROWS)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " x " + c.rows);
    MessageBoxRecorder boxes;
    o::CDlgImageArrangeMent dlg;
    EXPECT_EQ(dlg.m_nColumns, 1);
    EXPECT_EQ(dlg.m_nRows, 1);
    // Two different values, neither of them the default, so that columns and rows mixed up on the
    // way into the dialog would show.
    dlg.m_nColumns = 3;
    dlg.m_nRows = 4;
    DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(textOf(d, o::IDC_EDIT_ARRANGE_COLUMNS), CString("3"));
      EXPECT_EQ(textOf(d, o::IDC_EDIT_ARRANGE_ROWS), CString("4"));
      typeInto(d, o::IDC_EDIT_ARRANGE_COLUMNS, c.columns);
      typeInto(d, o::IDC_EDIT_ARRANGE_ROWS, c.rows);
      clickButton(d, IDOK);
      if (!c.accepted) {
        // The refused OK must leave the window and the focus on the bad field; the step then
        // cancels, as DoModal() would otherwise not return.
        EXPECT_NE(d.GetSafeHwnd(), nullptr) << "the dialog stays open";
        EXPECT_EQ(testsupport::focusOf(d), c.focus);
        clickButton(d, IDCANCEL);
      }
    });
    EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL);
    if (c.accepted) {
      // An accepted pair shows no message and comes back in the members as typed; a refused one
      // shows exactly one message, to which the cancel adds nothing.
      EXPECT_TRUE(boxes.texts().empty());
      EXPECT_EQ(dlg.m_nColumns, std::atoi(c.columns));
      EXPECT_EQ(dlg.m_nRows, std::atoi(c.rows));
    } else {
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter an integer between 1 and 125.")});
    }
  }
}

// Covers the whole path of one item: defaults shown, edits typed, values handed back after OK. The
// context box is measured before and after a resize on the way.
TEST(OlderTextItem, OpensWithTheDefaultsReturnsTheEditsAndResizesTheContext) {
  o::CDlgItmTxtInput dlg;
  DialogScript script;
  // Filled inside the step and compared after DoModal(), when the window no longer exists.
  CRect before, after;
  script.then([&](CDialog& d) {
    EXPECT_EQ(textOf(d, o::IDC_EDIT_ITEM_NAME), CString("Name"));
    EXPECT_EQ(textOf(d, o::IDC_RICHEDIT_ITEM_CONTEXT), CString("Context"));
    EXPECT_EQ(testsupport::checkOf(d, o::IDC_CHECK_ITEM_REPORT), BST_CHECKED);
    d.GetDlgItem(o::IDC_RICHEDIT_ITEM_CONTEXT)->GetWindowRect(&before);
    // Converted to client coordinates, so that a dialog that moves while it is resized does not
    // disturb the comparison.
    d.ScreenToClient(&before);
    testsupport::resizeClient(d, 500, 400);
    d.GetDlgItem(o::IDC_RICHEDIT_ITEM_CONTEXT)->GetWindowRect(&after);
    d.ScreenToClient(&after);
    typeInto(d, o::IDC_EDIT_ITEM_NAME, "Findings");
    typeInto(d, o::IDC_RICHEDIT_ITEM_CONTEXT, "normal");
    testsupport::setChecked(d, o::IDC_CHECK_ITEM_REPORT, BST_UNCHECKED);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strName, CString("Findings"));
  EXPECT_EQ(dlg.m_strContext, CString("normal"));
  // The box was checked at the start, so 0 here comes from the click and not from a default.
  EXPECT_EQ(dlg.m_nReport, 0);
  // The upper left corner stays while the other edges follow the window: with a client area of 500
  // by 400 the box ends at 490 and 390, 10 short of each side.
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  EXPECT_EQ(after.right, 490);
  EXPECT_EQ(after.bottom, 390);
}
