// Device type 2: the EEG board on its Wi-Fi shield. Its second start-up step prepares the shield
// session (_02prepare2connectWifishield).
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"

namespace {

class CFaceAcqTypeBoardShim final : public CFaceAcqBoardType<CFaceBoardShimqv, &CFaceMeAcq::m_pDrvBoardShim> {
 public:
  int connect(CFaceMeAcq& f, CHdwrConfigqv* c, CMeAcqDataqv* d) const override {
    return drv(f)->_02prepare2connectWifishield(c, d);
  }
};

}  // namespace

const CFaceAcqType& faceAcqTypeBoardShim() {
  static const CFaceAcqTypeBoardShim type;
  return type;
}
