// CDlgSPevtMask: shows and sets a port's event mask.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "afxui/afxui.h"

class CDlgSPevtMask : public CDialog {
  DECLARE_DYNAMIC(CDlgSPevtMask)
 public:
  enum { IDD = 3507 };
  enum : int { kIdSetMask = 3681, kIdViewEvent = 3683 };
  static constexpr int kBits = 13;
  // The box of each event bit, lowest bit first (EV_RXCHAR ... EV_EVENT2).
  static constexpr int kBoxIds[kBits] = {3614, 3608, 3602, 3613, 3612, 3604, 3615,
                                         3611, 3605, 3606, 3607, 3610, 3609};
  explicit CDlgSPevtMask(CWnd* parent = nullptr);

  int showEventMask();
  int applyEventMask();
  // The mask of the checked boxes.
  DWORD checkedMask() const;

  int m_box[kBits] = {};
  BOOL m_bMegSP = FALSE;
  CSerialPortqv5PortEvents* m_pSP = nullptr;
  CMegSerialPortqv* m_pMegSP = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSetMask();
  afx_msg void OnViewEvent();
  DECLARE_MESSAGE_MAP()
};
