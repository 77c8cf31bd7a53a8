// CDlgCxcTopoWindow: what the TopoPatch and TopoLink windows share. The topography control on
// static 3930 with the data-part and sensor boxes, the menu 3911 and its view commands, the
// control sized to the client, the mouse and cursor on the dialog (mode 902 drags the renderer's
// time-by-frequency window), the animate button with timer 100, "Apply", "Update", "Exit" and a
// close that only hides.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CSpctmTrlCCDataqv;

namespace cxctopownd {
inline constexpr UINT kMenuId = 3911;
inline constexpr UINT kMoveCursor = kSpctmMoveCursor;  // the cursor of mouse mode 902
enum : int { ID_VIEW_NORMAL = 4031, ID_VIEW_ROTATE = 4025, ID_VIEW_ZOOM = 4024, ID_VIEW_MOVE = 4030 };
enum : int { ID_VIEW_PICK = 3934, ID_VIEW_SENSOR_SIZE = 4029, ID_SHAPE_CUBE = 4026, ID_SHAPE_BALL = 4027 };
enum : int { ID_SHAPE_TORUS = 4028, ID_LINE_WIDTH = 32773, ID_SHOW_INFORMATION = 32774 };

struct TemplateItem {
  int id;
  const char* text;
};
// A window's template with menu 3911 (registered with the first template): the control on the
// left; to its right the data-part and sensor boxes, the labelled edits, the labelled pairs of
// edits (ids id and id + 1), the check boxes and the buttons in two columns, "Apply" the default.
afxui::DialogTemplate windowTemplate(UINT id, const char* caption, std::initializer_list<TemplateItem> edits,
                                     std::initializer_list<TemplateItem> pairs,
                                     std::initializer_list<TemplateItem> checks,
                                     std::initializer_list<TemplateItem> buttons);
}  // namespace cxctopownd

class CDlgCxcTopoWindow : public CDialogEx {
 public:
  enum : int { IDC_CONTROL = 3930, IDC_DATA_PART = 3994, IDC_SENSOR = 3995, IDC_APPLY = 3908, IDC_UPDATE = 3920 };
  enum : int { IDC_AUTOFIT_COLOUR = 3914, IDC_AUTOFIT_PLACE = 3923, IDC_SENSORS = 3925, IDC_SENSOR_COLOUR = 3926 };
  enum : int { IDC_MARK_SELECT = 3929, IDC_RESET = 3924, IDC_ANIMATE = 3933, IDC_SPEED = 3934 };
  static constexpr UINT_PTR kAnimationTimer = 100;

  ~CDlgCxcTopoWindow() override;

  // A plain modeless dialog from the template.
  BOOL Create(UINT id, CWnd* parent = nullptr);

  // Loads the dialog from the control (run by the facade after binding and on "Update").
  virtual int initTimeWindow() = 0;
  // Moves the dialog's fields into the control; 0 also when a field does not validate.
  virtual int applySettings() = 0;
  // One tick of timer 100.
  virtual void animationStep() = 0;
  // The data part into the window's copy, the control and the data-part box.
  void setDataPart(int part);
  // "Animate": the fields taken (nothing when one does not validate), then the timer toggled
  // with the "Speed" period.
  void toggleAnimation();

  // The animation's button, period, state and timer.
  CButton m_btnAnimate;
  int32_t speedMs = 100;  // ms, "Speed"
  int32_t animating = 0;
  int64_t timerId = 0;

  BOOL PreTranslateMessage(MSG* message) override;

  int32_t timeWindow = 0;
  int32_t dataPart = 0;
  CStatTopoMapSpctmCxC3Dqv m_ctrl3D;
  CComboBox m_comboPart;
  CComboBox m_comboSensor;
  CPoint lastPoint{0, 0};

 protected:
  // `icon`: the big icon's resource; `edits`: the edits whose keys the control must not take.
  CDlgCxcTopoWindow(UINT icon, std::initializer_list<int> edits);

  void redraw();
  // The fields shown without their change notifications applying them; the fields taken (false
  // when one does not validate; its message has been shown).
  void showFields();
  bool takeFields();
  // The renderer's cross-channel data of the time window after refreshing the renderer's
  // binding; null without renderer or data.
  CSpctmTrlCCDataqv* windowData(int window);
  // The data's current active-sensor row, clamped into its rows.
  static int64_t referenceRow(CSpctmTrlCCDataqv& data);
  // The sensor box: the channel names of the reference row's active columns in column order
  // (each entry's item data is its column), the entry of the reference row's column selected.
  // Untouched without binding, data with rows, trial or channels.
  void fillSensorBox();
  // "Autofit Color" from the data: the reference row's absolute range of the part, pulled in by
  // a quarter of its width on both ends, into the renderer's colour range ("Spectral data range
  // error!?" for an empty range, which is still set). Nothing without renderer or data.
  void autofitRowRange(int window, int part);
  // The scene built anew: patches, coils, fans and picking dropped, scene initialised on the
  // dialog, fans made without a dataset, the control invalidated without erasing.
  void resetScene();
  // The animate button: stops a running animation ("Start") or starts timer 100 with the
  // period ("Stop").
  void toggleTimer(CButton& button, int32_t& animating, int64_t& timerId, int periodMs);
  // After a tick: on success the button reads "Stop..." while animating ("Start?!" else); on
  // failure the timer is killed, animating cleared and the button reads "Start?!".
  void animationTicked(CButton& button, int32_t& animating, int64_t& timerId, bool stepped);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnSelchangePart();
  afx_msg void OnApply();
  afx_msg void OnUpdateButton();
  afx_msg void OnViewCommand(UINT id);
  DECLARE_MESSAGE_MAP()

  // Set while the dialog fills its own edits, whose change notifications would apply them.
  bool m_bInitialising = false;

 private:
  bool overControl(CPoint point);
  CPoint inControl(CPoint point);

  UINT m_icon;
  std::vector<int> m_edits;
};
