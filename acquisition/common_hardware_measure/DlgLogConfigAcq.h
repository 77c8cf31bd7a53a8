// CDlgLogConfigAcq: the folder, name and recording switch of the acquisition log.
#pragma once

#include "afxui/afxui.h"

class CDlgLogConfigAcq : public CDialogEx {
  DECLARE_DYNAMIC(CDlgLogConfigAcq)
 public:
  enum { IDD = 16196 };
  static constexpr int kIdSetupFile = 16195;
  static constexpr int kIdRecord = 16198;
  static constexpr int kIdFolder = 16197;
  static constexpr int kIdFileName = 16199;
  static constexpr UINT kIdIcon = 16173;

  explicit CDlgLogConfigAcq(CWnd* parent = nullptr);
  ~CDlgLogConfigAcq() override;

  BOOL OnInitDialog() override;

  CString m_strFileName;
  CString m_strFilePath;  // set by "Setup file", shown in no control
  CString m_strFolder = CString("/");
  int32_t m_nRecord = 0;

  // "Setup file": the chosen file gives the file name, the folder it lies in and the path
  // (with ".doc" when the path does not contain it).
  void OnSetupFile();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
