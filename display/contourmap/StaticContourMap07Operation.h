// CStaticContourMap07Operation to CStaticContourMap08bEeg: the map's own menu (bad, selected
// and shown channels), the sensor-name font and the picked-sensor text, the sensor marks and
// names, and the picking of a sensor under the mouse.
#pragma once

#include "display/contourmap/StaticContourMap04Field.h"

// Command ids of the map's menu (resource 3130, popup "ContourMap").
inline constexpr UINT ID_CONTOURMAP_MENU = 3130;
inline constexpr UINT ID_CONTOURMAP_SWITCH_VISIBILITY = 3117;
inline constexpr UINT ID_CONTOURMAP_SWITCH_SELECTION = 3118;
inline constexpr UINT ID_CONTOURMAP_SET_BAD_SENSOR = 3119;
inline constexpr UINT ID_CONTOURMAP_CLEAN_SELECTION = 3120;

class CStaticContourMap07Operation : public CStaticContourMap06Line {
  DECLARE_DYNAMIC(CStaticContourMap07Operation)
 public:
  CStaticContourMap07Operation() = default;
  ~CStaticContourMap07Operation() override = default;

  // Keeps the client point and tracks the map's menu at the screen point; its commands come
  // back to this control. 1.
  int showContextMenu(CPoint screenPoint, CPoint clientPoint);
  CPoint menuPoint;

  // The menu's commands, on the current channel of the trial.
  afx_msg void OnSetBadSensor();
  afx_msg void OnSwitchSelection();
  afx_msg void OnCleanSelection();
  afx_msg void OnSwitchVisibility();

 protected:
  DECLARE_MESSAGE_MAP()
};

class CStaticContourMap080DrawBasic : public CStaticContourMap07Operation {
  DECLARE_DYNAMIC(CStaticContourMap080DrawBasic)
 public:
  CStaticContourMap080DrawBasic();
  ~CStaticContourMap080DrawBasic() override;

  CString clickedSensorText = "No sensor is clicked!";
  CFont* sensorFont = nullptr;  // owned
  LOGFONTW sensorLogFont;
  int sensorFontPointSize = 120;

 protected:
  // The screen point of a layout point in a picture of width x height: the map's scales and
  // frame, mirrored when asked, clamped into the picture.
  CPoint sensorPoint(double x, double y, int width, int height, bool mirror) const;
  DECLARE_MESSAGE_MAP()
};

class CStaticContourMap08aMeg : public CStaticContourMap080DrawBasic {
  DECLARE_DYNAMIC(CStaticContourMap08aMeg)
 public:
  CStaticContourMap08aMeg() = default;
  ~CStaticContourMap08aMeg() override = default;

  // A circle of sensorRadius at every sensor: yellow for a selected channel, grey for a hidden
  // one, red for the trial's current channel, else the foreground colour.
  int drawSensors(CDC* target, int mirror);
  // Every sensor's name (cut as nameLength says), centred on its mark.
  int drawSensorNames(CDC* target, int mirror);
  // The sensor whose mark square (open at its edges) holds the client point becomes the
  // trial's current channel; its select or show flag is switched when asked. 1 for a hit (and
  // with showSensors off, doing nothing), 0 otherwise.
  int pickSensor(CPoint point, bool mirror, bool toggleSelect, bool toggleShow);

  // The colour of a name in spatial colours, by its first and second character.
  static COLORREF spatialNameColour(const CString& label);

 protected:
  DECLARE_MESSAGE_MAP()
};

class CStaticContourMap08bEeg : public CStaticContourMap08aMeg {
  DECLARE_DYNAMIC(CStaticContourMap08bEeg)
 public:
  CStaticContourMap08bEeg() = default;
  ~CStaticContourMap08bEeg() override = default;

 protected:
  DECLARE_MESSAGE_MAP()
};
