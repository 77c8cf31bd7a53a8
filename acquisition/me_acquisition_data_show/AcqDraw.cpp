// The shared state of the trace display and its base operations.
#include "acquisition/me_acquisition_data_show/AcqDraw.h"

#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// a + b held within the int64 range (a stored left edge may be anything a file held).
INT64 heldSum(INT64 a, INT64 b) {
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // limit was passed.
  INT64 s = 0;
  if (__builtin_add_overflow(a, b, &s)) return b > 0 ? std::numeric_limits<INT64>::max() : std::numeric_limits<INT64>::min();
  return s;
}

// The left-edge sample held inside a trial of n samples; 0 for an empty trial, so that no
// drawing starts at a sample the trial does not hold.
INT64 heldInTrial(INT64 sample, INT64 n) {
  // The upper limit goes first: with n = 0 a sample of 5 becomes -1 and then 0. In a trial of 200
  // samples, 500 becomes 199.
  if (sample >= n) sample = n - 1;
  return sample < 0 ? 0 : sample;
}

// Values beyond 32 bits stop at the nearest limit instead of wrapping to an unrelated coordinate.
INT32 heldInt(INT64 v) {
  return static_cast<INT32>(std::clamp<INT64>(v, std::numeric_limits<INT32>::min(), std::numeric_limits<INT32>::max()));
}

}  // namespace

CAcqDraw::CAcqDraw() {
  penCurrentChnl.CreatePen(PS_SOLID, 1, RGB(255, 65, 0));
  penGoodChnl.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  penBadChnl.CreatePen(PS_SOLID, 1, RGB(199, 21, 133));
  penBaseLine.CreatePen(PS_SOLID, 1, RGB(255, 125, 44));
  penGridMinor.CreatePen(PS_DOT, 1, RGB(80, 116, 248));
  penGridMajor.CreatePen(PS_SOLID, 1, RGB(40, 116, 248));
  penSpare.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  penAxis.CreatePen(PS_SOLID, 1, RGB(255, 20, 20));
  penScaleBar.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  // The size is in tenths of a point, so 100 is 10 points.
  font.CreatePointFont(100, "Arial");
}

CAcqDraw::~CAcqDraw() = default;

// Looks the trial record up on first need and then keeps it; acqEnDdraw clears it. Methods that
// read the trial call this first and give up with 0 when it fails.
bool CAcqDraw::bindTrial() {
  if (!trialRecord && acqData) trialRecord = acqDrawDataLink().getTrialRecord(acqData, -1, 0);
  return acqData && trialRecord;
}

int CAcqDraw::setDrawMEGData(CMeAcqDataqv* data) {
  acqData = data;
  if (!trialRecord && data) bindTrial();
  return trialRecord ? 1 : 0;
}

int CAcqDraw::updateMEGData() {
  if (trialRecord) return 1;
  return bindTrial() ? 1 : 0;
}

// Bad channels count here as long as they are shown, whereas showChannel numbers only the good
// ones.
int CAcqDraw::getCurrentDrawChannelNo() {
  if (!bindTrial()) return 0;
  CAcqDrawDataLink& link = acqDrawDataLink();
  if (!link.hasChannelArray(trialRecord)) return 0;
  int shown = 0;
  const int n = link.getTotalChannel(trialRecord);
  for (int i = 0; i < n; ++i)
    if (link.hasChannel(trialRecord, i) && link.isShowChnl4Alltrials(acqData, i)) ++shown;
  return shown;
}

