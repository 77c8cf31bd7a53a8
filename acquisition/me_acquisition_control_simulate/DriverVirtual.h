// CDriverVirtual ... CDriverVirtualqv: the simulated acquisition driver (device type 0). A
// generator thread writes sine, cosine, square, Gaussian or noise samples at the chosen rate into
// the acquired trials, paced by absolute deadlines of the process clock, and moves through the
// trials while recording.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "afx/String.h"
#include "afx/Types.h"

class CComboBox;
class CDialog;
class CWnd;
class CHdwrConfigqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;
class CDeviceVirtualqv;
class CDlgSimulSignalSet;

// A pseudo-random generator with 15-bit results (0 .. 32767), the range the amplitude factors
// and the "Noise" waveform are scaled for, whatever the C library's RAND_MAX is. Each user keeps
// its own, so the generator thread and the dialog never share one.
class CRand15 {
 public:
  static constexpr int kMax = 32767;
  explicit CRand15(uint32_t seed = 1) : m_state(seed) {}
  void seed(uint32_t s) { m_state = s; }
  int next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFFu);
  }

 private:
  uint32_t m_state;
};

class CDriverVirtual : public CAcqDriverqv {
 public:
  // Waveforms of m_nSignalType.
  enum SignalType : int32_t { kSine = 0, kCosine = 1, kSquare = 2, kGaussian = 3, kNoise = 4 };

  CDriverVirtual();
  ~CDriverVirtual();
  CDriverVirtual(const CDriverVirtual&) = delete;
  CDriverVirtual& operator=(const CDriverVirtual&) = delete;

  // Fills the box with "150Hz", "300Hz", "600Hz", "1200Hz" and selects m_nSmpRateIdx; 1.
  int setCombSamplingRate(CComboBox& box);
  // index -1 with a box takes the box's selection; the index is clamped into 0..3 (written
  // back), kept in m_nSmpRateIdx, and its rate (150, 300, 600, 1200) kept in m_dSmpRate.
  double getSmpRate4scale(int& index, CComboBox* box);
  // n per-channel amplitude factors: integers 1..200 drawn afresh when m_nRdmAmpSns is set,
  // else 1.0. 0 for n <= 0 (no array left) or when the array cannot be made.
  int randomAmpSns(int n);
  int cleanRdmAmpSns();
  // Hands the base the first trigger channel of t at or after `start` (or none); 0 for null t.
  int findSetStimTrigTrlData(int trial, CMeAcqTrialqv* t, int start);
  // The generator: runs on the generator thread until stopped or, recording, until the last
  // trial is full; saves a recording at its end. 0 when the trials are not ready.
  int makeWave4MonitRecord();

  // The value of the waveform at sample i, for types 0 to 2 (others are drawn, not computed).
  static double periodicValue(int type, INT64 i, double phaseStep, double squareStep);

  CMeAcqDataqv* m_pData = nullptr;    // not owned
  CMeAcqTrialqv* m_pTrial = nullptr;  // not owned
  CDeviceVirtualqv* m_pDevice = nullptr;
  double m_dSmpRate = 300.0;
  int32_t m_nSmpRateIdx = 1;
  // The signal settings below are written by the dialog on the user-interface thread while the
  // generator runs: both hold m_mxSignal while they touch them (and the factor array).
  double m_dAmpOther = 60.0;
  double m_dAmpMeg = 30.0;
  double m_dAmpEeg = 60.0;
  double m_dAmpTrig = 8.0;
  int32_t m_nSignalType = kGaussian;
  double m_dFrequency = 12.0;
  double m_dPhaseStep = 1.0;
  double m_dSquareStep = 1.0;
  int32_t m_nRdmAmpSns = 1;
  int32_t m_nRdmAmpSpatiotemporal = 1;
  int32_t m_nAmpCount = 0;
  double* m_pAmp = nullptr;  // new double[m_nAmpCount]
  std::atomic<int32_t> m_nStop{0};
  // The generator thread of the last start; joined before the next start and at destruction.
  std::unique_ptr<std::thread> m_pThread;
  std::atomic<INT64> m_nSmpCount{100};
  mutable std::mutex m_mxSignal;

 protected:
  // Draws the factors with the lock held.
  int drawAmpFactors(int n, CRand15& random);
  // Wakes the generator's wait for its next sample when a stop is asked.
  std::mutex m_mxPace;
  std::condition_variable m_cvPace;
  // Set while a generator thread runs (from its start until it has ended its run).
  std::atomic<bool> m_bRunning{false};
};

class CDriverVirtual03Operate : public CDriverVirtual {
 public:
  int _01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _02getHdwrParam() { return 1; }
  int _03makeAcgSns();
  int _09CheckInitTrlChn(CMeAcqDataqv* data, int record);
  // The device's selected set; null without a device.
  CDadodavozArray<CAcqChnlGeomqv*>* getHdwrAcg();
  // Profile section "MEGEEG_ACQ_HARDWAR_VIRTUAL", key "HARDWARE_MODULE_VIRTUAL": store 2, load 1.
  int manageAcqInitInfo(int save);
  int cleanDevice();
  int setupAcg(CWnd* parent, CDialog* owner);

 protected:
  // The configuration objects and the device record of the two first steps; 0 after the message.
  int checkConfigDevice(CMeAcqDataqv* data);
};

class CDriverVirtualqv : public CDriverVirtual03Operate {
 public:
  CDriverVirtualqv();
  // Stops and joins the generator, then deletes the dialog, the device record and the factors.
  ~CDriverVirtualqv();

  // Monitoring and recording are one start: the dataset's record flag decides.
  int AcqMonit(CMeAcqDataqv* data, CWnd* view) { return startGenerator(data, view); }
  int AcqRecord(CMeAcqDataqv* data, CWnd* view) { return startGenerator(data, view); }
  // Asks the generator to stop; returns 1 at once.
  int AcqStop();
  // Shows the modeless signal dialog (made on first use) with the driver's values; 1.
  int setupSimulSgnl(CWnd* parent);

  // True while a generator thread runs.
  bool isGenerating() const { return m_bRunning.load(std::memory_order_acquire); }
  // Waits (real time, up to timeoutMs) until the generator has ended; true when it has.
  bool waitGeneratorEnd(int timeoutMs);

  CDlgSimulSignalSet* m_pDlgSignal = nullptr;

 protected:
  int startGenerator(CMeAcqDataqv* data, CWnd* view);
  // Joins a generator thread that has ended or been asked to end.
  void joinGenerator();
};
