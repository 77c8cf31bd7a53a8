// The spectral map control's painting: flags or field, lines, head clip and outline, sensors,
// names, caption, information line and colour scale; its keys, context menu and name font.
#include "display/spectrum/StaticSpctmContourMapqv.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/MapPixels.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>
#include <cmath>

using contourmap::floorInt;
using contourmap::truncInt;

namespace {

// An entry with id 0, no text and no children stands for the dividing line between groups of
// commands.
const afxui::MenuItem separator{0, "", {}};
// Registered during static initialisation, so the template exists under IDM_CONTOURMAP before
// showContextMenu loads it. The commands sit one level down, in the single "ContourMap" entry,
// which is why showContextMenu fetches submenu 0.
const afxui::MenuTemplateRegistration registerContourMapMenu(
    {.id = CStaticSpctmContourMap07Operation::IDM_CONTOURMAP,
     .items = {{0,
                "ContourMap",
                {{CStaticSpctmContourMap07Operation::ID_SET_BAD_SENSOR, "Set Bad Sensor", {}},
                 separator,
                 {CStaticSpctmContourMap07Operation::ID_SWITCH_SELECTION, "Switch Selection", {}},
                 {CStaticSpctmContourMap07Operation::ID_CLEAN_SELECTION, "Clean Selection", {}},
                 separator,
                 {CStaticSpctmContourMap07Operation::ID_SWITCH_VISIBILITY, "Switch Visibility", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CStaticSpctmContourMapqv, CStaticSpctmContourMap07Operation)
BEGIN_MESSAGE_MAP(CStaticSpctmContourMapqv, CStaticSpctmContourMap07Operation)
  ON_WM_PAINT()
  ON_MESSAGE(WM_KEYDOWN, &CStaticSpctmContourMapqv::OnKeyDown)
END_MESSAGE_MAP()

CStaticSpctmContourMapqv::CStaticSpctmContourMapqv() = default;

CStaticSpctmContourMapqv::~CStaticSpctmContourMapqv() {
  // The DC goes before the bitmap, because GDI does not delete a bitmap that is still selected
  // into a DC.
  m_overlayDC.reset();
  m_overlayBitmap.reset();
}

void CStaticSpctmContourMapqv::OnPaint() {
  CPaintDC dc(this);
  const bool hasTrial = checkCurrentTrial();
  spctmdraw::paintWindow(*this, dc, hasTrial, m_crntData, m_memDC, [&](CRect client) { return paintMap(&dc, client); });
}

// Needs a current trial, whose sensor layout it reads. The size must be positive in both
// directions because paintMap divides by it to get its scales; a NaN fails the comparison too and
// is refused.
bool CStaticSpctmContourMapqv::layoutExtent(double& width, double& height) {
  if (m_chnlType != 0 && m_chnlType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return false;
  }
  // Types other than 0 and 1 have already returned, so "not 0" means EEG from here on.
  const CContourMap2DInfoqv& e = m_chnlType == 0 ? m_crntTrial->getSensorLayout().megExtent : m_crntTrial->getSensorLayout().eegExtent;
  width = e.xMax2D - e.xMin2D;
  height = e.yMax2D - e.yMin2D;
  if (width > 0 && height > 0) return true;
  paintMessage(CString(m_chnlType == 0 ? "MEG sensor location error: Contourmap size <= 0!?"
                                       : "EEG electrode location error: Contourmap size <= 0!?"));
  return false;
}

int CStaticSpctmContourMapqv::paintMap(CDC* paintDC, CRect client) {
  // Holds m_inPaint true for exactly the length of paintMap. The destructor clears it on each
  // early return and when an exception passes through.
  struct InPaint {
    bool& flag;
    explicit InPaint(bool& f) : flag(f) { flag = true; }
    ~InPaint() { flag = false; }
  } inPaint(m_inPaint);
  if (!paintDC || !checkCurrentTrial()) return 0;
  checkSensorPlane(m_chnlType);
  // Both halves of the pair are needed, so a single leftover is released and the two are made
  // anew. An empty client rectangle still gives a bitmap of 1 by 1. The geometry below uses
  // m_width and m_height, the bitmap's own size, and not the client rectangle.
  if (!m_bitmap || !m_memDC) {
    releaseMemoryDC();
    const int w = std::max(client.Width(), 1), h = std::max(client.Height(), 1);
    m_bitmap = new CBitmap();
    // Made compatible with the paint DC and not with the new memory DC: a fresh memory DC holds a
    // monochrome bitmap, and a bitmap compatible with it would be monochrome as well.
    m_bitmap->CreateCompatibleBitmap(paintDC, w, h);
    m_memDC = new CDC();
    m_memDC->CreateCompatibleDC(paintDC);
    m_memDC->SelectObject(m_bitmap);
    m_width = w;
    m_height = h;
  }
  CDC* dc = m_memDC;
  if (!m_drawer || !m_drawer->setDrawMEGData(m_dataSets)) {
    drawCaption(dc);
    return 0;
  }
  // The drawer's trial becomes the control's, so that spectra, layout and sensors below come from
  // the same trial. The sensor plane is therefore checked again, and the layout extent is read
  // only after this.
  m_crntTrial = m_drawer->m_crntTrial;
  if (!checkSensorPlane(m_chnlType)) drawCaption(dc);
  double layoutWidth = 0, layoutHeight = 0;
  if (!layoutExtent(layoutWidth, layoutHeight)) return 0;
  // The margin is shared by both sides, and half of it becomes the offset of the map. With a width
  // of 420, a margin of 20 and a layout 2 units wide, the scale is 400 / 2 = 200 pixels per unit
  // and the map starts at pixel 10.
  m_scaleX = (m_width - m_margin) / layoutWidth;
  m_scaleY = (m_height - m_margin) / layoutHeight;
  const bool radiology = m_radiology && *m_radiology;
  const int half = static_cast<int>(m_margin / 2), w = static_cast<int>(m_width), h = static_cast<int>(m_height);
  // With flags the overlay is asked for without a clip, which leaves out the head outline too, so
  // only the sensor markers go over the small spectrograms.
  if (m_showFlags) {
    dc->FillSolidRect(0, 0, w, h, m_bkColor);
    flags(m_chnlType, radiology);
    drawOverlay(false, radiology);
  } else {
    const bool polarity = m_drawer->m_polarity != 0;
    auto field = [&] {
      if (polarity) drawFieldPolarity(dc, half, half, h, static_cast<int>(m_bkColor), radiology);
      else drawFieldAbsolute(dc, half, half, h, static_cast<int>(m_bkColor), radiology);
    };
    // The head clip, the head outline and the sensor markers follow the field or the lines.
    if (m_displayMode == 0) {
      // This path fills the background itself, so no fill comes before it as in the other modes.
      paintFieldComposed(polarity, radiology);
    } else if (m_displayMode == 1) {
      // The member itself is changed for this paint because prepareOverlay takes the fill of the
      // head clip from it. Putting the old colour back before drawOverlay would surround a white
      // line map with the ordinary background.
      const COLORREF background = m_bkColor;
      if (!m_colorLines) m_bkColor = RGB(255, 255, 255);
      dc->FillSolidRect(0, 0, w, h, m_bkColor);
      drawContourLines(dc, half, half, w, h, radiology);
      // The clip takes the background of this paint; the outline and markers use no background.
      drawOverlay(true, radiology);
      m_bkColor = background;
    } else {
      dc->FillSolidRect(0, 0, w, h, m_bkColor);
      field();
      drawContourLines(dc, half, half, w, h, radiology);
      drawOverlay(true, radiology);
    }
  }
  // Names come after the overlay, so that neither the head clip nor the markers cover them.
  if (radiology) drawSensorNamesRadiology(m_chnlType);
  else drawSensorNames(m_chnlType);
  drawCaption(dc);
  if (m_showInfo) drawTimeFreqInfo(dc);
  // Mode 1 shows lines without a field, so it gets no colour scale.
  if (m_showColorScale && m_displayMode != 1) m_drawer->drawWindowColorScale(dc, client, m_spctmClass, m_component);
  m_lastPaintMessage.Empty();
  return 1;
}

// Grid y grows upwards and screen y downwards, so the last grid point gives the top edge. With
// height 400, scale 200 and offset 10, y = 1.9 lands at 400 - 390 = 10 and y = 0.05 at 400 - 20 =
// 380. Mirroring swaps the sides: left 10 and right 380 in a width of 400 become 20 and 390.
bool CStaticSpctmContourMapqv::headClipBox(int x0, int y0, int width, bool mirror, int box[4]) const {
  const CDataGridRect& g = m_grid;
  if (!g.points || g.columns <= 0 || g.rows <= 0) return false;
  const int height = static_cast<int>(m_height);
  const GridPoint2D p0 = g.points[0][0], p1 = g.points[g.columns - 1][g.rows - 1];
  const int left = floorInt(m_scaleX * p0.x + x0), right = floorInt(m_scaleX * p1.x + x0);
  const int top = floorInt(height - (m_scaleY * p1.y + y0)), bottom = floorInt(height - (m_scaleY * p0.y + y0));
  box[0] = mirror ? width - right : left;
  box[1] = top;
  box[2] = mirror ? width - left : right;
  box[3] = bottom;
  return true;
}

// Repeats the arithmetic of headClipBox and must stay in step with it. prepareOverlay compares the
// box from there to decide whether the kept layer still fits; if only this formula changed, a
// layer could be kept although the clip would now fall elsewhere.
int CStaticSpctmContourMapqv::clipToHead(CDC* dc, int x0, int y0, int width, int height, bool mirror) {
  const CDataGridRect& g = m_grid;
  if (!dc || !g.points || g.columns <= 0 || g.rows <= 0) return 0;
  const GridPoint2D p0 = g.points[0][0], p1 = g.points[g.columns - 1][g.rows - 1];
  const int left = floorInt(m_scaleX * p0.x + x0), right = floorInt(m_scaleX * p1.x + x0);
  const int top = floorInt(height - (m_scaleY * p1.y + y0)), bottom = floorInt(height - (m_scaleY * p0.y + y0));
  m_clip.initDcMemor(width, height, dc, m_bkColor, m_penColor);
  return m_clip.transparentClip(mirror ? width - right : left, top, mirror ? width - left : right, bottom, dc);
}

// Computes the outline without drawing it, so that prepareOverlay can compare it with the kept
// layer and drawHeadOutline can draw from the same numbers.
bool CStaticSpctmContourMapqv::headOutline(int box[4], int& radius, int arcs[3][2]) const {
  const CDataGridRect& g = m_grid;
  if (!m_showHead || !g.points || g.columns <= 0 || g.rows <= 0 || g.sensorCount <= 0) return false;
  const double d = static_cast<double>(m_margin / 2);
  const GridPoint2D p0 = g.points[0][0], p1 = g.points[g.columns - 1][g.rows - 1];
  // The arc radius follows the grid size in whole pixels: a grid of 64 by 64 gives 128 / 16 = 8.
  // Very small grids are held at 2, so that nose and ears do not vanish.
  radius = std::max((g.columns + g.rows) / 16, 2);
  const double x0 = m_scaleX * p0.x + d, x1 = m_scaleX * p1.x + d, xc = (x0 + x1) / 2;
  double y0, y1;
  // The nose is centred on y0, so this choice decides which end of the head carries it. With
  // height 400, offset 10 and p0.y = 0, nose up gives y0 = 10, near the top of the screen, and
  // otherwise y0 = 390, near the bottom. The box below takes minimum and maximum because y0 may be
  // either edge.
  if (m_noseUp) {
    y0 = m_scaleY * p0.y + d;
    y1 = m_scaleY * p1.y + d;
  } else {
    y0 = static_cast<double>(m_height) - (m_scaleY * p0.y + d);
    y1 = static_cast<double>(m_height) - (m_scaleY * p1.y + d);
  }
  const double ym = (y0 + y1) / 2;
  box[0] = truncInt(x0);
  box[1] = truncInt(std::min(y0, y1));
  box[2] = truncInt(x1);
  box[3] = truncInt(std::max(y0, y1));
  // The centres of the nose and of the two ears.
  const double centres[3][2] = {{xc, y0}, {x0, ym}, {x1, ym}};
  for (int k = 0; k < 3; ++k) {
    arcs[k][0] = truncInt(centres[k][0]);
    arcs[k][1] = truncInt(centres[k][1]);
  }
  return true;
}

int CStaticSpctmContourMapqv::drawHeadOutline(CDC* dc) {
  int box[4], r = 0, arcs[3][2];
  if (!dc || !headOutline(box, r, arcs)) return 0;
  CPen pen(PS_SOLID, 1, m_penColor);
  CPen* previous = dc->SelectObject(&pen);
  // Without the null brush the ellipse would be filled and would cover the map inside the head.
  CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
  int result = 1;
  try {
    dc->Ellipse(box[0], box[1], box[2], box[3]);
    // Each half circle from its centre, so that the radius to its start is drawn with it.
    const float starts[3] = {m_noseUp ? 0.0f : 180.0f, 90.0f, -90.0f};
    for (int k = 0; k < 3; ++k) {
      dc->MoveTo(arcs[k][0], arcs[k][1]);
      dc->AngleArc(arcs[k][0], arcs[k][1], r, starts[k], 180.0f);
    }
  } catch (...) {
    result = sensorDrawError();
  }
  // The pen is a local object and must be out of the DC before its destructor deletes it.
  dc->SelectObject(previous);
  if (brush) dc->SelectObject(brush);
  return result;
}

// Collects positions and pens without drawing, so that the result can be compared as part of an
// overlay recipe. A true result also promises drawMarkers a non-null m_sensorSize.
bool CStaticSpctmContourMapqv::sensorMarkerList(int channelType, bool radiology, std::vector<Marker>& markers) {
  markers.clear();
  if (!m_showSensors || !*m_showSensors || !m_sensorSize || !m_memDC) return false;
  if (!checkCurrentTrial()) return false;
  if (channelType != 0 && channelType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return false;
  }
  try {
    const int currentChannel = m_crntTrial->getCurntChnlIndx();
    for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
      const CMDChannelqv* channel = m_crntTrial->getChannel(i);
      double x = 0, y = 0;
      if (!isMeasureChannel(channel, channelType) || !layoutPosition(channel, channelType, x, y)) continue;
      const CPoint p = framePixel(x, y, radiology);
      int pen = 0;
      // The order sets the priority: a selected channel gets pen 2 even when it is hidden or
      // current, and a hidden current channel gets pen 1. The current channel's pen 3 shows only
      // when the channel is visible and not selected.
      if (m_crntData->isSelectChnl4Alltrials(i)) pen = 2;
      else if (!m_crntData->isShowChnl4Alltrials(i)) pen = 1;
      else if (i == currentChannel) pen = 3;
      markers.push_back({p.x, p.y, pen});
    }
  } catch (...) {
    // An error half way empties the list, so that no partial set of markers is drawn.
    markers.clear();
    return sensorDrawError() != 0;
  }
  return true;
}

// Reads m_sensorSize unchecked, so it may be called only after sensorMarkerList has returned true.
void CStaticSpctmContourMapqv::drawMarkers(CDC* dc, const std::vector<Marker>& markers) {
  // The order of the pens is the meaning of Marker::pen, which indexes this array directly.
  CPen pens[4] = {{PS_SOLID, m_sensorPenWidth, m_penColor},
                  {PS_SOLID, m_sensorPenWidth, RGB(125, 125, 125)},
                  {PS_SOLID, m_sensorPenWidth, RGB(255, 255, 0)},
                  {PS_SOLID, m_sensorPenWidth, RGB(255, 0, 0)}};
  CPen* previous = dc->SelectObject(&pens[0]);
  CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
  const int r = *m_sensorSize;
  try {
    for (const Marker& m : markers) {
      dc->SelectObject(&pens[m.pen]);
      dc->Ellipse(m.x - r, m.y - r, m.x + r, m.y + r);
    }
  } catch (...) {
    sensorDrawError();
  }
  dc->SelectObject(previous);
  if (brush) dc->SelectObject(brush);
}

int CStaticSpctmContourMapqv::sensorMarkers(int channelType, bool radiology) {
  if (!sensorMarkerList(channelType, radiology, m_markers)) return 0;
  drawMarkers(m_memDC, m_markers);
  return 1;
}

// Gathers everything the layer depends on into a recipe and redraws the layer only when the recipe
// differs from the kept one. Anything new that changes how clip, outline or markers look must also
// enter the recipe, or a stale layer would be laid over the map.
bool CStaticSpctmContourMapqv::prepareOverlay(bool clip, bool radiology) {
  CDC* dc = m_memDC;
  if (!dc) return false;
  const int half = static_cast<int>(m_margin / 2), w = static_cast<int>(m_width), h = static_cast<int>(m_height);
  OverlayRecipe r;
  r.width = w;
  r.height = h;
  int box[4];
  r.clip = clip && headClipBox(half, half, w, radiology, box);
  if (r.clip) {
    r.clipLeft = box[0], r.clipTop = box[1], r.clipRight = box[2], r.clipBottom = box[3];
    // The background enters the recipe only with a clip; a layer of markers alone is not remade
    // when the background colour changes.
    r.clipFill = m_bkColor;
  }
  r.outline = clip && headOutline(r.outlineBox, r.outlineRadius, r.outlineArcs);
  r.noseUp = m_noseUp != 0;
  r.penColor = m_penColor;
  // The list borrows the memory of m_markers and gives it back on each way out, so that repeated
  // paints need not allocate it again.
  r.markerList.swap(m_markers);
  r.markers = sensorMarkerList(m_chnlType, radiology, r.markerList);
  if (r.markers) {
    r.markerRadius = *m_sensorSize;
    r.markerPenWidth = m_sensorPenWidth;
  }
  if (!r.clip && !r.outline && !r.markers) {
    r.markerList.swap(m_markers);
    return false;
  }
  if (!m_overlayMade || !(r == m_overlay)) {
    // The layer's own colour is one that nothing of it is drawn in: the clip's fill, its mask's
    // edge (black) and key, and the pens of outline and markers.
    const COLORREF used[] = {r.clipFill, RGB(0, 0, 0), m_penColor, RGB(125, 125, 125), RGB(255, 255, 0),
                             RGB(255, 0, 0), RGB(255, 255, 255)};
    const COLORREF candidates[] = {RGB(1, 2, 3), RGB(3, 1, 2), RGB(2, 3, 1), RGB(4, 5, 6), RGB(6, 4, 5),
                                   RGB(5, 6, 4), RGB(7, 8, 9), RGB(9, 7, 8)};
    // There are eight different candidates and seven used colours, so at least one candidate is
    // free.
    for (COLORREF c : candidates)
      if (std::find(std::begin(used), std::end(used), c) == std::end(used)) {
        m_overlayKey = c;
        break;
      }
    if (!m_overlayDC || !m_overlayBitmap || m_overlay.width != w || m_overlay.height != h || !m_overlayMade) {
      // The old DC is dropped first, because the bitmap replaced on the next line is still
      // selected into it.
      m_overlayDC.reset();
      m_overlayBitmap = std::make_unique<CBitmap>();
      m_overlayBitmap->CreateCompatibleBitmap(dc, w, h);
      m_overlayDC = std::make_unique<CDC>();
      m_overlayDC->CreateCompatibleDC(dc);
      m_overlayDC->SelectObject(m_overlayBitmap.get());
    }
    CDC* layer = m_overlayDC.get();
    layer->FillSolidRect(0, 0, w, h, m_overlayKey);
    if (r.clip) clipToHead(layer, half, half, w, h, radiology);
    if (r.outline) drawHeadOutline(layer);
    if (r.markers) drawMarkers(layer, r.markerList);
    // The old recipe's list is saved into m_markers before the move replaces the recipe. From the
    // move on, r must not be read.
    m_overlay.markerList.swap(m_markers);
    m_overlay = std::move(r);
    m_overlayMade = true;
    // The layer's pixels, for a paint that lays them itself.
    m_overlayPixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Expects 4 bytes for each pixel. If the bitmap delivers another amount, the copy is emptied;
    // its size then no longer matches, and paintFieldComposed draws the parts one after the other.
    if (m_overlayBitmap->GetBitmapBits(static_cast<DWORD>(m_overlayPixels.size() * 4), m_overlayPixels.data()) !=
        m_overlayPixels.size() * 4)
      m_overlayPixels.clear();
    // A new number tells paintFieldComposed that its picture holds an older layer.
    ++m_overlayGeneration;
  } else {
    r.markerList.swap(m_markers);
  }
  return true;
}

// Pixels in the key colour are skipped by the copy, so the map below shows through them.
void CStaticSpctmContourMapqv::drawOverlay(bool clip, bool radiology) {
  if (!prepareOverlay(clip, radiology)) return;
  const int w = static_cast<int>(m_width), h = static_cast<int>(m_height);
  m_memDC->TransparentBlt(0, 0, w, h, m_overlayDC.get(), 0, 0, w, h, m_overlayKey);
}

namespace {

// A COLORREF keeps red in the lowest byte, while a 32-bit DIB pixel keeps blue there. RGB(1, 2, 3)
// is 0x030201 as a COLORREF and becomes 0x010203 here.
std::uint32_t pixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

#if defined(__GNUC__) && !defined(__clang__)
// Asks GCC to optimise the marked function at O3, where it vectorises loops, even if the build
// uses a lower level. The __restrict pointers promise that output and layer do not overlap.
#define MAP_VECTOR_LOOP __attribute__((optimize("O3")))
#else
#define MAP_VECTOR_LOOP
#endif

// out[x] := the layer's pixel where it is not the key, else `under`.
MAP_VECTOR_LOOP void layRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict layer, int count,
                            std::uint32_t key, std::uint32_t under) {
  for (int x = 0; x < count; ++x) out[x] = layer[x] != key ? layer[x] : under;
}

}  // namespace

// Keeps a finished picture between paints and rewrites only what changed. Background and layer are
// laid once; the field rows go into the gaps the layer leaves, and one copy brings the whole into
// the memory picture.
bool CStaticSpctmContourMapqv::paintFieldComposed(bool polarity, bool radiology) {
  CDC* dc = m_memDC;
  const int half = static_cast<int>(m_margin / 2), w = static_cast<int>(m_width), h = static_cast<int>(m_height);
  FieldPicture picture;
  const bool field = prepareFieldPicture(half, half, radiology, polarity, picture);
  const bool layer = prepareOverlay(true, radiology);
  // The field must lie wholly in the window, since its rows are written straight into the
  // picture's memory without clipping. Comparing the width with w - x avoids the sum x + width,
  // which could overflow.
  const bool inside = field && picture.scaled && picture.x >= 0 && picture.y >= 0 && picture.width <= w - picture.x &&
                      picture.height <= h - picture.y;
  if (!m_composeField || !inside || (layer && m_overlayPixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))) {
    // The parts one after the other.
    dc->FillSolidRect(0, 0, w, h, m_bkColor);
    if (field) drawFieldPicture(dc, picture);
    if (layer) dc->TransparentBlt(0, 0, w, h, m_overlayDC.get(), 0, 0, w, h, m_overlayKey);
    return true;
  }
  // Background and layer stay in the picture while they and the field's place stay; each
  // paint writes the field rows between the first and last pixel the layer leaves open.
  const std::uint32_t background = pixelOf(m_bkColor), key = pixelOf(m_overlayKey);
  // No layer counts as -1, made layers count from 1, and m_composedLayer starts at -2, so the
  // first paint never passes for an unchanged one.
  const long long generation = layer ? m_overlayGeneration : -1;
  const bool same = m_composedWidth == w && m_composedHeight == h && m_composedBackground == background &&
                    m_composedLayer == generation && m_composedField.x == picture.x && m_composedField.y == picture.y &&
                    m_composedField.width == picture.width && m_composedField.height == picture.height;
  if (!same) {
    m_composed.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Without a layer each span stays the full width of the field.
    m_composedSpans.assign(static_cast<size_t>(picture.height), {0, picture.width});
    for (int y = 0; y < h; ++y) {
      std::uint32_t* row = m_composed.data() + static_cast<size_t>(y) * w;
      if (layer) layRow(row, m_overlayPixels.data() + static_cast<size_t>(y) * w, w, key, background);
      else std::fill(row, row + w, background);
    }
    m_composedRuns.clear();
    // One entry more than there are rows: the last holds the end of the final row's runs, so row j
    // can always read entry j + 1. Without a layer all entries are 0 and no row has runs.
    m_composedRunStart.assign(static_cast<size_t>(picture.height) + 1, 0);
    for (int j = 0; j < picture.height; ++j) {
      m_composedRunStart[static_cast<size_t>(j)] = static_cast<int>(m_composedRuns.size());
      if (!layer) continue;
      const std::uint32_t* over = m_overlayPixels.data() + static_cast<size_t>(picture.y + j) * w + picture.x;
      // With k for a key pixel and L for a layer pixel, the row L L k k L k L L gives a = 2 and b
      // = 6, and the loop below finds the single run {4, 5}. A row the layer covers completely
      // ends with a equal to b and is skipped when the field is written.
      int a = 0, b = picture.width;
      while (a < b && over[a] != key) ++a;
      while (b > a && over[b - 1] != key) --b;
      m_composedSpans[static_cast<size_t>(j)] = {a, b};
      // The runs of the layer's own pixels between them (outline and markers).
      for (int x = a; x < b;) {
        if (over[x] == key) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < b && over[x] != key) ++x;
        m_composedRuns.push_back({start, x});
      }
    }
    m_composedRunStart[static_cast<size_t>(picture.height)] = static_cast<int>(m_composedRuns.size());
    m_composedWidth = w;
    m_composedHeight = h;
    m_composedBackground = background;
    m_composedLayer = generation;
    m_composedField = picture;
  }
  // The field's rows stay where neither they nor the rest changed (a repaint).
  for (int j = 0; j < picture.height && !(same && m_composedRows == m_scaledRowsMade); ++j) {
    const auto [a, b] = m_composedSpans[static_cast<size_t>(j)];
    if (a >= b) continue;
    std::uint32_t* out = m_composed.data() + static_cast<size_t>(picture.y + j) * w + picture.x;
    // Screen row j of the picture is the scaler's row height - 1 - j (the picture is bottom up).
    scaledFieldRow(picture.height - 1 - j, a, b, out + a);
    const std::uint32_t* over = m_overlayPixels.data() + static_cast<size_t>(picture.y + j) * w + picture.x;
    // The scaler has written over the whole span, including the layer's pixels inside it, so
    // outline and markers are put back from the layer.
    for (int r = m_composedRunStart[static_cast<size_t>(j)]; r < m_composedRunStart[static_cast<size_t>(j) + 1]; ++r) {
      const auto [from, to] = m_composedRuns[static_cast<size_t>(r)];
      std::copy(over + from, over + to, out + from);
    }
  }
  // Remembers which scaled rows the picture now holds; an equal count on the next paint, with all
  // else the same, skips the loop above.
  m_composedRows = m_scaledRowsMade;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = w;
  // A negative height marks the rows as running from the top down, as m_composed stores them. A
  // positive one would turn the map upside down.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biBitCount = 32;
  dc->StretchDIBits(0, 0, w, h, 0, 0, w, h, m_composed.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  // What the fill and the field leave in the DC.
  dc->SetBkColor(m_bkColor);
  dc->SetStretchBltMode(COLORONCOLOR);
  return true;
}

int CStaticSpctmContourMapqv::drawSensors(int channelType) { return sensorMarkers(channelType, false); }
int CStaticSpctmContourMapqv::drawSensorsRadiology(int channelType) { return sensorMarkers(channelType, true); }

// The first character picks the column and the second the row: "LC11" gives side 0 and row 0,
// RGB(0, 255, 153). Text that is too short reads as 0 and falls into the last row and column.
COLORREF CStaticSpctmContourMapqv::regionColour(const CString& text) {
  const char16_t first = text.GetLength() > 0 ? text[0] : 0, second = text.GetLength() > 1 ? text[1] : 0;
  const int side = first == u'L' ? 0 : first == u'R' ? 1 : 2;
  static const COLORREF table[5][3] = {
      {RGB(0, 255, 153), RGB(255, 153, 0), RGB(0, 153, 255)},     // C
      {RGB(125, 0, 122), RGB(125, 255, 204), RGB(0, 204, 255)},   // F
      {RGB(0, 200, 255), RGB(255, 125, 51), RGB(51, 125, 255)},   // O
      {RGB(255, 255, 0), RGB(255, 102, 102), RGB(102, 102, 255)}, // P
      {RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 125)},       // any other
  };
  const int row = second == u'C' ? 0 : second == u'F' ? 1 : second == u'O' ? 2 : second == u'P' ? 3 : 4;
  return table[row][side];
}

int CStaticSpctmContourMapqv::sensorNames(int channelType, bool radiology) {
  if (!m_showNames || !*m_showNames || !m_memDC || !checkCurrentTrial()) return 0;
  if (channelType != 0 && channelType != 1) {
    paintMessage(CString("Contourmap Channel Type Error!?"));
    return 0;
  }
  CDC* dc = m_memDC;
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF colour = dc->GetTextColor();
  CFont* font = m_nameFont ? dc->SelectObject(m_nameFont) : nullptr;
  int result = 1;
  try {
    for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
      const CMDChannelqv* channel = m_crntTrial->getChannel(i);
      double x = 0, y = 0;
      if (!isMeasureChannel(channel, channelType) || !layoutPosition(channel, channelType, x, y)) continue;
      const CString name = m_crntTrial->getChannelName(i);
      const int length = radiology ? 1 : m_nameLength;
      // From "MLC11" a length of 3 keeps the whole name, 2 gives "MLC1", and any other value gives
      // "LC11". The radiology view always uses the last four characters. The region colour is
      // taken from this shortened text, not from the full name.
      CString text = length == 3 ? name : length == 2 ? name.Left(4) : name.Right(4);
      dc->SetTextColor(radiology || m_spatialNameColor ? regionColour(text) : m_nameColor);
      CPoint p = framePixel(x, y, radiology);
      // Normally the text ends at the sensor, with its lower right corner on the point: an extent
      // of 30 by 12 at (100, 80) starts at (70, 68). With m_nameAtPoint the text starts at the
      // sensor itself.
      if (!m_nameAtPoint) {
        const CSize extent = dc->GetTextExtent(text);
        p.x -= extent.cx;
        p.y -= extent.cy;
      }
      dc->TextOut(p.x, p.y, text);
    }
  } catch (...) {
    result = sensorDrawError();
  }
  if (font) dc->SelectObject(font);
  dc->SetTextColor(colour);
  dc->SetBkMode(mode);
  return result;
}

int CStaticSpctmContourMapqv::drawSensorNames(int channelType) { return sensorNames(channelType, false); }
int CStaticSpctmContourMapqv::drawSensorNamesRadiology(int channelType) { return sensorNames(channelType, true); }

int CStaticSpctmContourMapqv::flags(int channelType, bool radiology) {
  if (!m_memDC || !m_drawer || !checkCurrentTrial()) return 0;
  for (int i = 0; i < m_crntTrial->getTotalChannel(); ++i) {
    // A channel without a spectrum to show or without a position in the layout is passed over, and
    // the others are still drawn.
    CSpctmChnlqv* s = shownSpectrum(i, channelType);
    double x = 0, y = 0;
    if (!s || !layoutPosition(m_crntTrial->getChannel(i), channelType, x, y)) continue;
    const CRect box = flagBox(x, y, radiology);
    // The vertical edges are passed bottom first, then top.
    m_drawer->showSpctmContourMap(m_memDC, box.left, box.bottom, box.right, box.top, s, m_spctmClass, m_component);
  }
  return 1;
}

int CStaticSpctmContourMapqv::drawFlags(int channelType) { return flags(channelType, false); }
int CStaticSpctmContourMapqv::drawFlagsRadiology(int channelType) { return flags(channelType, true); }

// The caption appears and disappears with the sensor markers, as both depend on m_showSensors. The
// opaque black background keeps the yellow text readable over any map colour.
int CStaticSpctmContourMapqv::drawCaption(CDC* dc) {
  if (!dc || !m_showSensors || !*m_showSensors) return 0;
  const COLORREF text = dc->SetTextColor(RGB(255, 255, 0)), back = dc->SetBkColor(RGB(0, 0, 0));
  const int mode = dc->SetBkMode(OPAQUE);
  dc->TextOut(0, 0, m_caption);
  dc->SetTextColor(text);
  dc->SetBkColor(back);
  dc->SetBkMode(mode);
  return 1;
}

int CStaticSpctmContourMapqv::drawTimeFreqInfo(CDC* dc) {
  if (!dc || !m_drawer || !checkCurrentTrial()) return 0;
  CSpctmTrialqv* s = m_crntTrial->getSpctmTrial(false, m_spctmClass);
  if (!s) return 0;
  const INT64 t0 = m_drawer->m_beginTimeIdx, f0 = m_drawer->m_beginFreqIdx;
  double b = 0, e = 0, lo = 0, hi = 0;
  // The window shown runs from the drawer's begin over the width of a flag in time, and likewise
  // over its height in frequency. The text gives these ranges in ms and Hz, with the begin index
  // and the total number of points in brackets.
  m_crntData->getTrialSpctmGivenTime2LatencyMsec(t0, t0 + m_flagWidth, b, e, m_spctmClass, m_component);
  s->getTrialSpctmGivenFreqID4Hz(f0, f0 + m_flagHeight, lo, hi);
  CString text;
  text.Format("Time:%0.1f~%0.1fms(%I64d->%I64d); Freq:%0.1f~%0.1fHz (%I64d->%I64d)", b, e, t0,
              s->getTrialSpctmTimePt(), lo, hi, f0, static_cast<INT64>(s->getTrialSpctmFreqPt()));
  const COLORREF colour = dc->SetTextColor(RGB(255, 255, 255)), back = dc->SetBkColor(RGB(0, 0, 0));
  const int mode = dc->SetBkMode(OPAQUE);
  // The font goes in before the text is measured below; the line is set against the bottom edge by
  // its height, which depends on the font.
  CFont* font = m_nameFont ? dc->SelectObject(m_nameFont) : nullptr;
  dc->TextOut(0, static_cast<int>(m_height) - dc->GetTextExtent(text).cy, text);
  if (font) dc->SelectObject(font);
  dc->SetTextColor(colour);
  dc->SetBkColor(back);
  dc->SetBkMode(mode);
  return 1;
}

int CStaticSpctmContourMapqv::chooseSensorNameFont() {
  CFontDialog dialog(&m_nameLogFont, CF_EFFECTS | CF_SCREENFONTS);
  dialog.m_cf.rgbColors = m_nameColor;
  if (dialog.DoModal() != IDOK) return 0;
  LOGFONTW chosen;
  dialog.GetCurrentFont(&chosen);
  // The new font is made before the old one is given up, so a failed creation leaves name font,
  // colour and size as they were.
  auto* font = new CFont();
  if (!font->CreateFontIndirect(&chosen)) {
    delete font;
    return 0;
  }
  // The old font is in no DC at this point, because sensorNames and drawTimeFreqInfo select it out
  // again before they return.
  delete m_nameFont;
  m_nameFont = font;
  m_nameLogFont = chosen;
  m_nameColor = dialog.GetColor();
  m_namePointSize = dialog.GetSize();
  return 1;
}

void CStaticSpctmContourMapqv::showContextMenu(CPoint screenPoint, CPoint controlPoint) {
  // Stored before the popup opens, so the point is in place by the time a chosen command arrives.
  m_menuPoint = controlPoint;
  CMenu menu;
  if (!menu.LoadMenu(IDM_CONTOURMAP)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
  menu.DestroyMenu();
}

// Writes straight into the drawer's begin indices, which the next paint reads. An arrow key
// returns 1 even when the begin was already at its limit; other keys, or no drawer, trial or
// spectrum, return 0 and change nothing.
int CStaticSpctmContourMapqv::moveWindowByKey(UINT key) {
  if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) return 0;
  if (!m_drawer || !checkCurrentTrial()) return 0;
  CSpctmTrialqv* s = m_crntTrial->getSpctmTrial(false, m_spctmClass);
  if (!s) return 0;
  const INT64 nt = s->getTrialSpctmTimePt(), nf = s->getTrialSpctmFreqPt();
  // Begin and step are both held within 2^50 either way, so their sum or difference cannot
  // overflow 64 bits.
  constexpr INT64 far = INT64(1) << 50;
  INT64& t = m_drawer->m_beginTimeIdx;
  INT64& f = m_drawer->m_beginFreqIdx;
  const INT64 st = std::clamp(m_stepTime, -far, far), sf = std::clamp(m_stepFreq, -far, far);
  // The begin stops at the ends of the data. With 100 time points and a step of 10, right from 95
  // gives min(105, 99) = 99, and left from 5 gives max(-5, 0) = 0.
  if (key == VK_LEFT) t = std::max<INT64>(std::clamp(t, -far, far) - st, 0);
  if (key == VK_RIGHT) t = std::min<INT64>(std::clamp(t, -far, far) + st, nt - 1);
  if (key == VK_UP) f = std::min<INT64>(std::clamp(f, -far, far) + sf, nf - 1);
  if (key == VK_DOWN) f = std::max<INT64>(std::clamp(f, -far, far) - sf, 0);
  // No erase is asked for, since paintMap fills the background itself and erasing first would only
  // flicker.
  Invalidate(FALSE);
  return 1;
}

LRESULT CStaticSpctmContourMapqv::OnKeyDown(WPARAM key, LPARAM flags) {
  moveWindowByKey(static_cast<UINT>(key));
  return DefWindowProc(WM_KEYDOWN, key, flags);
}

BOOL CStaticSpctmContourMapqv::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN) moveWindowByKey(static_cast<UINT>(pMsg->wParam));
  return CStaticSpctmContourMap07Operation::PreTranslateMessage(pMsg);
}
