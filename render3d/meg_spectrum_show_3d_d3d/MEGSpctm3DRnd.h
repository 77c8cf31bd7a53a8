// CMEGSpctm3DRnd ... CMEGSpctm3DRndqv: the renderer one spectrum 3D facade shares with its
// windows. It holds the current dataset and trial, the time-frequency selection, the colour
// range and scale, the drawing level and the scales that turn spectrum indexes and values into
// 3D coordinates; its layers draw a spectrogram surface into a COneSpctm3DVtx and colour one
// channel from a time-frequency window of its spectrum.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "core/colour/ADRindex2Color.h"
#include "dxmath/DirectXMath.h"

#include <cstdint>

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMMaterialqv;
class COneSpctm3DVtx;
class CSpctmChnlqv;
struct D3DVTX_PNCd;

// The state, data binding, selection moves and autofit.
class CMEGSpctm3DRnd {
 public:
  CMEGSpctm3DRnd() = default;
  CMEGSpctm3DRnd(const CMEGSpctm3DRnd&) = delete;
  CMEGSpctm3DRnd& operator=(const CMEGSpctm3DRnd&) = delete;
  ~CMEGSpctm3DRnd();

  // Binds the list (null keeps the previous one) and refreshes; 1 with a current trial.
  int setDrawMEGData(CArrayMEDataSetqv* list);
  // Dataset = the list's current one, trial = its current trial; 1 with a trial.
  int updateMEGData();
  // One animation step of the selection; 0 when nothing can move.
  int animateSpctm(int64_t timeStep, int64_t freqStep, int window);
  // Moves the selection by a drag, clamped into the spectrum; 0 when nothing can move.
  int mouseMoveSpctm(int dTime, int dFreq, int window);
  // Mean (signed with polarity view, else of magnitudes) of the window into autofit low.
  int autoFitStdViewRng4CrntShowStd(CSpctmChnlqv* chnl, int part, int64_t timeFrom, int64_t freqFrom,
                                    int64_t timeTo, int64_t freqTo);
  // Minimum and maximum of the magnitudes of the window into the colour and autofit ranges.
  int autoFitStdViewRng4CrntShowPro(CSpctmChnlqv* chnl, int part, int64_t timeFrom, int64_t freqFrom,
                                    int64_t timeTo, int64_t freqTo);

  // The colour tables and their lengths for the scale size.
  ContourRamps ramps() const { return m_colorMap.getContourRamps(m_nScaleSize); }

  CADRindex2Colorqv m_colorMap;
  int m_nScaleSize = 765;  // 256, 512, 768 select those tables; anything else the 1024 one
  int m_nReserved = 0;
  int m_nLevel = 1;  // 0 "Basic", 1 "Standard", 2 "Professional"
  int m_nLayout[8] = {20, 100, 1, 1, 6, 20, 40, 20};
  int64_t m_nSelectTime = 0;
  int64_t m_nSelectFreq = 0;
  int m_nViewType = 0;  // professional drawing: 0, 1 window view, other peak view
  double m_dProMax = 1.0;
  double m_dProMin = -1.0;
  double m_dAutoFitHigh = 2.0;
  double m_dAutoFitLow = -2.0;
  CArrayMEDataSetqv* m_pList = nullptr;  // not owned
  CMEGDataqv* m_pData = nullptr;         // not owned
  CMDTrialqv* m_pTrial = nullptr;        // not owned
  int m_nStdDraw = 1;                    // 1: standard layers, 0: professional ones
  int m_nPolarity = 1;                   // 1: signed values, two tables; 0: magnitudes
  double m_dColorHigh = 1.0;
  double m_dColorLow = 0.0;
  int m_nReserved1 = 1;
  double m_dTimeScale = 1.0;   // 3D units per time index
  double m_dFreqScale = 0.1;   // 3D units per frequency index
  double m_dHeightScale = 1.0;  // 3D units per unit of spectral value
};

// Normals of spectrogram vertices: the unit normal of the height field y = H v(x / Ts, z / Fs).
class CMEGSpctm3DRnd02Nml : public CMEGSpctm3DRnd {
 public:
  // Vertices i and j get (0, 1, 0, 1). 1.
  int normalCmpBsc(D3DVTX_PNCd* vertices, int64_t i, int64_t j);
  // Vertex i at (t, f) and j at (t, f + 1) of time-major data; t + 1 and f + 1 must be inside.
  int normalCmpStdx(const double* data, int64_t t, int64_t f, int64_t freqPoints, D3DVTX_PNCd* vertices, int64_t i,
                    int64_t j);
  // The same with the data as per-time rows.
  int normalCmpStd(double** rows, int64_t t, int64_t f, D3DVTX_PNCd* vertices, int64_t i, int64_t j);
  // The unit normal for the slopes dv/dt and dv/df of the value.
  DirectX::XMFLOAT4 heightNormal(double dvdt, double dvdf) const;
};

