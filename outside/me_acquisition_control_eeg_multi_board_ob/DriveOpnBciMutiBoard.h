// CDriveOpnBciMutiBoard ... CDriveOpnBciMutiBoardqv: the driver of device type 3 (several EEG
// boards at once), whose outside library is not part of this build: every step fails with a
// message naming it.
#pragma once

#include "outside/x_face_brain_flow/OutsideBoardDriverStub.h"

inline constexpr char kMultiBoardLibrary[] = "me_acquisition_control_eeg_multi_board_ob";

class CDriveOpnBciMutiBoard : public COutsideBoardDriverStub<kMultiBoardLibrary> {
 public:
  CDriveOpnBciMutiBoard();
  int manageAcqInitInfo(int save);
  int _02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _09CheckInitTrlChn(CMeAcqDataqv* data, int record);
};

class CDriveOpnBciMutiBoardqv : public CDriveOpnBciMutiBoard {};
