// CDlgSourcCoherence: the modeless source coherence viewer "Source Coherence 3D Rendering"
// (dialog 41997, menu 9943). Its panel shows and sets the current item, the active slice, the
// thresholds, ratios and switches of the network drawing; its 3D control draws the network of
// the current trial. The panel's handling is the one of the source-network settings dialog,
// followed here by a repaint of the control.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/SensorViewWindow.h"
#include "render3d/source_coherence_show_3d_d3d/DlgSettingSrcNet.h"
#include "render3d/source_coherence_show_3d_d3d/StaticSrcCoh.h"

inline constexpr UINT IDD_DLG_SOURC_COHERENCE = 41997;

// The control (m_view), the last mouse point, the size, wheel, cursor and key handling and the
// four common pointer modes are those of CSensorViewWindow.
using CDlgSourcCoherenceBase = CSensorViewWindow<CDlgSettingSrcNet, CStaticSrcCohqv>;

class CDlgSourcCoherence : public CDlgSourcCoherenceBase {
 public:
  enum { IDD = IDD_DLG_SOURC_COHERENCE };
  enum : int { IDC_VIEW = 9907 };
  // Menu commands of the pointer modes of the connections and sources.
  enum : int { ID_PICK_CONNECTION = 9952, ID_CONNECTION_SIZE = 9951, ID_SOURCE_SIZE = 32771 };

  explicit CDlgSourcCoherence(CWnd* parent = nullptr);
  ~CDlgSourcCoherence() override;

  CStaticSrcCohqv& control() { return m_view; }
  // The binding refreshed and the current trial's set taken, then the panel loaded from it
  // (with an autofit request the thresholds at half the range). 1.
  int loadSettings();
  // "Refresh": the locus shape and the control's sensor objects released and made again, the
  // thresholds and ratios fitted to all values, a repaint. 1.
  int refreshScene();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnApplyView();
  afx_msg void OnAutofitColorView();
  afx_msg void OnUpdateView();
  afx_msg void OnRefreshView();
  afx_msg void OnManagerView();
  afx_msg void OnShapeView(UINT id);
  afx_msg void OnPointerMode(UINT id);
  afx_msg void OnDeltaposActConnectView(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposActSliceView(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposThresholdNView(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposThresholdPView(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
