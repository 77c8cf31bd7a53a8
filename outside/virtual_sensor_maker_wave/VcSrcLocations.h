// CListVcSrcLocationsqv: the list view of virtual sensor positions the maker dialogs show, one row
// per record; CDlgEditVcSrcLocat: the modal editor of a virtual sensor list. The editor works on
// copies of the records and writes them back into the list only on OK.
#pragma once

#include "afxui/afxui.h"
#include "afx/String.h"

#include <vector>

#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

class CArrayMEDataSetqv;
class CMEDataSetqv;
class CVirtSnsPOXlist;

class CListVcSrcLocations : public CListCtrl {
  DECLARE_DYNAMIC(CListVcSrcLocations)
 public:
  // Report style with full-row selection; the control has no icons of its own.
  int initVirtChnlListCtlIcon();
  // The columns "No.", "Name", "Label", "X", "Y", "Z", "Dir X", "Dir Y", "Dir Z", "Kind", once.
  int fillColumnVirtChnl();
  // 1 when the dataset list link is set; the rows come from the virtual sensor lists given to
  // updataSrcLocatList.
  int updateMEGData();
  // Row `row` for record p (inserted at the end when row is the row count). 1 when every cell was set.
  int writeRow(int row, int number, const CVirtSnsParam& p);

  CArrayMEDataSetqv* dataSetList = nullptr;  // not owned
  CMEDataSetqv* dataSet = nullptr;           // not owned

 protected:
  bool m_columns = false;
};

class CListVcSrcLocationsqv : public CListVcSrcLocations {
 public:
  // Every row anew from the list (its absent slots skipped), its current record selected. 0 and
  // no rows without a list.
  int updataSrcLocatList(const CVirtSnsPOXlist* list);
  // Every row anew from the records; `current` selected when it is one of them.
  int updataSrcLocatList(const std::vector<CVirtSnsParamqv>& records, int current);
};

class CDlgEditVcSrcLocat : public CDialog {
  DECLARE_DYNAMIC(CDlgEditVcSrcLocat)
 public:
  enum {
    IDD = 44760,
    IDC_VS_LIST = 44761,
    IDC_VS_NAME = 44762,
    IDC_VS_X = 44763,
    IDC_VS_Y = 44764,
    IDC_VS_Z = 44765,
    IDC_VS_DX = 44766,
    IDC_VS_DY = 44767,
    IDC_VS_DZ = 44768,
    IDC_VS_APPLY = 44769,
    IDC_VS_DELETE = 44770,
  };
  explicit CDlgEditVcSrcLocat(CWnd* parent = nullptr);
  ~CDlgEditVcSrcLocat() override;

  // The list edited; set by the owner before DoModal. Without one the dialog ends at once with
  // IDCANCEL.
  CVirtSnsPOXlist* list = nullptr;  // not owned

  // The working copies and the selected one (-1: none).
  const std::vector<CVirtSnsParamqv>& records() const { return m_work; }
  int selected() const { return m_selected; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void onApply();
  afx_msg void onDelete();
  afx_msg void onRowChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void select(int row);
  // The edits into the selected copy; false with a message naming the field that is not a number.
  bool takeEdits();

  CListVcSrcLocationsqv m_list;
  std::vector<CVirtSnsParamqv> m_work;
  int m_selected = -1;
};
