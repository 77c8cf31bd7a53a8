// The spectral map control's field, its picture, the contour lines, the pick and the context
// menu commands.
#include "display/spectrum/StaticSpctmContourMap.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/LevelPens.h"
#include "display/contourmap/MapPixels.h"
#include "display/spectrum/MEGSpctmDrawqv.h"

#include <algorithm>
#include <cmath>
#include <vector>

using contourmap::truncInt;

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap05Field, CStaticSpctmContourMap04Grid)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap05Field, CStaticSpctmContourMap04Grid)
END_MESSAGE_MAP()

CStaticSpctmContourMap05Field::~CStaticSpctmContourMap05Field() { cleanFieldBitmap(); }

// Returns null unless the index names a channel of the current trial, the channel is shown for all
// trials and it measures for the type. m_crntData is read only once m_crntTrial is known to be
// set, so checkCurrentTrial has to come first, as autofitColorRange does it. computeField does not
// go through here: a hidden channel drops out of the colour range but still contributes to the
// field.
CSpctmChnlqv* CStaticSpctmContourMap05Field::shownSpectrum(int index, int channelType) {
  CMDChannelqv* channel = m_crntTrial ? m_crntTrial->getChannel(index) : nullptr;
  if (!channel || !m_crntData->isShowChnl4Alltrials(index) || !isMeasureChannel(channel, channelType)) return nullptr;
  return channel->getSpctmChnl(false, m_spctmClass);
}

namespace {

// Limits an index to 0 .. count - 1: with count 50, -3 gives 0 and 60 gives 49. A count of 0 would
// give 0, which is no valid index, so computeField passes on only planes that have points.
INT64 clampIndex(INT64 v, INT64 count) { return std::max<INT64>(0, std::min(v, count - 1)); }

// v[i] /= k side by side (each quotient rounded alone, as one at a time).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((optimize("O3"), target_clones("avx512f", "default")))
#endif
void divideAll(double* v, int n, double k) {
  for (int i = 0; i < n; ++i) v[i] /= k;
}

}  // namespace

