// CDrawVirtSnsWave, CDrawVirtSnsWave09File and CDrawVirtSnsWaveqv: the virtual sensor wave
// drawer's settings (scales, layout, colours, 14 pens and the font, with their defaults) and
// their archive "VIRTSNSWAVEDRAW", written in version 20190809 and read in 20120214 and
// 20190809. The drawing passes come with the wave viewer.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

class CArchive;
class CArrayMEDataSetqv;
class CFaceVirtChnlWaveqv;
class CMDTrialqv;
class CMEGDataqv;

class CDrawVirtSnsWave {
 public:
  static constexpr int kPens = 14;

  CDrawVirtSnsWave();
  CDrawVirtSnsWave(const CDrawVirtSnsWave&) = delete;
  CDrawVirtSnsWave& operator=(const CDrawVirtSnsWave&) = delete;
  virtual ~CDrawVirtSnsWave() = default;

  // The pens in their archive order.
  CPen* pen(int i);

  CArrayMEDataSetqv* dataSetList = nullptr;  // not owned
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlWaveqv* waveSet = nullptr;
  INT32 waveSetIndex = 0;
  INT32 autoColumns = 0;
  INT32 reservedA = 1;
  INT32 displayMode = 1;  // 0 overlay, 1 columns, 2 both side by side
  CPen penGroup1, penGroup2, penQuadrant1, penQuadrant2, penQuadrant3, penQuadrant4, penCurrent, penWave,
      penSpare1, penBaseLine, penGridMinor, penGridMajor, penSpare2, penOutline;
  COLORREF backColor = 0xFFFFFF;
  COLORREF textBackColor = 0xFFFFFF;
  COLORREF textColor = 0x000000;
  INT32 reservedB = 0;
  CFont font;
  INT32 reservedC = 1;
  INT32 maxShownWaves = 300;
  INT32 shownWaveCount = 0;
  INT32 reservedD = 0;
  INT32 centreBaseLineOnce = 1;
  INT32 drawTimeGrid = 0;
  INT32 drawAmplitudeGrid = 0;
  INT32 drawBaseLine = 1;
  INT32 drawChannelName = 1;
  INT32 drawDataValue = 1;
  INT32 drawMarksOnSelect = 0;
  INT32 highlightCurrent = 1;
  INT32 sharePen = 0;
  INT64 viewSampleCount = 0;
  INT64 drawBeginSample = 0;
  INT64 drawEndSample = 0;
  INT64 selectX1 = 40, selectX2 = 40;
  INT64 gridStep = 20;
  INT64 gridMajorSpan = 100;
  INT64 columnGap = 6;
  INT64 bottomMargin = 20;
  INT64 nameWidth = 40;
  INT64 topMargin = 20;
  INT64 baseLineY = 300;
  double pixelsPerSample = 1.0;
  INT64 samplesPerPixel = 0;
  INT32 groupPenMode = 0;
  INT32 columnCount = 1;
  INT32 reservedE = 30;
  INT32 rowsPerColumn = 1;
  INT32 columnWidth = 10;
  INT32 rowHeight = 10;
  INT32 valueWidth = 0;
  INT32 overlayType = 0;
  INT32 reservedF = 0;
  INT32 drawOutlines = 0;
  INT32 measureWindowMode = 0;
  INT32 fastBufferDraw = 0;
};

class CDrawVirtSnsWave09File : public CDrawVirtSnsWave {
 public:
  static constexpr int kVersion = 20190809;

  CDrawVirtSnsWave09File() = default;
  ~CDrawVirtSnsWave09File() override = default;

  // Storing writes the tag, 20190809 and its body, then flushes; 1. Loading: 1 when a known
  // version was read; 0 with a message for another tag or version.
  int serializeqv(CArchive& ar);

 private:
  int serialize20120214(CArchive& ar);
  int serialize20190809(CArchive& ar);
};

class CDrawVirtSnsWaveqv : public CDrawVirtSnsWave09File {
 public:
  CDrawVirtSnsWaveqv() = default;
  ~CDrawVirtSnsWaveqv() override = default;
};
