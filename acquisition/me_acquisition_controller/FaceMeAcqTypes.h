// CFaceAcqType: one device type's part of the acquisition-controller facade: whether its driver
// exists, how it is created and deleted, and what each facade entry point calls on it. Every
// type has its own small implementation (FaceAcqType*.cpp); the facade picks it by device type.
// The defaults are the behaviour without a driver.
#pragma once

#include <new>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"

class CFaceAcqType {
 public:
  virtual ~CFaceAcqType() = default;

  virtual bool has(const CFaceMeAcq& face) const = 0;
  // Creates the driver when missing: 1 when it exists afterwards (or the type needs none), 0.
  virtual int create(CFaceMeAcq& face) const = 0;
  virtual void destroy(CFaceMeAcq& face) const = 0;

  // The operations below are called only when has() is true.
  virtual int find(CFaceMeAcq&, CHdwrConfigqv*, CMeAcqDataqv*) const { return 0; }
  virtual int connect(CFaceMeAcq&, CHdwrConfigqv*, CMeAcqDataqv*) const { return 0; }
  virtual int makeSns(CFaceMeAcq&) const { return 0; }
  virtual int checkInitTrlChn(CFaceMeAcq&, CMeAcqDataqv*, int) const { return 0; }
  virtual void setupChnl(CFaceMeAcq&, CWnd*, CDialog*) const {}
  virtual void impedanceStart(CFaceMeAcq&, int, int, int) const {}
  virtual void impedanceStop(CFaceMeAcq&, int, int) const {}
  virtual void impedanceAll(CFaceMeAcq&, int, int, int) const {}
  virtual void impedanceToggle(CFaceMeAcq&, int) const {}
  virtual int monitor(CFaceMeAcq&, CMeAcqDataqv*, CWnd*, CDialog*) const { return 0; }
  virtual int record(CFaceMeAcq&, CMeAcqDataqv*, CWnd*, CDialog*) const { return 0; }
  virtual int stop(CFaceMeAcq&) const { return 0; }
  virtual CDadodavozArray<CAcqChnlGeomqv*>* acg(CFaceMeAcq&) const { return nullptr; }
  virtual int manageAcqInitInfo(CFaceMeAcq&, int) const { return 1; }
  virtual CAcqDriverqv* driver(CFaceMeAcq&) const { return nullptr; }
  virtual CHardWareInfoqv* device(CFaceMeAcq&) const { return nullptr; }
  virtual CFaceFtdiCdmqv* ftdi(CFaceMeAcq&) const { return nullptr; }
  virtual CFaceMegSerialPortqv* serial(CFaceMeAcq&) const { return nullptr; }
  virtual void cleanDevice(CFaceMeAcq&) const {}
  virtual int setCombSamplingRate(CFaceMeAcq&, CComboBox&) const { return 1; }
  virtual double sampleRate(CFaceMeAcq&, int&, CComboBox*) const { return 1.0; }
  virtual int setupDevices(CFaceMeAcq&, CHdwrConfigqv*, CMeAcqDataqv*) const { return 0; }
};

// The part of a device type; a value outside 0 to 7 gets the part of a type without driver.
const CFaceAcqType& faceAcqType(int deviceType);

// The parts of the single types, each in its own file.
const CFaceAcqType& faceAcqTypeVirtual();      // 0
const CFaceAcqType& faceAcqTypeExg();          // 1
const CFaceAcqType& faceAcqTypeBoardShim();    // 2
const CFaceAcqType& faceAcqTypeMultiBoard();   // 3
const CFaceAcqType& faceAcqTypeQuSpin();       // 4
const CFaceAcqType& faceAcqTypeNi();           // 5
const CFaceAcqType& faceAcqTypeBrainFlow();    // 6
const CFaceAcqType& faceAcqTypeNone();         // 7 and values outside 0 to 7

