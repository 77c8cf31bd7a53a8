// The channel selection dialog run modally through the dialog driver: its defaults, the flags
// preset by the caller, OK taking the boxes in and Cancel leaving the flags untouched.
#include "dataset/dialogs/DlgChnlSelect.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>

using C = CDlgChnlSelect;

namespace {
// Runs the modal channel selection dialog from a script and compares its four check boxes with its
// four flags. The script step is queued before DoModal, because that call returns only once the
// step has pressed a button. kBoxes and flagsOf keep the same order, so boxes and flags can be
// compared as arrays.
constexpr std::array<int, 4> kBoxes = {C::IDC_MEG_CHANNEL, C::IDC_EEG_CHANNEL, C::IDC_GOOD_CHANNEL, C::IDC_VISIBLE};

std::array<int, 4> flagsOf(const C& d) { return {d.m_nMEGChannel, d.m_nEEGChannel, d.m_nGoodChannel, d.m_nVisible}; }
}  // namespace

TEST(DlgChnlSelect, ShowsTheDefaultsAndOkTakesTheBoxesIn) {
  testsupport::DialogScript script;
  std::array<int, 4> shown{};
  script.then([&](CDialog& d) {
    for (size_t i = 0; i < kBoxes.size(); ++i) shown[i] = testsupport::checkOf(d, kBoxes[i]);
    testsupport::setChecked(d, C::IDC_MEG_CHANNEL, BST_UNCHECKED);
    testsupport::setChecked(d, C::IDC_VISIBLE, BST_CHECKED);
    testsupport::clickButton(d, IDOK);
  });
  C dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Channel Selection"}));
  // In the order of kBoxes: MEG and EEG start ticked, good and visible start clear.
  EXPECT_EQ(shown, (std::array<int, 4>{1, 1, 0, 0}));
  // The step cleared MEG and ticked visible, so {1, 1, 0, 0} becomes {0, 1, 0, 1}; the two boxes
  // left alone keep their values.
  EXPECT_EQ(flagsOf(dlg), (std::array<int, 4>{0, 1, 0, 1}));
}

TEST(DlgChnlSelect, PresetFlagsAreShownAndCancelLeavesThem) {
  struct Case {
    std::array<int, 4> preset;
  } cases[] = {{{1, 1, 1, 1}}, {{1, 1, 1, 0}}, {{0, 0, 0, 0}}};
  for (const Case& c : cases) {
    testsupport::DialogScript script;
    std::array<int, 4> shown{};
    script.then([&](CDialog& d) {
      for (size_t i = 0; i < kBoxes.size(); ++i) shown[i] = testsupport::checkOf(d, kBoxes[i]);
      for (int id : kBoxes) afxui::input::click(d, id);  // every box toggled, then Cancel
      testsupport::clickButton(d, IDCANCEL);
    });
    C dlg;
    dlg.m_nMEGChannel = c.preset[0];
    dlg.m_nEEGChannel = c.preset[1];
    dlg.m_nGoodChannel = c.preset[2];
    dlg.m_nVisible = c.preset[3];
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, c.preset);
    EXPECT_EQ(flagsOf(dlg), c.preset);
  }
}