// Professional spectrogram drawing and the one-channel state.
class CMEGSpctm3DRnd06OneChnl : public CMEGSpctm3DRnd02Nml {
 public:
  CMEGSpctm3DRnd06OneChnl() { m_dHeightScale = 1.0; }

  int drawOneSpctmColumn(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
  int drawOneSpctmColumnWindView(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
  int drawOneSpctmColumnPeakView(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
  int getSpctmOneSelect4MousePt(CPoint point, int64_t& time, int64_t& freq, int, int);
  int linkContourmap2OneShow();
  int drawOneWaveColumn(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
  int drawOneSpctmSelectInfo() { return 0; }
  int drawOneWaveColumn_RTcw() { return 0; }
  int drawOneSpctmMeasures() { return 1; }
  int drawOneSpctmSelectInfo_Acum() { return 1; }
  int drawOneSpctmSelectInfo_RTcw() { return 1; }
  int drawOneWaveColumn_Acum() { return 1; }

  unsigned char m_bInfoShown = 0;
  int64_t m_nMouseX = 0;
  int64_t m_nMouseY = 0;
  int64_t m_nLinkTime = 0;
  int64_t m_nLinkFreq = 0;
  // 0 "MEG Sensor", 1 "Group Mean", 2 "Group Min", 3 "Group Max", 4 "Average Positive",
  // 5 "Average Negative", 6 "Root-Mean-Square"
  int m_nStatistic = 0;

 protected:
  // The four drawings share their steps; these name how they differ.
  enum class Drawing { Absolute, Polarity, WindowView, PeakView };
  int drawGrid(COneSpctm3DVtx* vtx, int window, int part, Drawing drawing);
  // Colour of one vertex value in a drawing, as a four-float colour.
  DirectX::XMFLOAT4 vertexColor(double x, Drawing drawing, const ContourRamps& tables) const;
};

// Standard spectrogram drawing.
class CMEGSpctm3DRnd06OneChnl01Std : public CMEGSpctm3DRnd06OneChnl {
 public:
  int drawOneSpctmColumnStd(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
  int drawOneSpctmColumn01AbsoluteValue(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
  int drawOneSpctmColumn2PolarityValue(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
};

class CMEGSpctm3DRnd07MColumns : public CMEGSpctm3DRnd06OneChnl01Std {};

// Professional contour-map colouring of one channel from a time-frequency window.
class CMEGSpctm3DRnd08Contourmap : public CMEGSpctm3DRnd07MColumns {
 public:
  int drawSpctmContourmapPro(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo, CSpctmChnlqv* chnl,
                             int window, int part, CMMaterialqv* material, float* color);
  int drawSpctmContourmapWinView(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                 CSpctmChnlqv* chnl, int window, int part, CMMaterialqv* material, float* color);
  int drawSpctmContourmapPeakView(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                  CSpctmChnlqv* chnl, int window, int part, CMMaterialqv* material, float* color);

 protected:
  // Material and colour from a table entry.
  static void applyEntry(DWORD entry, CMMaterialqv* material, float* color);
};

// Standard contour-map colouring.
class CMEGSpctm3DRnd08Contourmap01Std : public CMEGSpctm3DRnd08Contourmap {
 public:
  int drawSpctmContourmapStd(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo, CSpctmChnlqv* chnl,
                             int window, int part, CMMaterialqv* material, float* color);
  int drawSpctmContourmap01AbsoluteValue(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                         CSpctmChnlqv* chnl, int window, int part, CMMaterialqv* material,
                                         float* color);
  int drawSpctmContourmap02PolarityValue(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                         CSpctmChnlqv* chnl, int window, int part, CMMaterialqv* material,
                                         float* color);
};

class CMEGSpctm3DRnd09File : public CMEGSpctm3DRnd08Contourmap01Std {};

class CMEGSpctm3DRndqv : public CMEGSpctm3DRnd09File {
 public:
  // The standard drawing when its switch is on, else the professional one. 1.
  int showSpctmOneChl(COneSpctm3DVtx* vtx, CRect rect, int window, int part);
  // The standard colouring when its switch is on, else the professional one. 0.
  int showSpctmContourMap(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo, CSpctmChnlqv* chnl,
                          int window, int part, CMMaterialqv* material, float* color);
};
