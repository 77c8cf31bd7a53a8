// A window's device context lent by GetDC until ReleaseDC, and the window's font.
#include "afxui/Wnd.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/detail/GdiImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

using namespace afxui::detail;

namespace {

// DCs handed out by GetDC and not yet released. The user-interface thread alone paints.
std::vector<std::unique_ptr<CClientDC>>& lentDCs() {
  // Held through unique_ptr, so a lent DC keeps its address while the vector grows or loses other
  // entries.
  static std::vector<std::unique_ptr<CClientDC>> dcs;
  return dcs;
}

}  // namespace

// Two calls for one window give two separate DCs, and each needs its own ReleaseDC.
CDC* CWnd::GetDC() {
  if (!implOf(m_hWnd)) return nullptr;
  lentDCs().push_back(std::make_unique<CClientDC>(this));
  return lentDCs().back().get();
}

int CWnd::ReleaseDC(CDC* dc) {
  auto& dcs = lentDCs();
  auto it = std::find_if(dcs.begin(), dcs.end(), [dc](const auto& p) { return p.get() == dc; });
  // The match is by address alone: a DC that GetDC did not lend, or one already given back, yields
  // 0 and nothing is freed.
  if (it == dcs.end()) return 0;
  dcs.erase(it);
  return 1;
}

CFont* CWnd::GetFont() const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return nullptr;
  const LOGFONT lf = logFontOf(impl->widget->font());
  if (!impl->font) impl->font = std::make_shared<CFont>();
  LOGFONT held;
  // The CFont kept in the window's record is refilled in place when height, face, weight or
  // italics differ from the widget's font, so the pointer a caller got earlier stays the same.
  if (!impl->font->GetSafeHandle() || impl->font->GetLogFont(&held) == 0 || held.lfHeight != lf.lfHeight ||
      CString(held.lfFaceName) != CString(lf.lfFaceName) || held.lfWeight != lf.lfWeight ||
      held.lfItalic != lf.lfItalic) {
    impl->font->DeleteObject();
    impl->font->CreateFontIndirect(&lf);
  }
  return impl->font.get();
}

void CWnd::SetFont(CFont* font, BOOL) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget || !font) return;
  impl->widget->setFont(qfontOf(font->logFont()));
}
