// CDlgContourMapSpctm3D ... CDlgContourMapSpctm3Dqv: the modeless "Spectral 3D Contourmap"
// window (dialog 3933). It holds the spectral 3D control, the check boxes that switch its
// sensors and surface, the window size and steps, the data part, and the animation that runs
// the time-frequency window through the whole spectrum on timer 100.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

#include <functional>

class CDlgRnd3DSpctmOneChnl;
class CMEGSpctmShow3DdxFace;

inline constexpr UINT IDD_DLG_CONTOURMAP_SPCTM3D = 3933;

class CDlgContourMapSpctm3D : public CDialogEx {
 public:
  enum : int { IDC_CONTROL = 3930, IDC_DATA_PART = 3994, IDC_WIDTH = 3918, IDC_HEIGHT = 3919 };
  enum : int { IDC_STEP_X = 3931, IDC_STEP_Y = 3932, IDC_SPEED = 3934, IDC_APPLY = 3908 };
  enum : int { IDC_AUTOFIT_COLOUR = 3914, IDC_AUTOFIT_PLACE = 3923, IDC_SENSORS = 3925, IDC_SENSOR_ACT = 3926 };
  enum : int { IDC_CONTOURMAP = 3927, IDC_CONTOUR_ACT = 3928, IDC_MARK_SELECT = 3929, IDC_UPDATE = 3920 };
  enum : int { IDC_SETTINGS = 3922, IDC_RESET = 3924, IDC_ANIMATE = 3933, IDC_MOVE = 3935 };
  enum : int { ID_VIEW_NORMAL = 4031, ID_VIEW_ROTATE = 4025, ID_VIEW_MOVE = 4030, ID_VIEW_ZOOM = 4024 };
  enum : int { ID_VIEW_SENSOR_SIZE = 4029, ID_VIEW_PICK = 3934, ID_SHAPE_CUBE = 4026, ID_SHAPE_BALL = 4027 };
  enum : int { ID_SHAPE_TORUS = 4028 };
  static constexpr UINT_PTR kAnimationTimer = 100;

  CDlgContourMapSpctm3D();
  ~CDlgContourMapSpctm3D() override;

  BOOL Create(UINT id, CWnd* parent = nullptr);

  int m_iTimeWindow = 0;
  int m_iDataPart = 0;
  CStatContourMapSpctm3Dqv m_ctrl3D;
  CComboBox m_comboPart;
  CPoint m_ptLast{0, 0};
  int m_iAutofitColour = 0, m_iAutofitPlace = 0, m_iSensors = 0, m_iSensorAct = 0;
  int m_iContourmap = 0, m_iContourAct = 0, m_iMarkSelect = 0;
  CButton m_btnAnimate;
  int m_iAnimationPeriod = 100;  // ms, "Speed"
  int m_iAnimating = 0;
  UINT_PTR m_timer = 0;
  CMEGSpctmShow3DdxFace* m_pFace = nullptr;         // set by the active entry points only
  CDlgRnd3DSpctmOneChnl* m_pDlgOneChnl = nullptr;   // the same time window's spectrogram window
  CString m_strTitle = "Spectral 3D Contourmap-Unknown";
  int m_iAutofitOnUpdate = 1;
  // Opens the display-parameter dialog for this control with the time window and data part and
  // reloads its settings; set by whoever holds that dialog (the facade). Empty: nothing opens.
  std::function<int(CStatContourMapSpctm3Dqv* control, int window, int part)> m_openParameterDialog;
};

class CDlgContourMapSpctm3Dqv : public CDlgContourMapSpctm3D {
 public:
  // Loads the dialog from the control and the dataset, sets the title and refreshes; 1 when the
  // trial has a spectrum for the time window.
  int initTimeWindow();
  // Moves the dialog's controls into the control and the dataset; 1 when the trial has a
  // spectrum for the time window.
  int applySettings();
  // The title of a time window.
  static CString titleOfWindow(int window);

  // The handlers, public so that the owner and tests can drive them as the messages do.
  void animationStep();
  void toggleAnimation();
  void mouseDrag(CPoint point, bool leftHeld);
  void autofitColourButton();
  void resetView();

  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnSelchangePart();
  afx_msg void OnEditChange();
  afx_msg void OnApply();
  afx_msg void OnCheckApply();
  afx_msg void OnSensors();
  afx_msg void OnContourmap();
  afx_msg void OnUpdateButton();
  afx_msg void OnSettings();
  afx_msg void OnMove();
  afx_msg void OnViewMode(UINT id);
  afx_msg void OnShape(UINT id);
  DECLARE_MESSAGE_MAP()

  // Shows "Channel type error!" for a kind other than 0 and 1; true for 0 and 1.
  bool checkKind();
  void redraw();
  // The "Sensors" box into the dataset's show setting of the control's kind (kind checked first).
  void storeShowSensors();
  // The ordered fans of the control's kind built anew ("Channel type error!" for other kinds).
  void rebuildFans();

  // Set while the dialog fills its own edits, whose change notifications would apply them.
  bool m_bInitialising = false;
};
