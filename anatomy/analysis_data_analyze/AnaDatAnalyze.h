// CAnaDatAnalyze and CAnaDatAnalyze1Measurement: the volume analyser's base (the renderer and
// volume measured, the result-text state) and its measurements on a slice: distance, line
// directions, the angle at a vertex, rectangle and ellipse areas, written to the result window.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CAnaDataqv;
class CAtmDta2DRndqv;
class CDlgMedImagAnalyze;

// String resources of the measurement titles.
inline constexpr UINT IDS_MIA_ANGLE = 13006;
inline constexpr UINT IDS_MIA_DISTANCE = 13007;
inline constexpr UINT IDS_MIA_ANALYSIS_TIME = 13008;
inline constexpr UINT IDS_MIA_ELLIPSE_AREA = 13009;
inline constexpr UINT IDS_MIA_RECT_AREA = 13010;
inline constexpr UINT IDS_MIA_POLYGON_AREA = 13011;

// The kinds of measurement that decide when the result text gets a new header: the
// measurements on a slice, then the voxel counts (the two visible-range forms share one kind).
enum AnaDatAnalysisKind : int {
  kAnalysisNone = 0,
  kAnalysisDistance = 1,
  kAnalysisAngle2Pt = 2,
  kAnalysisAngle3Pt = 3,
  kAnalysisRectArea = 4,
  kAnalysisEllipseArea = 5,
  kAnalysisPolygonArea = 6,
  kAnalysisMk1Slice = 7,
  kAnalysisMk2Slice = 8,
  kAnalysisMk3Slice = 9,
  kAnalysisMksSlice = 10,
  kAnalysisMk1Volume = 11,
  kAnalysisMk2Volume = 12,
  kAnalysisMk3Volume = 13,
  kAnalysisMksVolume = 14,
  kAnalysisVisible = 15,
};

class CAnaDatAnalyze {
 public:
  CAnaDatAnalyze() = default;
  CAnaDatAnalyze(const CAnaDatAnalyze&) = default;
  CAnaDatAnalyze& operator=(const CAnaDatAnalyze&) = default;
  virtual ~CAnaDatAnalyze() = default;

  int setAnaDat(CAnaDataqv* volume);
  // A new result text: the next header starts with the date line; forgets the renderer.
  int reset();
  int prepare4analysis() { return 1; }

  int datePending = 1;
  int lastAnalysis = kAnalysisNone;
  CAtmDta2DRndqv* renderer = nullptr;  // not owned
  CAnaDataqv* anaData = nullptr;       // not owned
  int placeBesideViewer = 1;
};

class CAnaDatAnalyze1Measurement : public CAnaDatAnalyze {
 public:
  CAnaDatAnalyze1Measurement();
  // A copy takes the analyser's state but not its result window, which stays with the
  // original; the copy makes its own on first need.
  CAnaDatAnalyze1Measurement(const CAnaDatAnalyze1Measurement& other);
  CAnaDatAnalyze1Measurement& operator=(const CAnaDatAnalyze1Measurement& other);
  ~CAnaDatAnalyze1Measurement() override;

  // Every measurement returns 0 at once without a renderer (the two-point angle also without
  // a volume). Points are client pixels of the image window.
  float get2PtDistanceZS(float x1, float y1, float x2, float y2);
  // Direction of the line from the first point to the second, degrees in [0, 360)
  // counter-clockwise from the screen's right; 90 for two equal points.
  double getAngle2PtZS(int x1, int y1, int x2, int y2);
  // The angle at the vertex between the legs to the first and the third point, 0 to 180.
  double getAngle3PtZS(int x1, int y1, int xv, int yv, int x2, int y2);
  // Direction in whole pixels from the vertex to a point, as getAngle2PtZS.
  double getAngle(int xv, int yv, int x, int y);
  double getRectAreaZS(int x1, int y1, int x2, int y2);
  // Area of the ellipse inscribed in the rectangle with these corners: pi a b.
  double getEllipseAreaZS(int x1, int y1, int x2, int y2);

  // Direction of (dx, dy) (dy upwards) in degrees in [0, 360); 90 for the zero vector.
  static double directionDegrees(double dx, double dy);

  // The result window, or null before the first setForegroundWindow or showAnalyzeResult.
  CDlgMedImagAnalyze* resultWindow() const { return m_resultDlg; }

  // The header step of a measurement of `kind`: a changed kind is stored and, while the result
  // window is shown, gets its header (the date line first when one is pending) and the
  // window's caption. `firstHeader` and `laterHeader` hold one %s for the title.
  void beginResult(int kind, UINT titleId, const char* firstHeader, const char* laterHeader,
                   const CString& caption = CString());
  // The same step with the headers and the captions (first time, later) given whole.
  void beginResultText(int kind, const CString& firstHeader, const CString& laterHeader,
                       const CString& firstCaption, const CString& laterCaption);
  // Appends " %0.04f \n" with the value while the result window is shown, and shows the text.
  // The value.
  double appendResult(double value);
  // Appends the lines while the result window is shown, and shows the text.
  void appendResultText(const CString& lines);
  // True while the result window exists and is shown.
  bool resultShown() const;

 protected:
  // The renderer's zoom (full-screen or current plane) and the spacing of the plane shown
  // (1 mm along both axes when the renderer cannot tell). False without a renderer.
  bool viewScale(double& zoom, double& h, double& v) const;
  // Makes the result window (modeless, hidden) when there is none; the window.
  CDlgMedImagAnalyze* makeResultWindow();

  CDlgMedImagAnalyze* m_resultDlg = nullptr;  // owned
};
