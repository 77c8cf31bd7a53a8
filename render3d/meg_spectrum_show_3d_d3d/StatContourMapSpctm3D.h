// CStatContourMapSpctm3D ... CStatContourMapSpctm3Dqv: the 3D control of the spectral contour-map
// window. It draws the MEG sensors (EEG electrodes) of the current dataset coloured by each
// channel's spectrum inside one time-frequency window of the facade's renderer, and the sensor
// surface (convex hull or fans) with one colour per sensor vertex; arrow keys move the window in
// mouse mode 902.
//
// The time-frequency window in index space: time indexes selection time .. selection time +
// window width, frequency indexes selection frequency .. selection frequency + window height,
// both ends included (the colouring clips it to the spectrum).
#pragma once

#include "afx/String.h"
#include "afxui/Keyboard.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include <cstdint>
#include <vector>

class CMEGSpctm3DRndqv;
class CMVBqv;
class CSpctmChnlqv;
class CSpctmTrialqv;

inline constexpr int kSpctmMoveMouseMode = 902;  // the mouse drags the time-frequency window
inline constexpr UINT kSpctmMoveCursor = 3961;    // the cursor of mouse mode 902

// The cursor of a spectrum window that holds a 3D control (its WM_SETCURSOR): cursor 3961 while
// the mouse drags the time-frequency window, else the control's cursor of its mouse mode. FALSE
// when neither sets one, so that the window shows its default.
BOOL spctmWindowCursor(CStatD3DMqv& control, CWnd* window, UINT hitTest, UINT message);

class CStatContourMapSpctm3D : public CStatD3DMqv {
 public:
  CStatContourMapSpctm3D();
  ~CStatContourMapSpctm3D() override;

  // The colour range of the renderer fitted to the channels' window means: for every visible
  // channel with a spectrum of the time window, the mean of its window; low = the smallest,
  // high = the largest |mean| (both 0 when no channel qualifies). 0 without a dataset, trial,
  // renderer or the trial's spectrum of the window.
  int autofitColour();

  // The trial's spectrum of the control's time window when it has points; else null.
  CSpctmTrialqv* windowSpectrum() const;
  // The channel's spectrum of the time window when it has data of the data part; else null.
  CSpctmChnlqv* channelSpectrum(int channel) const;
  // The sensor fans search their neighbours among the channels with a spectrum only.
  bool fanTakesChannel(int channel) const override { return channelSpectrum(channel) != nullptr; }
  // The channel's colour over the window, as (r, g, b, 1); false when it cannot be had.
  bool channelColour(int channel, float colour[4]);
  // The status line of the window; empty without renderer or spectrum.
  CString statusText();

  // The scene of the sensor kind: sensors coloured by their window, then the surface. 0 for
  // another kind or without a dataset.
  int drawSpctmScene();
  // Sensors (electrodes) of the kind coloured by their spectral window.
  int drawSpctmSensors();
  // The hull of the visible channels with a spectrum, one vertex colour per channel, rebuilt
  // at every draw; drawn.
  int drawSpctmHull();
  // The fans of the kind with the channels' spectral colours; drawn as a triangle list.
  int drawSpctmFans();
  // One frame: engine made on first use, frame, scene, present, status line. 0 when the engine
  // cannot be had.
  int paintFrame();

  // Arrow keys in mouse mode 902 move the window (1: consumed); other modes: the inherited keys.
  int preTranslateSpctmKey(const MSG* message);

  CMEGSpctm3DRndqv* m_pRnd = nullptr;  // not owned; the facade's renderer
  int m_iTimeWindow = 0;
  int m_iDataPart = 0;
  int64_t m_llWinWidth = 30;    // time points of the window
  int64_t m_llWinHeight = 30;   // frequency points
  int64_t m_llStepTime = 10;
  int64_t m_llStepFreq = 10;
  int m_iSensorAct = 1;         // stored only
  CMMaterialqv m_matSpctmSensor;
  // "Autofit Color" and "Autofit  Place" of the window.
  INT32 m_iSpctmAutofitColour = 0;
  INT32 m_iSpctmAutofitPlace = 0;

 protected:
  CMVBqv* m_pFanList = nullptr;  // owned; the fans expanded into a triangle list
  bool m_bPainted = false;
};

class CStatContourMapSpctm3Dqv : public CStatContourMapSpctm3D {
 public:
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
