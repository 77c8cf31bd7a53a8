// The multi-wave drawer: the waves of one epoch on a common zero line with axes, scale bars,
// selection band and line notes, and the multiple-waves file (.mwd) that stores it.
#pragma once

#include "afx/Archive.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "display/multi_wave/MultiLineDrawing.h"

class CWaveDataEpochqv;

class CDrawWaveMC : public multi_line_drawing::Frame {
 public:
  CDrawWaveMC();
  CDrawWaveMC(const CDrawWaveMC&) = delete;
  CDrawWaveMC& operator=(const CDrawWaveMC&) = delete;
  // Empties the bound epoch (its waves are deleted).
  ~CDrawWaveMC();

  int cleanWaveShowData();
  int updateWaveShowData();
  double getAmpfT4DrawYid(int pixels) const;
  int hasData2Draw() const;
  // The scales as drawn: finite and within 1e-6..1e6 (the nearest bound otherwise).
  double shownTimeScale() const;
  double shownAmpScale() const;
  // The last visible sample, trunc(waveWidth / timeScale + bgnID).
  INT64 lastVisibleSample() const;

  double timeScale = 1.0;
  int timeTicks = 10, ampTicks = 10;
  CWaveDataEpochqv* epoch = nullptr;
};

class CDrawWaveMC02Prcs : public CDrawWaveMC {
 public:
  int autofit(CRect rect);
  int getMultiWaveSelect4MousePt(CPoint point, INT64& sample);
  int setCorrectSelectPts(INT64 first, INT64 last);
};

class CDrawWaveMC03Bkgrnd : public CDrawWaveMC02Prcs {
 public:
  int drawBaseline(CDC* dc, CRect rect);
  int drawAxis(CDC* dc, CRect rect);
  int drawScaleBars(CDC* dc, CRect rect);
  int drawSelectLine(CDC* dc, CRect rect);

 protected:
  // Time of a sample by the lead wave's time base; 0 without a lead.
  double leadLatencyMs(INT64 sample);
};

class CDrawWaveMC06Show : public CDrawWaveMC03Bkgrnd {
 public:
  int drawWave(CDC* dc, CRect rect);
  int drawLineNote(CDC* dc, CRect rect);
};

class CDrawWaveMC09File : public CDrawWaveMC06Show {
 public:
  // Save dialog, then the archive through a temporary file that replaces the target only when
  // written whole. 1 when saved.
  int saveDrawWaveMc();
  // Open dialog, then the archive; 1 only when the file was read whole (the drawer and its
  // epoch are unchanged otherwise, and the user is told).
  int openFaceAnaDataStd();
  // "DRAWWAVEMC": writes 20221128; reads 20221128 and 20170619 into new objects, checks them and
  // takes them over only when whole.
  int serialize(CArchive& ar);
  // The file operations without their dialogs.
  int saveFile(const CString& path);
  int openFile(const CString& path);
};

class CDrawWaveMCqv : public CDrawWaveMC09File {};
