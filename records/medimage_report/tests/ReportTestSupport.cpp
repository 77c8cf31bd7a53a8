/*
 * Writes a framed picture as a BMP file and loads it back into a view.
 */
#include "ReportTestSupport.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace reporttest {

std::string writePicture(const std::string& folder, const std::string& name, int w, int h, unsigned rgb) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(rgb));
  QPainter p(&image);
  p.setPen(Qt::black);
  // A one-pixel pen adds a pixel to the width and height given, so the right and bottom edges fall
  // on column w - 1 and row h - 1, still inside the image.
  p.drawRect(0, 0, w - 1, h - 1);
  p.end();
  const std::string path = folder + "/" + name;
  image.save(QString::fromStdString(path), "BMP");
  return path;
}

CBioAnaDataView2Dfaceqv* pictureView(const std::string& folder, const std::string& name, int w, int h, unsigned rgb) {
  const std::string path = writePicture(folder, name, w, h, rgb);
  auto* view = new CBioAnaDataView2Dfaceqv();
  if (!view->loadImage(CString(path.c_str()))) {
    delete view;
    return nullptr;
  }
  return view;
}

}  // namespace reporttest
