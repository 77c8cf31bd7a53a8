// CDlgSndDataFFT with its canvas CStaticFFTcanvas (base CStaticqv): the modeless window with the
// magnitude spectrum of a whole sound, the left channel above and the right below, a frequency
// axis, magnitude axes and a strip whose draggable marker shows which bins are visible.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>

class CFFTqvx;

inline constexpr UINT IDD_DLG_SND_DATA_FFT = 9089;
inline constexpr UINT IDC_STATIC_FFT_CANVAS = 9000;
inline constexpr UINT IDC_EDIT_FFT_ZOOM_X = 9006;
inline constexpr UINT IDC_BUTTON_FFT_UPDATE = 9008;
inline constexpr UINT IDC_CHECK_FFT_DRAW_FIT = 9009;
inline constexpr UINT IDC_SPIN_FFT_FREQUENCY = 9015;
inline constexpr UINT IDC_EDIT_FFT_MAX_FREQUENCY = 9016;
inline constexpr UINT IDC_EDIT_FFT_MIN_FREQUENCY = 9017;
inline constexpr UINT IDC_EDIT_FFT_TOTAL_SCALE = 9018;
inline constexpr UINT IDC_EDIT_FFT_GO_TO_SCALE = 9019;
inline constexpr UINT IDC_EDIT_FFT_LEFT_MAX = 9020;
inline constexpr UINT IDC_EDIT_FFT_LEFT_MIN = 9021;
inline constexpr UINT IDC_SPIN_FFT_LEFT = 9022;
inline constexpr UINT IDC_EDIT_FFT_ZOOM_Y = 9023;
inline constexpr UINT IDC_EDIT_FFT_RIGHT_MAX = 9026;
inline constexpr UINT IDC_EDIT_FFT_RIGHT_MIN = 9027;
inline constexpr UINT IDC_SPIN_FFT_RIGHT = 9028;

class CStaticqv : public CStatic {
  DECLARE_DYNAMIC(CStaticqv)
 public:
  CStaticqv();
  ~CStaticqv() override;

  double m_leftScale = 10;     // magnitude per pixel, upper curve
  double m_rightScale = 10;    // magnitude per pixel, lower curve
  double m_binsPerPixel = 10;
  CPen m_axisPen;
  CPen m_curvePen;
  int32_t m_curveStartX = 10;
  int32_t m_leftBaselineY = 30;
  int32_t m_rightBaselineY = 90;
  int32_t m_logScale = 0;
  CSoundBankx* m_pSound = nullptr;  // not owned
  CFFTqvx* m_pFFT = nullptr;        // owned
  int32_t m_dragging = 0;
  int32_t m_rightMargin = 30;
  int32_t m_bottomMargin = 30;
};

class CStaticFFTcanvas : public CStaticqv {
  DECLARE_DYNAMIC(CStaticFFTcanvas)
 public:
  CStaticFFTcanvas();
  ~CStaticFFTcanvas() override;

  // Computes the magnitude spectrum of the whole sound; 1 when one was computed.
  int setSound(CSoundBankx* sound);
  double fitBinsPerPixel();
  double fitScale();
  // Bins of the half spectrum (0 without a spectrum).
  uint32_t halfCount() const;
  // The marker drag, in canvas client coordinates.
  void mouseDown(CPoint point);
  void mouseMove(CPoint point);
  void mouseUp(CPoint point);

  int32_t m_firstBin = 1;
  int32_t m_lastBin = 0;
  int32_t m_fit = 1;
  int32_t m_dragStartX = 0;
  CRect m_marker{0, 0, 10, 10};

 protected:
  afx_msg void OnPaint();
  void drawCurve(CDC& dc, const double* mag, double& scale, int32_t& baseline, bool right, int w, int h);
  void drawFrequencyAxis(CDC& dc, int w, int h);
  void drawMagnitudeAxes(CDC& dc, int w, int h);
  void drawMarker(CDC& dc, int w);
  // Moves the marker by dx, keeping it inside the strip and at least 6 pixels wide.
  void shiftMarker(int dx);
  int stripWidth() const;
  DECLARE_MESSAGE_MAP()
};

class CDlgSndDataFFT : public CDialog {
  DECLARE_DYNAMIC(CDlgSndDataFFT)
 public:
  enum { IDD = IDD_DLG_SND_DATA_FFT };
  explicit CDlgSndDataFFT(CWnd* parent = nullptr);
  ~CDlgSndDataFFT() override;

  int setSound(CSoundBankx* sound);
  // The fields as the dialog's paint refreshes them from the canvas.
  void refreshFields();

  CStaticFFTcanvas m_canvas;
  uint32_t m_zoomX = 1;
  double m_maxFrequency = 0;
  double m_minFrequency = 0;
  int32_t m_totalScale = 0;
  int32_t m_goToScale = 1;
  double m_leftMax = 0;
  double m_leftMin = 0;
  double m_rightMax = 0;
  double m_rightMin = 0;
  double m_zoomY = 1;
  // The colour last painted in the top left square by the frequency spin.
  COLORREF m_spinColour = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnPaint();
  afx_msg void OnUpdateFields();
  afx_msg void OnDrawFit();
  afx_msg void OnSpinFrequency(NMHDR* hdr, LRESULT* result);
  afx_msg void OnSpinLeft(NMHDR* hdr, LRESULT* result);
  afx_msg void OnSpinRight(NMHDR* hdr, LRESULT* result);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  void applyDrawFit(bool on);
  CPoint toCanvas(CPoint point) const;
  DECLARE_MESSAGE_MAP()
};
