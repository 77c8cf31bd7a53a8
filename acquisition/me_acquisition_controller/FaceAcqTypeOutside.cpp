// Device types 3 (several EEG boards) and 6 (EEG board through the outside board library).
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"

#include "outside/me_acquisition_control_eeg_multi_board_ob/DriveOpnBciMutiBoard.h"
#include "outside/x_face_brain_flow/DriverBrnFlwOpnBci.h"

namespace {

// Adapts two EEG drivers to the facade's common device-type interface, overriding a few operations
// and leaving the rest to the shared board template. Each handler reaches its driver through the
// facade passed in and is itself a single shared const object.
class CFaceAcqTypeMultiBoard final : public CFaceAcqBoardType<CDriveOpnBciMutiBoardqv, &CFaceMeAcq::m_pDrvMultiBoard> {
 public:
  int manageAcqInitInfo(CFaceMeAcq& f, int save) const override { return drv(f)->manageAcqInitInfo(save); }
};

class CFaceAcqTypeBrainFlow final : public CFaceAcqBoardType<CDriverBrnFlwOpnBciqv, &CFaceMeAcq::m_pDrvBrnFlw> {
 public:
  int connect(CFaceMeAcq& f, CHdwrConfigqv* c, CMeAcqDataqv* d) const override { return drv(f)->_02prepare2session(c, d); }
  // Any non-zero record, such as 2, reaches the driver as true, and its answer is folded to 1 or
  // 0.
  int checkInitTrlChn(CFaceMeAcq& f, CMeAcqDataqv* d, int record) const override {
    return drv(f)->_09CheckInitTrlChn(d, record != 0) ? 1 : 0;
  }
  int manageAcqInitInfo(CFaceMeAcq& f, int save) const override {
    // The result is 1 whatever this call does, unlike the multi-board type, which returns its
    // driver's result.
    drv(f)->manageAcqInitInfo(save != 0);
    return 1;
  }
  CFaceMegSerialPortqv* serial(CFaceMeAcq& f) const override { return drv(f)->getCFaceMegSerialPort(0); }
};

}  // namespace

const CFaceAcqType& faceAcqTypeMultiBoard() {
  static const CFaceAcqTypeMultiBoard type;
  return type;
}

const CFaceAcqType& faceAcqTypeBrainFlow() {
  static const CFaceAcqTypeBrainFlow type;
  return type;
}
