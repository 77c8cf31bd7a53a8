// The MEG channel manager ("Sensor Parameters"): the MEG channels of the current trial in a
// filtered list, the picked channel's name, first-coil position and good and show flags, which
// also serve as the list's filters.
#pragma once

#include "acquisition/me_acquisition_data/DlgAcqChannelLists.h"
#include "afxui/afxui.h"

class CMeAcqDataqv;

class CDlgAcqMEGManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqMEGManager)

 public:
  enum { IDD = 16000, IDR_MENU = 16012, IDR_CONTEXT_MENU = 16001 };
  enum : int {
    kIdList = 16000,
    kIdApply = 16001,
    kIdName = 16002,
    kIdX = 16003,
    kIdY = 16004,
    kIdZ = 16005,
    kIdValue1 = 16006,
    kIdValue2 = 16007,
    kIdValue3 = 16008,
    kIdGoodBox = 16009,
    kIdSensorBox = 16010,
    kIdShowBox = 16011,
    kIdMegBox = 16012,
    // Menu commands.
    kIdReadNameXyz = 16090,
    kIdEdit = 16040,
    kIdGood = 16006,
    kIdShow = 16007,
    kIdContextFile = 16005,
  };

  explicit CDlgAcqMEGManager(CWnd* parent = nullptr);
  ~CDlgAcqMEGManager() override;

  // Binds the list to the data set, fills it and shows its trial's current channel.
  void refresh();
  // Writes the fields into the list trial's current channel, its flags and its sensor's first
  // coil, then fills the list; 0 when a field does not parse or while the data set acquires.
  int apply();

  CMeAcqDataqv* acqData = nullptr;  // not owned
  CWnd* ownerWindow = nullptr;
  CListAcqMagsensorqv list;
  CButton goodBox, showBox, sensorBox, megBox;
  double value1 = 1.0, value2 = 1.0, value3 = 1.0;
  CString name = "Non";
  double posX = 1.0, posY = 1.0, posZ = 1.0;
  int good = 1;
  int show = 1;
  int sensor = 1;
  int megOnly = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnApply() { apply(); }
  afx_msg void OnSensor();
  afx_msg void OnFilter();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Shows the current channel of the list's trial (clamped and written back).
  void showCurrentChannel();
};
