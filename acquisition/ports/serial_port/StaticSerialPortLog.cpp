// The three-band port state flag.
#include "acquisition/ports/serial_port/StaticSerialPortLog.h"

// OnPaint picks a colour triple from m_nState, and drawFlag fills the bands from m_nBandIndex,
// which keeps its value between paints.
IMPLEMENT_DYNAMIC(CStaticSerialPortLog, CStaticWorkingFlag)

BEGIN_MESSAGE_MAP(CStaticSerialPortLog, CStaticWorkingFlag)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticSerialPortLog::CStaticSerialPortLog()
    : m_color{{0x000000FF, 0x0000FF00, 0x00FF0000}, {0x00FF0000, 0x0000FF00, 0x000000FF}, {0, 0, 0}} {}

CStaticSerialPortLog::~CStaticSerialPortLog() = default;

int CStaticSerialPortLog::set3Colors(int state, COLORREF first, COLORREF second, COLORREF third) {
  if (state < 0 || state > 2) return 0;
  m_color[state][0] = first;
  m_color[state][1] = second;
  m_color[state][2] = third;
  return 0;
}

int CStaticSerialPortLog::drawFlag(CDC* dc, CRect rect, const COLORREF colours[3]) {
  const int w = rect.Width();
  // A width of 100 gives edges 0, 33, 66 and 100, so the last band takes the pixel left by the
  // division.
  const int edges[4] = {0, w / 3, 2 * w / 3, w};
  for (int band = 0; band < 3; ++band) {
    // A paint that starts at 0 ends at 3 and is wrapped here next time; one that starts at 1 draws
    // colours 1, 2, 0 and ends at 1 again.
    if (m_nBandIndex > 2) m_nBandIndex = 0;
    CBrush brush(colours[m_nBandIndex++]);
    CRect r(rect.left + edges[band], rect.top, rect.left + edges[band + 1], rect.bottom);
    dc->FillRect(&r, &brush);
  }
  return 1;
}

void CStaticSerialPortLog::OnPaint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  const int triple = m_nState == 0 ? 0 : m_nState == 1 ? 1 : 2;
  drawFlag(&dc, rect, m_color[triple]);
}