// Several channels' means over the same window are added up side by side: each sum is still
// taken from 0 in the order time, then frequency, as one channel's mean is, so the values are
// the same; the channels' independent sums only keep the processor busy while one add waits
// for the one before.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void CStaticSpctmContourMap05Field::windowMeans(const std::vector<Plane>& planes, INT64 tb, INT64 te, INT64 fb,
                                                 INT64 fe, double* means) {
  // The inner loop runs over this fixed number of sums even when a run holds fewer planes. The
  // prefetch below relies on the same number, with its shift by 3 and mask of 7.
  constexpr size_t lanes = 8;
  size_t k = 0;
  while (k < planes.size()) {
    // A run of up to eight planes of the same size.
    const INT64 nt = planes[k].nt, nf = planes[k].nf;
    size_t n = 1;
    while (n < lanes && k + n < planes.size() && planes[k + n].nt == nt && planes[k + n].nf == nf) ++n;
    // Both ends are clamped on their own, so a window wholly past the end shrinks to the last
    // point instead of becoming empty: for nt = 50, times 60 to 90 give t0 = t1 = 49. Only a
    // window whose end lies before its begin can have the count 0, and its mean is then set to 0.
    const INT64 t0 = clampIndex(tb, nt), t1 = clampIndex(te, nt), f0 = clampIndex(fb, nf), f1 = clampIndex(fe, nf);
    const INT64 count = (t1 >= t0 && f1 >= f0) ? (t1 - t0 + 1) * (f1 - f0 + 1) : 0;
    double sum[lanes] = {};
    const double* p[lanes];
    // Lanes beyond the run repeat its last plane, so that each pointer can be read. Their sums are
    // dropped when the means are stored.
    for (size_t l = 0; l < lanes; ++l) p[l] = planes[k + std::min(l, n - 1)].data;
    // The windows of the next eight planes are fetched into the cache while these are summed,
    // a line of one of them each step (they are read once a window, from far memory).
    const char* next[lanes] = {};
    INT64 nextLines = 0;
    if (count > 0) {
      const INT64 span = (t1 * nf + f1) - (t0 * nf + f0) + 1;
      // Prefetching is done only when the window fills at least half of the memory it stretches
      // over. For 31 x 31 points, count is 961: with nf = 40 the span is 30 * 40 + 31 = 1231 and
      // passes, giving (1231 * 8 + 63) / 64 = 154 lines; with nf = 100 it is 3031, over 1922, and
      // nothing is fetched.
      if (span <= 2 * count) {
        nextLines = (span * static_cast<INT64>(sizeof(double)) + 63) / 64;
        for (size_t l = 0; l < lanes && k + n + l < planes.size(); ++l) {
          const Plane& q = planes[k + n + l];
          // The offset is worked out with this run's nf and window, so it fits another plane only
          // if that has the same nf and reaches at least to t1. Other planes are left out of the
          // prefetch.
          if (q.nt >= t1 + 1 && q.nf == nf) next[l] = reinterpret_cast<const char*>(q.data + t0 * nf + f0);
        }
      }
    }
    INT64 step = 0;
    for (INT64 t = t0; t <= t1; ++t)
      for (INT64 f = f0; f <= f1; ++f, ++step) {
        const INT64 at = t * nf + f;
        for (size_t l = 0; l < lanes; ++l) sum[l] += p[l][at];
        const INT64 line = step >> 3;
        const char* q = next[step & 7];
        if (q && line < nextLines) __builtin_prefetch(q + line * 64);
      }
    // Only the n real planes are stored, by channel number and not by position in the list, so the
    // caller's array needs an entry for each channel of the trial.
    for (size_t l = 0; l < n; ++l)
      means[planes[k + l].channel] = count > 0 ? sum[l] / static_cast<double>(count) : 0.0;
    k += n;
  }
}

