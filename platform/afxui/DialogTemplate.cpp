// The registry of dialog templates, dialog base units and the Windows-to-Linux font names.
#include "afxui/DialogTemplate.h"

#include "afxui/ResourceModule.h"
#include "afxui/detail/WindowImpl.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace afxui {
namespace {

// Dialog templates are kept in one function-local static registry, built on first use so that
// registration objects running at load time can reach it from any library. Registration finds the
// module a template belongs to, stores it there, and lets the template already held win over a
// later one with the same id. Layout goes another way: a Windows font name is mapped to a Linux
// family, that font is measured into base units, and the base units scale dialog rectangles to
// pixels.
ModuleResources<DialogTemplate>& templateRegistry() {
  static ModuleResources<DialogTemplate> r;
  return r;
}

// Captions are compared by content, since equal literals in two libraries can have different
// addresses. Controls are compared row by row, so the same rows in another order count as
// different.
bool sameTemplate(const DialogTemplate& a, const DialogTemplate& b) {
  if (CString(a.caption) != CString(b.caption) || a.cx != b.cx || a.cy != b.cy || a.controls.size() != b.controls.size())
    return false;
  for (size_t i = 0; i < a.controls.size(); ++i) {
    const DialogControl& x = a.controls[i];
    const DialogControl& y = b.controls[i];
    if (x.id != y.id || x.kind != y.kind || x.x != y.x || x.y != y.y || x.cx != y.cx || x.cy != y.cy) return false;
  }
  return true;
}

// Round half away from zero, as Win32's MulDiv.
int mulDiv(int a, int b, int c) {
  long long p = static_cast<long long>(a) * b;
  // Half the divisor is added to the magnitude before the truncating division: 8 * 96 / 72 gives
  // (768 + 36) / 72 = 11, and -7 * 6 / 4 gives -(44 / 4) = -11.
  long long q = p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c);
  return static_cast<int>(q);
}

}  // namespace

bool registerDialogTemplateIn(const void* module, DialogTemplate dialogTemplate) {
  auto item = std::make_unique<DialogTemplate>(std::move(dialogTemplate));
  const DialogTemplate* held = templateRegistry().add(module, item);
  if (!held || sameTemplate(*held, *item)) return true;
  std::fprintf(stderr, "[afxui] dialog template %u is registered twice (\"%s\" and \"%s\"); the first stays\n",
               item->id, held->caption, item->caption);
  return false;
}

// Not inlined, so that the return address lies in the calling library.
__attribute__((noinline)) bool registerDialogTemplate(DialogTemplate dialogTemplate) {
  return registerDialogTemplateIn(moduleOfAddress(__builtin_return_address(0)), std::move(dialogTemplate));
}

DialogTemplateRegistration::DialogTemplateRegistration(DialogTemplate dialogTemplate) {
  // The object's own address identifies the library, so it must be a static of that library, not a
  // heap or stack object.
  registerDialogTemplateIn(moduleOfAddress(this), std::move(dialogTemplate));
}

const DialogTemplate* findDialogTemplate(UINT id, const void* owner) { return templateRegistry().find(id, owner); }

std::vector<std::pair<const void*, const DialogTemplate*>> registeredDialogTemplates() { return templateRegistry().all(); }

CString mapFontFamily(const CString& windowsName) {
  CString n = windowsName;
  n.Trim();
  n.MakeLower();
  if (n == "ms shell dlg" || n == "ms shell dlg 2" || n == "ms sans serif" || n == "tahoma" || n == "arial" ||
      n == "segoe ui" || n == "microsoft sans serif" || n == "verdana" || n.IsEmpty() || n == "system")
    return CString("Liberation Sans");
  if (n == "times new roman" || n == "ms serif" || n == "times") return CString("Liberation Serif");
  if (n == "courier new" || n == "courier" || n == "consolas" || n == "lucida console" || n == "fixedsys")
    return CString("Liberation Mono");
  if (n == "simsun" || n == "nsimsun" || n == "microsoft yahei" || n == "simhei" || n == "宋体" || n == "微软雅黑")
    return CString("Noto Sans CJK SC");
  return windowsName;
}

DialogBaseUnits dialogBaseUnits(const char* fontName, int pointSize) {
  DialogBaseUnits units;
  if (!QGuiApplication::instance()) {
    units.cx = 6;  // the classic 8-point values, used only without an application
    units.cy = 13;
    return units;
  }
  QFont font(detail::toQ(mapFontFamily(CString(fontName ? fontName : ""))));
  // Windows sizes dialog fonts at 96 dots per inch whatever the screen says.
  font.setPixelSize(std::max(1, mulDiv(pointSize > 0 ? pointSize : 8, 96, 72)));
  QFontMetrics fm(font);
  int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Dividing by 26 gives twice the average letter width, and the halving then rounds: a width of
  // 338 gives 13, then 7.
  units.cx = (width / 26 + 1) / 2;
  units.cy = fm.height();
  if (units.cx <= 0) units.cx = 6;
  if (units.cy <= 0) units.cy = 13;
  return units;
}

CRect dialogUnitsToPixels(const CRect& units, const DialogBaseUnits& base) {
  // Edges are converted one by one, so controls that share an edge in units still share it in
  // pixels. Widths can differ by a pixel: with cx 6, 7 to 52 becomes 11 to 78, which is 67 wide,
  // while 45 units alone give 68.
  return CRect(mulDiv(units.left, base.cx, 4), mulDiv(units.top, base.cy, 8), mulDiv(units.right, base.cx, 4),
               mulDiv(units.bottom, base.cy, 8));
}

}  // namespace afxui
