// CStatTopoMapSpctmCxC3D ... CStatTopoMapSpctmCxC3Dqv: the 3D control of the TopoPatch and
// TopoLink windows. On the sensor and source 3D control it draws the cross-channel spectra of
// the current trial in one of two modes:
// - patches: every active column of the reference row gets a fan from its sensor to the active
//   sensors within the neighbour radius; each fan vertex takes the renderer's window colour of
//   the pair (reference, vertex sensor) over [t, t + patchTimeWidth] x [f, f + patchFreqHeight],
//   (t, f) the renderer's selection;
// - links: a line between the two sensors of every channel pair whose signed mean over the
//   selected time-by-frequency block reaches the threshold in magnitude, up to maxLinks lines.
//
// The reference row is the cross-channel data's current active-sensor row; the sensors shown
// are the columns of that row whose pair record is selected. Links iterate the records and take
// each unordered channel pair once (the first record of it in row order); records pairing a
// channel with itself are no links.
#pragma once

#include "afx/String.h"
#include "afxui/Keyboard.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include <cstdint>
#include <vector>

class CDC;
class CMEGSensorqv;
class CMEGSpctmCxC3DRndqv;
class CMVBqv;
class CSpctmChnChnDataqv;
class CSpctmTrlCCDataqv;

// One link of the selected block: the record's table position, its two channels and the mean.
struct CxcTopoLink {
  int64_t row = 0, column = 0;
  int64_t firstChannel = -1, secondChannel = -1;
  double mean = 0.0;
};

// The links of the data: for every record (row order) pairing two different channels not met
// before, the signed mean of the part over the inclusive block t0..t1 x f0..f1 (clipped into the
// record's grid); the pair is a link when |mean| >= threshold. Stops after maxLinks links. Empty
// for an empty block or maxLinks <= 0; records without the part are skipped.
std::vector<CxcTopoLink> findCxcTopoLinks(const CSpctmTrlCCDataqv& data, int part, int64_t t0, int64_t t1,
                                          int64_t f0, int64_t f1, double threshold, int64_t maxLinks);

class CStatTopoMapSpctmCxC3D : public CStatD3DMqv {
 public:
  CStatTopoMapSpctmCxC3D();
  ~CStatTopoMapSpctmCxC3D() override;

  // The renderer's range fitted to the window means of the reference row's selected pairs over
  // the animation window: high = the largest |mean|, low = the smallest, fibre threshold =
  // high / 20; 0 to 0 with no pair. 0 without renderer, data, the base control's fans, or when
  // the column count differs from the fan count.
  int autofitColour();

  // The cross-channel data of the time window through the renderer, refreshed; null without.
  CSpctmTrlCCDataqv* windowData();
  // The reference row: the data's current active-sensor row, clamped; -1 without data.
  int64_t referenceRow(const CSpctmTrlCCDataqv* data) const;
  // The window colour (r, g, b, 1) of the pair over the animation window; false without.
  bool pairColour(CSpctmChnChnDataqv* pair, float colour[4]);
  // The record's column (second) and row (first) channel's sensor; null without one.
  CMEGSensorqv* channelSensor(int64_t channel) const;

  // The sensors of the reference row's selected columns, each coloured by its pair when
  // sensorColor is on. 0 without renderer or data.
  int drawCxcSensors();
  // The links of the selected block; 0 without renderer or data, in patch mode, or when a sensor
  // or its first coil is missing (the drawing ends there).
  int drawCxcLinks(bool coloured);
  // The patch fans built anew into the base control's plain fans; the fan sort's result, 0 on
  // failure.
  int buildCxcPatches();
  // The fans' vertex colours from the current window; 0 without surface, fans or binding.
  int recolourCxcPatches();
  // The filled fans as (centre, j, j + 1) triangles with the surface material; 0 when none.
  int drawCxcPatches();
  // The information texts of the mode; 0 when not shown or their data is missing.
  int drawLinkInfo();
  int drawPatchInfo();
  // The texts of the link mode and patch mode without drawing them.
  CString rotationText() const;
  CString linkCountText(const CSpctmTrlCCDataqv* data) const;
  CString linkSpanText(const CSpctmTrlCCDataqv* data) const;
  CString patchSpanText(const CSpctmTrlCCDataqv* data) const;
  // The colour of the link-count text: warnColor once linkCount reached maxLinks.
  uint32_t linkTextColour() const { return linkCount < maxLinks ? textColor : warnColor; }

  // One paint: the messages without data, the engine made on first use, the frame of the mode,
  // its texts, present. 0 when nothing was drawn into the engine.
  int paintFrame(CDC* dc);
  // The message drawn instead of a frame in the last paint, empty after a frame.
  CString m_strPaintMessage;

  // Arrow keys in mouse mode 902 step the renderer's selection by stepX/stepY within the
  // spectrum (1: consumed); other modes: the inherited keys.
  int preTranslateTopoKey(const MSG* message);

  // Fields in declared order.
  CMEGSpctmCxC3DRndqv* renderer = nullptr;  // shared, not owned
  int32_t timeWindow = 0;                   // 0 active, 1 control, 2 mixed
  int32_t dataPart = 0;                     // 0 real, 1 imaginary, 2 power/phase
  int64_t patchTimeWidth = 30;              // "Time (Wide)"
  int64_t patchFreqHeight = 30;             // "Freq (Hight)"
  int64_t stepX = 10;                       // "Step X"
  int64_t stepY = 10;                       // "Step Y"
  int32_t patchesBuilt = 0;                 // 0 forces a rebuild of the fans ("Reset")
  CMMaterialqv sensorColorMaterial;
  CMMaterialqv plainLinkMaterial;
  CMMaterialqv positiveLinkMaterial;
  CMMaterialqv negativeLinkMaterial;
  int32_t showLinks = 1;        // 1 link mode, 0 patch mode
  int32_t linkColor = 1;        // links coloured by sign
  double linkWidth = 3.0;
  int64_t maxLinks = 200;       // "Max Link"
  int64_t linkCount = 0;        // links drawn in the last paint
  double linkThreshold = 0.6;   // "Threshold"
  int32_t showInfo = 1;         // "Show Info..."
  uint32_t textColor = 0xFFFFFFFF;
  uint32_t warnColor = 0xFFFF0000;
  int32_t showSensors = 1;      // "Sensors"
  int32_t sensorColor = 1;      // "Sensor Color"
  int32_t showPatchInfo = 1;

  // The links of the last paint, in drawing order.
  std::vector<CxcTopoLink> m_lastLinks;

 protected:
  // The inclusive animation window [t, t + width] x [f, f + height] at the renderer's selection.
  void animationWindow(int64_t& t0, int64_t& f0, int64_t& t1, int64_t& f1) const;
  // The selected block of the data, clipped into its spectrum; false when empty.
  static bool selectedBlock(CSpctmTrlCCDataqv* data, int64_t& t0, int64_t& t1, int64_t& f0, int64_t& f1);
  // The base control's fan record i of the reference row, or null.
  CSnsFanPlainRec* fanRecord(int64_t i) const;
  CMVBqv* m_pPatchList = nullptr;  // owned; the fans expanded into a triangle list
  bool m_bPainted = false;
};

class CStatTopoMapSpctmCxC3D01Link : public CStatTopoMapSpctmCxC3D {};

class CStatTopoMapSpctmCxC3D02Patch : public CStatTopoMapSpctmCxC3D01Link {};

class CStatTopoMapSpctmCxC3Dqv : public CStatTopoMapSpctmCxC3D02Patch {
 public:
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
