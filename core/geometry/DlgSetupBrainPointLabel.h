// The modeless editor of the brain point labels of one CBrainRegionqv.
#pragma once

#include "afxui/afxui.h"
#include "core/geometry/ListBrainAreaPoint.h"

class CBrainRegionqv;
struct ME_BRAIN_POINT_LABEL;

class CDlgSetupBrainPointLabel : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupBrainPointLabel)
 public:
  enum { IDD = 23004 };
  explicit CDlgSetupBrainPointLabel(CWnd* parent = nullptr);
  ~CDlgSetupBrainPointLabel() override;

  // Points the editor and its list at region and remembers owner together with the MSI
  // selection pointers it has just handed over (CBrainRegion::m_dMsiSlt).
  void attach(CBrainRegionqv* region, CWnd* owner);
  // Forgets owner, when it is the remembered window, and withdraws the selection pointers it
  // handed over, so that nothing reads them once the owner is gone. 1 when owner was known.
  int detachOwner(const CWnd* owner);

  CBrainRegionqv* brainRegion = nullptr;  // not owned
  CListBrainAreaPointqv pointList;
  CComboBox regionCombo;
  CComboBox areaCombo;
  double editX = 0.0;
  double editY = 0.0;
  double editZ = 0.0;
  double editRange = 10.0;
  CString editLabel;
  int editPointId = 0;
  int editRegion = 0;
  int editArea = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCbnSelchangeRegion();
  afx_msg void OnCbnSelchangeArea();
  afx_msg void OnBnClickedAddPoint();
  afx_msg void OnBnClickedExit();
  afx_msg void OnBnClickedSave();
  afx_msg void OnBnClickedOpen();
  afx_msg void OnBnClickedMsiSelection();
  afx_msg void OnBnClickedDeletePoint();
  afx_msg void OnBnClickedApply();
  afx_msg void OnLvnItemchangedPointList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Withdraws the owner's selection pointers when its window has been destroyed meanwhile.
  void forgetDestroyedOwner();
  // The combo's selection (0 for none) into its field after the fields are read; the controls
  // are rewritten only when every field read. Nothing with an empty combo.
  void takeComboSelection(CComboBox& combo, int& field);
  // The fields into a label.
  void fieldsToLabel(ME_BRAIN_POINT_LABEL& label) const;
  void releaseOwner();

  HWND m_ownerHwnd = nullptr;
  double* m_handedSelection[3] = {nullptr, nullptr, nullptr};
};
