// The contour map's binding to the dataset list, its 2D projection, its messages and its
// numeric routines.
#include "display/contourmap/StaticContourMap.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

// Ties the map to the dataset list, has the channels' 2D positions made, reports failures without
// needless repetition and supplies numeric helpers. updateMEGData follows the list's current
// dataset and trial, and project2DPlane works on that trial. Failures go through mapMessage; its
// record of shown texts, like the note of the last failed projection, lasts until forgetMessages.
// The smoothing and relaxation routines change the caller's arrays in place.
IMPLEMENT_DYNAMIC(CStaticContourMap, CStatic)
BEGIN_MESSAGE_MAP(CStaticContourMap, CStatic)
END_MESSAGE_MAP()

CStaticContourMap::~CStaticContourMap() {
  // The DC goes first, because GDI does not delete a bitmap while it is selected into a device
  // context.
  delete memDC;
  memDC = nullptr;
  delete memBitmap;
  memBitmap = nullptr;
}

int CStaticContourMap::setDrawMEGData(CArrayMEDataSetqv* list) {
  dataSets = list;
  forgetMessages();
  if (dataSets) {
    megData = dataSets->getSessionData(-1);
    if (megData) trial = megData->getTrialqv(-1);
  }
  return 0;
}

int CStaticContourMap::updateMEGData() {
  // Without a list, a dataset already set is kept and only its trial is read again.
  if (dataSets) megData = dataSets->getSessionData(-1);
  if (!megData) return 0;
  trial = megData->getTrialqv(-1);
  return trial ? 1 : 0;
}

int CStaticContourMap::setSensorSize(int radius) {
  sensorRadius = radius <= 0 ? 1 : radius;
  return sensorRadius;
}

int CStaticContourMap::project2DPlane(int type, int force) {
  if (type == -1) type = channelType;
  if (type != 0 && type != 1) {
    mapMessage("Contourmap Channel Type Error!?");
    return 0;
  }
  if (!trial || !megData) return 0;
  const bool meg = type == 0;
  if (!force && (meg ? trial->isMegSnsr2dPlaneDone() : trial->isEegElectrod2dPlaneDone())) return 1;
  // Outside a quiet scope, or with force, a projection that failed is tried again.
  if (quietDepth > 0 && !force && failedProjectionTrial == trial && failedProjectionType == type) return 0;
  int result = 0;
  if (useStdProjection) {
    result = (meg ? trial->projectMegMeasureSns3Dto2Dstd(stdProjectionScale, true)
                  : trial->projectEegMeasureElectrode3Dto2Dstd(stdProjectionScale, true)) != 0;
  } else if ((meg ? trial->getMeasureMegCoilADimension() : trial->getMeasureEegElctDimension()) > 0) {
    const int n = trial->getTotalChannel();
    // Holds 1 for a channel that is good in all trials. It has at least one element, so data()
    // points to storage even without channels.
    std::vector<int> good(static_cast<size_t>(std::max(n, 1)));
    for (int i = 0; i < n; ++i) good[static_cast<size_t>(i)] = megData->isGoodChnl4Alltrials(i) ? 1 : 0;
    const int projected =
        meg ? trial->projectMegMeasureSns3Dto2Dpro(n, good.data()) : trial->projectEegMeasureSns3Dto2Dpro(n, good.data());
    if (projected) {
      if (meg)
        trial->scanMegMeasureSns2Dsz(layoutSize);
      else
        trial->scanEegMeasureSns2Dsz(layoutSize);
    }
    result = 1;
  }
  // Noted in and out of a quiet scope, though consulted only inside one. There is room for one
  // failure, so a later one of the other type or another trial replaces it.
  if (!result) {
    failedProjectionTrial = trial;
    failedProjectionType = type;
  }
  return result;
}

void CStaticContourMap::mapMessage(const CString& text) {
  lastError = text;
  // Messages are told apart by their full text, so the same failure with other numbers in it
  // counts as new.
  const bool shown = std::find(shownMessages.begin(), shownMessages.end(), text) != shownMessages.end();
  if (quietDepth > 0 && shown) return;
  // Recorded before the box opens: its modal loop still delivers paint and timer messages, and a
  // handler that fails the same way must find the text listed.
  if (!shown) shownMessages.push_back(text);
  AfxMessageBox(text);
}

void CStaticContourMap::forgetMessages() {
  shownMessages.clear();
  failedProjectionTrial = nullptr;
  failedProjectionType = -1;
}

bool CStaticContourMap::datasetBusy(const CMEGDataqv* data) {
  return data && data->getProcessing() != 0;
}

// ---- Numeric routines --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStaticContourMap01Process, CStaticContourMap)
BEGIN_MESSAGE_MAP(CStaticContourMap01Process, CStaticContourMap)
END_MESSAGE_MAP()

namespace {

// Compares all pairs, so the time grows with n squared. Points at x 0, 10 and 30 on one row have
// nearest squared distances 100, 100 and 400: the mean form gives 13.33 x 1.6 = 21.3, the other
// 0.3 x 10 = 3. A single point keeps the starting 10000, which gives 160 or 30.
template <class P>
double spacing(const P* points, int n, bool mean, double lowerBound) {
  if (!points || n <= 0) return 0.0;
  double sumRoots = 0.0, smallest = 10000.0;
  for (int i = 0; i < n; ++i) {
    double nearest = 10000.0;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const double dx = points[i].x - points[j].x, dy = points[i].y - points[j].y;
      nearest = std::min(nearest, dx * dx + dy * dy);
    }
    sumRoots += std::sqrt(nearest);
    smallest = std::min(smallest, nearest);
  }
  if (mean) return std::max(lowerBound, sumRoots / n) * 1.6;
  return 0.3 * std::sqrt(smallest);
}

