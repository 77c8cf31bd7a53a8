// CExgDriverBciOpen09Acq: the driver contract of the dongle driver: finding and connecting the
// board, the channel geometries, the trials, and starting and stopping the acquisition thread.
#pragma once

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"

#include "acquisition/channel_geometry/DadodavozArray.h"

class CAcqChnlGeomqv;
class CDialog;
class CHdwrConfigqv;
class CWnd;

class CExgDriverBciOpen09Acq : public CExgDriverBciOpen07Impedance {
 public:
  // How long a start waits for the sensor-status thread to end after asking it to.
  static constexpr uint64_t kSnsStopWaitMs = 1000;
  static constexpr const char* kConfigSection = "MeAcqDriverOpenBciConfigSection";

  CExgDriverBciOpen09Acq();
  ~CExgDriverBciOpen09Acq();

  int _01findConnectHdwr(CHdwrConfigqv* config, CFaceFtdiCdmqv* ftdi, CMeAcqDataqv* data);
  int _01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data) { return _01findConnectHdwr(config, nullptr, data); }
  int _02connectCom2Device(CHdwrConfigqv* config, CUsbComBscqv* port, CMeAcqDataqv* data);
  int _02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data) { return _02connectCom2Device(config, nullptr, data); }
  int _03makeAcgSns();
  int _09CheckInitTrlChn(CMeAcqDataqv* data, int record);

  CDadodavozArray<CAcqChnlGeomqv*>* getHdwrAcg();
  int setupAcg(CWnd* parent, CDialog* owner);
  int manageAcqInitInfo(int save);

  int AcqMonit(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, CWnd* window);
  int AcqMonit(CMeAcqDataqv* data, CWnd* window) { return AcqMonit(nullptr, data, nullptr, window); }
  int AcqRecord(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, CWnd* window);
  int AcqRecord(CMeAcqDataqv* data, CWnd* window) { return AcqRecord(nullptr, data, nullptr, window); }
  // Asks the reader to stop (it does not wait); 1 when a port is set.
  int AcqStop();
  // Waits for the acquisition thread to end and joins it; 1 when none is left.
  int joinAcqThread();

  // The modeless setup dialog (owned), made on first use by the layer above.
  CDialog* m_pDlgSetup = nullptr;
  // The host's acquisition dialog, stored by the acquisition facade before each start; not owned.
  CDialog* m_pDlgAcq = nullptr;

 protected:
  // The common start of AcqMonit and AcqRecord; `record` picks the sensor-status question.
  int startAcq(CStimTrigqv* trigger, CMeAcqDataqv* data, bool record);
  // The acquisition thread's body.
  void acqThreadRun();
};
