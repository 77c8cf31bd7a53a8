// The modeless managers of virtual waves: CDlgVirtWaveManager lists the channels of one wave set,
// CDlgVirtWavePkgManager the wave sets of one trial's package, each in its report list
// (CListVirtWaveDataset, CListVirtWavePackage) with the commands that edit them.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

class CFaceVirtChnlWaveqv;
class CPkgFaceVirtChnlWaveqv;

namespace virtwavemanager {
enum : UINT {
  IDD_WAVE_MANAGER = 4446,
  IDD_PACKAGE_MANAGER = 4469,
  IDR_MENU_MANAGER = 3000,
  IDR_MENU_SENSOR = 4057,  // pop-up "VIRTSNSMENU"
  IDI_MANAGER = 4056,
  IDI_HIDDEN = 4003,  // image 0: not shown (wave list) / not current (package list)
  IDI_SHOWN = 4002,   // image 1
  IDC_WAVE_LIST = 4010,
  IDC_PACKAGE_LIST = 3006,
  IDC_DYNAMIC = 4013,
  IDC_CLEAN_ALL = 4022,
  IDC_DELETE = 4021,
  IDC_SWITCH_SHOW = 4024,
  IDC_MOVE_TO = 4023,
  IDC_INDEX = 3003,
  IDC_NAME = 3004,
  IDC_PACKAGE_NAME = 3005,
  IDC_APPLY = 4016,
  IDC_REFRESH = 4055,
  IDM_SOURCE_EDIT = 32771,
  IDM_SOURCE_DELETE = 32772,
  IDM_HIDE = 32773,
  IDM_SHOW = 32774,
  IDM_EXIT = 32775,
  IDM_LOBE_MEAN = 32776,
  IDM_LOBE_MAX = 32777,
  IDM_EXPORT_INFO = 32778,
  IDM_LOBE_MIN = 32779,
};

// The list keeps its top-left corner; its right and bottom edges follow the client area (the
// wave, package and spectrum managers).
void fitList(CWnd& dialog, CListCtrl& list, int cx, int cy);
}  // namespace virtwavemanager

// One row per channel of the set: name with the shown image, samples, position and measures.
// Rows are tied to channels only through the channels' listRow.
class CListVirtWaveDataset : public CListCtrl {
  DECLARE_DYNAMIC(CListVirtWaveDataset)
 public:
  CListVirtWaveDataset() = default;
  ~CListVirtWaveDataset() override;

  int insertColumns();
  // Image lists (icons 4003 and 4002), then the columns.
  int createImageList();
  // The row of channel i (-1: the set's current) at position i; nothing for an empty slot.
  int insertRow(int i);
  // Every row anew, one per channel in order.
  int refreshRows();
  // Shows or hides the channels of the selected rows, then refreshes the rows.
  int setShownOfSelected(bool shown);
  // Deletes the channels of the selected rows with their slots; the new count.
  INT64 deleteSelected();
  // Deletes the current channel and limits current into the rest; the deleted index, -1 when
  // there was no current channel.
  INT64 deleteCurrent();
  // The selected state of every row.
  std::vector<bool> selectedRows() const;

  CFaceVirtChnlWaveqv* virtWaveSet = nullptr;  // not owned
  CImageList* largeImages = nullptr;           // owned
  CImageList* smallImages = nullptr;           // owned

 protected:
  // A click on a measure's heading sorts the channels by it, largest first.
  afx_msg void onColumnClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// One row per wave set of the package: name with the current image, channel counts, lengths and
// the measures of all channels. Rows are tied to sets only through the sets' pkgListRow.
class CListVirtWavePackage : public CListCtrl {
  DECLARE_DYNAMIC(CListVirtWavePackage)
 public:
  CListVirtWavePackage() = default;
  ~CListVirtWavePackage() override;

  int insertColumns();
  int createImageList();
  // The row of set i (-1: the package's current); nothing outside the list or for an empty slot.
  int insertRow(int i);
  int refreshRows();
  std::vector<bool> selectedRows() const;

  CPkgFaceVirtChnlWaveqv* virtWavePackage = nullptr;  // not owned
  CImageList* largeImages = nullptr;                  // owned
  CImageList* smallImages = nullptr;                  // owned
};

class CDlgVirtWaveManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtWaveManager)
 public:
  enum { IDD = virtwavemanager::IDD_WAVE_MANAGER };
  CDlgVirtWaveManager();
  ~CDlgVirtWaveManager() override;

  // "Refresh": the fields from the current channel, every row anew, the current row selected.
  void onRefresh();

  CListVirtWaveDataset waveList;
  CString nameText;
  int indexValue = 0;
  CButton switchShowButton;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  CFaceVirtChnlWaveqv* boundSet() const { return waveList.virtWaveSet; }
  // nameText and indexValue from the set's current channel.
  void loadCurrent();
  // Asks "Yes: the selected, No: the current, Cancel: none" and deletes; false when cancelled.
  bool askAndDelete(const char* question);
  afx_msg void OnRefresh();
  afx_msg void OnApply();
  afx_msg void OnDelete();
  afx_msg void OnCleanAll();
  afx_msg void OnMoveTo();
  afx_msg void OnSwitchShow();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSourceEdit();
  afx_msg void OnSourceDelete();
  afx_msg void OnHide();
  afx_msg void OnShow();
  afx_msg void OnLobeMean();
  afx_msg void OnLobeMax();
  afx_msg void OnLobeMin();
  afx_msg void OnExportInfo();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class CDlgVirtWavePkgManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtWavePkgManager)
 public:
  enum { IDD = virtwavemanager::IDD_PACKAGE_MANAGER };
  CDlgVirtWavePkgManager();
  ~CDlgVirtWavePkgManager() override;

  // "Refresh": the fields from the current set and every row anew.
  void onRefresh();

  CListVirtWavePackage packageList;
  int pkgIndex = 0;
  CString pkgName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  CPkgFaceVirtChnlWaveqv* boundPackage() const { return packageList.virtWavePackage; }
  void loadCurrent();
  afx_msg void OnRefresh();
  afx_msg void OnApply();
  afx_msg void OnDelete();
  afx_msg void OnCleanAll();
  afx_msg void OnMoveTo();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
