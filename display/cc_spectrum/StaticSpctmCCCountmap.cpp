// The cross-channel spectrum map control: data access, sensors, labels, picking, links,
// patches, info texts, the memory picture, the paint and the keys.
#include "display/cc_spectrum/StaticSpctmCCCountmap.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Keyboard.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "display/cc_wave/CxcCntMap.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>
#include <cmath>

// Draws cross-channel spectra over a flat sensor layout into a memory bitmap, which paintTo then
// copies to the window. drawToMemory sets the order: it refreshes dataset and trial, makes the
// canvas, lays the sensors out and computes scaleX and scaleY. The links, patches, circles and
// labels that follow all read those scales. Circles, labels, patches and picks walk the main row
// through forShownChannels, while links walks the rows itself. A pick works with the canvas and
// scales of the last paint and stores its result in the class data, where the next paint finds it.
IMPLEMENT_DYNAMIC(CStaticSpctmCCCountmap, CStatic)
IMPLEMENT_DYNAMIC(CStaticSpctmCCCountmapqv, CStaticSpctmCCCountmap)

namespace {

// Limits the value while it is still a double, because converting a NaN or an out-of-range double
// to int is undefined. A NaN becomes lo; 3e9 held to kFar becomes 1048576.
int heldInt(double v, INT64 lo, INT64 hi) {
  if (std::isnan(v)) return static_cast<int>(lo);
  return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

// Bound for positions off the canvas, 1048576 pixels. It is far outside a screen yet leaves ample
// room in an int for adding a patch size of up to 4096.
constexpr int kFar = 1 << 20;

}  // namespace

// textFont is allocated here and deleted in the destructor. The copied face name includes its
// terminating zero, since the array of the literal holds it.
CStaticSpctmCCCountmap::CStaticSpctmCCCountmap() {
  textLogFont = LOGFONTW();
  textLogFont.lfHeight = 16;
  const char16_t face[] = u"Arial";
  std::copy(std::begin(face), std::end(face), textLogFont.lfFaceName);
  textFont = new CFont;
  textFont->CreateFontIndirect(&textLogFont);
  penLink.CreatePen(PS_SOLID, 2, RGB(255, 255, 0));
  penPositive.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  penNegative.CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
  penMagenta.CreatePen(PS_SOLID, 2, RGB(255, 0, 255));
}

CStaticSpctmCCCountmap::~CStaticSpctmCCCountmap() {
  releaseMemory();
  delete textFont;
}

void CStaticSpctmCCCountmap::releaseMemory() { spctmdraw::releaseMemoryPicture(memBitmap, memDC); }

// Refreshes both members on each call, so trial follows a change of the current trial. Without a
// list the dataset set by the host is kept; without a dataset trial becomes null.
bool CStaticSpctmCCCountmap::checkCurrentTrial() {
  if (dataSets) dataset = dataSets->getSessionData(-1);
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  return trial != nullptr;
}

// Lets the drawer update itself before its trial and data are read, so the tests on those members
// must follow that call. Callers fetch the pointer anew for each operation and treat null as
// nothing to draw.
CSpctmTrlCCDataqv* CStaticSpctmCCCountmap::getCurrentClassData() {
  if (!spctmDraw || !spctmDraw->updateMEGData() || !spctmDraw->m_crntTrial) return nullptr;
  // Data a worker is rebuilding is not read.
  if (spctmDraw->m_crntData && spctmDraw->m_crntData->getProcessing()) return nullptr;
  CMEGSpctmCCDataFaceqv* face = spctmDraw->m_crntTrial->getTrlSpctmCCDataFace(0);
  return face && dataClass >= 0 && dataClass <= 2 ? face->getCCSpctmTrlData4Class(false, dataClass) : nullptr;
}

// A result of 1 says that the type is valid, not that a plane exists: it is also returned without
// a trial, without channels and after a failed projection. drawToMemory therefore asks the trial's
// done flag afterwards.
int CStaticSpctmCCCountmap::checkSensorPlane2D(int type) {
  // A paint and the sensor locations check the type before they call this (a paint with its
  // messages held), so the message comes only from a host's own call.
  if (type != 0 && type != 1) {
    AfxMessageBox("Contourmap Channel Type Error!?");
    return 0;
  }
  if (!trial || !dataset) return 1;
  const bool eeg = type == 1;
  // A plane that is already laid out is kept, which makes repeated calls cheap and lets each paint
  // call this.
  if (eeg ? trial->isEegElectrod2dPlaneDone() : trial->isMegSnsr2dPlaneDone()) return 1;
  const int n = trial->getTotalChannel();
  if (n <= 0) return 1;
  if (plane2DStd) {
    if (eeg) trial->projectEegMeasureElectrode3Dto2Dstd(plane2DStdScale, true);
    else trial->projectMegMeasureSns3Dto2Dstd(plane2DStdScale, true);
    return 1;
  }
  // One entry per trial channel, 1 where the dataset reports it good for all trials and 0
  // otherwise. The projection receives the array together with its length n.
  std::vector<int> use(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) use[static_cast<size_t>(i)] = dataset->isGoodChnl4Alltrials(i) ? 1 : 0;
  if (eeg) {
    // The dimensions are taken before the projection, and the scan to plane2DSize runs only on a
    // projection that succeeded.
    trial->getMeasureEegElctDimension();
    if (trial->projectEegMeasureSns3Dto2Dpro(n, use.data())) trial->scanEegMeasureSns2Dsz(plane2DSize);
  } else {
    trial->getMeasureMegCoilADimension();
    if (trial->projectMegMeasureSns3Dto2Dpro(n, use.data())) trial->scanMegMeasureSns2Dsz(plane2DSize);
  }
  return 1;
}

// Turns a channel index stored in a cell into a channel that can be placed on the map. An index
// outside the trial, a missing channel or one of the other type gives null, which callers skip.
// Type 1 selects EEG and any other value MEG, so the type has to be checked earlier.
CMDChannelqv* CStaticSpctmCCCountmap::shownChannel(INT64 index, int type) const {
  if (!trial || index < 0 || index >= trial->getTotalChannel()) return nullptr;
  CMDChannelqv* ch = trial->getChannel(static_cast<int>(index));
  if (!ch) return nullptr;
  return (type == 1 ? ch->isEEGMeasureChannel() : ch->isMEGMeasureChannel()) ? ch : nullptr;
}

double CStaticSpctmCCCountmap::planeX(const CMDChannelqv& ch, int type) const { return type == 1 ? ch.eeg2DX : ch.meg2DX; }
double CStaticSpctmCCCountmap::planeY(const CMDChannelqv& ch, int type) const { return type == 1 ? ch.eeg2DY : ch.meg2DY; }

// Half the margin stays free at the left edge, or at the right edge when mirrored. With width 800,
// margin 120 and scaleX 2, px 100 lands at 260, or at 540 mirrored.
double CStaticSpctmCCCountmap::planeToScreenX(double px, bool mirror) const {
  const double half = static_cast<double>(margin / 2);
  return mirror ? static_cast<double>(canvasWidth) - half - px * scaleX : px * scaleX + half;
}

// Without noseUp a larger py lies higher on the screen; with it the axis is turned over and a
// larger py lies lower. With height 600, margin 120 and scaleY 2, py 100 gives y0 = 340, and
// noseUp turns that into 600 - 20 - 340 = 240.
double CStaticSpctmCCCountmap::planeToScreenY(double py) const {
  const double y0 = static_cast<double>(canvasHeight) - static_cast<double>(margin / 2) - py * scaleY;
  if (!noseUp) return y0;
  return static_cast<double>(canvasHeight) - static_cast<double>(margin) / 6.0 - std::trunc(y0);
}

// A sensor beyond the canvas is held at its edge, so its circle and its picking area stay
// reachable. The width counts as at least 1, since std::clamp needs an upper bound that is not
// below the lower one.
int CStaticSpctmCCCountmap::screenX(double px, bool mirror) const {
  const INT64 W = std::max<INT64>(1, canvasWidth);
  return std::clamp(heldInt(std::trunc(planeToScreenX(px, mirror)), -kFar, kFar), 0, static_cast<int>(W - 1));
}

int CStaticSpctmCCCountmap::screenY(double py) const {
  const INT64 H = std::max<INT64>(1, canvasHeight);
  return std::clamp(heldInt(std::trunc(planeToScreenY(py)), -kFar, kFar), 0, static_cast<int>(H - 1));
}

// Calls visit with the cell's index in the row, the cell and its channel, skipping unselected
// cells and channels of another type. The visitor returns false to stop the walk. The result is 1
// once a row was walked, even if no cell was visited, and 0 for a wrong type or missing data.
template <class Visit>
int CStaticSpctmCCCountmap::forShownChannels(int type, Visit visit) {
  if (type != 0 && type != 1) {
    mapError = CString("Contourmap Channel Type Error!?");
    return 0;
  }
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  if (!data || !data->spctmCC || data->actSnsCount <= 0) return 0;
  // The main row may lie outside the present data, so it is held in range for this walk; the
  // stored actSns is left as it is.
  const INT64 row = std::clamp<INT64>(data->actSns, 0, data->actSnsCount - 1);
  CSpctmChnChnDataqv* cells = data->spctmCC[row];
  if (!cells) return 0;
  for (INT64 i = 0; i < data->cxcSnsCount; ++i) {
    CSpctmChnChnDataqv& cell = cells[i];
    if (!cell.selected) continue;
    CMDChannelqv* ch = shownChannel(cell.secondChannel, type);
    if (!ch) continue;
    if (!visit(i, cell, *ch)) break;
  }
  return 1;
}

// Hidden sensors count as success, while a missing size, memory DC or class data gives 0. The
// circle of the cell last picked, data->cxcSns, is red and the others are white.
int CStaticSpctmCCCountmap::sensors(int type, bool mirror) {
  if (!flag(showSensorPtr)) return 1;
  if (!sensorSizePtr || !memDC) return 0;
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  if (!data) return 0;
  const int r = std::clamp(*sensorSizePtr, 0, 1000);
  CPen white, red;
  white.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = memDC->SelectObject(&white);
  const INT64 cross = data->cxcSns;
  try {
    forShownChannels(type, [&](INT64 i, CSpctmChnChnDataqv&, CMDChannelqv& ch) {
      const int x = screenX(planeX(ch, type), mirror), y = screenY(planeY(ch, type));
      memDC->SelectObject(i == cross ? &red : &white);
      // AngleArc first draws a line from the current position to the start of the arc. Moving to
      // the arc's start at 0 degrees avoids a spoke from the previous circle.
      memDC->MoveTo(x + r, y);
      memDC->AngleArc(x, y, r, 0.0f, 360.0f);
      return true;
    });
  } catch (...) {
    memDC->SelectObject(old);
    mapError = CString("Draw sensor error !");
    return 0;
  }
  // The former pen goes back before white and red are destroyed, because GDI does not delete a pen
  // that is still selected into a DC. The catch branch does the same.
  memDC->SelectObject(old);
  return 1;
}

int CStaticSpctmCCCountmap::drawSensors(int type) { return sensors(type, false); }
int CStaticSpctmCCCountmap::drawSensorsRadiology(int type) { return sensors(type, true); }

COLORREF CStaticSpctmCCCountmap::labelColour(const CString& label) { return CStatCxcCntMapCommon::labelColour(label); }

// Text colour, font and background mode are restored on success and on failure alike, as the
// memory DC is shared by all the drawing steps. Without class data nothing is written and the
// result is still 1.
int CStaticSpctmCCCountmap::labels(int type, bool mirror) {
  if (!flag(showLabelPtr)) return 1;
  if (!memDC) return 0;
  const int oldMode = memDC->SetBkMode(TRANSPARENT);
  CFont* oldFont = memDC->SelectObject(textFont);
  const COLORREF oldText = memDC->SetTextColor(textColor);
  int result = 1;
  try {
    forShownChannels(type, [&](INT64, CSpctmChnChnDataqv&, CMDChannelqv& ch) {
      const CString name = ch.getSensorTypeName();
      // Long names are cut to their last four characters, so "ABC1234" shows as "1234"; the colour
      // is chosen from this shortened label too.
      const CString label = name.GetLength() > 4 ? name.Right(4) : name;
      const int x = screenX(planeX(ch, type), mirror), y = screenY(planeY(ch, type));
      memDC->SetTextColor(labelColour(label));
      // Either the text's upper left corner is at the sensor, or its lower right corner, which
      // leaves the circle's centre free.
      if (labelAtPoint) {
        memDC->TextOut(x, y, label);
      } else {
        const CSize ext = memDC->GetTextExtent(label);
        memDC->TextOut(x - ext.cx, y - ext.cy, label);
      }
      return true;
    });
  } catch (...) {
    mapError = CString("Draw sensor error !");
    result = 0;
  }
  memDC->SetTextColor(oldText);
  memDC->SelectObject(oldFont);
  memDC->SetBkMode(oldMode);
  return result;
}

int CStaticSpctmCCCountmap::drawSensorLabels(int type) { return labels(type, false); }
int CStaticSpctmCCCountmap::drawSensorLabelsRadiology(int type) { return labels(type, true); }

// Saves and restores each DC setting it changes. An opaque text gets a black box behind it, so it
// stays readable over links and patches.
void CStaticSpctmCCCountmap::infoText(const CString& text, int x, int y, bool opaque, COLORREF colour) {
  if (!memDC) return;
  const int oldMode = memDC->SetBkMode(opaque ? OPAQUE : TRANSPARENT);
  const COLORREF oldBk = memDC->SetBkColor(RGB(0, 0, 0));
  CFont* oldFont = memDC->SelectObject(textFont);
  const COLORREF oldText = memDC->SetTextColor(colour);
  memDC->TextOut(x, y, text);
  memDC->SetTextColor(oldText);
  memDC->SelectObject(oldFont);
  memDC->SetBkColor(oldBk);
  memDC->SetBkMode(oldMode);
}

// The extent depends on the selected font, so the text is measured in the font infoText writes
// with; otherwise right-aligned texts would miss the edge.
int CStaticSpctmCCCountmap::textWidth(const CString& text) const {
  if (!memDC) return 0;
  CFont* old = memDC->SelectObject(textFont);
  const int w = memDC->GetTextExtent(text).cx;
  memDC->SelectObject(old);
  return w;
}

int CStaticSpctmCCCountmap::textHeight(const CString& text) const {
  if (!memDC) return 0;
  CFont* old = memDC->SelectObject(textFont);
  const int h = memDC->GetTextExtent(text).cy;
  memDC->SelectObject(old);
  return h;
}

// Follows the switch for the sensor circles, not the one for the labels.
int CStaticSpctmCCCountmap::drawSelectedChannelName() {
  if (!flag(showSensorPtr) || !memDC) return 0;
  infoText(selChannelName, 0, 0, true, RGB(255, 255, 0));
  return 1;
}

// The window starts at the drawer's begin indices and extends by the patch size: begin 20 with
// width 30 covers 20 to 50. The index pair in brackets is the begin index and the total number of
// points, not the window's end.
int CStaticSpctmCCCountmap01Info::drawPatchInfo() {
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  CString text = "No Spectral CxC Data";
  if (data && spctmDraw && dataset) {
    const INT64 s = spctmDraw->m_beginTimeIdx, u = spctmDraw->m_beginFreqIdx;
    double b = 0, e = 0, lo = 0, hi = 0;
    dataset->getTrialSpctmGivenTime2LatencyMsec(s, s + heldTimeWidth(), b, e, dataClass, dataKind);
    data->getTrialSpctmGivenFreqID4Hz(u, u + heldFreqHeight(), lo, hi);
    text.Format("Time:%0.1f~%0.1fms(%I64d->%I64d); Freq:%0.1f~%0.1fHz (%I64d->%I64d)", b, e, s,
                data->getTrialSpctmTimePt(), lo, hi, u, data->getTrialSpctmFreqPt());
  }
  infoText(text, static_cast<int>(canvasWidth) - textWidth(text), 0, true, RGB(255, 255, 255));
  return 1;
}

// Differs from drawPatchInfo in its window, which ends at the drawer's own end indices, and in
// testing showInfo itself.
int CStaticSpctmCCCountmap01Info::drawContourInfo() {
  if (!showInfo) return 0;
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  CString text = "No Spectral CxC Data";
  if (data && spctmDraw && dataset) {
    const INT64 s = spctmDraw->m_beginTimeIdx, u = spctmDraw->m_beginFreqIdx;
    double b = 0, e = 0, lo = 0, hi = 0;
    dataset->getTrialSpctmGivenTime2LatencyMsec(s, spctmDraw->m_endTimeIdx, b, e, dataClass, dataKind);
    data->getTrialSpctmGivenFreqID4Hz(u, spctmDraw->m_endFreqIdx, lo, hi);
    text.Format("Time:%0.1f~%0.1fms(%I64d->%I64d); Freq:%0.1f~%0.1fHz (%I64d->%I64d)", b, e, s,
                data->getTrialSpctmTimePt(), lo, hi, u, data->getTrialSpctmFreqPt());
  }
  infoText(text, static_cast<int>(canvasWidth) - textWidth(text), 0, true, RGB(255, 255, 255));
  return 1;
}

// The first range of each axis is the extent of the data, and the one in brackets is the selected
// window over which links takes its means. Latencies come in seconds and are shown in
// milliseconds.
int CStaticSpctmCCCountmap01Info::drawLinkInfo() {
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  CString text = "No Spectral CxC data";
  if (data && dataset) {
    INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
    data->getTrialSpctmSelectTime(t0, t1);
    data->getTrialSpctmSelectFreq(f0, f1);
    double sb = 0, se = 0, lo = 0, hi = 0;
    dataset->getTrialSpctmGivenTime2LatencyMsec(t0, t1, sb, se, dataClass, dataKind);
    data->getTrialSpctmGivenFreqID4Hz(f0, f1, lo, hi);
    text.Format("Sns:%I64dx%I64d Spctm:%I64dx%I64d Time:%0.1f~%0.1f(%0.1f-%0.1f)ms; Freq:%0.1f~%0.1f(%0.1f-%0.1f)Hz",
                data->actSnsCount, data->cxcSnsCount, data->getTrialSpctmTimePt(), data->getTrialSpctmFreqPt(),
                dataset->getLatency4ptSecond(data->timeDataBegin) * 1000.0,
                dataset->getLatency4ptSecond(data->timeDataEnd) * 1000.0, sb, se, data->freqBeginHz,
                data->freqEndHz, lo, hi);
  }
  infoText(text, 0, static_cast<int>(canvasHeight) - textHeight(text), true, RGB(255, 255, 255));
  return 1;
}

// Averages each pair's spectrum over the selected time-frequency window and draws a line where the
// size of the mean reaches linkThreshold. The walk ends at maxLinks, so with more qualifying pairs
// the first in row order are shown, not the strongest.
int CStaticSpctmCCCountmap02Coherence::links(int type, bool bySign) {
  if (!memDC || !spctmDraw || !checkCurrentTrial()) return 0;
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  if (!data || !data->spctmCC) return 0;
  if (bySign && trial->getTotalChannel() <= 0) return 0;
  // The negated comparison also catches a NaN. This correction and the one of maxLinks are written
  // back to the members, so the host sees the values in use.
  if (!(linkThreshold >= 0.0)) linkThreshold = 0.0;
  if (maxLinks <= 0) maxLinks = 1;
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  data->getTrialSpctmSelectTime(t0, t1);
  data->getTrialSpctmSelectFreq(f0, f1);
  // Both ends of the window are included: frequencies 4 to 6 and times 10 to 19 give 3 * 10 = 30
  // points. An inverted window can give zero or less and is refused before the division.
  const INT64 n = (f1 - f0 + 1) * (t1 - t0 + 1);
  if (n <= 0) return 0;
  linkCount = 0;
  CPen* old = memDC->SelectObject(&penLink);
  // The mirroring is read from the host's flag here, whereas sensors, labels and patches get it as
  // an argument. Within one paint both come from radiology(), so lines and circles meet.
  const bool mirror = radiology();
  const INT64 channels = trial->getTotalChannel();
  try {
    for (INT64 j = 0; j < data->actSnsCount && linkCount < maxLinks; ++j) {
      if (!data->spctmCC[j]) continue;
      // Starting past the diagonal visits cell (2, 5) but not (5, 2), and no cell with equal
      // indices.
      for (INT64 i = j + 1; i < data->cxcSnsCount && linkCount < maxLinks; ++i) {
        CSpctmChnChnDataqv& cell = data->spctmCC[j][i];
        INT64 nT = 0, nF = 0;
        double** grid = cell.getSpctmDataPtr(dataKind, &nT, &nF);
        // The window is the same for all pairs, but each grid reports its own size. A grid too
        // short for the last index is skipped, as the sums below read up to and including t1 and
        // f1.
        if (!grid || t1 >= nT || f1 >= nF) continue;
        double sum = 0;
        for (INT64 t = t0; t <= t1; ++t)
          if (grid[t])
            for (INT64 f = f0; f <= f1; ++f) sum += grid[t][f];
        const double m = sum / static_cast<double>(n);
        // Strong negative means count as well: with threshold 0.9 a mean of -0.95 is drawn, in
        // blue when the sign is shown. The negated form drops a NaN mean.
        if (!(std::fabs(m) >= linkThreshold)) continue;
        if (cell.firstChannel < 0 || cell.firstChannel >= channels || cell.secondChannel < 0 ||
            cell.secondChannel >= channels)
          continue;
        CMDChannelqv* a = trial->getChannel(static_cast<int>(cell.firstChannel));
        CMDChannelqv* b = shownChannel(cell.secondChannel, type);
        if (!a || !b) continue;
        if (bySign) memDC->SelectObject(m >= 0 ? &penPositive : &penNegative);
        memDC->MoveTo(screenX(planeX(*a, type), mirror), screenY(planeY(*a, type)));
        memDC->LineTo(screenX(planeX(*b, type), mirror), screenY(planeY(*b, type)));
        ++linkCount;
      }
    }
  } catch (...) {
    mapError = CString("Draw sensor error !");
  }
  memDC->SelectObject(old);
  return 1;
}

int CStaticSpctmCCCountmap02Coherence::drawLinks(int type) { return links(type, false); }
int CStaticSpctmCCCountmap02Coherence::drawLinksBySign(int type) { return links(type, true); }

// The width is typed by the user, so it is held here and the member keeps what was typed; 0 acts
// as 1.
INT64 CStaticSpctmCCCountmap::heldTimeWidth() const { return std::clamp<INT64>(timeWidth, 1, 4096); }
INT64 CStaticSpctmCCCountmap::heldFreqHeight() const { return std::clamp<INT64>(freqHeight, 1, 4096); }

// Each edge is clamped on its own, so a patch at the border is cut off rather than moved. On an
// 800 x 600 canvas a 30 x 30 patch at (790, 20) gets left 790, right 799, bottom 20 and top 0.
// Screen rows grow downwards, so bottom is the larger number.
void CStaticSpctmCCCountmap::patchRect(int x, int y, int& left, int& bottom, int& right, int& top) const {
  // The patch stands on its sensor: its lower edge at the sensor's screen row, whichever way
  // the map is turned, so that the patch and the sensor circle meet.
  const int W = static_cast<int>(std::max<INT64>(1, canvasWidth)), H = static_cast<int>(std::max<INT64>(1, canvasHeight));
  left = std::clamp(x, 0, W - 1);
  right = std::clamp(static_cast<int>(x + heldTimeWidth()), 0, W - 1);
  bottom = std::clamp(y, 0, H - 1);
  top = std::clamp(static_cast<int>(y - heldFreqHeight()), 0, H - 1);
}

int CStaticSpctmCCCountmap04Patch::patches(int type, bool mirror) {
  if (!spctmDraw || !memDC || !checkCurrentTrial()) return 0;
  // Clears the whole canvas, so patches must come before circles, labels and texts.
  memDC->FillSolidRect(0, 0, static_cast<int>(canvasWidth), static_cast<int>(canvasHeight), RGB(0, 0, 0));
  forShownChannels(type, [&](INT64, CSpctmChnChnDataqv& cell, CMDChannelqv& ch) {
    // Takes the position without clamping it to the canvas, unlike the circles. A patch lying
    // wholly outside then collapses at the edge instead of appearing there in full size.
    const int x = heldInt(std::trunc(planeToScreenX(planeX(ch, type), mirror)), -kFar, kFar);
    const int y = heldInt(std::trunc(planeToScreenY(planeY(ch, type))), -kFar, kFar);
    int left = 0, bottom = 0, right = 0, top = 0;
    patchRect(x, y, left, bottom, right, top);
    spctmDraw->showSpctmContourMap(memDC, left, bottom, right, top, &cell, dataClass, dataKind);
    return true;
  });
  return 1;
}

int CStaticSpctmCCCountmap04Patch::drawPatches(int type) { return patches(type, false); }
int CStaticSpctmCCCountmap04Patch::drawPatchesRadiology(int type) { return patches(type, true); }

// Runs the drawer's fit for each shown pair and joins the results into one colour range for all
// patches. Peaks of (-3, 5) and (-1, 8) give a threshold of 1 and a maximum of 8: the smallest
// size of the minima and the largest of the maxima. If no pair can be fitted, both become 0.
int CStaticSpctmCCCountmap::autoFitColorRange(int type) {
  if (!spctmDraw || !checkCurrentTrial() || !getCurrentClassData()) return 0;
  bool any = false;
  double lo = 0, hi = 0;
  forShownChannels(type, [&](INT64, CSpctmChnChnDataqv& cell, CMDChannelqv& ch) {
    const int x = heldInt(std::trunc(planeToScreenX(planeX(ch, type), false)), -kFar, kFar);
    const int y = heldInt(std::trunc(planeToScreenY(planeY(ch, type))), -kFar, kFar);
    int left = 0, bottom = 0, right = 0, top = 0;
    patchRect(x, y, left, bottom, right, top);
    if (spctmDraw->autoFitStdViewRng4CrntShowCxC(left, bottom, right, top, &cell, dataClass, dataKind)) {
      // The fit leaves its peaks in the drawer, where the next pair's fit may replace them, so
      // they are read at once.
      const double l = std::fabs(spctmDraw->m_peakMin), h = std::fabs(spctmDraw->m_peakMax);
      lo = any ? std::min(lo, l) : l;
      hi = any ? std::max(hi, h) : h;
      any = true;
    }
    return true;
  });
  spctmDraw->m_stdThreshold = any ? lo : 0.0;
  spctmDraw->m_stdMax = any ? hi : 0.0;
  return 1;
}

// Tests the point against the same clamped positions at which the circles were drawn. The first
// hit in cell order wins where sensors overlap. A hit updates the class data, the trial's current
// channel and the names shown in the texts, then asks for a repaint.
int CStaticSpctmCCCountmap::pick(CPoint p, bool setMain, int type, bool mirror) {
  if (!sensorSizePtr) return 1;
  if (!checkCurrentTrial()) return 0;
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  if (!data) return 0;
  const int s = std::clamp(*sensorSizePtr, 0, 1000);
  int picked = 0;
  forShownChannels(type, [&](INT64 i, CSpctmChnChnDataqv& cell, CMDChannelqv& ch) {
    const int x = screenX(planeX(ch, type), mirror), y = screenY(planeY(ch, type));
    // The area is a square with its borders excluded: size 10 around x = 100 accepts 91 to 109,
    // and size 0 accepts nothing.
    if (!(x - s < p.x && p.x < x + s && y - s < p.y && p.y < y + s)) return true;
    data->cxcSns = i;
    // The column index also serves as the row index here. It is held to the last row, since there
    // may be fewer rows than columns.
    if (setMain) data->actSns = std::min(i, data->actSnsCount - 1);
    trial->setCurrentChannel(static_cast<int>(cell.secondChannel));
    selChannelName = ch.getSensorTypeName();
    selClassName = data->name;
    picked = 1;
    return false;
  });
  if (picked && GetSafeHwnd()) Invalidate(FALSE);
  return picked;
}

int CStaticSpctmCCCountmap::selectSensorAtPoint(CPoint point, bool setMain, int type) {
  return pick(point, setMain, type, false);
}

int CStaticSpctmCCCountmap::selectSensorAtPointRadiology(CPoint point, bool setMain, int type) {
  return pick(point, setMain, type, true);
}

// Keeps the text for lastMapError and writes it into the memory picture, which paintTo copies even
// after a failed drawing.
void CStaticSpctmCCCountmap::paintFailure(const CString& text) {
  mapError = text;
  if (memDC) {
    memDC->SetBkMode(TRANSPARENT);
    memDC->SetTextColor(RGB(255, 0, 0));
    memDC->TextOut(2, 2, text);
  }
}

// Returns 0 when no map could be drawn, perhaps with a failure text in the picture, and 1 once the
// map kind was drawn, even if a step in it failed.
int CStaticSpctmCCCountmapqv::drawToMemory(CDC* dc, CRect client) {
  if (!dc || !checkCurrentTrial() || !spctmDraw || !spctmDraw->setDrawMEGData(dataSets)) return 0;
  mapError.Empty();
  // Takes the drawer's trial, so that sensor positions and spectra come from the same one.
  trial = spctmDraw->m_crntTrial;
  // The canvas size is fixed when the bitmap is made. A client of another size is still drawn at
  // the old size until the picture is released.
  if (!memBitmap || !memDC) {
    releaseMemory();
    if (client.Width() <= 0 || client.Height() <= 0) return 0;
    memBitmap = new CBitmap;
    // Made from the window's DC, not from the memory DC: a new memory DC holds a monochrome
    // bitmap, and one compatible with it would have no colours.
    memBitmap->CreateCompatibleBitmap(dc, client.Width(), client.Height());
    memDC = new CDC;
    memDC->CreateCompatibleDC(dc);
    memDC->SelectObject(memBitmap);
    canvasWidth = client.Width();
    canvasHeight = client.Height();
  }
  const int W = static_cast<int>(canvasWidth), H = static_cast<int>(canvasHeight);
  memDC->FillSolidRect(0, 0, W, H, backColor);
  // Tested before checkSensorPlane2D, which answers a wrong type with a message box.
  if (channelType != 0 && channelType != 1) {
    paintFailure(CString("Contourmap Channel Type Error!?"));
    return 0;
  }
  {
    // The plane of a trial the host has not laid out (the current trial changed since it was
    // shown). Its questions take the answer No and its messages stay out of the paint: a box
    // opened by a paint would open again with every paint behind it. A plane still not laid
    // out is said in the picture below.
    CHeldMessages held;
    checkSensorPlane2D(channelType);
  }
  // The scales of the channel type's own plane.
  const CTrialSensorLayout layout = trial->getSensorLayout();
  const CContourMap2DInfoqv& ext = channelType == 1 ? layout.eegExtent : layout.megExtent;
  const double rx = ext.xMax2D - ext.xMin2D, ry = ext.yMax2D - ext.yMin2D;
  const bool laidOut = channelType == 1 ? trial->isEegElectrod2dPlaneDone() : trial->isMegSnsr2dPlaneDone();
  // The negated comparisons reject a NaN extent as well as one below 1, and isfinite an endless
  // one, so the divisions below give usable scales.
  if (!laidOut || !(rx >= 1.0) || !(ry >= 1.0) || !std::isfinite(rx) || !std::isfinite(ry)) {
    paintFailure(CString("sensor location error!"));
    return 0;
  }
  // What the margin leaves is spread over the plane's extent: (800 - 120) / 340 gives 2 pixels per
  // unit. This must precede all drawing, since the screen positions are computed from these
  // members.
  scaleX = static_cast<double>(canvasWidth - margin) / rx;
  scaleY = static_cast<double>(canvasHeight - margin) / ry;
  const bool mirror = radiology();
  const int type = channelType;
  if (mapKind == 0) {
    if (linkColorBySign) drawLinksBySign(type);
    else drawLinks(type);
    sensors(type, mirror);
    labels(type, mirror);
    if (showInfo) {
      drawSelectedChannelName();
      drawLinkInfo();
      if (CSpctmTrlCCDataqv* data = getCurrentClassData()) {
        CString text;
        text.Format("%s; Link:%I64d->%I64d", data->name, maxLinks, linkCount);
        const int oldMode = memDC->SetBkMode(TRANSPARENT);
        CFont* oldFont = memDC->SelectObject(textFont);
        // Red warns that the limit was reached and further links may have been left out.
        const COLORREF oldText = memDC->SetTextColor(linkCount >= maxLinks ? RGB(255, 0, 0) : textColor);
        memDC->TextOut(client.right - memDC->GetTextExtent(text).cx, 0, text);
        memDC->SetTextColor(oldText);
        memDC->SelectObject(oldFont);
        memDC->SetBkMode(oldMode);
      }
    }
  } else if (mapKind == 1) {
    patches(type, mirror);
    sensors(type, mirror);
    labels(type, mirror);
    if (showScaleBar && spctmDraw) {
      // The horizontal bar takes the lowest 20 rows. The vertical ones are 30 pixels wide and end
      // 60 before the right edge, at 710 to 740 in a client 800 wide.
      if (spctmDraw->m_colorScaleHorizontal)
        spctmDraw->drawSpctmColorScaleStdHrz(memDC, CRect(client.left, client.bottom - 20, client.right, client.bottom),
                                             dataClass, dataKind, 20);
      else if (spctmDraw->m_stdDisplay)
        spctmDraw->drawSpctmColorScaleStdVtc(memDC, CRect(client.right - 90, client.top, client.right - 60, client.bottom),
                                             dataClass, dataKind, 20);
      else
        spctmDraw->drawSpctmColorScalePro(memDC, CRect(client.right - 90, client.top, client.right - 60, client.bottom),
                                          dataClass, dataKind, 20);
    }
    if (showInfo) {
      drawSelectedChannelName();
      drawPatchInfo();
    }
  } else if (mapKind == 2) {
    drawContourMap();
  }
  // Written last, so that the failure of a step above stands on top of whatever was drawn.
  if (!mapError.IsEmpty()) paintFailure(mapError);
  return 1;
}

// Moves the begin indices in the shared drawer, so whatever reads that drawer's window sees the
// change. With 100 time points and a step of 10, the right key takes 95 to 99, not 105. Up raises
// the frequency. Other keys return 0.
int CStaticSpctmCCCountmapqv::moveWindowByKey(UINT key) {
  if (!spctmDraw) return 0;
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  if (!data) return 0;
  const INT64 T = data->getTrialSpctmTimePt(), F = data->getTrialSpctmFreqPt();
  if (T <= 0 || F <= 0) return 0;
  const INT64 sx = std::clamp<INT64>(stepX, 0, T), sy = std::clamp<INT64>(stepY, 0, F);
  INT64& t = spctmDraw->m_beginTimeIdx;
  INT64& f = spctmDraw->m_beginFreqIdx;
  // Begin indices left from larger data are brought into range before the step, and this holds
  // even if the key turns out not to be one of ours.
  t = std::clamp<INT64>(t, 0, T - 1);
  f = std::clamp<INT64>(f, 0, F - 1);
  if (key == VK_LEFT || key == VK_NUMPAD4) t = std::max<INT64>(t - sx, 0);
  else if (key == VK_RIGHT || key == VK_NUMPAD6) t = std::min<INT64>(t + sx, T - 1);
  else if (key == VK_UP || key == VK_NUMPAD8) f = std::min<INT64>(f + sy, F - 1);
  else if (key == VK_DOWN || key == VK_NUMPAD2) f = std::max<INT64>(f - sy, 0);
  else return 0;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return 1;
}

// Arrow keys are taken here because a dialog would otherwise use them to move the focus before
// they reach the control. The message is still passed on afterwards.
BOOL CStaticSpctmCCCountmapqv::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && pMsg->message == WM_KEYDOWN) {
    const UINT key = static_cast<UINT>(pMsg->wParam);
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) moveWindowByKey(key);
  }
  return CStaticSpctmCCCountmap07Lines::PreTranslateMessage(pMsg);
}

