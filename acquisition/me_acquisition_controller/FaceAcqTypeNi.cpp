// Device type 5: the National Instruments cDAQ-9171 / NI 9205 driver. Its AcqStart serves both
// monitoring and recording (the data set's record flag decides).
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"

#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"

namespace {

// Adapts the NI driver to the facade's common device-type interface; the driver itself stays in
// the CFaceMeAcq passed to each call. Monitoring and recording both run through start(), which
// stores the host dialog in the driver before starting it. One shared const object serves every
// facade, so state for a single facade must not be kept here.
class CFaceAcqTypeNi final : public CFaceAcqDriverType<CMeNicDaq9171Driverqv, &CFaceMeAcq::m_pDrvNi> {
 public:
  int monitor(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog* dlg) const override { return start(f, d, v, dlg); }
  int record(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog* dlg) const override { return start(f, d, v, dlg); }
  CHardWareInfoqv* device(CFaceMeAcq& f) const override { return drv(f)->getDevice(0); }
  // The driver call needs a real box, so a null one yields 1.0 without reaching the driver; index
  // stays unchanged either way.
  double sampleRate(CFaceMeAcq& f, int&, CComboBox* box) const override { return box ? drv(f)->getSampRate(*box) : 1.0; }
  int setupDevices(CFaceMeAcq& f, CHdwrConfigqv* c, CMeAcqDataqv* d) const override {
    return drv(f)->showDlgNiDaqSetting(c, d);
  }

 private:
  static int start(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog* dlg) {
    drv(f)->m_pDlgHostAcq = dlg;
    return drv(f)->AcqStart(d, v);
  }
};

}  // namespace

const CFaceAcqType& faceAcqTypeNi() {
  static const CFaceAcqTypeNi type;
  return type;
}