// The common forwarding of a driver held in the facade member Slot: creation with the default
// constructor, deletion, and the operations every driver offers under the same name.
template <class D, D* CFaceMeAcq::*Slot>
class CFaceAcqDriverType : public CFaceAcqType {
 public:
  static D* drv(CFaceMeAcq& face) { return face.*Slot; }
  bool has(const CFaceMeAcq& face) const override { return face.*Slot != nullptr; }
  int create(CFaceMeAcq& face) const override {
    if (!(face.*Slot)) face.*Slot = new (std::nothrow) D();
    return face.*Slot ? 1 : 0;
  }
  void destroy(CFaceMeAcq& face) const override {
    delete (face.*Slot);
    face.*Slot = nullptr;
  }
  int find(CFaceMeAcq& f, CHdwrConfigqv* c, CMeAcqDataqv* d) const override { return drv(f)->_01findConnectHdwr(c, d); }
  // Drivers that name their second step otherwise override connect.
  int connect(CFaceMeAcq& f, CHdwrConfigqv* c, CMeAcqDataqv* d) const override {
    if constexpr (requires(D* x) { x->_02connectCom2Device(c, d); }) return drv(f)->_02connectCom2Device(c, d);
    else return 0;
  }
  int checkInitTrlChn(CFaceMeAcq& f, CMeAcqDataqv* d, int record) const override {
    return drv(f)->_09CheckInitTrlChn(d, record);
  }
  // The driver's own result is not passed on (only type 3's is).
  int manageAcqInitInfo(CFaceMeAcq& f, int save) const override {
    drv(f)->manageAcqInitInfo(save);
    return 1;
  }
  int makeSns(CFaceMeAcq& f) const override { return drv(f)->_03makeAcgSns(); }
  void setupChnl(CFaceMeAcq& f, CWnd* parent, CDialog* owner) const override { drv(f)->setupAcg(parent, owner); }
  int stop(CFaceMeAcq& f) const override { return drv(f)->AcqStop(); }
  CDadodavozArray<CAcqChnlGeomqv*>* acg(CFaceMeAcq& f) const override { return drv(f)->getHdwrAcg(); }
  CAcqDriverqv* driver(CFaceMeAcq& f) const override { return drv(f); }
  void cleanDevice(CFaceMeAcq& f) const override { drv(f)->cleanDevice(); }
  int setCombSamplingRate(CFaceMeAcq& f, CComboBox& box) const override { return drv(f)->setCombSamplingRate(box); }
};

// The forwarding of an EEG board driver: the acquisition dialog stored before each start, the
// impedance operations (their text discarded), the device record getDevice(0).
template <class D, D* CFaceMeAcq::*Slot>
class CFaceAcqBoardType : public CFaceAcqDriverType<D, Slot> {
 public:
  using Base = CFaceAcqDriverType<D, Slot>;
  int monitor(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog* dlg) const override {
    Base::drv(f)->m_pDlgAcq = dlg;
    return Base::drv(f)->AcqMonit(d, v);
  }
  int record(CFaceMeAcq& f, CMeAcqDataqv* d, CWnd* v, CDialog* dlg) const override {
    Base::drv(f)->m_pDlgAcq = dlg;
    return Base::drv(f)->AcqRecord(d, v);
  }
  void impedanceStart(CFaceMeAcq& f, int c, int i, int r) const override { Base::drv(f)->impedanceMeasureStart(c, i, r); }
  void impedanceStop(CFaceMeAcq& f, int c, int r) const override { Base::drv(f)->impedanceMeasureStop(c, r); }
  void impedanceAll(CFaceMeAcq& f, int ms, int i, int r) const override { Base::drv(f)->impedanceMeasureAllChnl(ms, i, r); }
  void impedanceToggle(CFaceMeAcq& f, int index) const override { Base::drv(f)->impedanceCheckToggle(index); }
  CHardWareInfoqv* device(CFaceMeAcq& f) const override { return Base::drv(f)->getDevice(0); }
  double sampleRate(CFaceMeAcq& f, int&, CComboBox* box) const override {
    return static_cast<double>(Base::drv(f)->getSampleRate(box));
  }
  int setupDevices(CFaceMeAcq& f, CHdwrConfigqv* c, CMeAcqDataqv* d) const override {
    return Base::drv(f)->showDlgOpenBciSetting(c, d);
  }
};
