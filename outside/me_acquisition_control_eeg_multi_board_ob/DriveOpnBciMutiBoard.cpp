// The device type 3 driver without its outside library.
#include "outside/me_acquisition_control_eeg_multi_board_ob/DriveOpnBciMutiBoard.h"

// Each step ignores its arguments and returns the result of failStep, called with the name of that
// step; the constructor sets only the driver name.
CDriveOpnBciMutiBoard::CDriveOpnBciMutiBoard() { m_sDriverName = "MutiBoard EEG"; }

int CDriveOpnBciMutiBoard::manageAcqInitInfo(int) { return failStep("Driver settings"); }

int CDriveOpnBciMutiBoard::_02connectCom2Device(CHdwrConfigqv*, CMeAcqDataqv*) {
  return failStep("Connecting the boards");
}

int CDriveOpnBciMutiBoard::_09CheckInitTrlChn(CMeAcqDataqv*, int) { return failStep("Preparing the trials"); }
