// The two buttons every visual kind's dialog shares, driven in each: the fixation-point button
// makes the item's point with its defaults when it has none and opens its setup dialog, and
// "Basic Setup" writes the dialog into the item before the basic settings and shows the item
// again after them.
#include "stimulus/visual/visual_stimulus/DlgMotionPattern.h"
#include "stimulus/visual/visual_stimulus/DlgPatternReversal.h"
#include "stimulus/visual/visual_stimulus/DlgRandomDot.h"
#include "stimulus/visual/visual_stimulus/DlgRandomPixel.h"
#include "stimulus/visual/visual_stimulus/DlgZoom.h"
#include "stimulus/visual/visual_stimulus/Motion.h"
#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/RandomDot.h"
#include "stimulus/visual/visual_stimulus/RandomPixel.h"
#include "stimulus/visual/visual_stimulus/Zoom.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

template <class Item, class Dialog>
int openOn(CStimParaqvVisualqv*& held) {
  Item item;
  held = &item;
  Dialog dlg(&item);
  const int result = static_cast<int>(dlg.DoModal());
  held = nullptr;
  return result;
}

}  // namespace

TEST(VisualKindDialogs, FixPointAndBasicSetupButtons) {
  const struct {
    const char* name;
    std::function<int(CStimParaqvVisualqv*&)> open;
    int fixButton, showCheck, basicButton, trialEdit;
  } cases[] = {
      {"pattern reversal", openOn<CStimParaqvVisualqvPatternReversalqv, CDlgPatternReversal>, IDC_BUTTON_PR_FIXPOINT,
       0, IDC_BUTTON_PR_BASIC_SETUP, IDC_EDIT_PR_TRIAL},
      {"random dots", openOn<CStimParaqvVisualqvRdmDotqv, CDlgRandomDot>, IDC_BUTTON_RD_SET_FIXPOINT,
       IDC_CHECK_RD_SHOW_FIXPOINT, IDC_BUTTON_RD_BASIC_SETUP, IDC_EDIT_RD_TRIAL},
      {"random pixels", openOn<CStimParaqvVisualqvRdmPixelqv, CDlgRandomPixel>, IDC_BUTTON_RP_SET_FIXPOINT, 0,
       IDC_BUTTON_RP_BASIC_SETUP, IDC_EDIT_RP_TRIAL},
      {"motion", openOn<CStimParaqvVisualqvMotionqv, CDlgMotionPattern>, IDC_BUTTON_MO_FIXPOINT,
       IDC_CHECK_MO_SHOW_FIXPOINT, IDC_BUTTON_MO_BASIC_SETUP, IDC_EDIT_MO_TRIAL},
      {"zoom", openOn<CStimParaqvVisualqvZoomqv, CDlgZoom>, IDC_BUTTON_ZM_FIXPOINT, 0, IDC_BUTTON_ZM_BASIC_SETUP,
       IDC_EDIT_ZM_TRIAL},
  };
  for (const auto& c : cases) {
    CStimParaqvVisualqv* item = nullptr;
    DialogScript script;
    script
        .then([&](CDialog& d) {
          ASSERT_NE(item, nullptr);
          EXPECT_EQ(item->getFixPoint(), nullptr) << c.name;
          if (c.showCheck) setChecked(d, c.showCheck, BST_CHECKED);
          clickButton(d, c.fixButton);  // the fixation-point dialog: the next step
          ASSERT_NE(item->getFixPoint(), nullptr) << c.name;
          EXPECT_EQ(item->getFixPoint()->m_crColor, COLORREF(0x0000FFFF)) << c.name;
          EXPECT_EQ(item->getFixPoint()->m_nWidth, 10) << c.name;
          typeInto(d, c.trialEdit, CString("5"));
          clickButton(d, c.basicButton);  // the basic settings: the step after
          EXPECT_EQ(textOf(d, c.trialEdit), CString("8")) << c.name;
          clickButton(d, IDCANCEL);
        })
        .then([&](CDialog& d) { clickButton(d, IDCANCEL); })
        .then([&](CDialog& d) {
          EXPECT_EQ(item->m_nTrial, 5) << c.name << ": the dialog is written first";
          item->m_nTrial = 8;  // as the basic settings would change it
          clickButton(d, IDCANCEL);
        });
    EXPECT_EQ(c.open(item), IDCANCEL) << c.name;
    EXPECT_EQ(script.runs(), 3) << c.name;
    ASSERT_GE(script.captions().size(), 2u);
    EXPECT_EQ(script.captions()[1], CString("Fixing point setup dialog")) << c.name;
  }
}