// The stored order is the position among shown, good channels, not the channel index: with channel
// 1 of 0 to 3 hidden, a match at index 3 gets order 2. Without a match the selection stays as it
// was and the result is still 1.
int CAcqDraw::showChannel(CString name) {
  if (!bindTrial()) return 0;
  CAcqDrawDataLink& link = acqDrawDataLink();
  if (!link.hasChannelArray(trialRecord)) return 0;
  int order = 0;
  const int n = link.getTotalChannel(trialRecord);
  // The walk goes on past a match: with equal names the last one wins.
  for (int i = 0; i < n; ++i) {
    if (!link.hasChannel(trialRecord, i) || !link.isShowChnl4Alltrials(acqData, i) ||
        !link.isGoodChnl4Alltrials(acqData, i))
      continue;
    if (link.showName(trialRecord, i) == name) {
      selectedChannelOrder = order;
      link.setCurntChnlIndx(trialRecord, i);
      link.setShowChnl4Alltrials(acqData, i, 1);
    }
    ++order;
  }
  return 1;
}

int CAcqDraw::setupFont() { return afxui::chooseFontAndColour(font, textColor); }

int CAcqDraw::setDisplayColumn(int n) {
  displayColumn = std::clamp(n, 1, kMaxColumns);
  return displayColumn;
}

int CAcqDraw::setOverlayType(int type) {
  overlayType = std::clamp(type, 0, 2);
  return overlayType;
}

// A negative argument converts to a large unsigned value, so the single comparison refuses it too.
int CAcqDraw::setDisplayMode(unsigned mode) {
  if (mode > 2) {
    AfxMessageBox("Set wrong display mode!");
    return 0;
  }
  displayMode = static_cast<INT32>(mode);
  return 1;
}

INT64 CAcqDraw::addDrawBeginSampleIDXTime(INT64 pixels) {
  if (!bindTrial()) return 0;
  // Truncated toward zero; a scale that is not a positive number moves by single samples.
  const double q = pixelsPerSample > 0 ? static_cast<double>(pixels) / pixelsPerSample : 0.0;
  // Converting a double outside the int64 range is undefined, so huge or infinite quotients are
  // replaced by 2^62 with their sign; heldSum and heldInTrial then bound the final position.
  INT64 samples = std::isfinite(q) && std::fabs(q) < 0x1p62 ? static_cast<INT64>(q) : (q > 0 ? INT64(1) << 62 : -(INT64(1) << 62));
  // Even a tiny movement shifts the view: at 4 pixels per sample, 10 pixels give 2 samples and 3
  // pixels, truncated to 0, still give 1.
  if (samples == 0) samples = pixels > 0 ? 1 : pixels < 0 ? -1 : 0;
  drawBeginSampleIDX =
      heldInTrial(heldSum(drawBeginSampleIDX, samples), acqDrawDataLink().getTotalSample(acqData));
  return drawBeginSampleIDX;
}

int CAcqDraw::setDrawBeginSampleIDX(INT64 sample) {
  if (!bindTrial()) return 0;
  drawBeginSampleIDX = heldInTrial(sample, acqDrawDataLink().getTotalSample(acqData));
  // Only the returned value is narrowed to 32 bits; the member keeps the full position. A result
  // of 0 can also mean that no trial is bound.
  return heldInt(drawBeginSampleIDX);
}

INT64 CAcqDraw::addBaseLineY(INT64 dy) {
  baseLineY = heldSum(baseLineY, dy);
  return baseLineY;
}

