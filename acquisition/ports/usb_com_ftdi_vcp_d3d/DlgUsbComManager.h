// The USB COM manager: the converters the FTDI facade knows in a report list (one row per
// record), the bus searches, opens, closes, resets and cycles, and the information texts.
#pragma once

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FtdiDeviceList.h"
#include "afxui/afxui.h"
#include "ui/RichInfo.h"

class CFaceFtdiCdmqv;

// Icons of the rows: device closed (image 0) and open (image 1).
inline constexpr UINT IDI_USB_COM_CLOSED = 1008;
inline constexpr UINT IDI_USB_COM_OPEN = 1007;

class CListUsbCom : public CListCtrl {
  DECLARE_DYNAMIC(CListUsbCom)
 public:
  CListUsbCom() = default;
  ~CListUsbCom() override;

  // Image lists, the twelve columns and the extended style; 1.
  int setupList();
  // Rebuilds one row per record of the facade in list order; 0 without a facade or when a row
  // cannot be set completely.
  int refillList();

  CFaceFtdiCdmqv* m_pFace = nullptr;     // not owned
  CImageList* m_pImageLarge = nullptr;   // owned
  CImageList* m_pImageSmall = nullptr;   // owned

 protected:
  DECLARE_MESSAGE_MAP()
};

class CListUsbComqv : public CListUsbCom {
  DECLARE_DYNAMIC(CListUsbComqv)
 public:
  ~CListUsbComqv() override = default;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgUsbComManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgUsbComManager)

 public:
  enum { IDD = 3688 };
  enum : int {
    kIdDescription = 3645,
    kIdOpenFound = 1000,
    kIdCycleButton = 3688,
    kIdUpdate = 3687,
    kIdCancel = 3655,
    kIdList = 2486,
    kIdOpenAll = 32771,
    kIdOpenSelect = 32772,
    kIdGetAllInfo = 32773,
    kIdGetSelectInfo = 32774,
    kIdCloseAll = 32775,
    kIdCloseSelect = 32776,
    kIdFindArray = 32777,
    kIdFindDetails = 32778,
    kIdFindEach = 32779,
    kIdFindList = 32780,
    kIdResetDevices = 32781,
    kIdResetPorts = 32782,
    kIdCyclePorts = 32783,
  };
  static constexpr UINT kMenu = 1006;

  explicit CDlgUsbComManager(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // Installs this dialog as the facade's manager (showDlgUsbComManagerStd and ...Modal).
  static void installAsFacadeManager();

  // Selects the record at the facade's current port, shows its description and refills the
  // list; asks to search the bus first when the facade knows no device. Every command that
  // changes the list ends with it.
  void refresh();
  // The selected record, null when none.
  CUsbComBscqv* selected() const { return m_selected.get(); }

  CFaceFtdiCdmqv* m_pFace = nullptr;  // not owned
  CListUsbComqv m_list;
  CString m_strDescription;
  CButton m_btnOk;
  int m_nModal = 1;
  CString m_strTitle = "USB Com Manager";
  CRichInfoqv m_richInfo;
  int m_nOpenFound = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnOpenAll();
  afx_msg void OnOpenSelect();
  afx_msg void OnCloseAll();
  afx_msg void OnCloseSelect();
  afx_msg void OnGetAllInfo();
  afx_msg void OnGetSelectInfo();
  afx_msg void OnFindArray();
  afx_msg void OnFindDetails();
  afx_msg void OnFindEach();
  afx_msg void OnResetDevices();
  afx_msg void OnResetPorts();
  afx_msg void OnCyclePorts();
  afx_msg void OnUpdate();
  afx_msg void OnOpenFound() { UpdateData(TRUE); }
  afx_msg void OnCancelButton() { EndDialog(IDCANCEL); }
  DECLARE_MESSAGE_MAP()

 private:
  // The record at the facade's current port (negative: the first), none for an empty list;
  // its description in the edit box.
  void selectCurrent();

  // A shared handle: a record the selection names stays valid after the list is cleaned.
  UsbComRecord m_selected;
};
