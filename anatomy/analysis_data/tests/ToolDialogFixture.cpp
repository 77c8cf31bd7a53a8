// The counting window of the tool dialog tests.
#include "anatomy/analysis_data/tests/ToolDialogFixture.h"

namespace tooldlgtest {

BEGIN_MESSAGE_MAP(CCountingWnd, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CCountingWnd::OnPaint() {
  CPaintDC dc(this);
  ++paints;
  if (onPaint) onPaint();
}

}  // namespace tooldlgtest
