// CStatOneChnlSpctm3Dqv: the 3D control of the spectrogram window. It draws the current
// channel's time-frequency spectrum (or a statistic over the channels) as the coloured height
// field of the shared spectrum renderer, one joined triangle strip per frame.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

class CMEGSpctm3DRndqv;
class CMVBqv;
class COneSpctm3DVtx;

class CStatOneChnlSpctm3Dqv : public CStatD3DMqv {
 public:
  CStatOneChnlSpctm3Dqv();
  // Deletes the vertex set.
  ~CStatOneChnlSpctm3Dqv() override;

  // With the renderer, draws the time window and data part into the vertex set (made when
  // missing) over the client rectangle. 1; 0 without a renderer or vertex set.
  int rebuildSurface();
  // One frame of the spectrogram: the engine set up on the parent when missing, begin, the
  // surface, end, present. 1 when a frame was drawn, 0 when the engine could not be set up.
  int paintFrame();
  // "Reset": the renderer's linked selection (0, 0), the vertex set deleted, the shapes, fans
  // and picking data released; the next paint sets the engine up again. 1.
  int resetSurface();
  // Keys: swallowed (1) when the renderer is there and the trial has no spectrum of the time
  // window; else 0 for the default handling.
  int keyDown(UINT key);

  unsigned char m_bBarShown = 1;  // state of "Bar..."; nothing draws from it
  double m_dLeftRight = 1.0;      // time scale
  double m_dAntPost = 1.0;        // frequency scale
  double m_dHeightRatio = 1.0;    // height scale
  int m_nTimeWindow = 0;          // 0 active, 1 control, 2 results
  int m_nDataPart = 0;            // 0 real, 1 imaginary, 2 power/phase
  CMEGSpctm3DRndqv* m_pRenderer = nullptr;  // not owned
  COneSpctm3DVtx* m_pVtx = nullptr;         // owned
  int m_nCombinedDrawing = 1;               // 1: the joined strip; 0: strip by strip
  int m_nVtxColorMode = 14;                 // the output merger's vertex colour source
  int m_bPaintSetUp = 0;                    // 1 once a paint has set the engine up

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg void OnPaint();
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  // Draws one strip of more than 2 vertices with the triangle-strip topology.
  void drawStrip(CMVBqv& strip);
  // The light and material pixel-shader constants of the frame.
  void updateShadeConstants();
};