// Needs the cell weights made by initPatch. The means of the window go through the weights into
// g.values, which are then divided by one factor. The returns of 0 after the cell loop leave the
// new unscaled values in the grid, while the sensor and grid ranges and the contour step stay as
// they were.
int CStaticSpctmContourMap05Field::computeField() {
  CDataGridRect& g = m_grid;
  if (!m_crntTrial || !m_crntTrial->getAllChannelPt() || g.columns <= 0 || g.rows <= 0 || !g.cellWeights) return 0;
  if (!g.values && !g.initDataGridRect(g.columns, g.rows)) return 0;
  const INT64 t0 = m_drawer ? m_drawer->m_beginTimeIdx : 0, f0 = m_drawer ? m_drawer->m_beginFreqIdx : 0;
  // With begin and size each held within 2^50 of zero, their sum cannot overflow 64 bits. The real
  // limits of each spectrum are applied later, in windowMeans.
  constexpr INT64 far = INT64(1) << 50;
  const INT64 tb = std::clamp(t0, -far, far), fb = std::clamp(f0, -far, far);
  // The end index is included, so a begin of 100 and a width of 30 cover the points 100 to 130,
  // which are 31.
  const INT64 te = tb + std::clamp<INT64>(m_flagWidth, -far, far), fe = fb + std::clamp<INT64>(m_flagHeight, -far, far);
  // One value a channel: the mean over the window, none without a spectrum or for a value that
  // is not finite.
  const int channels = m_crntTrial->getTotalChannel();
  std::vector<double>& value = m_windowMeans;
  std::vector<char>& has = m_hasMean;
  value.assign(static_cast<size_t>(channels), 0.0);
  has.assign(static_cast<size_t>(channels), 0);
  std::vector<Plane>& planes = m_planes;
  // The planes hold borrowed data pointers that outlast this call in the member, so the list is
  // emptied before anything reads it again.
  planes.clear();
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* channel = m_crntTrial->getChannel(c);
    const CSpctmChnlqv* s = channel ? channel->getSpctmChnl(false, m_spctmClass) : nullptr;
    INT64 nt = 0, nf = 0;
    const double* p = s ? s->getSpctmDataPtr(m_component, &nt, &nf) : nullptr;
    if (!p) continue;
    if (nt <= 0 || nf <= 0) {  // a spectrum without points has the mean 0
      // Such a channel counts as a sensor with the value 0 and can widen the sensors' span, unlike
      // a channel without data, which is skipped.
      has[static_cast<size_t>(c)] = 1;
      continue;
    }
    planes.push_back({p, nt, nf, c});
  }
  windowMeans(planes, tb, te, fb, fe, value.data());
  for (const Plane& p : planes) {
    const double v = value[static_cast<size_t>(p.channel)];
    // One NaN or infinity would spread to each cell its sensor reaches, and from there into the
    // ranges and the scale factor. The flag therefore stays 0 and the cells pass the channel over.
    if (std::isfinite(v)) has[static_cast<size_t>(p.channel)] = 1;
    else value[static_cast<size_t>(p.channel)] = 0;
  }
  // Each cell's sum in the order of its weights; the sensors' span is the least and largest
  // value of those the cells use (neither depends on the order, and no mean is -0), taken
  // after the cells so that their sums do not wait on it.
  std::vector<std::uint16_t>& usedBy = m_usedMean;
  usedBy.assign(static_cast<size_t>(channels), 0);
  double gMin = 0, gMax = 0;
  const double* means = value.data();
  const char* present = has.data();
  std::uint16_t* marks = usedBy.data();
  for (int i = 0; i < g.columns; ++i) {
    const GridCellWeights* column = g.cellWeights[i];
    double* out = g.values[i];
    for (int j = 0; j < g.rows; ++j) {
      const GridCellWeights& cell = column[j];
      // The cell's arrays read once: a mark written through a char would make each step
      // read them again.
      const int count = cell.count;
      const int* cellChannels = cell.channels;
      const double* weights = cell.weights;
      double v = 0;
      for (int k = 0; k < count; ++k) {
        const int c = cellChannels[k];
        // The range is tested before the flag is read: the patches come from an earlier initPatch,
        // while these arrays are sized for the trial's present channel count. The weights that
        // remain are not normalised again, so weights 0.5, 0.3 and 0.2 with the third channel
        // skipped turn two means of 10 into 8.
        if (c < 0 || c >= channels || !present[c]) continue;
        v += weights[k] * means[c];
        marks[c] = 1;
      }
      out[j] = v;
      // The first cell sets both limits. Starting from 0 instead would stretch the span of a field
      // that lies wholly above or below zero.
      gMin = (i || j) ? std::min(gMin, v) : v;
      gMax = (i || j) ? std::max(gMax, v) : v;
    }
  }
  bool used = false;
  double sMin = 0, sMax = 0;
  for (int c = 0; c < channels; ++c) {
    if (!marks[c]) continue;
    const double s = means[c];
    sMin = used ? std::min(sMin, s) : s;
    sMax = used ? std::max(sMax, s) : s;
    used = true;
  }
  // Without a sensor in use, or with equal values on all those used, the divisor of k would be 0.
  if (!used || sMax == sMin) return 0;
  // A flat grid has no span to scale to the sensors' one.
  const double k = (gMax - gMin) / (sMax - sMin);
  // Written as a negation so that a NaN is turned away together with 0.
  if (!(k > 0) || !std::isfinite(k)) return 0;
  double lo = 0, hi = 0, smallest = 0;
  for (int i = 0; i < g.columns; ++i) divideAll(g.values[i], g.rows, k);
  // The limits are taken again from the divided values, so that they match what the cells hold
  // after rounding.
  for (int i = 0; i < g.columns; ++i)
    for (int j = 0; j < g.rows; ++j) {
      const double v = g.values[i][j];
      const bool first = i == 0 && j == 0;
      lo = first ? v : std::min(lo, v);
      hi = first ? v : std::max(hi, v);
      smallest = first ? std::fabs(v) : std::min(smallest, std::fabs(v));
    }
  g.sensorMin = sMin;
  g.sensorMax = sMax;
  g.gridMin = lo;
  g.gridMax = hi;
  g.maxAbs = std::max(std::fabs(hi), std::fabs(lo));
  g.minAbs = smallest;
  // The automatic step lets the levels reach just up to the largest magnitude: maxAbs 8 with 16
  // levels gives 0.5. The step is 0 for a level count below 1, with which buildContourLines traces
  // nothing.
  if (m_autofitColor) m_contourStep = m_contourLevels >= 1 ? g.maxAbs / m_contourLevels : 0;
  // A step set by hand is limited too, and in the member itself: 300 becomes 8 on a field whose
  // largest magnitude is 8.
  m_contourStep = std::clamp(m_contourStep, 0.0, g.maxAbs);
  return 1;
}

