// CMEGSpctmCxC3DRnd ... CMEGSpctmCxC3DRndqv: the renderer the cross-channel spectrum 3D facade
// shares with its windows. It binds the current trial's cross-channel spectra, holds the
// display parameters of all windows (value range, colour steps, polarity view, drawing level,
// axis scales, selection), computes window means over a time-by-frequency rectangle of one
// sensor pair, turns them into colours and fills the strips of the one-channel surface.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "core/colour/ADRindex2Color.h"
#include "dxmath/DirectXMath.h"

#include <cstdint>

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmCCDataFaceqv;
class CMMaterialqv;
class COneSpctmCxC3DVtx;
class CSpctmChnChnDataqv;
class CSpctmTrlCCDataqv;
struct D3DVTX_PNCd;

// The state, data binding, selection moves, autofit and window means.
class CMEGSpctmCxC3DRnd {
 public:
  CMEGSpctmCxC3DRnd() = default;
  CMEGSpctmCxC3DRnd(const CMEGSpctmCxC3DRnd&) = delete;
  CMEGSpctmCxC3DRnd& operator=(const CMEGSpctmCxC3DRnd&) = delete;
  ~CMEGSpctmCxC3DRnd();

  // Binds the list (null keeps the previous one) and refreshes; 1 with a current trial.
  int setDrawMEGData(CArrayMEDataSetqv* list);
  // Dataset = the list's current one, trial = its current trial; 1 with a trial.
  int updateMEGData();
  // The current trial's cross-channel spectra of a time window (0 active, 1 control, 2 mixed).
  CSpctmTrlCCDataqv* getSpctmTrlCCData(int window);
  // The current trial's cross-channel facade, made when missing only if `create`.
  CMEGSpctmCCDataFaceqv* getSpctmCCDataFace(bool create);
  // One animation step of the selection; 0 when nothing can move.
  int animateSpctm(int64_t timeStep, int64_t freqStep, int window);
  // Moves the selection by a drag, clamped into the spectra; 0 when nothing can move.
  int mouseMoveSpctm(int dTime, int dFreq, int window);
  // Window mean of the pair (signed with polarity view, else of magnitudes) into autofit low.
  int autoFitStdViewRng4CrntShowStd(CSpctmChnChnDataqv* pair, int part, int64_t timeFrom, int64_t freqFrom,
                                    int64_t timeTo, int64_t freqTo);

  // Mean over the inclusive window of the pair's values of a part (of their magnitudes when
  // `magnitude`), cells outside the spectrum skipped; the number of cells, -1 without data or
  // without rows or columns.
  static int64_t windowMean(const CSpctmChnChnDataqv* pair, int part, int64_t timeFrom, int64_t freqFrom,
                            int64_t timeTo, int64_t freqTo, bool magnitude, double& mean);
  // Index of |v| in a table of n entries over the colour range.
  int colourIndex(double v, int n) const;
  // The colour tables and their lengths for the scale size.
  ContourRamps ramps() const { return m_colorMap.getContourRamps(m_nScaleSize); }

  CADRindex2Colorqv m_colorMap;
  int m_nScaleSize = 765;  // 256, 512, 768 select those tables; anything else the 1024 one
  int m_nLevel = 1;        // 0 basic, 1 standard, 2 professional normals
  int m_nLayout[8] = {20, 100, 1, 1, 6, 20, 40, 20};
  int64_t m_nSelectTime = 0;
  int64_t m_nSelectFreq = 0;
  double m_dAutoFitLow = -2.0;
  CArrayMEDataSetqv* m_pList = nullptr;  // not owned
  CMEGDataqv* m_pData = nullptr;         // not owned
  CMDTrialqv* m_pTrial = nullptr;        // not owned
  int m_nPolarity = 1;                   // 1: signed values, two tables; 0: magnitudes
  double m_dColorHigh = 1.0;
  double m_dColorLow = 0.0;
  double m_dFibThreshold = 0.9;
  double m_dTimeScale = 1.0;    // 3D units per time index (x)
  double m_dFreqScale = 0.1;    // 3D units per frequency index (z)
  double m_dHeightScale = 1.0;  // 3D units per unit of value (y)
  unsigned char m_bInfoShown = 0;
  int m_nStatistic = 0;  // 0 "MEG Sensor", 1 "Trial Mean", 2 "Trial Min", 3 "Trial Max"
};

