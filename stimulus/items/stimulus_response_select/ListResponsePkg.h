// The package list of the response-select settings dialog: the no-action package and the
// response packages, with "Edit" and "Delete".
#pragma once

#include "afxui/Controls.h"

class CDlgStimResponseSelectSettings;
class CImageList;
class CResponsePackageqv;
class CStimFaceqvResponseSelectqv;
class CStimParaqvResponseSelectqv;

inline constexpr UINT IDC_LIST_RS_RESPONSE_PKG = 12050;
inline constexpr UINT ID_RS_PKG_EDIT = 12065;
inline constexpr UINT ID_RS_PKG_DELETE = 12068;

namespace rslist {
// The package list's icons in image order, and the row image of a device code.
inline constexpr UINT kPkgIcons[] = {12052, 12055, 12057, 12059, 12061, 12112, 12109, 12111};
int pkgImageOf(int device);
}  // namespace rslist

class CListResponsePkg : public CListCtrl {
  DECLARE_DYNAMIC(CListResponsePkg)
 public:
  ~CListResponsePkg() override;
  int setupImageLists();
  int setupColumns();
  // The no-action row ("No Response") first when there is one, then one row per package; each
  // row becomes its package's list item id. The owner loads its fields again.
  int refillList();

  CImageList* m_pImageLarge = nullptr;  // owned
  CImageList* m_pImageSmall = nullptr;  // owned
  CDlgStimResponseSelectSettings* m_pDlgOwner = nullptr;
  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;
  CStimFaceqvResponseSelectqv* m_pStimFace = nullptr;

 protected:
  // The texts of a package row after column 0; false when a column could not be set.
  bool setPkgColumns(int row, CResponsePackageqv* pkg);
};

class CListResponsePkgqv : public CListResponsePkg {
  DECLARE_DYNAMIC(CListResponsePkgqv)
 public:
  // Opens the dialog of the selected package's device and refills; 0 when nothing opened.
  int editSelectedPkg();
  afx_msg void OnEdit();
  afx_msg void OnDelete();

 protected:
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// The sound-capture response dialog on a package of the item: 1 on OK.
int editSoundResponsePkg(CWnd* parent, CResponsePackageqv* pkg, CStimParaqvResponseSelectqv* item);