COLORREF CAcqDraw::colorHalf(COLORREF c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

COLORREF CAcqDraw::colorHalfS(COLORREF c) {
  // Red as it is, green and blue halved; then dark values turn light and the rest darker.
  const auto flip = [](int v) { return v <= 64 ? 255 - v : v - 65; };
  return RGB(flip(GetRValue(c)), flip(GetGValue(c) / 2), flip(GetBValue(c) / 2));
}

// Style and width carry over from the source pen; only the colour changes.
int CAcqDraw::halfPenColor(CPen& source, CPen& target) {
  LOGPEN lp = source.logPen();
  lp.lopnColor = colorHalfS(lp.lopnColor);
  target.CreatePenIndirect(&lp);
  return 1;
}

// One column per full 60 channels, by integer division: 59 gives 0, which is raised to 1, 119
// gives 1 and 120 gives 2.
int CAcqDraw::checkInitColumn4Chnl(int channels) { return setDisplayColumn(channels / 60); }

int CAcqDraw::setChannelNameOffSet(CDC* dc, CRect) {
  if (!dc || !bindTrial()) return 0;
  CAcqDrawDataLink& link = acqDrawDataLink();
  if (!link.hasChannelArray(trialRecord)) return 0;
  // Text is measured with the font selected in the context, so the display font goes in first and
  // the caller's font is put back afterwards.
  CFont* previous = dc->SelectObject(&font);
  CSize widest(0, 0);
  bool first = true;
  const int n = link.getTotalChannel(trialRecord);
  for (int i = 0; i < n; ++i) {
    if (!link.hasChannel(trialRecord, i) || !link.isShowChnl4Alltrials(acqData, i)) continue;
    const CSize e = dc->GetTextExtent(link.showName(trialRecord, i));
    // One font is used for the whole walk, so the first name's height serves for all.
    if (first) widest.cy = e.cy;
    first = false;
    widest.cx = std::max(widest.cx, e.cx);
  }
  dc->SelectObject(previous);
  nameTextSize = widest;
  topMargin = widest.cy;
  // acqResetDrawPts places the columns by this width, so names have to be measured before
  // positions are laid out.
  nameBarWidth = widest.cx + 3;
  return 1;
}

int CAcqDraw::setDataValueLength(CDC* dc, CRect) {
  if (!dc || !bindTrial()) return 0;
  CAcqDrawDataLink& link = acqDrawDataLink();
  CFont* previous = dc->SelectObject(&font);
  CSize widest(0, 0);
  bool first = true;
  const int n = link.getTotalChannel(trialRecord);
  for (int i = 0; i < n; ++i) {
    if (!link.getChnlShow_PhycVirt(acqData, i)) continue;
    const CSize e = dc->GetTextExtent(link.getSelectDataValueUnitMonit(acqData, i, -1, -1, showPeak));
    if (first) widest.cy = e.cy;
    first = false;
    widest.cx = std::max(widest.cx, e.cx);
  }
  dc->SelectObject(previous);
  dataValueSize = CSize(widest.cx + 6, widest.cy);
  return 1;
}

void CAcqDraw::clearLastPts() {
  // There may be no point array yet; an existing one is reset in place and keeps its size.
  if (!lastPts) return;
  std::fill(lastPts.get(), lastPts.get() + lastPtCount, CAcqDrawLastPt{});
}

int CAcqDraw::acqReady4draw() {
  drawBeginSampleIDX = 0;
  nextDrawSampleIDX = 0;
  drawnAcqRound = 0;
  drawnAcqSamples = 0;
  std::fill(std::begin(drawStartX), std::end(drawStartX), 0);
  std::fill(std::begin(drawReachX), std::end(drawReachX), 0);
  clearLastPts();
  return 1;
}

int CAcqDraw::acqResetDrawPts(int, int withPositions, CRect rect) {
  // The loop below also writes the entry at displayColumn itself, so this keeps the highest index
  // at kMaxColumns - 1.
  if (displayColumn >= kMaxColumns) displayColumn = kMaxColumns - 1;
  for (int i = 0; i <= displayColumn; ++i) {
    // Each column is preceded by its own name bar. With left 0, name bar 40, column 300 and gap
    // 10, the traces start at 40, 390 and 740.
    const INT64 x = withPositions ? INT64(rect.left) + nameBarWidth + i * (nameBarWidth + columnWidth + columnGap) : 0;
    drawStartX[i] = drawReachX[i] = heldInt(x);
  }
  clearLastPts();
  return 1;
}

// Lets go of the data set and trial without deleting them, then resets the drawing progress; a new
// data set must be given before bindTrial can succeed again.
int CAcqDraw::acqEnDdraw() {
  acqData = nullptr;
  trialRecord = nullptr;
  return acqReady4draw();
}
