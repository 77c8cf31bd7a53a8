// Device type 1: the EEG board on its radio dongle. The driver finds the dongle among the ports
// of an FTDI facade that it does not create itself: the facade makes one with the driver, hands
// it over and deletes it after the driver.
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"

#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"

namespace {

class CFaceAcqTypeExg final : public CFaceAcqBoardType<CExgDriverBciOpenqv, &CFaceMeAcq::m_pDrvExg> {
 public:
  int create(CFaceMeAcq& f) const override {
    if (f.m_pDrvExg) return 1;
    if (!f.m_pFtdiExg) f.m_pFtdiExg = new (std::nothrow) CFaceFtdiCdmqv();
    if (!f.m_pFtdiExg) return 0;
    if (!Base::create(f)) return 0;
    f.m_pDrvExg->m_pFtdi = f.m_pFtdiExg;
    return 1;
  }
  void destroy(CFaceMeAcq& f) const override {
    Base::destroy(f);
    delete f.m_pFtdiExg;
    f.m_pFtdiExg = nullptr;
  }
  CFaceFtdiCdmqv* ftdi(CFaceMeAcq& f) const override { return drv(f)->m_pFtdi; }
  // The dongle driver's device member, as the simulated and QuSpin drivers give theirs.
  CHardWareInfoqv* device(CFaceMeAcq& f) const override { return drv(f)->m_pDevice; }
};

}  // namespace

const CFaceAcqType& faceAcqTypeExg() {
  static const CFaceAcqTypeExg type;
  return type;
}
