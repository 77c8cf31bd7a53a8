// The EEG channel manager ("EEG Channel Parameters"): the electrodes of the current trial's
// EEG-type channels in a filtered list, the picked channel's name, position and impedance, the
// standard cap positions, the electrode files and the electrode setup dialog it owns.
#pragma once

#include "acquisition/me_acquisition_data/DlgAcqChannelLists.h"
#include "afxui/afxui.h"

class CDlgAcqElectrodeSetup;
class CMeAcgChannelqv;
class CMeAcqDataqv;

class CDlgAcqEegManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqEegManager)

 public:
  enum { IDD = 16057, IDR_MENU = 16013 };
  enum : int {
    kIdList = 16000,
    kIdUpdate = 16055,
    kIdApply = 16053,
    kIdName = 16002,
    kIdX = 16003,
    kIdY = 16004,
    kIdZ = 16005,
    kIdImpedance = 16007,
    kIdCheckStandard = 16054,
    kIdEegOnly = 16056,
    kIdEegSensor = 16057,
    kIdVisible = 16058,
    kIdIeeg = 16059,
    kIdSeeg = 16073,
    // Menu commands.
    kIdSaveElectrodes = 16092,
    kIdOpenElectrodes = 16091,
    kIdOpenElectrodesAll = 16095,
    kIdImportNameXyz = 16093,
    kIdEdit = 16040,
    kIdGood = 16006,
    kIdShow = 16007,
    kIdDynamicUpdate = 16094,
    kIdRemoveSpace = 16088,
  };

  explicit CDlgAcqEegManager(CWnd* parent = nullptr);
  ~CDlgAcqEegManager() override;

  // Update: binds the list to the data set, fills it, shows the selected channel and copies the
  // list's filters into the check boxes.
  void update();
  // Writes the edits into the electrode of the channel they show and the check boxes into the
  // list's filters; 0 when a field does not parse or while the data set acquires (nothing written).
  int apply();
  // Looks every EEG electrode name up in the built-in cap table.
  int checkStandard();
  // Opens the electrode setup on the current channel (created on first use).
  void openElectrodeSetup();
  // Fills the list and shows the edits' channel again after a command changed the data behind
  // them (cap positions, an electrode file, the setup dialog), so that the next Apply does not
  // write the old values back; the fill's result.
  int refillShowingData();

  CMeAcqDataqv* acqData = nullptr;  // not owned
  CWnd* ownerWindow = nullptr;
  CListAcqElectrodeqv list;
  CDlgAcqElectrodeSetup* electrodeSetup = nullptr;  // owned
  CString name = "Electrode";
  double posX = 0, posY = 0, posZ = 0, impedance = 0;
  int eegOnly = 1;
  int eegSensor = 0;
  int visible = 0;
  int ieeg = 0;
  int seeg = 0;
  int dynamicUpdate = 1;
  // The channel whose values the edits show. Apply writes into it: a fill may move the selection
  // to another channel without showing it, and writing the edits there would copy one
  // electrode's name and position onto another.
  CMeAcgChannelqv* shownChannel = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnUpdate() { update(); }
  afx_msg void OnApplyFill();
  afx_msg void OnEegOnly();
  afx_msg void OnCheckStandard() { checkStandard(); }
  afx_msg void OnEdit() { openElectrodeSetup(); }
  afx_msg void OnDynamicUpdate() { dynamicUpdate = !dynamicUpdate; }
  afx_msg void OnSaveElectrodes();
  afx_msg void OnOpenElectrodes();
  afx_msg void OnOpenElectrodesAll();
  // Offered in the menu without an action.
  afx_msg void OnImportNameXyz() {}
  afx_msg void OnRemoveSpace();
  afx_msg void OnItemchangedList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Shows the channel's name, electrode position and impedance in the edits.
  void showChannel(int index);
  void showChannel(CMeAcgChannelqv* c);
  // The channel the edits show when the current trial still holds it, else null.
  CMeAcgChannelqv* shownInTrial() const;
  // "Open Electrode File" into the current trial or every trial, then the list again.
  void openElectrodes(bool allTrials);
};
