// The virtual sensor wave drawer's settings, binding, small accessors and archive.
#include "display/virtual_wave/DrawVirtSnsWave.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include <algorithm>
#include <cmath>

// Sets up the default pens and font, ties the drawer to the current wave set, and stores or loads
// its settings. The accessors that need a wave set call bind() first, which validates the settings
// and then walks from list to dataset, trial and wave set; they return 0 when that walk ends
// early. Loading runs the same validation, so scale and steps are in range before anything divides
// by them. One routine both writes and reads the current archive version, so the order of its
// calls is the file layout.
CDrawVirtSnsWave::CDrawVirtSnsWave() {
  struct PenDefault {
    int style, width;
    COLORREF colour;
  };
  // Entries follow the order of the table in pen(), so both must change together. Colours are
  // COLORREF values with red in the low byte: entry 6, penCurrent, is 0x0000FF, a red line three
  // pixels wide.
  static const PenDefault defaults[kPens] = {
      {PS_SOLID, 1, 0x00FF00}, {PS_SOLID, 1, 0xFF0000}, {PS_SOLID, 1, 0x00FF7D}, {PS_SOLID, 1, 0x00FFFF},
      {PS_SOLID, 1, 0xFF007D}, {PS_SOLID, 1, 0xFF00FF}, {PS_SOLID, 3, 0x0000FF}, {PS_SOLID, 1, 0x000000},
      {PS_SOLID, 1, 0x8515C7}, {PS_SOLID, 1, 0x2C7DFF}, {PS_DOT, 1, 0xF87450},   {PS_SOLID, 1, 0xF87428},
      {PS_SOLID, 1, 0x0000FF}, {PS_SOLID, 1, 0x1414FF},
  };
  for (int i = 0; i < kPens; ++i) pen(i)->CreatePen(defaults[i].style, defaults[i].width, defaults[i].colour);
  // The size is in tenths of a point, so 80 is an 8 point font.
  font.CreatePointFont(80, "Arial");
}

CPen* CDrawVirtSnsWave::pen(int i) {
  // This order is also the order of the pens in the archive. Moving an entry would load stored
  // pens into the wrong members.
  CPen* pens[kPens] = {&penGroup1,   &penGroup2,   &penQuadrant1, &penQuadrant2, &penQuadrant3,
                       &penQuadrant4, &penCurrent,  &penWave,      &penSpare1,    &penBaseLine,
                       &penGridMinor, &penGridMajor, &penSpare2,    &penOutline};
  return i >= 0 && i < kPens ? pens[i] : nullptr;
}

int CDrawVirtSnsWave::bind() {
  // The settings are public and can be written directly, so they are checked on each binding;
  // callers may then divide by pixelsPerSample.
  validateSettings();
  // A link that is missing clears the ones after it, so that nothing is drawn from a dataset
  // or trial that may be gone.
  dataSet = dataSetList ? dataSetList->getSessionData(-1) : nullptr;
  trial = dataSet ? dataSet->getTrialqv(-1) : nullptr;
  waveSet = trial ? trial->getFaceVirtChnlWave(waveSetIndex, 0) : nullptr;
  return waveSet ? 1 : 0;
}

int CDrawVirtSnsWave::setDrawMEGData(CArrayMEDataSetqv* list) {
  dataSetList = list;
  return bind();
}

int CDrawVirtSnsWave::updateMEGData() { return bind(); }

INT64 CDrawVirtSnsWave::getCurrentDrawChannelNo() { return bind() ? waveSet->getNumShowSns() : 0; }

int CDrawVirtSnsWave::showChannel(CString name) { return bind() ? waveSet->showChannel(name) : 0; }

int CDrawVirtSnsWave::setDisplayColumn(int n) {
  columnCount = std::clamp(n, 1, kMaxColumns);
  return columnCount;
}

int CDrawVirtSnsWave::setOverlayType(int t) {
  // The stored and returned value is 0 to 2, while getOverlayType reports it plus one.
  overlayType = std::clamp(t, 0, 2);
  return overlayType;
}

int CDrawVirtSnsWave::setDrawBeginSampleIDX(INT64 s) {
  if (!bind()) return 0;
  drawBeginSample = std::max<INT64>(s, 0);
  const INT64 n = waveSet->getMaxSample(0);
  // Past the end the last sample is used: 5000 with 3000 samples becomes 2999. With no samples n -
  // 1 is -1, which the inner limit turns into 0.
  if (drawBeginSample >= n) drawBeginSample = std::max<INT64>(n - 1, 0);
  return static_cast<int>(drawBeginSample);
}