// Vertex normals of the surface: the unit normal of the height field y = H v(x / Ts, z / Fs).
class CMEGSpctmCxC3DRnd02Nml : public CMEGSpctmCxC3DRnd {
 public:
  // Vertices a and b get (0, 1, 0, 1). 1.
  int normalCmpBsc(D3DVTX_PNCd* vertices, int64_t a, int64_t b);
  // Vertex a at (row, col) and b at (row, col + 1) of per-time rows; row + 1 and col + 1 must
  // be inside.
  int normalCmpStd(double** rows, int64_t row, int64_t col, D3DVTX_PNCd* vertices, int64_t a, int64_t b);
  // The unit normal for the slopes dv/dt and dv/df of the value.
  DirectX::XMFLOAT4 heightNormal(double dvdt, double dvdf) const;
};

// The threshold test of a pair.
class CMEGSpctmCxC3DRnd04FiberConnect : public CMEGSpctmCxC3DRnd02Nml {
 public:
  // Window mean into `mean`; 0 without data or cells, 2 when the threshold <= |mean|, else 1.
  int drawSpctmFibConnectAboveMaxAbs(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                     CSpctmChnChnDataqv* pair, int window, int part, double& mean);
};

// The surface of one spectrum.
class CMEGSpctmCxC3DRnd06OneChnl01Std : public CMEGSpctmCxC3DRnd04FiberConnect {
 public:
  int drawOneSpctmColumnStd(COneSpctmCxC3DVtx* vtx, CRect rect, int window, int part);
  int drawOneSpctmColumn01AbsoluteValue(COneSpctmCxC3DVtx* vtx, CRect rect, int window, int part);
  int drawOneSpctmColumn2PolarityValue(COneSpctmCxC3DVtx* vtx, CRect rect, int window, int part);

 private:
  int drawSurface(COneSpctmCxC3DVtx* vtx, int window, int part, bool polarity);
};

// The window colour of one pair.
class CMEGSpctmCxC3DRnd08Contourmap01Std : public CMEGSpctmCxC3DRnd06OneChnl01Std {
 public:
  int drawSpctmContourmapStd(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                             CSpctmChnChnDataqv* pair, int window, int part, CMMaterialqv* material,
                             DirectX::XMFLOAT4* rgba);
  int drawSpctmContourmap01AbsoluteValue(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                         CSpctmChnChnDataqv* pair, int window, int part, CMMaterialqv* material,
                                         DirectX::XMFLOAT4* rgba);
  int drawSpctmContourmap02PolarityValue(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                         CSpctmChnChnDataqv* pair, int window, int part, CMMaterialqv* material,
                                         DirectX::XMFLOAT4* rgba);

 private:
  int windowColour(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo, CSpctmChnChnDataqv* pair,
                   int part, bool polarity, CMMaterialqv* material, DirectX::XMFLOAT4* rgba);
};

class CMEGSpctmCxC3DRnd09File : public CMEGSpctmCxC3DRnd08Contourmap01Std {};

class CMEGSpctmCxC3DRndqv : public CMEGSpctmCxC3DRnd09File {
 public:
  // The surface by polarity view. 1.
  int showSpctmOneChl(COneSpctmCxC3DVtx* vtx, CRect rect, int window, int part);
  // The window colour of the pair. 0.
  int showSpctmContourMap(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                          CSpctmChnChnDataqv* pair, int window, int part, CMMaterialqv* material,
                          DirectX::XMFLOAT4* rgba);
};
