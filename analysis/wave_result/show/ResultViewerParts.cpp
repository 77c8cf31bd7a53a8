// The back buffer, scrolling and layout both result viewers share.
#include "analysis/wave_result/show/ResultViewerParts.h"

#include "afxui/afxui.h"

#include <algorithm>
#include <new>

namespace waveview {

bool makeBackBuffer(CDC*& memDC, CBitmap*& bitmap, CDC* dc, const CRect& client) {
  if (memDC) return true;
  memDC = new (std::nothrow) CDC;
  bitmap = new (std::nothrow) CBitmap;
  if (!memDC || !bitmap || !memDC->CreateCompatibleDC(dc) ||
      !bitmap->CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
    dropBackBuffer(memDC, bitmap);
    return false;
  }
  memDC->SelectObject(bitmap);
  return true;
}

void dropBackBuffer(CDC*& memDC, CBitmap*& bitmap) {
  delete memDC;
  delete bitmap;
  memDC = nullptr;
  bitmap = nullptr;
}

bool scrollSamples(CScrollBar& bar, UINT code, UINT pos, INT64 total, INT64 begin, double& scrollScale,
                   int& scrollWidth, INT64& sample) {
  if (!bar.GetSafeHwnd()) return false;
  if (total > 0) {
    CRect client;
    bar.GetClientRect(&client);
    scrollWidth = std::max(1, client.Width());
    scrollScale = static_cast<double>(scrollWidth) / static_cast<double>(total);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = scrollWidth;
    info.nPage = static_cast<UINT>(scrollScale * total / 10);
    info.nPos = static_cast<int>(begin * scrollScale);
    bar.SetScrollInfo(&info);
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  bar.GetScrollInfo(&info);
  int p = info.nPos;
  const int page = static_cast<int>(info.nPage);
  switch (code) {
    case SB_LINELEFT: p = std::max(info.nMin, p - 1); break;
    case SB_LINERIGHT: p = std::min(info.nMax, p + 1); break;
    case SB_PAGELEFT: p = std::max(info.nMin, p - page); break;
    case SB_PAGERIGHT: p = std::min(info.nMax, p + page); break;
    case SB_LEFT: p = info.nMin; break;
    case SB_RIGHT: p = info.nMax; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    default: break;
  }
  bar.SetScrollPos(p);
  sample = static_cast<INT64>(p / scrollScale);
  return true;
}

void placeViewAndBar(CWnd& window, CScrollBar& bar, CWnd& view, int cx, int cy) {
  CRect barRect, area;
  bar.GetWindowRect(&barRect);
  window.ScreenToClient(&barRect);
  const int h = barRect.Height();
  barRect.bottom = cy - 10;
  barRect.top = barRect.bottom - h;
  barRect.right = cx - 10;
  bar.MoveWindow(&barRect);
  view.GetWindowRect(&area);
  window.ScreenToClient(&area);
  area.right = cx - 10;
  area.bottom = barRect.top - 10;
  view.MoveWindow(&area);
}

}  // namespace waveview
