// The waveform coherence manager: a modeless window over one coherence package, listing its
// classes on the left and the channel pairs of the selected dataset on the right, with the
// active-control operation, time stepping and reduction, statistics, renaming, the diagonal and
// the .cxc file commands.
#pragma once

#include "analysis/channel_coherence/CohManagerLists.h"

#include "afxui/afxui.h"

class CRichInfoqv;
class CSnsCohDataqv;
class CSnsCohFaceqv;

class CDlgSnsCohManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSnsCohManager)
 public:
  enum { IDD = 4401, IDR_MENU = 4001 };
  enum {
    IDC_SELECT_START = 4000,
    IDC_ROW = 4002,
    IDC_OPERATION = 4004,
    IDC_TIME_POINTS = 4006,
    IDI_MANAGER = 4007,
    IDC_SPLIT_CURSOR = 4008,
    IDC_PAIR_LIST = 4009,
    IDC_CLASS_LIST = 4010,
    IDC_DELETE = 4011,
    IDC_APPLY = 4012,
    IDC_UPDATE = 4014,
    IDC_SPLITTER = 4015,
    IDC_PREVIOUS = 4016,
    IDC_NEXT = 4017,
    IDC_ACT_CTL = 4018,
    IDC_ACCUM_TIME = 4019,
    IDC_STATISTIC = 4020,
    ID_SET_NAME = 4039,
    ID_ZERO_DIAGONAL = 4040,
    ID_SAVE_CXC = 4049,
    ID_OPEN_CXC = 4051,
    ID_EXPORT_CXC = 4055,
  };

  // `info` shows the statistics (not owned; may be null, then nothing is shown).
  explicit CDlgSnsCohManager(CRichInfoqv* info = nullptr);
  ~CDlgSnsCohManager() override = default;

  // Binds the class list to the package and the pair list to `shown`, one of its datasets, and
  // refreshes everything.
  void bindPackage(CSnsCohFaceqv* package, CSnsCohDataqv* shown);
  void refreshClasses();
  void refreshPairs();
  void fillRows();
  void updateFields();
  // The dataset of the package's current class; "This is no data!" without a current class.
  CSnsCohDataqv* currentDataset();

  // Whether the splitter may move by dx: each list keeps at least 30 pixels of width.
  static bool splitterMoveAllowed(const CRect& classList, const CRect& pairList, int dx);
  CRichInfoqv* info() const { return m_pInfo; }

  CListSnsCohFaceqv m_listClasses;
  CListSnsCohDataqv m_listPairs;
  CStatic m_splitter;
  CPoint m_lastPoint;
  bool m_overSplitter = false;
  CComboBox m_rowBox;
  INT64 m_selectStart = 0;
  INT64 m_timePoints = 0;
  CComboBox m_operationBox;
  CString m_title = "Wave CxC Manager";

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnItemchangedClassList(NMHDR* header, LRESULT* result);
  afx_msg void OnItemchangedPairList(NMHDR* header, LRESULT* result);
  afx_msg void OnExit();
  afx_msg void OnSelchangeRow();
  afx_msg void OnChangeSelectStart();
  afx_msg void OnPrevious();
  afx_msg void OnNext();
  afx_msg void OnActCtl();
  afx_msg void OnSelchangeOperation();
  afx_msg void OnAccumTime();
  afx_msg void OnDelete();
  afx_msg void OnUpdateButton();
  afx_msg void OnApply();
  afx_msg void OnStatistic();
  afx_msg void OnSetName();
  afx_msg void OnZeroDiagonal();
  afx_msg void OnSaveCxc();
  afx_msg void OnOpenCxc();
  afx_msg void OnExportCxc();
  DECLARE_MESSAGE_MAP()

 private:
  CSnsCohFaceqv* package() const { return m_listClasses.m_pPackage; }
  void step(int direction);
  void bindFirstDataset();
  void setTitleFor(const CSnsCohDataqv* d);
  void writeControls();
  CSnsCohDataqv* pairDataset();
  // Says so and gives true while a run fills the package.
  bool refusedWhileBusy();

  CRichInfoqv* m_pInfo = nullptr;
  bool m_writingControls = false;
};
