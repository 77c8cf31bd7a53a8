// Device type 4: the QuSpin magnetometers, one per FTDI converter. Its AcqStart starts the
// recording; the driver keeps its own FTDI facade and its rate in a member.
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"

namespace {

class CFaceAcqTypeQuSpin final : public CFaceAcqDriverType<CQuSpinDriverqv, &CFaceMeAcq::m_pDrvQuSpin> {
 public:
  int monitor(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog* dlg) const override {
    drv(f)->m_pDlgAcq = dlg;
    return drv(f)->AcqMonit(d, v);
  }
  int record(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog* dlg) const override {
    drv(f)->m_pDlgAcq = dlg;
    return drv(f)->AcqStart(d, v);
  }
  CHardWareInfoqv* device(CFaceMeAcq& f) const override { return drv(f)->m_pDevice; }
  CFaceFtdiCdmqv* ftdi(CFaceMeAcq& f) const override { return drv(f)->getFaceFtdiCdm(0); }
  double sampleRate(CFaceMeAcq& f, int&, CComboBox*) const override { return drv(f)->m_dNominalRate; }
  int setupDevices(CFaceMeAcq& f, CHdwrConfigqv* c, CMeAcqDataqv* d) const override {
    return drv(f)->showDlgQuspinSetting(c, d);
  }
};

}  // namespace

const CFaceAcqType& faceAcqTypeQuSpin() {
  static const CFaceAcqTypeQuSpin type;
  return type;
}
