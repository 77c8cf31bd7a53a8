// CDlgNetworkAdvancedSettings: the modeless "Advanced Settings" dialog (9938) of a volume source
// network: the weighted connection size and the network region, a seed box (start points) and a
// result box (end points) typed in millimetres and kept also as voxel index ranges of the
// current network image. It serves the viewer's drawing control and the embeddable renderer,
// whichever are bound (none owned).
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"

#include <cstdint>

class CArrayMEDataSetqv;
class CFaceVolumSourceCoherenceImageqv;
class CMDTrialqv;
class CMEGDataqv;
class CNtwkRegionqv;
class CStatD3DMqv;
class CStatVlmSrcCohShow3DDxqv;
class CVICS3Drenderqv;

inline constexpr UINT IDD_DLG_NETWORK_ADVANCED_SETTINGS = 9938;

class CDlgNetworkAdvancedSettings : public CDialogEx {
 public:
  enum { IDD = IDD_DLG_NETWORK_ADVANCED_SETTINGS };
  enum : int { IDC_WEIGHTED = 1001, IDC_SIZE_MIN = 1002, IDC_SIZE_MAX = 1003, IDC_APPLY = 1004 };
  enum : int { IDC_SEED_ON = 1005, IDC_RESULT_ON = 1006, IDC_GRID_TEXT = 1007 };
  enum : int { IDC_SEED_XMIN = 6747, IDC_SEED_XMAX = 6748, IDC_SEED_YMIN = 6749, IDC_SEED_YMAX = 6750 };
  enum : int { IDC_SEED_ZMIN = 6751, IDC_SEED_ZMAX = 6752, IDC_RESULT_XMIN = 6753, IDC_RESULT_XMAX = 6764 };
  enum : int { IDC_RESULT_YMIN = 6758, IDC_RESULT_YMAX = 6759, IDC_RESULT_ZMIN = 6761, IDC_RESULT_ZMAX = 6762 };
  enum : int { IDC_SEED_DX = 6754, IDC_SEED_DY = 6755, IDC_SEED_DZ = 6756 };
  enum : int { IDC_RESULT_DX = 6757, IDC_RESULT_DY = 6760, IDC_RESULT_DZ = 6763 };
  enum : int { IDC_SEED_W = 6765, IDC_SEED_H = 6766, IDC_SEED_D = 6767 };
  enum : int { IDC_RESULT_W = 6770, IDC_RESULT_H = 6769, IDC_RESULT_D = 6768 };

  explicit CDlgNetworkAdvancedSettings(CWnd* parent = nullptr);
  ~CDlgNetworkAdvancedSettings() override;

  // The region from its owner (renderer, else viewer control); the current dataset from the
  // list (when one is bound); with a dataset its current trial and, when there is one, the
  // trial's network image facade (none when the list has no current trial).
  void updateMEGData();
  // The bound values into the controls: grid text, region, dimensions, index texts and the
  // connection sizes (the renderer's over the viewer control's). 1.
  int loadSettings();
  // The controls into the region (boxes converted to voxel indices of the current image) and
  // the connection sizes into the viewer control and the renderer. 0, changing nothing, when a
  // field does not parse.
  int applySettings();
  // Runs "Apply" (1004): apply, load and repaint the bound views; 0 when a field was refused.
  int applyAndRepaint();

  // Bindings (none owned).
  CArrayMEDataSetqv* m_pArrayMEData = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CFaceVolumSourceCoherenceImageqv* m_pFace = nullptr;
  CNtwkRegionqv* m_pRegion = nullptr;
  CVICS3Drenderqv* m_pRenderer = nullptr;
  CStatVlmSrcCohShow3DDxqv* m_pViewer = nullptr;
  CStatD3DMqv* m_pHost = nullptr;

  int m_iWeighted = 0;
  double m_dSizeMin = 1.0, m_dSizeMax = 2.0;
  int m_iSeedOn = 0, m_iResultOn = 0;
  // Boxes in millimetres: X min, X max, Y min, Y max, Z min, Z max.
  double m_seedMm[6] = {0, 0, 0, 0, 0, 0};
  double m_resultMm[6] = {0, 0, 0, 0, 0, 0};
  CString m_strGrid;
  double m_seedDim[3] = {0, 0, 0};
  double m_resultDim[3] = {0, 0, 0};
  CString m_strSeedIndex[3];    // W, H, D
  CString m_strResultIndex[3];  // W, H, D

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnApply();
  afx_msg void OnReadControls();
  void OnOK() override;
  void OnCancel() override;
  DECLARE_MESSAGE_MAP()
};
