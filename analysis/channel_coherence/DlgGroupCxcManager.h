// The group coherence manager: a modeless window listing the datasets of a coherence group, with
// show flags, colours, the current dataset, deleting, averaging and summarising the group,
// statistics and the .cxc file commands.
#pragma once

#include "analysis/channel_coherence/CohManagerLists.h"

#include "afxui/afxui.h"

#include <vector>

class CGroupMeegCxcFaceqv;
class CRichInfoqv;
class CSnsCohDataqv;

// The handlers share one path: test for a bound group, read the check boxes where ticks matter,
// change the datasets through m_pGroup, then refresh from the group. The window keeps no copy of
// the datasets, so a change made elsewhere appears only after another refresh.
class CDlgGroupTrlCxcDataManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgGroupTrlCxcDataManager)
 public:
  enum { IDD = 4416, IDR_MENU = 4034, IDR_CONTEXT_MENU = 4030 };
  // Buttons and menu items arrive through the same message map, so no two of these values may be
  // equal.
  enum {
    IDC_HIDE_ALL = 4021,
    IDC_SHOW_ALL = 4022,
    IDC_STATISTICS = 4023,
    IDC_APPLY = 4024,
    IDC_ALL = 4025,
    IDC_SELECT = 4026,
    IDC_LIST = 4027,
    ID_CHANGE_NAME = 4028,
    ID_ACTIVE = 4029,
    ID_COMPUTING_INFO = 4031,
    IDC_SWATCH = 4032,
    ID_NOTE = 4033,
    ID_EXIT = 4035,
    ID_DELETE = 4036,
    ID_SHOW = 4037,
    ID_SELECT_HIDE = 4038,
    ID_FRAMES_AVERAGE = 4041,
    ID_FRAME_BEST = 4042,
    ID_BASIC_COLOUR = 4043,
    ID_EXCIT_COLOUR = 4044,
    ID_ZERO_DIAGONAL_SAME = 4045,
    ID_INHIBIT_COLOUR = 4046,
    ID_GRAPH_THRESHOLD = 4047,
    ID_GRAPH_DIRECTION = 4048,
    ID_GRAPH_PRECISE = 4050,
    ID_AVERAGE_ALL = 4052,
    ID_SAVE_CXC = 4053,
    ID_OPEN_CXC = 4054,
    ID_EXPORT_CXC = 4057,
    ID_SUMMARY_ALL = 4058,
  };

  // The info window may be null; OnStatistics tests for that.
  explicit CDlgGroupTrlCxcDataManager(CRichInfoqv* info = nullptr);
  ~CDlgGroupTrlCxcDataManager() override = default;

  void bindGroup(CGroupMeegCxcFaceqv* group);
  // Rebinds and refills the list; the title and swatch follow the current dataset.
  void updateInfo();
  CRichInfoqv* info() const { return m_pInfo; }

  CGroupMeegCxcFaceqv* m_pGroup = nullptr;  // not owned
  CStatic m_swatch;
  // White until updateInfo first finds a current dataset and takes over its basic colour.
  COLORREF m_swatchColour = RGB(255, 255, 255);
  CButton m_applyButton;
  // Carries its own group pointer, which has to be set to m_pGroup before each refill.
  CListGrpTrlCxcDataqv m_list;
  // Rewritten only when there is a current dataset, so it can still hold the name of one that has
  // gone.
  CString m_title = "Managers for Group CxC Data";
  // An int because DDX_Check exchanges 0 and 1. When set, selecting a row hides all the other
  // datasets.
  int m_select = 0;
  int m_all = 1;
  int m_graphThreshold = 1;
  int m_graphDirection = 0;
  int m_graphPrecise = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnPaint();
  afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
  afx_msg void OnShow();
  afx_msg void OnActive();
  afx_msg void OnDelete();
  afx_msg void OnHideAll();
  afx_msg void OnShowAll();
  afx_msg void OnExcitColour();
  afx_msg void OnInhibitColour();
  afx_msg void OnBasicColour();
  afx_msg void OnApply();
  afx_msg void OnStatistics();
  afx_msg void OnAverageAll();
  afx_msg void OnSummaryAll();
  afx_msg void OnSaveCxc();
  afx_msg void OnExportCxc();
  afx_msg void OnOpenCxc();
  afx_msg void OnGraphThreshold();
  afx_msg void OnGraphDirection();
  afx_msg void OnGraphPrecise();
  afx_msg void OnReadControls();
  afx_msg void OnExit();
  afx_msg void OnChangeName();
  afx_msg void OnSelectHide();
  afx_msg void OnReadAndUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  // Positions of the datasets whose rows are selected, in list order.
  std::vector<int> selectedPositions() const;
  // Gives -1 for a row that belongs to no dataset.
  int positionOfRow(int row) const;
  CSnsCohDataqv* current() const;
  // The argument is 0 for excit, 1 for inhibit and 2 for basic.
  void chooseColours(int which);
  void showAll(bool shown);
  bool refusedWhileBusy();

  // Not owned: the defaulted destructor leaves it alone.
  CRichInfoqv* m_pInfo = nullptr;
};
