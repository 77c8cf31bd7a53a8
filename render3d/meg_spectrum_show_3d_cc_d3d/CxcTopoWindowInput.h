// What the TopoPatch and TopoLink windows share: their menu, the view commands on the control,
// the sizing of the control, the mouse and cursor handling on the dialog, the animation button
// with its timer, the data-part and sensor boxes and the scene reset.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"

#include <cstdint>

class CSpctmTrlCCDataqv;
class CStatTopoMapSpctmCxC3Dqv;

namespace cxctopownd {

inline constexpr UINT kMenuId = 3911;
inline constexpr UINT kMoveCursor = 3961;  // the cursor of mouse mode 902
inline constexpr UINT_PTR kAnimationTimer = 100;
enum : int { ID_VIEW_NORMAL = 4031, ID_VIEW_ROTATE = 4025, ID_VIEW_ZOOM = 4024, ID_VIEW_MOVE = 4030 };
enum : int { ID_VIEW_PICK = 3934, ID_VIEW_SENSOR_SIZE = 4029, ID_SHAPE_CUBE = 4026, ID_SHAPE_BALL = 4027 };
enum : int { ID_SHAPE_TORUS = 4028, ID_LINE_WIDTH = 32773, ID_SHOW_INFORMATION = 32774 };

// Registers menu 3911 of this library (once); the windows' templates name it.
void registerMenu();

// A menu command: the mouse mode or the sensor shape of the control (repainted where it draws
// differently); "Line Width" and "Show Information" do nothing.
void viewCommand(CStatTopoMapSpctmCxC3Dqv& control, UINT id);
// Invalidates the control without erasing, when it exists.
void redraw(CStatTopoMapSpctmCxC3Dqv& control);
// The control sized to the client size less 10 on the right and bottom.
void fitControl(CWnd& dlg, CWnd& control, int cx, int cy);

// The mouse on the dialog; points are dialog client coordinates and `last` the dialog's
// remembered point.
void leftButtonDown(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, CPoint point, CPoint& last);
void mouseMove(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, CPoint point, CPoint& last);
void leftButtonUp(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, CPoint point, CPoint& last);
BOOL mouseWheel(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, UINT flags, short delta, CPoint point,
                CPoint last);
// TRUE when the cursor was set (mode 902, or the control's cursor of its mode).
BOOL setCursor(CStatTopoMapSpctmCxC3Dqv& control, CWnd* window, UINT hitTest, UINT message);

// The animate button: stops a running animation ("Start") or starts timer 100 with the period
// ("Stop").
void toggleAnimation(CWnd& dlg, CButton& button, int32_t& animating, int64_t& timerId, int periodMs);
// After a tick: on success the button reads "Stop..." while animating ("Start?!" else); on
// failure the timer is killed, animating cleared and the button reads "Start?!".
void animationTicked(CWnd& dlg, CButton& button, int32_t& animating, int64_t& timerId, bool stepped);

// The renderer's cross-channel data of the time window after refreshing the renderer's binding;
// null without renderer or data.
CSpctmTrlCCDataqv* windowData(CStatTopoMapSpctmCxC3Dqv& control, int window);
// The data's current active-sensor row, clamped into its rows.
int64_t referenceRow(CSpctmTrlCCDataqv& data);

// The data-part box filled with its three texts, `part` selected.
void fillPartBox(CComboBox& box, int part);
// The sensor box: the channel names of the reference row's active columns in column order
// (each entry's item data is its column), the entry of the reference row's column selected.
// Untouched without binding, data with rows, trial or channels.
void fillSensorBox(CComboBox& box, CStatTopoMapSpctmCxC3Dqv& control);

// "Autofit Color" from the data: the reference row's absolute range of the part, pulled in by a
// quarter of its width on both ends, into the renderer's colour range ("Spectral data range
// error!?" for an empty range, which is still set). Nothing without renderer or data.
void autofitRowRange(CStatTopoMapSpctmCxC3Dqv& control, int window, int part);

// The scene built anew: patches, coils, fans and picking dropped, scene initialised on the
// dialog, fans made without a dataset, the control invalidated without erasing.
void resetScene(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control);

}  // namespace cxctopownd
