// The system colour brushes and the colours a WM_CTLCOLOR handler's brush fills with.
#include "afxui/CtlColor.h"

#include "afxui/SystemColors.h"
#include "afxui/detail/GdiImpl.h"

#include <array>
#include <mutex>

namespace {

constexpr int kSysColorElements = 31;

// One brush per element, made on first use; its colour is looked up when it is used, so a
// changed system colour paints at once.
std::array<CBrush, kSysColorElements>& sysColorBrushes() {
  static std::array<CBrush, kSysColorElements> brushes;
  static std::once_flag made;
  std::call_once(made, [] {
    for (int i = 0; i < kSysColorElements; ++i) brushes[static_cast<size_t>(i)].CreateSolidBrush(GetSysColor(i));
  });
  return brushes;
}

}  // namespace

HBRUSH GetSysColorBrush(int element) {
  if (element < 0 || element >= kSysColorElements) return nullptr;
  return sysColorBrushes()[static_cast<size_t>(element)].m_hObject;
}

bool afxui::ctlColorBrushColour(HBRUSH brush, COLORREF& colour) {
  if (!brush) return false;
  const auto& brushes = sysColorBrushes();
  for (int i = 0; i < kSysColorElements; ++i)
    if (brushes[static_cast<size_t>(i)].m_hObject == brush) {
      colour = GetSysColor(i);
      return true;
    }
  for (int i = WHITE_BRUSH; i <= NULL_BRUSH; ++i) {
    const CBrush* stock = afxui::detail::stockBrush(i);
    if (!stock || stock->m_hObject != brush) continue;
    if (stock->logBrush().lbStyle != BS_SOLID) return false;
    colour = stock->logBrush().lbColor;
    return true;
  }
  return false;
}