// The order is fixed: the sensor locations supply the bounds for the grid, the patches need both
// sensors and grid points, and the field needs the patches. The first step that fails ends the
// chain.
int CStaticSpctmContourMap05Field::rebuildMap() {
  if (!checkCurrentTrial() || !getSensorLocations(m_chnlType)) return 0;
  // A fixed number of cells across the sensors: trunc(extent) cells leave no cell between the
  // margins for a layout under one unit wide (a projection in metres) and divide by zero there.
  const int margin = std::clamp(m_gridMargin, 0, 1000);
  const int n = gridCells + 2 * margin;
  // The negated test also stops on bounds that are NaN.
  if (!(m_grid.xMax - m_grid.xMin > 0)) return 0;
  if (!initGrid(n, n, margin) || !initPatch(m_patchFromMean != 0)) return 0;
  return computeField();
}

// Each shown channel is fitted on its own, and the drawer's peak members are read straight after
// its call because the next channel's call works on the same members. The maximum is the largest
// |peak maximum|, the threshold the smallest |peak minimum|: peaks of 5 / -1 and 3 / -2 give 5 and
// 1. If no channel could be fitted, both become 0.
int CStaticSpctmContourMap05Field::autofitColorRange(int channelType) {
  if (!checkCurrentTrial() || !m_drawer) return 0;
  if (channelType != 0 && channelType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return 0;
  }
  bool any = false;
  double largest = 0, smallest = 0;
  for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
    CSpctmChnlqv* s = shownSpectrum(i, channelType);
    double x = 0, y = 0;
    if (!s || !layoutPosition(m_crntTrial->getChannel(i), channelType, x, y)) continue;
    const CRect box = flagBox(x, y, false);
    if (!m_drawer->autoFitStdViewRng4CrntShowPro(box.left, box.bottom, box.right, box.top, s, 0, m_component)) continue;
    const double hi = std::fabs(m_drawer->m_peakMax), lo = std::fabs(m_drawer->m_peakMin);
    largest = any ? std::max(largest, hi) : hi;
    smallest = any ? std::min(smallest, lo) : lo;
    any = true;
  }
  m_drawer->m_stdMax = largest;
  m_drawer->m_stdThreshold = smallest;
  return 1;
}

// Setting the pointers to null allows repeated calls, from the destructor as well as from
// checkInitFieldBitmap.
int CStaticSpctmContourMap05Field::cleanFieldBitmap() {
  delete m_fieldBmpInfo;
  m_fieldBmpInfo = nullptr;
  delete[] m_fieldPixels;
  m_fieldPixels = nullptr;
  m_fieldPixWidth = m_fieldPixHeight = 0;
  return 1;
}

