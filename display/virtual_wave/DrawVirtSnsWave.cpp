// The virtual sensor wave drawer's settings and their archive.
#include "display/virtual_wave/DrawVirtSnsWave.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

CDrawVirtSnsWave::CDrawVirtSnsWave() {
  struct PenDefault {
    int style, width;
    COLORREF colour;
  };
  static const PenDefault defaults[kPens] = {
      {PS_SOLID, 1, 0x00FF00}, {PS_SOLID, 1, 0xFF0000}, {PS_SOLID, 1, 0x00FF7D}, {PS_SOLID, 1, 0x00FFFF},
      {PS_SOLID, 1, 0xFF007D}, {PS_SOLID, 1, 0xFF00FF}, {PS_SOLID, 3, 0x0000FF}, {PS_SOLID, 1, 0x000000},
      {PS_SOLID, 1, 0x8515C7}, {PS_SOLID, 1, 0x2C7DFF}, {PS_DOT, 1, 0xF87450},   {PS_SOLID, 1, 0xF87428},
      {PS_SOLID, 1, 0x0000FF}, {PS_SOLID, 1, 0x1414FF},
  };
  for (int i = 0; i < kPens; ++i) pen(i)->CreatePen(defaults[i].style, defaults[i].width, defaults[i].colour);
  font.CreatePointFont(80, "Arial");
}

CPen* CDrawVirtSnsWave::pen(int i) {
  CPen* pens[kPens] = {&penGroup1,   &penGroup2,   &penQuadrant1, &penQuadrant2, &penQuadrant3,
                       &penQuadrant4, &penCurrent,  &penWave,      &penSpare1,    &penBaseLine,
                       &penGridMinor, &penGridMajor, &penSpare2,    &penOutline};
  return i >= 0 && i < kPens ? pens[i] : nullptr;
}

namespace {

// Colour, style, width and the second width word.
void exchangePen(CArchive& ar, CPen& pen) {
  LOGPEN p;
  pen.GetLogPen(&p);
  DWORD colour = p.lopnColor;
  UINT style = p.lopnStyle;
  INT32 width = p.lopnWidth.x;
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
  for (int i = 0; i < kPens; ++i) exchangePen(ar, *pen(i));
  exchangeFont(ar, font);
  return 1;
}

int CDrawVirtSnsWave09File::serialize20120214(CArchive& ar) {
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
  if (version == 20190809) return serialize20190809(ar);
  if (version == 20120214) return serialize20120214(ar);
  AfxMessageBox("Virtual wave draw file format!!?");
  return 0;
}
