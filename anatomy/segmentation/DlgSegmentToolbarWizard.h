// CDlgSegmentToolbarWizard: the narrow "Wizard" toolbar. Five whole-volume operations with
// their parameters: Dilate raises the grey values around bright voxels, Erode lowers them
// around dark ones, Shell darkens the first dark voxels seen from each face, Hole darkens the
// dark voxels around a hole voxel (picked by clicking or dragging on the canvas with tool 101)
// and Edge marks the edge between two tissue groups as Mark1.
//
// Made by the facade's registry (dialog 2800). When its window is made it registers
// eraseHoleAtCanvasPt for tool 101 at the button down and on every move with the button held.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ToolTip.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include <functional>

class CDlgSegmentToolbarWizard : public CDialog, public CSegmentToolbarLinks {
  DECLARE_DYNAMIC(CDlgSegmentToolbarWizard)
 public:
  enum {
    IDD = 2800,
    IDC_LIMIT_D = 2417, IDC_RANGE_D = 2414, IDC_DILATE = 2412,
    IDC_LIMIT_E = 2403, IDC_RANGE_E = 2407, IDC_ERODE = 2409,
    IDC_LIMIT_S = 2427, IDC_RANGE_S = 2422, IDC_LAYER_S = 2420, IDC_SHELL = 2421,
    IDC_LIMIT_H = 2435, IDC_RANGE_H = 2428, IDC_RADIUS_H = 2432, IDC_HOLE = 2424,
    IDC_GRADIENT_B = 2443, IDC_EDGE = 2445,
  };
  // The canvas tool that washes holes where the user clicks or drags.
  enum { kToolHole = 101 };

  CDlgSegmentToolbarWizard() : CDialog(IDD, nullptr) {}
  // Takes its gesture entries out of the canvas link.
  ~CDlgSegmentToolbarWizard() override;

  // LimitD, LimitE, LimitH, LimitS and GradientB become limit. 1.
  int setAllLimits(int limit);
  // Washes around the voxel under the canvas's end point, which becomes the hole voxel. 1;
  // 0 without canvas, facade, point set or volume, for a point off the image, or when the undo
  // copy cannot be kept.
  int eraseHoleAtCanvasPt();
  // The fields shown in the edits.
  void showValues();

  CButton m_btnEdge, m_btnShell, m_btnHole, m_btnErode, m_btnDilate;
  CEdit m_editLimitD, m_editRangeD, m_editLimitE, m_editRangeE, m_editLimitH, m_editRangeH, m_editRadiusH,
      m_editGradientB;
  int m_limitD = 666, m_limitE = 666, m_rangeD = 10, m_rangeE = 10, m_layerS = 3, m_rangeS = 10, m_radiusH = 3,
      m_rangeH = 10, m_limitH = 666, m_limitS = 666, m_gradientB = 10;
  int m_holeX = 0, m_holeY = 0, m_holeZ = 0;
  CToolTipCtrl m_toolTip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnDilate();
  afx_msg void OnErode();
  afx_msg void OnShell();
  afx_msg void OnHole();
  afx_msg void OnEdge();
  afx_msg void OnChangeEdit();
  afx_msg void OnChangeRangeS();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Takes the edit values (stopping at a value out of range) and focuses the canvas.
  void takeValuesAndFocus();
  void refresh();
  // The steps of Dilate, Erode and Shell around their operation: the values taken, the undo
  // copy, the refresh. False when the point set (if needed), the volume or the copy is missing.
  bool runOnVolume(bool needPointSet, const std::function<void(C3DPtBqv&)>& operation);
  bool m_bRegistered = false;
};
