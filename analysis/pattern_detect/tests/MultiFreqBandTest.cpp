// The frequency-band selector on a real combo box.
#include "analysis/pattern_detect/MultiFreqBand.h"

#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives an empty string when nothing is selected: GetCurSel() is negative then, and GetLBText()
// needs a valid index.
CString selected(CComboBox& box) {
  CString text;
  if (box.GetCurSel() >= 0) box.GetLBText(box.GetCurSel(), text);
  return text;
}

}  // namespace

TEST(MultiFreqBand, FillReadAndPresetFromFilters) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), CString("bands").GetString(), WS_POPUP, 0, 0, 200, 200,
                            nullptr, 0));
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &host, 1));
  CMultiFreqBandqv bands;
  ASSERT_EQ(bands.setMultiFreqCmb(box), 1);
  ASSERT_EQ(box.GetCount(), 13);
  // Start values that no band has, so an overwrite would be noticed.
  double lo = -7, hi = -7;
  EXPECT_EQ(bands.getCmbFrq(box, lo, hi), -1);  // no selection: bounds kept
  EXPECT_EQ(lo, -7);
  box.SetCurSel(9);
  EXPECT_EQ(bands.getCmbFrq(box, lo, hi), 9);
  EXPECT_EQ(lo, 80);
  EXPECT_EQ(hi, 600);
  box.SetCurSel(12);
  EXPECT_EQ(bands.getCmbFrq(box, lo, hi), 12);
  EXPECT_EQ(lo, 600);
  // The last band is open upwards, and an upper bound of -1 says so.
  EXPECT_EQ(hi, -1.0);

  // Edges of 3 and 7 have their centre at 5, inside Theta. Edges of 0 and 8 have it at 4, where
  // Delta ends and Theta begins, and nothing is chosen.
  struct Case {
    int first, second;
    double low, high;
    const char* expect;  // null: selection unchanged
  } cases[] = {
      {1, 1, 1, 40, "Beta(12-30 Hz"},        {1, 1, 0.01, 40, "Infra-Slow(0-0.05 Hz"},
      {0, 1, 1, 40, nullptr},                {1, 0, 80, 700, "VHFO(>600 Hz"},
      {1, 0, 20, 40, "Spike(14-72 Hz"},      {1, 0, 300, 400, "Fast Ripple(250-600 Hz"},
      {1, 0, 100, 400, "HFO(80-600 Hz"},     {1, 0, 0, 8, nullptr},  // centre 4: no band
      {1, 0, 40, 40, nullptr},               {1, 0, 3, 7, "Theta(4-8 Hz"},
  };
  for (const Case& c : cases) {
    // Each case starts from item 2, Delta, so a row with null expects Delta to be selected still.
    box.SetCurSel(2);
    bands.setFrqBand4Filter(box, c.first, c.second, c.low, c.high);
    EXPECT_EQ(selected(box), CString(c.expect ? c.expect : "Delta(1-4 Hz")) << c.low << " " << c.high;
  }
  host.DestroyWindow();
}
