// CFaceBoardShimqv: the complete board controller on the Wi-Fi shield as the acquisition facade
// creates it: the sampling-rate list and the two setup dialogs (shield, electrodes).
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim09Acq.h"

class CComboBox;
class CFaceBoardShimqv;

// The dialog operations the controller uses. The dialogs' own code fills them in
// (CFaceBoardShimqv::s_dialogOps); a missing operation counts as a failure.
struct FaceBoardShimDialogOps {
  // The network utility handed to both dialogs, and its deletion.
  CWifiUtilityqv* (*createWifi)() = nullptr;
  void (*destroyWifi)(CWifiUtilityqv* wifi) = nullptr;

  // The shield setup dialog (template 16600) with the controller as owner and the network
  // utility handed to it; null when it cannot be made.
  CDlgSetupOpenBciWifiShield* (*createShield)(CFaceBoardShimqv* owner, CWifiUtilityqv* wifi) = nullptr;
  // Shows the dialog normally and refreshes its controls.
  int (*showShield)(CDlgSetupOpenBciWifiShield* dlg) = nullptr;
  bool (*isShieldVisible)(CDlgSetupOpenBciWifiShield* dlg) = nullptr;
  void (*hideShield)(CDlgSetupOpenBciWifiShield* dlg) = nullptr;
  // The automatic-connect request: read, and clear.
  bool (*autoConnectRequested)(CDlgSetupOpenBciWifiShield* dlg) = nullptr;
  void (*clearAutoConnect)(CDlgSetupOpenBciWifiShield* dlg) = nullptr;
  // Runs the dialog's Find Wifi command (button 16601).
  void (*findWifi)(CDlgSetupOpenBciWifiShield* dlg) = nullptr;
  void (*destroyShield)(CDlgSetupOpenBciWifiShield* dlg) = nullptr;

  // The electrode dialog (template 16690); null when it cannot be made.
  CDlgSetupElectrodeWifi* (*createElectrode)(CFaceBoardShimqv* owner, CWifiUtilityqv* wifi) = nullptr;
  int (*showElectrode)(CDlgSetupElectrodeWifi* dlg) = nullptr;
  // Deletes every row of the electrode list; 0 when that fails.
  int (*cleanElectrodeRows)(CDlgSetupElectrodeWifi* dlg) = nullptr;
  // Adds the row of channel geometry `index`; 0 when it cannot be added.
  int (*addElectrodeRow)(CDlgSetupElectrodeWifi* dlg, int index) = nullptr;
  // Sets the list's one-click activation with hot tracking; that call's result.
  int (*setElectrodeListStyle)(CDlgSetupElectrodeWifi* dlg) = nullptr;
  void (*destroyElectrode)(CDlgSetupElectrodeWifi* dlg) = nullptr;
};

class CFaceBoardShimqv : public CFaceBoardShim09Acq {
 public:
  static constexpr int kTemplateShield = 16600;
  static constexpr int kTemplateElectrode = 16690;
  static constexpr const char* kCleanItemsError = "Clean all items error";

  CFaceBoardShimqv() = default;
  explicit CFaceBoardShimqv(int hardwareType) : CFaceBoardShim09Acq(hardwareType) {}
  // Deletes the two dialogs and the network utility.
  ~CFaceBoardShimqv();

  int setCombSamplingRate(CComboBox& combo);
  double getSampleRate(CComboBox* combo);
  int showDlgOpenBciSetting(CHdwrConfigqv* config, CMeAcqDataqv* data) override;
  int showDlgSetupElectrodeWif(CHdwrConfigqv* config, CMeAcqDataqv* data) override;

  // The operations new controllers take (set once by the dialogs' code) and this one's own.
  static FaceBoardShimDialogOps s_dialogOps;
  FaceBoardShimDialogOps m_dialogOps = s_dialogOps;

 protected:
  void hideShieldDialog() override;
  // Creates the network utility when missing; false when it cannot be made.
  bool checkInitWifi();
  // Makes `config` the user configuration when given and stores a given data set.
  void takeConfigData(CHdwrConfigqv* config, CMeAcqDataqv* data);
};
