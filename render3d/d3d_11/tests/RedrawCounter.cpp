// The paint-counting window of the dialog tests.
#include "RedrawCounter.h"

#include "testsupport/TestSupport.h"

// Counts the WM_PAINT messages of a small window shown on construction, so a test can run an
// action and ask whether a repaint followed.
BEGIN_MESSAGE_MAP(CRedrawCounter, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CRedrawCounter::CRedrawCounter()
    : CDialog(afxui::DialogTemplate{.id = 0, .caption = "View", .cx = 80, .cy = 40, .controls = {}}) {
  Create(0u);
  ShowWindow(SW_SHOW);
}

bool CRedrawCounter::repaintsAfter(const std::function<void()>& action) {
  // The condition is never true, so this pumps until its limit of 20.
  testsupport::pumpUntil([] { return false; }, 20);
  const int before = paints;
  action();
  return testsupport::pumpUntil([&] { return paints > before; }, 2000);
}

void CRedrawCounter::OnPaint() {
  CPaintDC dc(this);
  ++paints;
}
