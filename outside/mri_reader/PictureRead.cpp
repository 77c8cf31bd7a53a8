// 2D pictures (BMP, GIF, JPEG, TIFF, TGA and what else Qt's image readers take) as one slice of
// grey values: x along the picture's columns, y up the picture (its top row at the highest y).
#include "outside/mri_reader/MriImage.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <filesystem>

namespace mri {

ReadResult readPicture(const std::string& path, MriImage& image) {
  ReadResult r;
  const std::string name = "\"" + std::filesystem::path(path).filename().string() + "\"";
  std::string ext = finalExtension(path);
  std::string format = ext.empty() ? std::string("picture") : ext.substr(1);
  for (char& c : format) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  QImageReader reader(QString::fromStdString(path));
  const QSize size = reader.size();
  if (!reader.canRead()) {
    r.error = "The " + format + " picture " + name + " cannot be read: " +
              (reader.error() == QImageReader::UnsupportedFormatError
                   ? std::string("no reader for this picture format is installed.")
                   : reader.errorString().toStdString() + ".");
    return r;
  }
  if (size.isValid() && static_cast<int64_t>(size.width()) * size.height() > kMaxVoxels) {
    r.error = "The picture " + name + " is too large.";
    return r;
  }
  const QImage picture = reader.read();
  if (picture.isNull()) {
    r.error = "The " + format + " picture " + name + " cannot be read: " + reader.errorString().toStdString() + ".";
    return r;
  }
  const int64_t w = picture.width(), h = picture.height();
  image = MriImage();
  image.nx = w;
  image.ny = h;
  image.nz = 1;
  image.values.resize(static_cast<size_t>(w * h));
  const bool deep = picture.format() == QImage::Format_Grayscale16;
  for (int64_t row = 0; row < h; ++row) {
    const int64_t y = h - 1 - row;
    if (deep) {
      const auto* line = reinterpret_cast<const quint16*>(picture.constScanLine(static_cast<int>(row)));
      for (int64_t x = 0; x < w; ++x) image.values[static_cast<size_t>(x + y * w)] = line[x];
    } else {
      for (int64_t x = 0; x < w; ++x)
        image.values[static_cast<size_t>(x + y * w)] = qGray(picture.pixel(static_cast<int>(x), static_cast<int>(row)));
    }
  }
  // Along the picture's columns, up the picture, and through it, 1 mm apart.
  const double axes[3][4] = {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 4; ++c) image.affine[i][c] = axes[i][c];
  image.hasWorld = false;
  r.ok = true;
  return r;
}

}  // namespace mri
