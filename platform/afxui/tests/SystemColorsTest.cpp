// Element colours: set in order, a later entry winning, unknown elements refused.
#include "afxui/SystemColors.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

// Passes SetSysColors a list with a repeated element and an unknown one in the middle, then reads
// back which entries took effect.
TEST(SystemColors, ElementsAreSetInOrder) {
  afxui::desktop::resetForTesting();
  const int elements[] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_BTNFACE, 99, COLOR_MENU};
  const COLORREF colors[] = {RGB(1, 2, 3), RGB(10, 20, 30), RGB(40, 50, 60), 0, RGB(7, 7, 7)};
  // Read beforehand: 99 stops the call at the fourth entry, so COLOR_MENU, the fifth, must keep
  // this value.
  const DWORD menu = GetSysColor(COLOR_MENU);
  EXPECT_FALSE(SetSysColors(5, elements, colors));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(40, 50, 60));
  EXPECT_EQ(GetSysColor(COLOR_MENU), menu) << "entries after the unknown one are not set";
  EXPECT_EQ(GetSysColor(-1), 0u);
  afxui::desktop::resetForTesting();
  EXPECT_NE(GetSysColor(COLOR_WINDOW), RGB(1, 2, 3));
}