// Buffers of the right size are kept along with their pixels. New ones hold no defined colours
// until prepareFieldPicture fills them.
int CStaticSpctmContourMap05Field::checkInitFieldBitmap(int nx, int ny) {
  if (nx <= 0 || ny <= 0) return 0;
  if (m_fieldPixels && m_fieldBmpInfo && nx == m_fieldPixWidth && ny == m_fieldPixHeight) return 1;
  cleanFieldBitmap();
  m_fieldBmpInfo = new BITMAPINFO();
  m_fieldBmpInfo->bmiHeader.biSize = 40;
  m_fieldBmpInfo->bmiHeader.biWidth = nx;
  // A positive height means that the rows are stored bottom up, so row 0 of m_fieldPixels is the
  // lowest on the screen. The row index in prepareFieldPicture depends on this.
  m_fieldBmpInfo->bmiHeader.biHeight = ny;
  m_fieldBmpInfo->bmiHeader.biPlanes = 1;
  m_fieldBmpInfo->bmiHeader.biBitCount = 32;
  m_fieldBmpInfo->bmiHeader.biCompression = BI_RGB;
  m_fieldPixels = new RGBQUAD[static_cast<size_t>(nx) * static_cast<size_t>(ny)];
  m_fieldPixWidth = nx;
  m_fieldPixHeight = ny;
  return 1;
}

bool CStaticSpctmContourMap05Field::prepareFieldPicture(int x0, int y0, bool mirror, bool polarity,
                                                        FieldPicture& picture) {
  if (!m_drawer) return false;
  // The map is built here only when the grid has no values at all. After the drawer's window has
  // moved, the field must be computed again by the caller, or the old one is drawn.
  if (!m_grid.values && !rebuildMap()) return false;
  const CDataGridRect& g = m_grid;
  if (!g.values || !checkInitFieldBitmap(g.columns, g.rows)) return false;
  SpctmColourRule rule = m_drawer->standardRule(polarity);
  rule.ramps = spctmRamps(m_colorMap, m_drawer->m_colorCount);
  const int nx = g.columns, ny = g.rows;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const COLORREF c = rule(g.values[i][j]);
      // Since row 0 is the lowest, m_noseUp puts grid row 0 into the last row and so at the top.
      // On a 104 x 104 grid cell (0, 0) goes to pixel 103 * 104 = 10712, or to 10815, the other
      // end of that row, when mirrored.
      RGBQUAD& q = m_fieldPixels[(mirror ? nx - 1 - i : i) + static_cast<size_t>(nx) * (m_noseUp ? ny - 1 - j : j)];
      // A COLORREF has red in its lowest byte while an RGBQUAD starts with blue, so the bytes are
      // moved one by one and not copied as a word.
      q.rgbRed = static_cast<BYTE>(c & 0xFF);
      q.rgbGreen = static_cast<BYTE>((c >> 8) & 0xFF);
      q.rgbBlue = static_cast<BYTE>((c >> 16) & 0xFF);
      // The cells are compared below as whole 32-bit words, so this byte needs a fixed value as
      // well; otherwise equal colours could count as changed.
      q.rgbReserved = 0;
    }
  picture.width = truncInt(nx * m_scaleX);
  picture.height = truncInt(ny * m_scaleY);
  // The picture is scaled, one cell up and left of the origin, unless it keeps the cells' size
  // or would be larger than any screen shows; then the cells are stretched from the origin.
  picture.scaled = !(picture.width == nx && picture.height == ny) &&
                   m_scaler.setSizes(nx, ny, picture.width, picture.height);
  if (!picture.scaled) {
    picture.x = x0;
    picture.y = y0;
    return true;
  }
  // Keeps an extreme origin well inside the range of int, while still far outside any screen.
  const auto place = [](int v) { return std::clamp(v, -(1 << 24), 1 << 24); };
  picture.x = place(truncInt(x0 - m_scaleX));
  picture.y = place(truncInt(y0 - m_scaleY));
  // The rows are made anew only for other cells or another size.
  const auto* cells = reinterpret_cast<const std::uint32_t*>(m_fieldPixels);
  const size_t n = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  // The column count and the number of cells together fix the row count. The size is compared
  // before std::equal, which reads n words from m_scaledFrom. A change of colours or ramps shows
  // up here too, because the finished colours are compared and not the field values.
  const bool sameCells = m_scaledColumns == nx && m_scaledWidth == picture.width && m_scaledHeight == picture.height &&
                         m_scaledFrom.size() == n && std::equal(cells, cells + n, m_scaledFrom.begin());
  if (!sameCells) {
    // The finished picture belongs to the old cells, so makeScaledField has to make it again.
    m_scaledFieldMade = false;
    m_scaledFrom.assign(cells, cells + n);
    m_scaler.scaleRows(cells);
    ++m_scaledRowsMade;
    m_scaledColumns = nx;
    m_scaledWidth = picture.width;
    m_scaledHeight = picture.height;
  }
  return true;
}

