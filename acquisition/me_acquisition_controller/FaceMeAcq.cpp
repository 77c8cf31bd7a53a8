// The facade's entry points: each picks the part of the current device type and forwards.
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_controller/FaceMeAcqTypes.h"
#include "acquisition/ports/serial_port/DlgSerialPortManag4Me.h"
#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/DlgUsbComManager.h"
#include "afx/MessageBox.h"

namespace {

// Forwards each facade call to the handler of the selected device type, which works on the driver
// pointers kept in this object. Start-up steps 1 and 2 and the device set-up select the type and
// create its driver; most other calls use what is already there. has() is asked before a driver
// operation, and without a driver the call falls back to a fixed result. Clean-up releases the
// drivers of all types, not just the selected one.
constexpr const char* kSelectHardwareFirst = "Please select hardware system first!";

}  // namespace

// Each destructor in the chain calls cleanHdwr(), so it runs several times for one derived object.
// A handler's destroy() must therefore accept a driver that is already gone.
CFaceMeAcq::~CFaceMeAcq() { cleanHdwr(); }
CFaceMeAcq01InitCheck::~CFaceMeAcq01InitCheck() { cleanHdwr(); }
CFaceMeAcq02setup::~CFaceMeAcq02setup() { cleanHdwr(); }
CFaceMeAcq06Acq::~CFaceMeAcq06Acq() { cleanHdwr(); }
CFaceMeAcq09File::~CFaceMeAcq09File() { cleanHdwr(); }
// Only this class installs the dialogs; constructing one of its base classes alone does not.
CFaceMeAcqqv::CFaceMeAcqqv() {
  installSerialPortDialogs();
  CDlgSerialPortManag4Me::installAsFacadeManager();
  CDlgUsbComManager::installAsFacadeManager();
}
CFaceMeAcqqv::~CFaceMeAcqqv() { cleanHdwr(); }

// Access and settings.

CDadodavozArray<CAcqChnlGeomqv*>* CFaceMeAcq::getHdwrAcg() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.acg(*this) : nullptr;
}

int CFaceMeAcq::manageAcqInitInfo(int save) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  // A missing driver counts as success here, so 1 does not prove that settings were loaded or
  // stored.
  return t.has(*this) ? t.manageAcqInitInfo(*this, save) : 1;
}

CAcqDriverqv* CFaceMeAcq::getDeviceDriver() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.driver(*this) : nullptr;
}

CHardWareInfoqv* CFaceMeAcq::getHdwrDevice() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.device(*this) : nullptr;
}

CFaceFtdiCdmqv* CFaceMeAcq::getComFaceFtdi() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.ftdi(*this) : nullptr;
}

CFaceMegSerialPortqv* CFaceMeAcq::getComFaceMe() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.serial(*this) : nullptr;
}

int CFaceMeAcq::clearDevices() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  if (t.has(*this)) t.cleanDevice(*this);
  return 1;
}

int CFaceMeAcq::cleanHdwr() {
  // Must come before the type is reset, because it cleans the device of the selected type only.
  // Drivers of other types created earlier go straight to destroy().
  clearDevices();
  // Covers types 0 to 6; type 7 is left out because its handler has nothing to destroy.
  for (int type = 0; type < kLastDeviceType; ++type) faceAcqType(type).destroy(*this);
  m_nDeviceType = kVirtual;
  return 1;
}

// Start-up steps.

int CFaceMeAcq01InitCheck::_00checkInitHdwr(CHdwrConfigqv* config) {
  // The unsigned comparison also rejects negatives: -1 becomes 4294967295, which is above 7. A
  // rejected or null configuration keeps the previous type, and creation goes on with that one.
  if (config && static_cast<unsigned>(config->m_nDriverType) <= static_cast<unsigned>(kLastDeviceType))
    m_nDeviceType = config->m_nDriverType;
  // The new type is already stored at this point, so it stays selected even when creation fails.
  return faceAcqType(m_nDeviceType).create(*this);
}

