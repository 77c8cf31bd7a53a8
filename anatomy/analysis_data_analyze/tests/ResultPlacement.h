// A check shared by the analyser tests: where the result window stands beside the viewer.
#pragma once

#include "afxui/afxui.h"

#include <gtest/gtest.h>

// The result window is shown, its right edge on the right edge of the viewer's client area and
// its top 10 pixels below that area's top; its window rectangle.
inline CRect expectBesideViewer(CWnd& viewer, CWnd& results) {
  EXPECT_TRUE(results.IsWindowVisible());
  CRect client, placed;
  viewer.GetClientRect(&client);
  viewer.ClientToScreen(&client);
  results.GetWindowRect(&placed);
  EXPECT_EQ(placed.right, client.right);
  EXPECT_EQ(placed.top, client.top + 10);
  return placed;
}
