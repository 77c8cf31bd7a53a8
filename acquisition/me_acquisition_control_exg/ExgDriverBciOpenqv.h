// CExgDriverBciOpenqv: the complete dongle driver as the acquisition facade creates it: the
// setup dialog and the sampling-rate list.
#pragma once

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen09Acq.h"

class CComboBox;
class CDialog;
class CExgDriverBciOpenqv;

// The setup dialog's operations that the driver uses (defined with the dialog).
namespace exgsetupdlg {
// Makes the modeless dialog (template 17000) with `owner` as its driver; null when it fails.
CDialog* create(CExgDriverBciOpenqv* owner);
// Refreshes the dialog's controls from the driver.
int refresh(CDialog* dialog);
// Empties the electrode list; 0 when that fails.
int cleanList(CDialog* dialog);
// Adds the electrode row of channel `index`; 0 when it cannot be added.
int addRow(CDialog* dialog, int index);
// Sets the list's one-click-activate and track-select styles.
int setListStyles(CDialog* dialog);
}  // namespace exgsetupdlg

class CExgDriverBciOpenqv : public CExgDriverBciOpen09Acq {
 public:
  CExgDriverBciOpenqv() = default;
  ~CExgDriverBciOpenqv() = default;

  int showDlgOpenBciSetting(CHdwrConfigqv* config, CFaceFtdiCdmqv* ftdi, CMeAcqDataqv* data);
  int showDlgOpenBciSetting(CHdwrConfigqv* config, CMeAcqDataqv* data) { return showDlgOpenBciSetting(config, nullptr, data); }
  int setCombSamplingRate(CComboBox& combo);
  // The facade's rate query: fills `combo` when given and returns the current device's rate.
  int getSampleRate(CComboBox* combo);
  using CExgDriverBciOpen02Setup::getSampleRate;
};