bool interiorGrid(double** values, int columns, int rows) { return values && columns > 2 && rows > 2; }

}  // namespace

double CStaticContourMap01Process::estimateSearchRadius(const SnsrLocIndx* sensors, int n, bool meanSpacing) {
  return spacing(sensors, n, meanSpacing, 6.0);
}

double CStaticContourMap01Process::estimatePointSpacing(const GridPoint2D* points, int n, bool mean) {
  return spacing(points, n, mean, 0.0);
}

int CStaticContourMap01Process::smoothGridBoxMean(double** values, double** copy, int columns, int rows, int half) {
  if (!values || !copy || columns <= 0 || rows <= 0) return 0;
  if (half <= 0) return 1;
  // The means are read from this copy, since values is overwritten cell by cell; the two must not
  // share storage. The window is cut at the edges: with half 1 a corner averages 4 cells.
  for (int c = 0; c < columns; ++c) std::copy(values[c], values[c] + rows, copy[c]);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      double sum = 0.0;
      int count = 0;
      for (int i = std::max(0, c - half); i <= std::min(columns - 1, c + half); ++i)
        for (int j = std::max(0, r - half); j <= std::min(rows - 1, r + half); ++j)
          if (std::isfinite(copy[i][j])) {
            sum += copy[i][j];
            ++count;
          }
      values[c][r] = count ? sum / count : INFINITY;
    }
  }
  return 1;
}

namespace {

// One relaxation pass; the largest change it made.
double relaxPass(double** v, int columns, int rows) {
  double largest = 0.0;
  for (int c = 1; c + 1 < columns; ++c) {
    for (int r = 1; r + 1 < rows; ++r) {
      // 0.3625 is 1.45 / 4, so a cell moves 1.45 times the way to its neighbours' mean: a 0 among
      // four tens becomes 14.5. The neighbours at c - 1 and r - 1 may already hold this pass's
      // values; border cells are not written.
      const double change = 0.3625 * (v[c - 1][r] + v[c + 1][r] + v[c][r - 1] + v[c][r + 1] - 4 * v[c][r]);
      double next = v[c][r] + change;
      if (std::isnan(next)) next = 0.0;
      const double moved = std::fabs(next - v[c][r]);
      // A NaN difference counts as infinite. std::max would keep the old maximum instead, and a
      // pass that had just replaced a NaN could look settled.
      largest = std::isnan(moved) ? INFINITY : std::max(largest, moved);
      v[c][r] = next;
    }
  }
  return largest;
}

}  // namespace

int CStaticContourMap01Process::relaxGrid(double** values, int columns, int rows, int passes) {
  if (!values) return 0;
  if (!interiorGrid(values, columns, rows)) return 1;
  for (int p = 0; p < passes; ++p) relaxPass(values, columns, rows);
  return 1;
}

int CStaticContourMap01Process::relaxGridUntilStable(double** values, int columns, int rows) {
  if (!values) return 0;
  if (!interiorGrid(values, columns, rows)) return 1;
  // The limit ends runs that cannot settle. Beside an infinite border value a cell becomes
  // infinite, then infinity minus infinity gives NaN and the cell becomes 0, and so on in turn.
  for (int p = 0; p < maxRelaxPasses; ++p)
    if (relaxPass(values, columns, rows) <= 0.01) return 1;
  return 0;
}

int CStaticContourMap01Process::averageGridNeighbours(double** values, int columns, int rows, int passes) {
  if (!values) return 0;
  if (!interiorGrid(values, columns, rows)) return 1;
  for (int p = 0; p < passes; ++p)
    for (int c = 1; c + 1 < columns; ++c)
      for (int r = 1; r + 1 < rows; ++r)
        values[c][r] = (values[c - 1][r] + values[c + 1][r] + values[c][r - 1] + values[c][r + 1]) / 4.0;
  return 1;
}

bool CStaticContourMap01Process::isInEllipse(double x, double y, double width, double height, double cx, double cy) {
  const double ax = std::fabs(x - cx), ay = std::fabs(y - cy);
  if (ax > width / 2 || ay > height / 2) return false;
  const double inside = 1.0 - (x - cx) * (x - cx) / (width * width);
  return inside >= 0 && ay < height * std::sqrt(inside);
}

int CStaticContourMap01Process::checkMEGData() {
  const int ok = updateMEGData();
  if (!ok) mapMessage("There is no MEG data!");
  return ok;
}

int CStaticContourMap01Process::clampViewLevel() {
  // The inner max keeps the upper limit from falling below 0, as std::clamp requires the limits in
  // order. With maxAbs 0 the level becomes 0.
  viewLevel = std::clamp(viewLevel, 0.0, std::max(0.0, grid.maxAbs));
  return 1;
}

// ---- Topographic waves ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStaticContourMap02Waveform, CStaticContourMap01Process)
BEGIN_MESSAGE_MAP(CStaticContourMap02Waveform, CStaticContourMap01Process)
END_MESSAGE_MAP()

CStaticContourMap02Waveform::CStaticContourMap02Waveform() {
  wavePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  waveColourPen.CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
}
