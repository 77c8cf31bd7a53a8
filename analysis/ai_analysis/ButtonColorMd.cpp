// The colour button paints itself with the bound colour.
#include "analysis/ai_analysis/ButtonColorMd.h"

#include "afxui/DC.h"

namespace aimark {

IMPLEMENT_DYNAMIC(CButtonColorMd, CButton)

BEGIN_MESSAGE_MAP(CButtonColorMd, CButton)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CButtonColorMd::OnPaint() {
  CPaintDC dc(this);
  if (!colour) return;
  CRect rect;
  GetClientRect(&rect);
  dc.FillSolidRect(&rect, *colour);
}

}  // namespace aimark
