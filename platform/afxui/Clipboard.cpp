// The clipboard: blocks by format in the process, pictures also on Qt's clipboard.
#include "afxui/Clipboard.h"

#include "afxui/DIBits.h"
#include "afxui/Ui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstring>
#include <map>
#include <mutex>

namespace {

// Holds one global memory block per format and owns each block until it is replaced, emptied or
// destroyed at exit. Opening only sets a flag, which emptying and setting data require. A
// device-independent bitmap set here is also decoded and handed to Qt's clipboard. The mutex
// guards the flag and the map.
struct ClipboardState {
  std::mutex mutex;
  bool open = false;
  std::map<UINT, HGLOBAL> data;  // owned, as the system clipboard owns what it is given
  ~ClipboardState() {
    for (auto& [format, block] : data) GlobalFree(block);
  }
};

ClipboardState& state() {
  static ClipboardState s;
  return s;
}

// A packed DIB of 24 or 32 bits per pixel as a picture; a null image for anything else.
QImage imageOfPackedDib(HGLOBAL block) {
  const size_t size = GlobalSize(block);
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes || size < sizeof(BITMAPINFOHEADER)) return QImage();
  BITMAPINFOHEADER h;
  std::memcpy(&h, bytes, sizeof h);
  const int bpp = h.biBitCount;
  // The limits on width and height also make negating the height below free of overflow.
  if (h.biCompression != BI_RGB || (bpp != 24 && bpp != 32) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biWidth > 65535 || h.biHeight > 65535 || h.biHeight < -65535)
    return QImage();
  const int width = h.biWidth, height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  const size_t offset = h.biSize;
  // Dividing the remaining size avoids a product that could overflow, and proves that every row
  // lies inside the block.
  if (offset > size || (size - offset) / stride < static_cast<size_t>(height)) return QImage();
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    // A positive height means the bottom row comes first, a negative one the top row.
    const BYTE* row = bytes + offset + stride * static_cast<size_t>(h.biHeight > 0 ? height - 1 - y : y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    const int step = bpp / 8;
    // The bytes are stored blue, green, red; a fourth byte is skipped.
    for (int x = 0; x < width; ++x) out[x] = qRgb(row[step * x + 2], row[step * x + 1], row[step * x]);
  }
  return image;
}

void publish(UINT format, HGLOBAL block) {
  // Qt's clipboard belongs to the user-interface thread and needs a GUI application; otherwise the
  // block stays in the process only.
  if (format != CF_DIB || !afxui::isUiThread() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QImage image = imageOfPackedDib(block);
  if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

}  // namespace

BOOL OpenClipboard(HWND) {
  ClipboardState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.open) return FALSE;
  s.open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.open) return FALSE;
  s.open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.open) return FALSE;
  for (auto& entry : s.data) GlobalFree(entry.second);
  s.data.clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.open || !data) return nullptr;
    HGLOBAL& held = s.data[format];
    // Setting the same block again must not free it.
    if (held && held != data) GlobalFree(held);
    held = data;
  }
  publish(format, data);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.data.find(format);
  return it == s.data.end() ? nullptr : it->second;
}
