// The one-channel virtual spectrum map of 1200 time points x 1000 bands (1.2 M cells at one
// pixel each) drawn by the drawer, which writes the cells row by row into one picture and copies
// it to the memory device context once, beside a QImage of the same size filled cell by cell with
// setPixel and the same colours, in the same run. Each side reports its best of
// SORAVEX_MAP_ROUNDS rounds (default 15), the rounds interleaved; the ratio is peer / ours
// (goal at least 10).
#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr INT64 kTimePoints = 1200, kBands = 1000;
constexpr int kWidth = 1280, kHeight = 1080;

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  const char* r = std::getenv("SORAVEX_MAP_ROUNDS");
  const int rounds = std::max(r ? std::atoi(r) : 15, 1);

  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  data->initMEGData(1, 1, 4);
  list.addNewData(data);
  list.setCurrentSession(0);
  CFaceVirtChnlSpctmqv* set = data->getTrialqv(-1)->getFaceVirtChnlSpctmqv(1);
  auto s = std::make_unique<CVirtChnlSpctmqv>();
  s->initSpctmSpace(kTimePoints, kBands, false, 0, 0);
  INT64 rows = 0, cols = 0;
  SpctmTable table = s->getSpctmDataPtr(0, &rows, &cols);
  for (INT64 t = 0; t < rows; ++t)
    for (INT64 b = 0; b < cols; ++b) table[t][b] = std::sin(0.01 * static_cast<double>(t)) * std::cos(0.013 * static_cast<double>(b));
  set->addVirtChnlSpctm(std::move(s));
  set->setCurrent(0);

  CVirtSpctmDrawqv drawer;
  drawer.setDrawMEGData(&list);
  drawer.showMin = -0.8;
  drawer.showMax = 0.8;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
  dc.SelectObject(&bitmap);
  const CRect rect(0, 0, kWidth, kHeight);

  // The peer: the same cells at the same places with the same colours, one setPixel each.
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  const VirtSpctmTables tables = drawer.tables();
  const INT64 n = tables.length;
  const double e = drawer.showMax - drawer.showMin;
  auto peer = [&] {
    const INT64 x0 = drawer.originX, y0 = drawer.originY;
    for (INT64 t = 0; t < kTimePoints; ++t) {
      const double* row = table[t];
      for (INT64 b = 0; b < kBands; ++b) {
        const double v = row[b];
        INT64 i = 0;
        if (v <= drawer.showMin)
          i = 0;
        else if (v >= drawer.showMax)
          i = n - 1;
        else
          i = std::min<INT64>(static_cast<INT64>(std::fabs(static_cast<double>(n) / e * (v - drawer.showMin))), n - 1);
        const COLORREF c = tables.single[i];
        image.setPixel(static_cast<int>(x0 + t), static_cast<int>(y0 - b), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    }
  };

  double ours = 1e30, theirs = 1e30;
  for (int k = 0; k < rounds; ++k) {
    auto a = std::chrono::steady_clock::now();
    drawer.drawOneSpctmColumnWindView(&dc, rect, 0);
    ours = std::min(ours, seconds(std::chrono::steady_clock::now() - a));
    a = std::chrono::steady_clock::now();
    peer();
    theirs = std::min(theirs, seconds(std::chrono::steady_clock::now() - a));
  }
  // Both pictures must show the same cells.
  const COLORREF probe = dc.GetPixel(static_cast<int>(drawer.originX + 600), static_cast<int>(drawer.originY - 500));
  const QRgb other = image.pixel(static_cast<int>(drawer.originX + 600), static_cast<int>(drawer.originY - 500));
  if (probe != RGB(qRed(other), qGreen(other), qBlue(other))) {
    std::printf("the two pictures differ\n");
    return 1;
  }
  std::printf("one-channel map, %lld cells: scanline writes %.2f ms, QImage::setPixel %.2f ms, ratio %.1fx (goal 10x)\n",
              static_cast<long long>(kTimePoints * kBands), ours * 1e3, theirs * 1e3, theirs / ours);
  return 0;
}
