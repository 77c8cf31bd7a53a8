// CDlgCommPropt: a port's communication properties (COMMPROP) as readable text.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "afxui/afxui.h"

class CDlgCommPropt : public CDialog {
  DECLARE_DYNAMIC(CDlgCommPropt)
 public:
  enum { IDD = 3510 };
  enum : int { kIdText = 3538, kIdGetCommProp = 3649, kIdCheckCommProp = 3650 };
  explicit CDlgCommPropt(CWnd* parent = nullptr);

  // Appends the text of m_commProp to m_strText.
  void formatCommProp2Text();

  CString m_strText;
  COMMPROP m_commProp{};
  CMegSerialPortqv* m_pMegSP = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnGetCommProp();
  afx_msg void OnCheckCommProp();
  DECLARE_MESSAGE_MAP()
};
