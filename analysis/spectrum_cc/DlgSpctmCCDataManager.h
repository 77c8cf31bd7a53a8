// The spectral cross-channel manager: a modeless dialog that lists the class datasets of a
// trial's spectral cross-channel facade and the records of one row of the chosen dataset, with
// the commands that accumulate, combine, move the selection, transform, rename, delete and
// summarise them.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <functional>

class CMEGSpctmCCDataFaceqv;
class CRichInfoqv;
class CSpctmTrlCCDataqv;

// The library's result window, where the statistics go; it lives for the whole run.
CRichInfoqv& spctmCCResultWindow();

// One row per class dataset of the facade (class 0, 1, 2).
class CListSpctmCohCCDTrial : public CListCtrl {
  DECLARE_DYNAMIC(CListSpctmCohCCDTrial)
 public:
  CListSpctmCohCCDTrial() = default;
  ~CListSpctmCohCCDTrial() override;
  int initList();
  int refillItems();

  CMEGSpctmCCDataFaceqv* face = nullptr;  // not owned
  CImageList* largeImages = nullptr;      // owned
  CImageList* smallImages = nullptr;      // owned
};

class CListSpctmCohCCDTrialqv : public CListSpctmCohCCDTrial {
  DECLARE_DYNAMIC(CListSpctmCohCCDTrialqv)
};

// One row per record of the shown dataset's current row, with the values at the selected time
// and frequency.
class CListSpctmCohCCDataset : public CListCtrl {
  DECLARE_DYNAMIC(CListSpctmCohCCDataset)
 public:
  CListSpctmCohCCDataset() = default;
  ~CListSpctmCohCCDataset() override;
  int initList();
  int refillItems();
  // The shown dataset while it is still one of the facade's; a dataset the facade deleted by
  // other means is dropped here, so the list never uses it.
  CSpctmTrlCCDataqv* shown();

  CSpctmTrlCCDataqv* dataSet = nullptr;   // not owned; null when none is shown
  CMEGSpctmCCDataFaceqv* face = nullptr;  // not owned; the facade the dataset must belong to
  CImageList* largeImages = nullptr;      // owned
  CImageList* smallImages = nullptr;      // owned
};

class CListSpctmCohCCDatasetqv : public CListSpctmCohCCDataset {
  DECLARE_DYNAMIC(CListSpctmCohCCDatasetqv)
 protected:
  afx_msg void OnColumnclick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CDlgSpctmCCDataManager : public CDialog {
  DECLARE_DYNAMIC(CDlgSpctmCCDataManager)
 public:
  enum {
    IDD = 40032,
    IDR_MENU = 40033,
    IDR_POPUP = 40012,
    IDI_MANAGER = 40007,
    IDI_PLAIN = 40010,
    IDC_SPLIT_CURSOR = 40001,
    IDC_SPLITTER = 40002,
    IDC_ROW = 40005,
    IDC_OPERATOR = 40008,
    IDC_RECORDS = 40017,
    IDC_CLASSES = 40018,
    IDC_TIME_INDEX = 40019,
    IDC_APPLY = 40020,
    IDC_UPDATE = 40021,
    IDC_FREQ_INDEX = 40022,
    IDC_DELETE = 40023,
    IDC_NEXT_TIME = 40025,
    IDC_ACT_CTL = 40026,
    IDC_NEXT_FREQ = 40029,
    IDM_STATISTIC_F = 40028,
    IDM_POPUP_EDIT = 40034,
    IDM_SET_NAME = 40035,
    IDM_ZIP_TIME = 40036,
    IDM_POPUP_SHOW = 40037,
    IDM_ZIP_FREQ = 40038,
    IDM_POPUP_HIDE = 40039,
    IDM_ZIP_TIME_FREQ = 40040,
    IDM_MAGNITUDE = 32777,
    IDM_PHASE = 32778,
    IDM_MAGNITUDE_RS = 32779,
    IDM_MAGNITUDE_IS = 32780,
    IDM_ZERO_DIAGONAL = 32781,
    IDM_STATISTIC_T = 32783,
  };
  CDlgSpctmCCDataManager();
  ~CDlgSpctmCCDataManager() override;

  // The row box: one entry per row of the shown dataset, its current row selected.
  int fillRowBox();
  // Copies the shown dataset's selection into the index fields, sets the title and the operator.
  int refreshTitleIndices();
  int onUpdate();

  CListSpctmCohCCDTrialqv classList;
  CListSpctmCohCCDatasetqv recordList;
  CStatic splitter;
  CPoint lastMouse;
  bool splitterActive = false;
  INT64 timeIndex = 0;
  CComboBox operatorBox;
  CComboBox rowBox;
  CMEGSpctmCCDataFaceqv* face = nullptr;  // not owned
  INT64 freqIndex = 0;
  CString title = CString("Spectral CxC Manager");
  // Whether a worker is filling the facade's datasets; the owner of the dataset sets it. While
  // it answers true the commands that read or change the datasets are refused.
  std::function<bool()> isBusy;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Shows the class's dataset (none for -1 or an empty class) in the record list.
  void showClass(int cls);
  void setTitleFor(const CSpctmTrlCCDataqv* data);
  void zip(bool overTime, bool overFrequency);
  void statistics(bool overFrequency);
  // Sets the flag of every record of the current row whose item is selected.
  void markSelected();
  // True, after saying so, while a worker fills the datasets.
  bool refusedWhileBusy();
  afx_msg void OnClassItemchanged(NMHDR* header, LRESULT* result);
  afx_msg void OnRecordItemchanged(NMHDR* header, LRESULT* result);
  afx_msg void OnRowChange();
  afx_msg void OnOperatorChange();
  afx_msg void OnApply();
  afx_msg void OnUpdateButton();
  afx_msg void OnDelete();
  afx_msg void OnActCtl();
  afx_msg void OnNextTime();
  afx_msg void OnNextFreq();
  afx_msg void OnSetName();
  afx_msg void OnZipTime();
  afx_msg void OnZipFreq();
  afx_msg void OnZipTimeFreq();
  afx_msg void OnMagnitude();
  afx_msg void OnPhase();
  afx_msg void OnMagnitudeRS();
  afx_msg void OnMagnitudeIS();
  afx_msg void OnZeroDiagonal();
  afx_msg void OnStatisticF();
  afx_msg void OnStatisticT();
  afx_msg void OnPopupEdit();
  afx_msg void OnPopupShow();
  afx_msg void OnPopupHide();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};
