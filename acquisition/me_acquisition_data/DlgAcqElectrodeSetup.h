// The electrode setup ("EEG Electrode Setup"): the type, name, position, direction, visibility
// and SEEG numbers of the current channel's electrode, and the channel's place in the order.
#pragma once

#include "afxui/afxui.h"

class CEEGelectrodeqv;
class CListAcqElectrode;
class CMeAcqData06Classify;
class CMeAcqTrialqv;

class CDlgAcqElectrodeSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqElectrodeSetup)

 public:
  enum { IDD = 16058 };
  enum : int {
    kIdType = 16050,
    kIdName = 16051,
    kIdPosX = 16014,
    kIdPosY = 16015,
    kIdPosZ = 16016,
    kIdDirX = 16010,
    kIdDirY = 16012,
    kIdDirZ = 16013,
    kIdVisible = 16077,
    kIdGetMsiSelect = 16076,
    kIdGetSeegContact = 16082,
    kIdSeegProbe = 16019,
    kIdSeegContact = 16020,
    kIdCurrentOrder = 16017,
    kIdNewOrder = 16018,
    kIdAllTrials = 16079,
    kIdExchangeIds = 16080,
    kIdSetNewId = 16081,
    kIdUpdate = 16040,
    kIdApply = 16078,
  };
  // Combo entries (index) and the channel type each stands for.
  static constexpr int kTypeCount = 10;
  static const char* const kTypeNames[kTypeCount];

  explicit CDlgAcqElectrodeSetup(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // Shows the current channel of the data set's current trial; 1, or 0 without one.
  int load();
  // Writes the fields into the current channel and its electrode (asking to create one for a
  // channel without geometry); 1, or 0 when nothing was written.
  int apply();

  CMeAcqData06Classify* acqData = nullptr;  // not owned
  CMeAcqTrialqv* trial = nullptr;
  CEEGelectrodeqv* electrode = nullptr;
  CListAcqElectrode* managerList = nullptr;  // refilled after changes, when set
  CWnd* ownerWindow = nullptr;
  int typeIndex = 0;
  CString name;
  double posX = 0, posY = 0, posZ = 0;
  double dirX = 0, dirY = 0, dirZ = 0;
  int visible = 0;
  int seegProbeId = -1;
  int seegContactId = -1;
  int currentOrder = 0;
  int newOrder = 0;
  int allTrials = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnUpdate() { load(); }
  afx_msg void OnApply();
  afx_msg void OnSelchangeType();
  afx_msg void OnGetMsiSelect();
  afx_msg void OnGetSeegContact();
  afx_msg void OnExchangeIds() { reorder(0); }
  afx_msg void OnSetNewId() { reorder(1); }
  DECLARE_MESSAGE_MAP()

 private:
  void refillManagerList();
  // Takes the fields and sets the position to the point, shown again.
  void takePosition(double x, double y, double z);
  // Swaps (move 0) or moves (move 1) the current channel to the new position.
  void reorder(int move);
};
