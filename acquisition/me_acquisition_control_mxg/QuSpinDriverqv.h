// CQuSpinDriverqv: the QuSpin driver as the acquisition-controller facade holds it (device
// type 4), with its setup dialog.
#pragma once

#include "acquisition/me_acquisition_control_mxg/QuSpinDriver09File.h"

class CComboBox;
class CHdwrConfigqv;
class CMeAcqDataqv;

class CQuSpinDriverqv : public CQuSpinDriver09File {
 public:
  CQuSpinDriverqv();
  // Stops the readers, then deletes the dialog and the device record.
  ~CQuSpinDriverqv() override;

  // One entry: "200 Hz" (link type 8), "? Hz" (another link type) or "No Device"; 1.
  int setCombSamplingRate(CComboBox& combo);
  // Shows the modeless setup dialog (created on first use); 0 when the user declines while an
  // acquisition runs or the dialog cannot be made.
  int showDlgQuspinSetting(CHdwrConfigqv* config, CMeAcqDataqv* data);
};
