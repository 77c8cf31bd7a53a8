// CStatOneWaveDisease to CStatOneWaveDiseaseqv: the plot of a wave sample's working samples in
// its setup dialog: the curve, a time axis, an amplitude axis in fT or pT, a legend with the
// channel name and a mouse-selected stretch. It renders into an off-screen image and copies that
// to the screen.
#pragma once

#include "afxui/Controls.h"

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

class CBitmap;
class CDC;
class CKbMeWaveSampleqv;

class CStatOneWaveDisease : public CStatic {
  DECLARE_DYNAMIC(CStatOneWaveDisease)
 public:
  CStatOneWaveDisease() = default;
  CStatOneWaveDisease(const CStatOneWaveDisease&) = delete;
  CStatOneWaveDisease& operator=(const CStatOneWaveDisease&) = delete;
  ~CStatOneWaveDisease() override;

  int centreY = 20;   // y of amplitude 0
  int bottomY = 40;   // lower end of the amplitude axis
  int leftX = 20;     // x of the first shown sample and of the amplitude axis
  int legendX = 100;  // where the legend line starts
  int plotWidth = 60;
  int legendLength = 20;
  INT64 firstSample = 0;
  INT64 selectStart = 0;
  INT64 selectEnd = 1;
  double pixelsPerSample = 1.0;
  double pixelsPerUnit = 1.0;  // pixels per amplitude unit (fT)
  int timeTicks = 10;
  int amplitudeTicks = 10;
  int tickLength = 6;
  COLORREF background = RGB(255, 255, 255);
  int relayout = 0;  // 1: lay out again before the next drawing
  CKbMeWaveSampleqv* item = nullptr;  // not owned

  CBitmap* memoBitmap = nullptr;  // owned; made on first drawing with the client size
  CDC* memoDC = nullptr;          // owned
  CSize memoSize;                 // the client size the image was made for
};

class CStatOneWaveDiseaseqv : public CStatOneWaveDisease {
  DECLARE_DYNAMIC(CStatOneWaveDiseaseqv)
 public:
  CStatOneWaveDiseaseqv() = default;
  ~CStatOneWaveDiseaseqv() override = default;

  // Lays the plot out for a client area of width x height; 0 without an item or samples.
  int layoutPlot(int width, int height);
  // Lays out for the control's client area and invalidates it; 0 when the layout fails.
  int layoutPlot();
  // Draws the plot into dc over a client area of width x height (what a paint copies to the screen).
  int drawPlot(CDC* dc, int width, int height);
  // Drops the off-screen image (the owner does so when it resizes the plot); 1.
  int cleanMemoDraw();

  // The sample under x of the control.
  INT64 sampleAt(int x) const;
  // The last sample the plot width shows.
  INT64 lastVisibleSample() const;
  // The texts the plot writes: the start and end of the time axis, the amplitude axis's top,
  // centre and bottom labels, and the selection's start, end and length.
  void axisLabels(CString& start, CString& end, CString& top, CString& zero, CString& bottom) const;
  CString selectionText() const;
  // Selection by the mouse, in the control's coordinates: a press starts a one-sample
  // selection (focus and capture to the plot), a move extends it to the right, a release ends it
  // (the capture is released). Points off the plot change no selection. Each returns 1.
  int selectPress(CPoint point);
  int selectMove(CPoint point);
  int selectRelease(CPoint point);

 protected:
  afx_msg void OnPaint();
  // While the plot holds the mouse (after selectPress), the drag and the release come here.
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool overPlot(CPoint point);
  // The selection end becomes the sample under point, never before the start.
  void dragTo(CPoint point);
  int sampleX(INT64 sample) const;
  void drawAxes(CDC* dc);
  void drawSelection(CDC* dc, int width, int height);
};
