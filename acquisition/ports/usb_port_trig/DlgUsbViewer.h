// The USB viewer: the USB tree with each item's text, hardware listings, the port list and its
// combo box, opening the trigger device by path or GUID, and single or timed test triggers.
#pragma once

#include "acquisition/ports/usb_port_trig/TreeCtlUsb.h"
#include "afxui/RichEdit.h"
#include "afxui/afxui.h"
#include "ui/StaticWorkingFlag.h"

#include <string>

class CUsbView;
class CWinUsbDevice;
class CStimUsbPort;

// The tree's selection-changed notification.

class CDlgUsbViewer : public CDialogEx {
  DECLARE_DYNAMIC(CDlgUsbViewer)
 public:
  enum { IDD = 1009 };
  enum : int {
    kIdTree = 1000,
    kIdText = 1002,
    kIdStatus = 1003,
    kIdSplitter = 1004,
    kIdUsbTree = 1005,
    kIdAllHardware = 1006,
    kIdPeripheral = 1007,
    kIdCustomize = 1008,
    kIdPortPath = 1009,
    kIdPortGuid = 1010,
    kIdOpenPath = 1011,
    kIdUsbPath = 1012,
    kIdClose = 1013,
    kIdBusy = 1014,
    kIdUsbGuid = 1015,
    kIdOpenGuid = 1016,
    kIdTestAll = 3527,
    kIdUpdate = 3528,
    kIdCheck = 3529,
    kIdAdd = 3530,
    kIdDelete = 3531,
    kIdReset = 3532,
    kIdCleanInfo = 3533,
    kIdTrigger = 3572,
    kIdTrials = 3573,
    kIdStep = 3574,
    kIdTime = 3584,
    kIdPortCombo = 3593,
    kIdTriggerRun = 3603,
    kIdPresentOnly = 3604,
    kIdGuidFirst = 3605,
    kIdSendTrigger = 3639,
    kIdExit = 32771,
    kIdRemoveDuplicated = 32772,
    kIdSetDefaultPort = 32773,
  };
  static constexpr UINT kMenu = 1009;
  static constexpr UINT kIcon = 1007;
  static constexpr UINT kSplitCursor = 1008;

  explicit CDlgUsbViewer(CWnd* parent = nullptr);
  ~CDlgUsbViewer() override;

  CTreeCtlUsbqv m_treeUsb;
  CRichEditCtrl m_editText;
  CString m_text = "No";
  CUsbView* m_pUsbView = nullptr;            // not owned
  CWinUsbDevice* m_pWinUsbDevice = nullptr;  // not owned
  CStimUsbPort* m_pPortList = nullptr;       // not owned
  HCURSOR m_hSplitCursor = nullptr;
  CPoint m_lastPoint;
  int m_dragging = 0;
  int m_overSplitter = 0;
  CStatic m_status;
  CStatic m_splitter;
  CStaticWorkingFlag m_busy;
  CString m_portPath = "None";
  CString m_portGuid = "0";
  CEdit m_editPath;
  CEdit m_editGuid;
  CComboBox m_comboPorts;
  int m_presentOnly = 1;
  UINT m_trigger = 1;
  int m_trials = 10;
  int m_timeMs = 200;
  int m_step = 1;
  int m_triggerRun = 0;
  int m_timerId = 200;
  int m_guidFirst = 1;

  // Rebuilds the tree ("USB Tree"); the port list is emptied first.
  void refreshUsbTree();
  // The port records into the text and the combo box ("Update").
  void showPortArray();
  void listInstalledHardware();
  void listPciHardware();
  void listCustomizedHardware();
  void addUsbPathPorts();
  void addUsbGuidPorts();

  // Selects a tree item and shows its text, as the tree's selection notification does.
  void selectTreeItem(HTREEITEM item);
  // The bus folder of sysfs beside the USB devices folder of the view (for the listings).
  std::string sysfsBusRoot() const;
  // The USB devices folder the view reads (the default one without a view).
  std::string usbRoot() const;

  BOOL Create(UINT templateId, CWnd* parent = nullptr) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnSelChangedTree(NMHDR* notify, LRESULT* result);
  afx_msg void OnUsbTree();
  afx_msg void OnAllHardware() { listInstalledHardware(); }
  afx_msg void OnPeripheral() { listPciHardware(); }
  afx_msg void OnCustomize() { listCustomizedHardware(); }
  afx_msg void OnUpdate() { showPortArray(); }
  afx_msg void OnUsbPath() { addUsbPathPorts(); }
  afx_msg void OnUsbGuid() { addUsbGuidPorts(); }
  afx_msg void OnReset();
  afx_msg void OnCleanInfo();
  afx_msg void OnOpenPath();
  afx_msg void OnOpenGuid();
  afx_msg void OnCloseDevice();
  afx_msg void OnSendTrigger();
  afx_msg void OnTestAll();
  afx_msg void OnSelChangePortCombo();
  afx_msg void OnRemoveDuplicated();
  afx_msg void OnSetDefaultPort();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void openSelected(int byGuid);
};
