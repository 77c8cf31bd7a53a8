// What the board's set-up windows share, whichever link (radio dongle or Wi-Fi shield) carries
// the commands: the lists of the channel-settings boxes, the modality notes, the status texts
// at opening and the channel-settings record written from the fields.
#pragma once

#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "afx/String.h"
#include "afxui/afxui.h"

namespace openbci_setup {

// The ids both windows give the controls they share.
enum ControlId : int {
  kIdChannel = 17000, kIdTurnOn = 17001, kIdTurnOff = 17002, kIdTestSignal = 17003, kIdTestSignalBox = 17004,
  kIdPowerDown = 17005, kIdGain = 17006, kIdInputType = 17007, kIdWithinBias = 17008, kIdInputSrb2 = 17009,
  kIdAllNSrb1 = 17010, kIdSetChnlSelect = 17011, kIdAllChnlDefault = 17012, kIdGetDefaultInfo = 17013,
  kIdStartImp = 17014, kIdStopImp = 17015, kIdAllElectrodes = 17016, kIdDuration = 17017,
  kIdQuerySettings = 17019, kIdReset = 17020, kIdAttachDaisy = 17021, kIdRemoveDaisy = 17022,
  kIdWorkModality = 17030, kIdMonitor = 17036, kIdTurnAllOn = 17039, kIdTurnAllOff = 17040,
  kIdSetAllChnls = 17041, kIdList = 17042, kIdFile = 32773, kIdRecordResponses = 32774,
};

// The extended style of the electrode list after a row change.
inline constexpr DWORD kListExStyle = LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT;
// The gains the gain box offers (codes 0 .. 6).
inline constexpr int kGainCount = 7;
// The margin the electrode list keeps to the window's edges.
inline constexpr int kMargin = 10;
inline constexpr int kModalityCount = 3;
inline constexpr int kPinInputCount = 3;

// "EEG", "ECG/EKG", "EMG".
extern const char* const kModalities[kModalityCount];
// "P Channel", "N Channel", "Both NP Channels".
extern const char* const kPinInputs[kPinInputCount];

// A selection that a box with at least `minItems` items holds; -1 otherwise.
int selectionOf(const CComboBox& box, int minItems);

template <class Text>
void fillBox(CComboBox& box, const Text* texts, int count) {
  box.ResetContent();
  for (int i = 0; i < count; ++i) box.AddString(CString(texts[i]));
}

// The test-signal, gain and input-type boxes with their lists, `testSignal` clamped into the
// list; each box then shows the given selection.
void fillChannelBoxes(CComboBox& testSignals, int& testSignal, CComboBox& gains, int gain, CComboBox& inputTypes,
                      int inputType);

// Appends the typical settings of modality `sel` to the sensor text; false (and a note that
// there is none) for a modality without them.
bool announceModality(int sel);

// The controls and channel-settings fields both windows exchange: the electrode list, the
// test-signal, channel, gain, input-type and modality boxes, the monitor button, the four
// channel switches and the impedance sweep's duration.
struct SharedControls {
  CWnd& list;
  CComboBox &testSignals, &channels, &gains, &inputTypes, &modalities;
  CButton& monitor;
  int &powerDown, &bias, &srb2, &srb1, &durationMs;
};
void exchangeShared(CDataExchange* pDX, const SharedControls& c);

// Starts the status, error and sensor texts afresh unless a hardware search runs behind.
void startStatusTexts();

// The channel-settings fields as the record keeps them.
struct ChannelFields {
  int powerDown = 0, gainCode = 6, inputType = 0, bias = 0, srb2 = 0, srb1 = 0;
};

// Writes the fields into the record: the gain as its value (1 .. 24), the form the channel
// configuration sends, and the input type with its short name.
void applyFields(OPENBCIPARAMV1& record, const ChannelFields& fields);

}  // namespace openbci_setup
