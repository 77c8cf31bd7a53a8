// The counting window of the processor dialog tests.
#include "anatomy/analysis_data_process/tests/ProcessDialogFixture.h"

namespace procdlgtest {

BEGIN_MESSAGE_MAP(CCountingWnd, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CCountingWnd::OnPaint() {
  CPaintDC dc(this);
  ++paints;
}

}  // namespace procdlgtest
