// The paint-counting view of the GL dialog tests.
#include "GlDialogTest.h"

#include "testsupport/TestSupport.h"

BEGIN_MESSAGE_MAP(CCountingView, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CCountingView::CCountingView()
    : CDialog(afxui::DialogTemplate{.id = 0, .caption = "GL view", .cx = 80, .cy = 40, .controls = {}}) {
  Create(0u);
  ShowWindow(SW_SHOW);
}

bool CCountingView::repaintsAfter(const std::function<void()>& action) {
  // The condition never holds, so this wait runs to its limit and earlier paints are counted
  // before the starting number is taken.
  testsupport::pumpUntil([] { return false; }, 20);
  const int before = paints;
  action();
  return testsupport::pumpUntil([&] { return paints > before; }, 2000);
}

void CCountingView::OnPaint() {
  // Constructing the paint context validates the window; without it the paint message would keep
  // coming back.
  CPaintDC dc(this);
  ++paints;
}

std::vector<CString> gldlgtest::captionsOpenedBy(CWnd& dialog, const std::vector<int>& ids) {
  testsupport::DialogScript script;
  // The cancelling steps are queued first, because a click that opens a modal dialog does not
  // return until it closes.
  for (size_t i = 0; i < ids.size(); ++i) script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  for (int id : ids) testsupport::clickButton(dialog, id);
  return script.captions();
}
