// The modal patient search dialog: an ID text, a name number and "Find", which sends a
// find-patient query on the dialog's connection (none unless one is given).
#pragma once

#include "afxui/Dialog.h"

#include <cstdint>

class CSocketDicomClientqv;

class CDlgDicomSearch : public CDialog {
  DECLARE_DYNAMIC(CDlgDicomSearch)
 public:
  enum { IDD = 27007 };
  static constexpr int kIdEdit = 27007;
  static constexpr int kNameEdit = 27008;
  static constexpr int kFindButton = 27006;

  explicit CDlgDicomSearch(CWnd* parent = nullptr);
  ~CDlgDicomSearch() override;

  CString m_strID;
  uint32_t m_nName = 0;
  CSocketDicomClientqv* m_pConnection = nullptr;  // not owned

  // "Find": the query from the fields as they stand (patient name = the ID text, patient ID =
  // the name number); nothing without a connection. 1 when a query was sent.
  int onFind();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnFind() { onFind(); }
  DECLARE_MESSAGE_MAP()
};