INT64 CDrawVirtSnsWave::addDrawBeginSampleIDXTime(INT64 dx) {
  if (!bind()) return 0;
  // Pixels become samples by dividing by the scale: 50 pixels at 0.5 pixels per sample are 100
  // samples.
  INT64 step = static_cast<INT64>(static_cast<double>(dx) / pixelsPerSample);
  // Zoomed in, a small move truncates to nothing: 3 pixels at scale 10 give 0.3, then 0. One
  // sample in the direction of dx keeps the view moving.
  if (step == 0 && dx != 0) step = dx > 0 ? 1 : -1;
  // The upper limit comes first and the zero limit last, so a wave set without samples ends at 0
  // and not at -1.
  INT64 begin = std::min(drawBeginSample + step, waveSet->getMaxSample(0) - 1);
  drawBeginSample = std::max<INT64>(begin, 0);
  return drawBeginSample;
}

INT64 CDrawVirtSnsWave::addBaseLineY(INT64 dy) {
  baseLineY += dy;
  return baseLineY;
}

int CDrawVirtSnsWave::setChannelNameOffSet(CDC* dc, RECT r) {
  if (!dc || !bind()) return 0;
  CFont* old = dc->SelectObject(&font);
  const CSize size = dc->GetTextExtent(waveSet->getLongestChannelName());
  dc->SelectObject(old);
  // The name column takes the text width, but at most a quarter of the rectangle and at least 6.
  // For a 260 pixel name, a width of 800 gives 200 and a width of 1600 gives 260.
  nameWidth = std::max<INT64>(std::min<INT64>((r.right - r.left) / 4, size.cx), 6);
  topMargin = size.cy;
  nameTextSize = CSize(static_cast<int>(nameWidth), size.cy);
  return 1;
}

int CDrawVirtSnsWave::get2GrpXYv(RECT r, int& x, int& y1, int& y2) const {
  const double h = r.bottom - r.top;
  x = r.left;
  // The baselines are the middles of two equal bands, counted from 0 without r.top: a height of
  // 400 gives 100 and 300.
  y1 = static_cast<int>(h * 0.25);
  y2 = static_cast<int>(h * 0.75);
  return 1;
}

int CDrawVirtSnsWave::get4GrpXYv(RECT r, int& x, int& y1, int& y2, int& y3, int& y4) const {
  const double h = r.bottom - r.top;
  x = r.left;
  // Middles of four equal bands, also counted from 0: a height of 400 gives 50, 150, 250 and 350.
  y1 = static_cast<int>(h * 0.125);
  y2 = static_cast<int>(h * 0.375);
  y3 = static_cast<int>(h * 0.625);
  y4 = static_cast<int>(h * 0.875);
  return 1;
}

int CDrawVirtSnsWave::setupFont() { return afxui::chooseFontAndColour(font, textColor); }

int CDrawVirtSnsWave::validateSettings() {
  int sound = 1;
  auto fix = [&sound](auto& value, auto low, auto high) {
    using T = std::decay_t<decltype(value)>;
    // The limits are converted to the setting's own type first, so one helper serves the 32-bit,
    // 64-bit and floating point settings.
    const T v = std::clamp<T>(value, static_cast<T>(low), static_cast<T>(high));
    if (v != value) sound = 0;
    value = v;
  };
  fix(columnCount, 1, kMaxColumns);
  fix(overlayType, 0, 2);
  fix(maxShownWaves, 1, 1 << 20);
  // drawGrid advances by gridStep, so a step of 0 would never reach the far edge.
  fix(gridStep, 1, INT64{1} << 30);
  // A span of 0 is allowed and makes each grid line a major one.
  fix(gridMajorSpan, 0, INT64{1} << 30);
  fix(rowsPerColumn, 1, 1 << 20);
  fix(valueWidth, 0, 1 << 20);
  fix(nameWidth, 0, INT64{1} << 20);
  fix(columnGap, 0, INT64{1} << 20);
  fix(topMargin, 0, INT64{1} << 20);
  fix(bottomMargin, 0, INT64{1} << 20);
  // Up to this limit a sample number converts to double without rounding.
  fix(drawBeginSample, 0, INT64{1} << 52);
  // The scale divides and is inverted into a sample step: a positive finite value within a
  // range whose inverse fits the step.
  if (!std::isfinite(pixelsPerSample) || !(pixelsPerSample > 0)) {
    pixelsPerSample = 1.0;
    sound = 0;
  }
  // This has to follow the reset above: clamping leaves a NaN as it is, and would turn a negative
  // scale into 1e-7 instead of 1.0.
  fix(pixelsPerSample, 1e-7, 1e4);
  return sound;
}

