// Device type 0: the simulated driver.
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"

#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"

namespace {

// Adapts the simulated driver to the facade's common device-type interface. Monitoring and
// recording go to separate driver calls, and the dialog argument is dropped in both. Whether a
// driver exists is for the facade to check through has() before it calls in here.
class CFaceAcqTypeVirtual final : public CFaceAcqDriverType<CDriverVirtualqv, &CFaceMeAcq::m_pDrvVirtual> {
 public:
  // The simulated driver keeps no acquisition dialog.
  int monitor(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog*) const override { return drv(f)->AcqMonit(d, v); }
  int record(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog*) const override { return drv(f)->AcqRecord(d, v); }
  CHardWareInfoqv* device(CFaceMeAcq& f) const override { return drv(f)->m_pDevice; }
  double sampleRate(CFaceMeAcq& f, int& index, CComboBox* box) const override {
    return drv(f)->getSmpRate4scale(index, box);
  }
  // The configuration and data set are not passed on; the set-up call gets a null argument
  // instead.
  int setupDevices(CFaceMeAcq& f, CHdwrConfigqv*, CMeAcqDataqv*) const override { return drv(f)->setupSimulSgnl(nullptr); }
};

}  // namespace

const CFaceAcqType& faceAcqTypeVirtual() {
  static const CFaceAcqTypeVirtual type;
  return type;
}
