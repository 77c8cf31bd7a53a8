// The dipole dialogs: the modeless manager with its dipole list, the modeless editor of one
// dipole, the modeless coordinate settings of a whole set and the modal "Set Name".
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

class CDipoleFaceqv;
class CDlgDipoleManagerqv;
class CImageList;

class CDlgDipoleCoordinate : public CDialog {
  DECLARE_DYNAMIC(CDlgDipoleCoordinate)
 public:
  enum { IDD = 20000 };
  CDlgDipoleCoordinate();
  ~CDlgDipoleCoordinate() override;

  // The set's offset and rotation into the fields.
  void loadCoordinates();
  int onApply();

  double shift[3] = {0, 0, 0};
  double orientation[3] = {0, 0, 0};  // shown, never applied
  double angles[3] = {0, 0, 0};
  CDipoleFaceqv* dipoleSet = nullptr;
  CWnd* viewer = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void onApplyClicked() { onApply(); }
  DECLARE_MESSAGE_MAP()
};

class CDlgNewName : public CDialog {
  DECLARE_DYNAMIC(CDlgNewName)
 public:
  enum { IDD = 20042 };
  CDlgNewName();
  CString name;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class CListDipolesqv;

// The editor's "Color" button: its face is painted in the colour of the dipole it shows.
class CDipoleColourButton : public CButton {
  DECLARE_DYNAMIC(CDipoleColourButton)
 public:
  void setFace(COLORREF colour);
  COLORREF face = 0;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgDipoleEditor : public CDialog {
  DECLARE_DYNAMIC(CDlgDipoleEditor)
 public:
  enum { IDD = 20001 };
  CDlgDipoleEditor();
  ~CDlgDipoleEditor() override;

  int loadCurrentDipole();
  int storeCurrentDipole();

  double size = 0;
  double position[3] = {0, 0, 0};
  int showOrientation = 0;
  double orientation[3] = {0, 0, 0};
  double orientationLength = 0;
  float mergeRadius = 0;
  CWnd* viewer = nullptr;
  CDipoleFaceqv* dipoleSet = nullptr;
  CDipoleColourButton colourButton;
  CListDipolesqv* list = nullptr;
  CString label = CString("Dipole Label");

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onColour();
  afx_msg void onShowOrientation();
  afx_msg void onMergeRadiusChange();
  afx_msg void onAdd();
  afx_msg void onDelete();
  afx_msg void onPrevious();
  afx_msg void onNext();
  afx_msg void onApply();
  DECLARE_MESSAGE_MAP()

 private:
  void redrawViewer();
  void step(bool next);
  void showFields();  // the members into the controls, without reading them back
};

class CListDipoles : public CListCtrl {
  DECLARE_DYNAMIC(CListDipoles)
 public:
  CListDipoles() = default;
  ~CListDipoles() override;

  // Columns and image lists, once, when the manager initialises.
  int setupColumns();
  // Every dipole's row in set order; 0 without a set, when the rows cannot be removed or at
  // the first row that cannot be made (the fill ends there).
  int fillList();
  int insertDipoleRow(int index);
  bool isRowSelected(int row) const;
  int deleteSelectedDipoles();
  int showSelected(int flag);
  int showAll(int flag);
  int colorSelected();
  int nameSelected();
  int averageSelected() { return average(false); }
  int averageZipSelected() { return average(true); }
  int selectCurrentDipoleRow();
  int selectDipoleOfItem(int row);
  int reorderDipoles();

  CDipoleFaceqv* dipoleSet = nullptr;
  CWnd* viewer = nullptr;
  CImageList* largeImages = nullptr;
  CImageList* smallImages = nullptr;
  CDlgDipoleManagerqv* manager = nullptr;

 protected:
  afx_msg void onColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  int average(bool zip);
  void redrawViewer();
};

class CListDipolesqv : public CListDipoles {
  DECLARE_DYNAMIC(CListDipolesqv)
 public:
  CListDipolesqv() = default;
  ~CListDipolesqv() override = default;

 protected:
  afx_msg void onDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CDlgDipoleManagerqv : public CDialog {
  DECLARE_DYNAMIC(CDlgDipoleManagerqv)
 public:
  enum { IDD = 20007 };
  CDlgDipoleManagerqv();
  ~CDlgDipoleManagerqv() override;

  int refreshDipoleList();
  void storeSettings();
  void showDipoleEditor();
  void callUpdateViewers();
  void onListItemChanged(NMHDR* header, LRESULT* result);

  CWnd* viewer = nullptr;
  CDipoleFaceqv* dipoleSet = nullptr;
  CListDipolesqv list;
  int showCurrentOnly = 0;
  int (*cbfDipoleXYZ)(double, double, double, double) = nullptr;
  int (*cbfUpdateViewers)(bool) = nullptr;
  int dynamicUpdate = 0;
  CDlgDipoleEditor* editor = nullptr;
  int showOrientation = 1;
  CString title = CString("Dipole Manager");

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}  // Enter in the list does not close the manager
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void onImportCtf();
  afx_msg void onExportExcel();
  afx_msg void onExit() { ShowWindow(SW_HIDE); }
  afx_msg void onDelete();
  afx_msg void onEdit() { showDipoleEditor(); }
  afx_msg void onShow();
  afx_msg void onHide();
  afx_msg void onShowAll();
  afx_msg void onHideAll();
  afx_msg void onShowCurrentOnly();
  afx_msg void onAverageDipoles();
  afx_msg void onAverageZip();
  afx_msg void onNameSelected();
  afx_msg void onColorSelected();
  afx_msg void onDynamicUpdate();
  afx_msg void onShowOrientation();
  afx_msg void onUpdateShowCurrentOnly(CCmdUI* ui);
  afx_msg LRESULT onBackgroundDoubleClick(WPARAM flags, LPARAM point);
  DECLARE_MESSAGE_MAP()

 private:
  void showOnlyDipoleOfItem(int row);
  void applySelection();
  void makeItemCurrent(int row);
  void redrawViewer();
};
