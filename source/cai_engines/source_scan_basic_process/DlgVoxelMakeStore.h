// "Settings for Voxel Making and Storing": the modeless dialog of a voxel store (accumulation
// type, the statistics switch, source index, sample count and statistic type).
#pragma once

#include "afxui/afxui.h"

#include <cstdint>

class CVoxelProduceStoreqv;
class CVoxelSdSkewKurtqv;

class CDlgVoxelMakeStore : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVoxelMakeStore)
 public:
  enum { IDD = 3667 };
  enum { IDC_ACUM_TYPE = 5002, IDC_STAT_TYPE = 5003, IDC_SRC_ID = 6001, IDC_STAT_SIZE = 6002, IDC_STATS_ON = 6003 };

  explicit CDlgVoxelMakeStore(CWnd* parent = nullptr);
  ~CDlgVoxelMakeStore() override = default;

  // The store's values into the members and the controls.
  void loadFrom(CVoxelProduceStoreqv* store, CVoxelSdSkewKurtqv* stats);

  CVoxelProduceStoreqv* m_pOwner = nullptr;  // not owned
  CVoxelSdSkewKurtqv* m_pStats = nullptr;    // not owned
  int m_nAcumType = 0;
  int m_nStatType = 0;
  BOOL m_bStatsOn = FALSE;
  int m_nSrcID = 0;
  long long m_nStatSize = 3;
  CComboBox m_acumList;
  CComboBox m_statList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnAcumChanged();
  afx_msg void OnStatChanged();
  DECLARE_MESSAGE_MAP()
};