// Works from the scaler's rows and the sizes stored by the last scaled prepareFieldPicture, which
// must have run before. The full picture is made only on demand, so a caller that needs single
// rows through scaledFieldRow does not pay for it.
void CStaticSpctmContourMap05Field::makeScaledField() {
  if (m_scaledFieldMade) return;
  m_scaledField.resize(static_cast<size_t>(m_scaledWidth) * static_cast<size_t>(m_scaledHeight));
  for (int y = 0; y < m_scaledHeight; ++y)
    m_scaler.scaleColumns(y, 0, m_scaledWidth, m_scaledField.data() + static_cast<size_t>(y) * m_scaledWidth);
  m_scaledFieldMade = true;
}

void CStaticSpctmContourMap05Field::drawFieldPicture(CDC* dc, const FieldPicture& picture) {
  // With this mode a stretched picture repeats or drops pixels and does not blend them, so the
  // cells keep their exact colours.
  dc->SetStretchBltMode(COLORONCOLOR);
  if (!picture.scaled) {
    const int nx = m_grid.columns, ny = m_grid.rows;
    dc->StretchDIBits(picture.x, picture.y, picture.width, picture.height, 0, 0, nx, ny, m_fieldPixels,
                      m_fieldBmpInfo, DIB_RGB_COLORS, SRCCOPY);
    return;
  }
  // The scaling is already done in this picture. Source and target have the same size below, so
  // the DC has nothing left to stretch.
  makeScaledField();
  BITMAPINFO info{};
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = picture.height;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(m_scaledField.size() * 4);
  dc->StretchDIBits(picture.x, picture.y, picture.width, picture.height, 0, 0, picture.width, picture.height,
                    m_scaledField.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

int CStaticSpctmContourMap05Field::drawField(CDC* dc, int x0, int y0, bool mirror, bool polarity) {
  if (!dc || !m_drawer) return 0;
  FieldPicture picture;
  if (!prepareFieldPicture(x0, y0, mirror, polarity, picture)) return 0;
  drawFieldPicture(dc, picture);
  return 1;
}

int CStaticSpctmContourMap05Field::drawFieldAbsolute(CDC* dc, int x0, int y0, int, int, bool mirror) {
  return drawField(dc, x0, y0, mirror, false);
}

int CStaticSpctmContourMap05Field::drawFieldPolarity(CDC* dc, int x0, int y0, int, int, bool mirror) {
  return drawField(dc, x0, y0, mirror, true);
}

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap06Lines, CStaticSpctmContourMap05Field)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap06Lines, CStaticSpctmContourMap05Field)
END_MESSAGE_MAP()

CStaticSpctmContourMap06Lines::CStaticSpctmContourMap06Lines() {
  contourmap::createLevelPens(m_redPens, m_bluePens, m_dashPen, m_boldPen);
}

CStaticSpctmContourMap06Lines::~CStaticSpctmContourMap06Lines() { releaseLinePens(); }

int CStaticSpctmContourMap06Lines::releaseLinePens() {
  contourmap::deleteLevelPens(m_redPens, m_bluePens, m_dashPen, m_boldPen);
  return 1;
}

