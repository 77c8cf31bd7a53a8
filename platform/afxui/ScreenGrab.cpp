// Screen grabbing through the primary QScreen.
#include "afxui/ScreenGrab.h"

#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QScreen>

#include <vector>

namespace afxui {
namespace {

// Copies a rectangle of the primary screen into a bitmap, through a replaceable grabber when one
// is installed and through QScreen otherwise. The grabber sits in one function-local static that
// grabScreen reads and setScreenGrabber swaps. grabScreen turns away empty rectangles first, so
// both routes can count on a positive width and height.
ScreenGrabber& installedGrabber() {
  static ScreenGrabber grabber;
  return grabber;
}

BOOL grabPrimaryScreen(const CRect& rect, CBitmap& bitmap) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return FALSE;
  // Only the part of the rectangle on the screen is grabbed (what a platform gives past its edge
  // is not defined); the rest stays black.
  const QRect wanted(rect.left, rect.top, rect.Width(), rect.Height());
  // On a screen that starts at 0, a rectangle with left -10 and width 100 keeps x 0 and width 90;
  // it is drawn at 0 - (-10) = 10, leaving ten black columns. A rectangle wholly outside gives a
  // black bitmap and is no failure.
  const QRect onScreen = wanted.intersected(screen->geometry());
  QImage picture(rect.Width(), rect.Height(), QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 0));
  if (!onScreen.isEmpty()) {
    const QPixmap shot = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
    // Leaves before CreateBitmap, so a failed grab does not touch the caller's bitmap.
    if (shot.isNull()) return FALSE;
    QPainter painter(&picture);
    painter.drawImage(onScreen.x() - rect.left, onScreen.y() - rect.top,
                      shot.toImage().convertToFormat(QImage::Format_RGB32), 0, 0, onScreen.width(), onScreen.height());
  }
  // Widening to size_t before multiplying keeps a large rectangle from overflowing int. Rows are 4
  // bytes per pixel without padding.
  std::vector<BYTE> bits(static_cast<size_t>(rect.Width()) * rect.Height() * 4);
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    BYTE* out = bits.data() + static_cast<size_t>(y) * rect.Width() * 4;
    for (int x = 0; x < picture.width(); ++x) {
      // The bytes go out as blue, green, red, 0: a pixel of red 10, green 20, blue 30 becomes 30,
      // 20, 10, 0.
      out[4 * x] = static_cast<BYTE>(qBlue(row[x]));
      out[4 * x + 1] = static_cast<BYTE>(qGreen(row[x]));
      out[4 * x + 2] = static_cast<BYTE>(qRed(row[x]));
      out[4 * x + 3] = 0;
    }
  }
  return bitmap.CreateBitmap(rect.Width(), rect.Height(), 1, 32, bits.data());
}

}  // namespace

BOOL grabScreen(const CRect& rect, CBitmap& bitmap) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  const ScreenGrabber& grabber = installedGrabber();
  return grabber ? grabber(rect, bitmap) : grabPrimaryScreen(rect, bitmap);
}

ScreenGrabber setScreenGrabber(ScreenGrabber grabber) {
  ScreenGrabber previous = std::move(installedGrabber());
  // Assigned at once, because a moved-from std::function has no specified content.
  installedGrabber() = std::move(grabber);
  return previous;
}

HWND foregroundWindow() {
  detail::WindowImpl* impl = detail::implOfWidget(QApplication::activeWindow());
  return impl ? impl->handle : nullptr;
}

}  // namespace afxui
