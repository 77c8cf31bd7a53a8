// The serial port manager: the port objects of a serial port facade in the port list, with
// commands to open all or the selected one, show the line settings of the open ports and list
// the machine's COM ports.
#pragma once

#include "ListSerialPort4Me.h"
#include "afxui/afxui.h"
#include "ui/RichInfo.h"

class CFaceMegSerialPortqv;
class CMegSerialPortqv;

class CDlgSerialPortManag4Me : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSerialPortManag4Me)

 public:
  enum { IDD = 3689 };
  enum : int {
    kIdList = 2486,
    kIdPortName = 3645,
    kIdSyncOption = 3644,
    kIdCancel = 3655,
    kIdUpdate = 3687,
    kIdOpenAll = 3641,
    kIdOpenSelectSync = 3644,
    kIdOpenSelectOverlapped = 3645,
    kIdDcbInfo = 3642,
    kIdAllPortInfo = 3643,
  };
  static constexpr UINT kMenu = 3643;

  explicit CDlgSerialPortManag4Me(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // Installs this dialog as the facade's manager (showDlgSerialPortManagerMC and ...S).
  static void installAsFacadeManager();

  // The facade's open mode into the option; the selected port (else the facade's current one)
  // and its name; shown.
  void refreshFromFacade();
  // The option from the controls into the facade's open mode.
  void applyOption();

  CFaceMegSerialPortqv* m_pFace = nullptr;  // not owned
  CListSerialPort4Meqv m_list;
  CString m_strPortName;
  CButton m_btnOk;
  BOOL m_bConnectMode = 1;
  CString m_strTitle = "Serial Port Manager";
  CRichInfoqv m_richInfo;
  BOOL m_bSyncRW = 0;
  CMegSerialPortqv* m_pSelected = nullptr;  // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnUpdate();
  afx_msg void OnOpenAll();
  // "Open Select Synchronize" opens for overlapped I/O (sync 0), "Open Select Overlappe" for
  // synchronous I/O (sync 1).
  afx_msg void OnOpenSelectSync() { openSelected(0); }
  afx_msg void OnOpenSelectOverlapped() { openSelected(1); }
  afx_msg void OnDcbInfo();
  afx_msg void OnAllPortInfo();
  afx_msg void OnCancelButton() {}
  DECLARE_MESSAGE_MAP()

 private:
  void openSelected(int sync);
};