// Handles just the keypad digits; the arrows were dealt with in PreTranslateMessage, and taking
// them here too would move the window twice per press.
LRESULT CStaticSpctmCCCountmapqv::OnKeyDown(WPARAM key, LPARAM flags) {
  const UINT k = static_cast<UINT>(key);
  if (k == VK_NUMPAD4 || k == VK_NUMPAD6 || k == VK_NUMPAD8 || k == VK_NUMPAD2) moveWindowByKey(k);
  return DefWindowProc(WM_KEYDOWN, key, flags);
}

// The processing test comes before drawToMemory, so data being rebuilt is not touched. Both
// notices go straight to the window and leave the memory picture alone.
void CStaticSpctmCCCountmapqv::paintTo(CDC& dc, CRect client) {
  if (!checkCurrentTrial()) {
    dc.TextOut(10, 10, CString("No MEG data"));
    return;
  }
  if (dataset && dataset->getProcessing()) {
    dc.TextOut(10, 10, CString("MEG data processing in progress..."));
    return;
  }
  // The picture is copied whether drawing succeeded or not, because a failure is written into it.
  // Without a memory DC nothing is copied.
  if (drawToMemory(&dc, client) == 1 && memDC)
    dc.BitBlt(0, 0, client.Width(), client.Height(), memDC, 0, 0, SRCCOPY);
  else if (memDC)
    dc.BitBlt(0, 0, client.Width(), client.Height(), memDC, 0, 0, SRCCOPY);
}

// CPaintDC must be constructed even when there is nothing to show: it validates the update region,
// and without that Windows would keep sending WM_PAINT.
void CStaticSpctmCCCountmapqv::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  paintTo(dc, r);
}

BEGIN_MESSAGE_MAP(CStaticSpctmCCCountmapqv, CStaticSpctmCCCountmap07Lines)
  ON_WM_PAINT()
  ON_MESSAGE(WM_KEYDOWN, &CStaticSpctmCCCountmapqv::OnKeyDown)
END_MESSAGE_MAP()