namespace {

// Colour, style, width and the second width word.
void exchangePen(CArchive& ar, CPen& pen) {
  LOGPEN p;
  pen.GetLogPen(&p);
  DWORD colour = p.lopnColor;
  UINT style = p.lopnStyle;
  INT32 width = p.lopnWidth.x;
  // The pen width is a POINT of which GDI uses only x; y is carried along because the archive
  // record has a word for it.
  INT32 width2 = p.lopnWidth.y;
  exchange(ar, colour);
  exchange(ar, style);
  exchange(ar, width);
  exchange(ar, width2);
  if (ar.IsLoading()) {
    p.lopnColor = colour;
    p.lopnStyle = style;
    p.lopnWidth = POINT{width, width2};
    pen.CreatePenIndirect(&p);
  }
}

// The flag, then (flag 1) the logical font: five int32, eight bytes, 32 UTF-16 units.
void exchangeFont(CArchive& ar, CFont& font) {
  LOGFONT f;
  // When storing, the flag tells whether the font could be described. A flag of 0 ends the record,
  // and loading such a record keeps the present font.
  INT32 flag = ar.IsStoring() ? (font.GetLogFont(&f) ? 1 : 0) : 0;
  exchange(ar, flag);
  if (!flag) return;
  exchange(ar, {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight});
  exchange(ar, {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision, &f.lfClipPrecision,
                &f.lfQuality, &f.lfPitchAndFamily});
  if (ar.IsStoring()) {
    ar.WriteArray(f.lfFaceName, LF_FACESIZE);
  } else {
    ar.ReadArray(f.lfFaceName, LF_FACESIZE);
    // The name is read as a full array that may hold no terminator, so the last unit is forced to
    // zero before the font is created.
    f.lfFaceName[LF_FACESIZE - 1] = 0;
    font.CreateFontIndirect(&f);
  }
}

}  // namespace

int CDrawVirtSnsWave09File::serialize20190809(CArchive& ar) {
  exchange(ar, {&autoColumns, &reservedA, &displayMode});
  exchange(ar, {&backColor, &textBackColor, &textColor});
  exchange(ar, reservedB);
  exchange(ar, {&reservedC, &maxShownWaves, &shownWaveCount, &reservedD, &centreBaseLineOnce, &drawTimeGrid,
                &drawAmplitudeGrid, &drawBaseLine, &drawChannelName, &drawDataValue, &drawMarksOnSelect,
                &highlightCurrent, &sharePen});
  exchange(ar, {&viewSampleCount, &drawBeginSample, &drawEndSample, &selectX1, &selectX2, &gridStep, &gridMajorSpan,
                &columnGap, &bottomMargin, &nameWidth, &topMargin, &baseLineY});
  exchange(ar, pixelsPerSample);
  exchange(ar, samplesPerPixel);
  exchange(ar, {&groupPenMode, &columnCount, &reservedE, &rowsPerColumn, &columnWidth, &rowHeight, &valueWidth,
                &overlayType, &reservedF, &drawOutlines, &measureWindowMode, &fastBufferDraw});
  // The pens carry no index or count in the archive, so changing kPens or their order changes the
  // format.
  for (int i = 0; i < kPens; ++i) exchangePen(ar, *pen(i));
  exchangeFont(ar, font);
  return 1;
}

int CDrawVirtSnsWave09File::serialize20120214(CArchive& ar) {
  // The older layout has its own field order and no pens or font. Settings it does not list keep
  // the values they had before loading.
  exchange(ar, {&reservedA, &displayMode});
  exchange(ar, {&textBackColor, &textColor});
  exchange(ar, {&columnGap, &bottomMargin, &nameWidth, &topMargin, &baseLineY, &selectX1, &selectX2, &gridStep,
                &gridMajorSpan});
  exchange(ar, {&columnCount, &reservedE});
  exchange(ar, drawBeginSample);
  exchange(ar, pixelsPerSample);
  exchange(ar, {&drawBaseLine, &drawChannelName, &centreBaseLineOnce});
  return 1;
}

int CDrawVirtSnsWave09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tag and version come first, so that a reader can refuse the data before any setting has
    // changed.
    ar << CString("VIRTSNSWAVEDRAW") << static_cast<INT32>(kVersion);
    serialize20190809(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTSNSWAVEDRAW")) {
    AfxMessageBox("Virtual sensor wave draw file is corrupted or wrong!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // Values read are brought back into their ranges before they divide anything.
  if (version == 20190809) return serialize20190809(ar), validateSettings(), 1;
  // Validation may correct loaded values, but its result is dropped: an archive with values out of
  // range still loads and returns 1.
  if (version == 20120214) return serialize20120214(ar), validateSettings(), 1;
  AfxMessageBox("Virtual wave draw file format!!?");
  return 0;
}