int CFaceMeAcq01InitCheck::_01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (!_00checkInitHdwr(config)) return 0;
  // Looked up after _00checkInitHdwr, which may have changed the type. For type 7 creation
  // succeeds but has() is false, so the step still returns 0.
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.find(*this, config, data) : 0;
}

int CFaceMeAcq01InitCheck::_02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  if (!_00checkInitHdwr(config)) return 0;
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.connect(*this, config, data) : 0;
}

// Takes no configuration and creates nothing, so it relies on an earlier step having selected the
// type and made the driver.
int CFaceMeAcq01InitCheck::_03makeAcqSns() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  if (!t.has(*this)) {
    AfxMessageBox(kSelectHardwareFirst);
    return 0;
  }
  return t.makeSns(*this);
}

int CFaceMeAcq01InitCheck::_09CheckInitTrlChn(CMeAcqDataqv* data, int record) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  if (!t.has(*this)) {
    AfxMessageBox(kSelectHardwareFirst);
    return 0;
  }
  return t.checkInitTrlChn(*this, data, record);
}

// Setup and impedance.

int CFaceMeAcq02setup::setupChnl(CWnd* parent, CDialog* owner) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  // The handler's result is dropped here and in the impedance calls below, so their 1 does not
  // show that a driver was reached.
  if (t.has(*this)) t.setupChnl(*this, parent, owner);
  return 1;
}

int CFaceMeAcq02setup::impedanceMeasureStart(int channel, int inputs, int report) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  if (t.has(*this)) t.impedanceStart(*this, channel, inputs, report);
  return 1;
}

int CFaceMeAcq02setup::impedanceMeasureStop(int channel, int report) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  if (t.has(*this)) t.impedanceStop(*this, channel, report);
  return 1;
}

int CFaceMeAcq02setup::impedanceMeasureAllChnl(int dwellMs, int inputs, int report) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  if (t.has(*this)) t.impedanceAll(*this, dwellMs, inputs, report);
  return 1;
}

int CFaceMeAcq02setup::impedanceCheckToggle(int index) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  if (t.has(*this)) t.impedanceToggle(*this, index);
  return 1;
}

// Acquisition.

int CFaceMeAcq06Acq::acqMonitor(CMeAcqDataqv* data, CWnd* view, CDialog* acqDialog) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.monitor(*this, data, view, acqDialog) : 0;
}

int CFaceMeAcq06Acq::acqStart(CMeAcqDataqv* data, CWnd* view, CDialog* acqDialog) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  // Recording, in contrast to acqMonitor. No driver is created here, so a call before the start-up
  // steps returns 0 without a message.
  return t.has(*this) ? t.record(*this, data, view, acqDialog) : 0;
}

int CFaceMeAcq06Acq::acqStop() {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.stop(*this) : 0;
}

// Host controls.

int CFaceMeAcqqv::setCombSamplingRate(CComboBox& box) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  // Works on the type already selected, as there is no configuration to read. Type 7 passes this
  // check, then leaves the box untouched and returns 1.
  if (!t.create(*this)) return 0;
  if (t.has(*this)) t.setCombSamplingRate(*this, box);
  return 1;
}

double CFaceMeAcqqv::getSmpRate4scale(int& index, CComboBox* box) {
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  // Without a driver index is left as it was, and 1.0 is a placeholder rather than a measured
  // rate.
  return t.has(*this) ? t.sampleRate(*this, index, box) : 1.0;
}

int CFaceMeAcqqv::setupDevices(CHdwrConfigqv* config, CMeAcqDataqv* data) {
  // May switch the facade to another type before the dialog opens; the driver of the former type
  // is kept, not deleted.
  if (!_00checkInitHdwr(config)) return 0;
  const CFaceAcqType& t = faceAcqType(m_nDeviceType);
  return t.has(*this) ? t.setupDevices(*this, config, data) : 0;
}
