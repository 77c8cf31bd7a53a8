// CFaceBoardShim09Acq: the driver steps of the board controller on the Wi-Fi shield (find and
// connect, channel geometries, trials) and the monitor and record threads that run the readers.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim08Operation.h"

#include "acquisition/channel_geometry/DadodavozArray.h"

class CAcqChnlGeomqv;
class CDialog;
class CWnd;

class CFaceBoardShim09Acq : public CFaceBoardShim08Operation {
 public:
  // How long a start waits for the sensor-status reading to end after asking it to.
  static constexpr uint64_t kSnsStopWaitMs = 1000;
  static constexpr const char* kConfigSection = "MeAcqDriverOpenBciConfigSection";
  // The name of the reader thread (at most 15 characters).
  static constexpr const char* kReaderThreadName = "shield reader";

  CFaceBoardShim09Acq() = default;
  explicit CFaceBoardShim09Acq(int hardwareType) : CFaceBoardShim08Operation(hardwareType) {}
  // Stops a running reader and joins it.
  ~CFaceBoardShim09Acq();

  int _01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _02prepare2connectWifishield(CHdwrConfigqv* config, CMeAcqDataqv* data);
  // The number of channel geometries of the board (20 or 28); 0 on failure.
  int _03makeAcgSns();
  int setupAcg(CWnd* parent, CDialog* dlg);
  CDadodavozArray<CAcqChnlGeomqv*>* getHdwrAcg();
  int _09CheckInitTrlChn(CMeAcqDataqv* data, bool record);
  int _09CheckInitTrlChn(CMeAcqDataqv* data, int record) { return _09CheckInitTrlChn(data, record != 0); }
  int manageAcqInitInfo(bool save);
  int manageAcqInitInfo(int save) { return manageAcqInitInfo(save != 0); }

  int AcqMonit(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, CWnd* window);
  int AcqMonit(CMeAcqDataqv* data, CWnd* window) { return AcqMonit(nullptr, data, nullptr, window); }
  int AcqRecord(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, CWnd* window);
  int AcqRecord(CMeAcqDataqv* data, CWnd* window) { return AcqRecord(nullptr, data, nullptr, window); }
  // Asks the reader to stop (it does not wait); 1 when the board of the type exists.
  int AcqStop();
  // Waits for the reader thread to end and joins it; 1 when none is left.
  int joinAcqThreads();
  // True while a reader thread runs.
  bool isReading() const { return m_bReading.load(); }

  // The host's acquisition dialog, stored by the acquisition facade before each start; not owned.
  CDialog* m_pDlgAcq = nullptr;

 protected:
  // The common start of AcqMonit and AcqRecord.
  int startAcq(CStimTrigqv* trigger, CMeAcqDataqv* data, CMeAcqTrialqv* trial, bool record);
  // Hides the shield setup dialog when it is shown (the complete class knows the dialog).
  virtual void hideShieldDialog() {}
  // The reader thread's body.
  void readerThreadRun(bool record);

  std::atomic<bool> m_bReading{false};
};
