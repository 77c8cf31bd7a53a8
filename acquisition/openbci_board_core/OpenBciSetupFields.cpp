/*
 * Fills the set-up windows' boxes, exchanges their shared controls with member variables and
 * copies the chosen settings into a channel record. List positions double as protocol codes: the
 * gain and input-type selections are the codes that applyFields later translates, so the order of
 * the lists must not change. The record is changed in memory only; storing it in the geometry's
 * parameter block is a separate step.
 */
#include "acquisition/openbci_board_core/OpenBciSetupFields.h"

#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "core/tables/BoardSettingLists.h"

#include <algorithm>
#include <utility>

namespace openbci_setup {

const char* const kModalities[kModalityCount] = {"EEG", "ECG/EKG", "EMG"};
const char* const kPinInputs[kPinInputCount] = {"P Channel", "N Channel", "Both NP Channels"};

namespace {

const char* const kModalityTexts[kModalityCount] = {
    "EEG typical settings:\n(1) BIAS as ground \n(2) SRB1 as reference \n(3) N pin (bottom) to each electrode\n",
    "ECG/EKG typical settings\n(1) AVGn as ground\n(2) N-P pin (bottom-top) to pair electrode \n",
    "ECG/EKG typical settings \n(1) AVGn as ground\n(2) N-P pin (bottom-top) to pair electrode \n",
};

}  // namespace

// The item count guards against a list that is not filled yet: with 3 items and minItems 7, even
// selection 2 gives -1.
int selectionOf(const CComboBox& box, int minItems) {
  const int sel = box.GetCurSel();
  return sel >= 0 && box.GetCount() >= minItems ? sel : -1;
}

void fillChannelBoxes(CComboBox& testSignals, int& testSignal, CComboBox& gains, int gain, CComboBox& inputTypes,
                      int inputType) {
  fillBox(testSignals, g_ampTestSignalsShort, g_ampTestSignalCount);
  // testSignal is a reference, so the caller's variable takes the clamped value too: -1 becomes 0.
  // The list must hold at least one entry for the clamp's range to be valid.
  testSignal = std::clamp(testSignal, 0, g_ampTestSignalCount - 1);
  testSignals.SetCurSel(testSignal);
  gains.ResetContent();
  // Adding in code order makes the item position the gain code: position 4 reads "Gain 8". The
  // gain argument is therefore a code, not a gain value.
  for (int i = 0; i < kGainCount; ++i) gains.AddString(CString::Formatted(CString("Gain %d"), openbci::gainOfCode(i)));
  gains.SetCurSel(gain);
  fillBox(inputTypes, g_ampInputModesShort, g_ampInputModeCount);
  inputTypes.SetCurSel(inputType);
}

bool announceModality(int sel) {
  if (sel >= 0 && sel < kModalityCount) {
    CAcqDriver02Prcs::addSnsData(CString(kModalityTexts[sel]));
    return true;
  }
  CAcqDriver02Prcs::addSnsData(CString("No information for this work-modality"));
  return false;
}

// The struct holds references to the window's own members, so the exchange works on them directly,
// and pDX decides whether values go to the controls or come from them. An added shared control
// needs its id in both windows.
void exchangeShared(CDataExchange* pDX, const SharedControls& c) {
  const std::pair<int, CWnd*> controls[] = {
      {kIdList, &c.list},        {kIdTestSignalBox, &c.testSignals}, {kIdChannel, &c.channels},
      {kIdGain, &c.gains},       {kIdInputType, &c.inputTypes},      {kIdWorkModality, &c.modalities},
      {kIdMonitor, &c.monitor}};
  for (const auto& [id, control] : controls) DDX_Control(pDX, id, *control);
  const std::pair<int, int*> switches[] = {
      {kIdPowerDown, &c.powerDown}, {kIdWithinBias, &c.bias}, {kIdInputSrb2, &c.srb2}, {kIdAllNSrb1, &c.srb1}};
  for (const auto& [id, value] : switches) DDX_Check(pDX, id, *value);
  DDX_Text(pDX, kIdDuration, c.durationMs);
}

void startStatusTexts() {
  if (CAcqDriver02Prcs::isSearchHdwrBkgrnd()) return;
  const CString text("OpenBci \n\n");
  CAcqDriver02Prcs::setInfoErr(text);
  CAcqDriver02Prcs::setInfoStatus(text);
  CAcqDriver02Prcs::setSnsData(text);
}

void applyFields(OPENBCIPARAMV1& record, const ChannelFields& fields) {
  // Code 5 is stored as gain 12; a code outside 0..6 is stored as 24.
  record.m_nGain = openbci::gainOfCode(fields.gainCode);
  record.m_nInputType = fields.inputType;
  // Keeps the name lookup inside the list; for an index outside it the record keeps its previous
  // name.
  if (fields.inputType >= 0 && fields.inputType < g_ampInputModeCount)
    record.m_sInputType = CString(g_ampInputModesShort[fields.inputType]);
  record.m_nPowerDown = fields.powerDown;
  record.m_nBias = fields.bias;
  record.m_nSrb2 = fields.srb2;
  record.m_nSrb1 = fields.srb1;
}

}  // namespace openbci_setup
