// CStaticSpctmContourMapqv: the complete spectral map control. It paints into its memory bitmap
// either the topographic flags (a small spectrogram at every sensor) or the field and contour
// lines clipped to the head, then sensors, names, caption, the information line and a colour
// scale; it moves the drawer's window with the arrow keys and offers its context menu and the
// font of the sensor names.
#pragma once

#include "display/spectrum/StaticSpctmContourMap.h"

class CStaticSpctmContourMapqv : public CStaticSpctmContourMap07Operation {
  DECLARE_DYNAMIC(CStaticSpctmContourMapqv)
 public:
  CStaticSpctmContourMapqv() = default;
  ~CStaticSpctmContourMapqv() override = default;

  // Everything into the memory bitmap, made at the client rectangle's size when missing (a pair
  // that exists stays whatever the size). 0 without a DC or a current trial, or for a layout
  // without extent (reported once until a paint succeeds).
  int paintMap(CDC* paintDC, CRect client);
  int clipToHead(CDC* dc, int x0, int y0, int width, int height, bool mirror);
  int drawHeadOutline(CDC* dc);
  int drawSensors(int channelType);
  int drawSensorsRadiology(int channelType);
  int drawSensorNames(int channelType);
  int drawSensorNamesRadiology(int channelType);
  int drawFlags(int channelType);
  int drawFlagsRadiology(int channelType);
  int drawCaption(CDC* dc);
  int drawTimeFreqInfo(CDC* dc);
  // The font chooser on the name font and colour; OK takes them (1), Cancel 0.
  int chooseSensorNameFont();
  // The context menu at the screen point; the point in control coordinates is kept.
  void showContextMenu(CPoint screenPoint, CPoint controlPoint);
  // The drawer's window begin moved by the arrow keys; 1 when a key moved it.
  int moveWindowByKey(UINT key);
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The colour of a sensor name by its region: the second and first characters.
  static COLORREF regionColour(const CString& text);

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnKeyDown(WPARAM key, LPARAM flags);
  DECLARE_MESSAGE_MAP()

 private:
  int sensorMarkers(int channelType, bool radiology);
  int sensorNames(int channelType, bool radiology);
  int flags(int channelType, bool radiology);
  bool layoutExtent(double& width, double& height);
};