// The old lines are removed before the new levels are set and traced. When the first test fails
// they are left in place.
int CStaticSpctmContourMap06Lines::buildContourLines(double step, double maximum, int levels) {
  if (!m_grid.values || levels < 1) return 0;
  m_contourLines._clean();
  m_contourLines.initLevelAbs(step, maximum, levels);
  m_contourLines.dataGrid2ContourLinePro(m_grid);
  return 1;
}

// The result speaks for the field alone; whether lines could be traced is not reported. In other
// display modes the lines held before stay untouched.
int CStaticSpctmContourMap06Lines::updateFieldAndLines() {
  const int computed = computeField();
  if (m_displayMode == 1 || m_displayMode == 2) buildContourLines(m_contourStep, m_grid.maxAbs, m_contourLevels);
  return computed;
}

int CStaticSpctmContourMap06Lines::drawContourLines(CDC* dc, int x0, int y0, int width, int height, bool mirror) {
  if (!dc) return 0;
  // Lines are traced here only when there are none yet. Existing ones are drawn as they are, even
  // if the step or the level count has changed since, so such a change needs buildContourLines
  // first.
  if (!m_contourLines.hasContourLines() && !buildContourLines(m_contourStep, m_grid.maxAbs, m_contourLevels)) return 0;
  // The last red pen stands for the whole set: without it nothing is selected into the DC.
  if (!m_redPens[15]) return 0;
  // Selecting a pen here yields the one the DC held before, which is put back after drawing. The
  // DC then keeps none of this object's pens, which releaseLinePens deletes.
  CPen* selected = dc->SelectObject(m_colorLines ? m_bluePens[14] : m_boldPen);
  CPen* first = m_colorLines ? m_redPens[15] : m_dashPen;
  CPen* second = m_colorLines ? m_bluePens[15] : m_boldPen;
  m_contourLines.drawMap(dc, x0, y0, m_scaleX, m_scaleY, width, height, mirror, m_noseUp != 0, first, second);
  dc->SelectObject(selected);
  return 1;
}

IMPLEMENT_DYNAMIC(CStaticSpctmContourMap07Operation, CStaticSpctmContourMap06Lines)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMap07Operation, CStaticSpctmContourMap06Lines)
  ON_COMMAND(CStaticSpctmContourMap07Operation::ID_SET_BAD_SENSOR, &CStaticSpctmContourMap07Operation::OnSetBadSensor)
  ON_COMMAND(CStaticSpctmContourMap07Operation::ID_SWITCH_SELECTION, &CStaticSpctmContourMap07Operation::OnSwitchSelection)
  ON_COMMAND(CStaticSpctmContourMap07Operation::ID_CLEAN_SELECTION, &CStaticSpctmContourMap07Operation::OnCleanSelection)
  ON_COMMAND(CStaticSpctmContourMap07Operation::ID_SWITCH_VISIBILITY,
             &CStaticSpctmContourMap07Operation::OnSwitchVisibility)
END_MESSAGE_MAP()

int CStaticSpctmContourMap07Operation::pick(INT64 point, int select, int view, int channelType, bool radiology) {
  if (!checkCurrentTrial()) return 0;
  // Without a sensor size there is nothing to compare with, and the caller is told 1 although no
  // channel became current.
  if (!m_sensorSize) return 1;
  if (channelType != 0 && channelType != 1) {
    AfxMessageBox("Contourmap Channel Type Error!?");
    return 0;
  }
  // Each half goes through a signed 32-bit value, so coordinates left of or above the window
  // survive: x = -5 is packed as 0xFFFFFFFB and comes back as -5.
  const int x = static_cast<int>(static_cast<INT32>(point & 0xFFFFFFFF));
  const int y = static_cast<int>(static_cast<INT32>(point >> 32));
  const int r = *m_sensorSize;
  try {
    for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
      const CMDChannelqv* channel = m_crntTrial->getChannel(i);
      double lx = 0, ly = 0;
      if (!isMeasureChannel(channel, channelType) || !layoutPosition(channel, channelType, lx, ly)) continue;
      const CPoint s = framePixel(lx, ly, radiology);
      // The hit area is a square with its edges left out: a size of 5 around pixel 100 takes 96 to
      // 104, and a size of 0 takes nothing. Where squares overlap, the channel with the lower
      // index wins.
      if (!(s.x - r < x && x < s.x + r && s.y - r < y && y < s.y + r)) continue;
      m_crntTrial->setCurrentChannel(i);
      m_caption = m_crntTrial->getChannelName(i);
      if (select) m_crntData->setSelectChnl4Alltrials(i, m_crntData->isSelectChnl4Alltrials(i) ? 0 : 1, false);
      if (view) m_crntData->setShowChnl4Alltrials(i, m_crntData->isShowChnl4Alltrials(i) ? 0 : 1);
      // The memory bitmap still shows the old state, so it is dropped before the repaint is asked
      // for. The background is not erased, as the new picture covers it.
      releaseMemoryDC();
      Invalidate(FALSE);
      return 1;
    }
  } catch (...) {
    return sensorDrawError();
  }
  return 0;
}

int CStaticSpctmContourMap07Operation::pickSensor(INT64 point, int select, int view, int channelType) {
  return pick(point, select, view, channelType, false);
}

int CStaticSpctmContourMap07Operation::pickSensorRadiology(INT64 point, int select, int view, int channelType) {
  return pick(point, select, view, channelType, true);
}

bool CStaticSpctmContourMap07Operation::usableTrial() {
  // While a worker changes the dataset its channel flags are left alone.
  return checkCurrentTrial() && !m_crntData->getProcessing();
}

void CStaticSpctmContourMap07Operation::OnSetBadSensor() {
  CWaitCursor wait;
  // Leaves before the grid is touched, so the map stays as it is while the dataset is being
  // processed. The other menu commands still repaint in that case.
  if (checkCurrentTrial() && m_crntData->getProcessing()) return;
  if (checkCurrentTrial()) {
    const int c = m_crntTrial->getCurntChnlIndx();
    // getSensorLocations takes only good channels, so this flag changes the layout and with it the
    // grid, the patches and the field. That is why the map is rebuilt here and not merely
    // repainted.
    if (c >= 0) m_crntData->setGoodChnl4Alltrials(c, m_crntData->isGoodChnl4Alltrials(c) ? 0 : 1);
  }
  if (m_crntData) {
    // The values and locations are cleared first, so that a failed rebuild does not leave the map
    // of the former sensors on display. With no values left, the next prepareFieldPicture tries
    // the rebuild again.
    m_grid.cleanDataGridRect();
    m_grid.cleanSnsrLoc2D();
  }
  rebuildMap();
  Invalidate(TRUE);
}

void CStaticSpctmContourMap07Operation::OnSwitchSelection() {
  if (usableTrial()) {
    const int c = m_crntTrial->getCurntChnlIndx();
    // A negative index means that no channel is current; then only the repaint happens.
    if (c >= 0) m_crntData->setSelectChnl4Alltrials(c, m_crntData->isSelectChnl4Alltrials(c) ? 0 : 1, false);
  }
  Invalidate(TRUE);
}

void CStaticSpctmContourMap07Operation::OnCleanSelection() {
  // Needs no current channel, unlike the commands that switch a flag.
  if (usableTrial()) m_crntData->setSelectChnl4Alltrials(0, 0, true);
  Invalidate(TRUE);
}

void CStaticSpctmContourMap07Operation::OnSwitchVisibility() {
  if (usableTrial()) {
    const int c = m_crntTrial->getCurntChnlIndx();
    // The field needs no new computation, since computeField does not look at this flag. It takes
    // effect in autofitColorRange, through shownSpectrum.
    if (c >= 0) m_crntData->setShowChnl4Alltrials(c, m_crntData->isShowChnl4Alltrials(c) ? 0 : 1);
  }
  Invalidate(TRUE);
}
