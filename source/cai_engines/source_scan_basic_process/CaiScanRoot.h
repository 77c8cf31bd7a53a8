// The root that the EEG and MEG waveform scan engines share: the pipeline the engine scans with,
// the computation note, the window check, the outcome of the last run, and the per-thread copies
// of the pipeline with the trial they read. Pipeline is the engine's complete pipeline class,
// Worker its per-thread record (a copy `pipe` of the pipeline and its work rows), which the
// engine's own file defines. Each engine keeps its own store of the run's values and how its
// copies take it, and instantiates the root in its own library.
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanRunState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CVolumSourcImagqv;

// Appends, once the pipeline's forward holds its channels, on lines of their own, the grade of reference compensation
// the forward models ("Compensation grade:%d \n", MEG forwards) and the measuring channels it
// took, the bad ones left out ("Channels used:%I64d \n").
template <class Pipeline>
void appendScanChannelNote(const Pipeline* p, CString& note) {
  if constexpr (requires { p->fwdData->getFwChnl(false)->numMea; }) {
    if (p == nullptr || p->fwdData == nullptr) return;
    const auto* channels = p->fwdData->getFwChnl(false);
    if (channels == nullptr) return;
    // On lines of their own after the matcher's texts, which end without a line break.
    if (!note.IsEmpty() && note.Right(1) != CString("\n")) note += CString("\n");
    CString line;
    if constexpr (requires { channels->getGradientOrder(); }) {
      line.Format("Compensation grade:%d \n", channels->getGradientOrder());
      note += line;
    }
    line.Format("Channels used:%I64d \n", static_cast<int64_t>(channels->numMea));
    note += line;
  }
}

// Appends the computation note of a waveform engine, line by line from its pipeline: the forward
// model and data (MEG pipelines only: their forward model holds the constant and coil settings),
// the inverse mode, the inverse data's type and sensor counts, the lead-field normalisation, the
// scan and match type, the trial settings, the matrix-inverse, SVD and coherence types (those the
// pipeline holds), the marker class's trigger shifts, the pattern matcher's texts and the
// channel note below; "No information is available" and 0 without a pipeline.
template <class Pipeline>
int appendScanComputationNote(const Pipeline* p, CString& note) {
  if (p == nullptr) {
    note += CString("No information is available");
    return 0;
  }
  CString line;
  if constexpr (requires { p->forwardModel.mu4PiRatio; }) srcscan::appendForwardNote(note, p);
  line.Format("Inv mode:%d \n", static_cast<int>(p->inverse.m_nInvType));
  note += line;
  if (p->timInvData != nullptr) {
    line.Format("Inv data type:%d \n", static_cast<int>(p->timInvData->m_nBeamMode));
    note += line;
    int64_t fwd = 0, inv = 0, lf = 0;
    p->getSnsLfd4SA(fwd, inv, lf);
    line.Format("Sns Fwd:%I64d Inv:%I64d Beam:%I64d\n", fwd, inv, lf);
    note += line;
    line.Format("Sort Nml:%d vect:%d total:%d\n", static_cast<int>(p->timInvData->m_nNormalSns),
                static_cast<int>(p->timInvData->m_nVectorSns), static_cast<int>(p->timInvData->m_nTotalSns));
    note += line;
  }
  srcscan::appendScanSettings(note, p->normVoxLfRms, p->srcImagingType, p->matchType, p->workTrialIndex,
                              p->multiTrialSum, p->recordedTrialsOnly);
  // The matrix-inverse method serves both products (MM and MN).
  int matrixType = 0;
  if constexpr (requires { p->matrixWork.m_nInvMethod; }) matrixType = p->matrixWork.m_nInvMethod;
  else matrixType = p->m_nInvMethod;
  line.Format("Mtx Inv type(MM:%d MN:%d\n", matrixType, matrixType);
  note += line;
  if constexpr (requires { p->svdFace.m_nSvdType; }) {
    line.Format("SVD type:%d\n", p->svdFace.m_nSvdType);
    note += line;
  }
  if constexpr (requires { p->operatorCode; }) {
    line.Format("Mcoh type:%d PM Zoom:%d GrdMinus:%d \n", p->operatorCode, p->patternMatchZoom, p->gradiometerMinus);
    note += line;
  }
  srcscan::appendTriggerShift(note, p->markerData);
  // The texts are kept by the matcher as they are made: a copy makes them.
  auto match = p->ampMatch;
  note += match.getInfo4SrcSnsAmpMatch();
  note += match.getInfo4CrlCovGof();
  appendScanChannelNote(p, note);
  return 1;
}

template <class Pipeline, class Worker>
class CCaiScanRoot : public CScanRunState {
 public:
  enum { kPatternMatch = 0, kMinimumNorm = 1 };

  CCaiScanRoot();
  CCaiScanRoot(const CCaiScanRoot&) = delete;
  CCaiScanRoot& operator=(const CCaiScanRoot&) = delete;
  ~CCaiScanRoot();

  int setSettings(Pipeline* pipeline);
  // Appends the computation note; "No information is available" and 0 without a pipeline.
  int getSrcCmpNote(CString& note) const;
  // The pipeline's window check; 0 without a pipeline.
  int dataSize2CaiScaleStep();
  // A step of 0 or less becomes 1, one above length becomes length; written back and returned.
  static int64_t correctStepScale(int64_t length, int64_t& step);

  Pipeline* m_pPipeline = nullptr;  // not owned
  int32_t m_nSumMode = 0;           // 0 "Sum Raw", 1 "Sum Abs"; shown by the set-up only
  int64_t m_nFailedVoxels = 0;  // voxels whose data could not be taken from a trial's window

 protected:
  // One pipeline copy per thread, prepared for the current windows; 0 when one cannot be made.
  // takeRun(worker, copy, pipeline) gives a copy what the engine's own settings add.
  template <class TakeRun>
  int makeWorkersWith(TakeRun takeRun);
  void syncWorkerWindows();
  // The scans of one trial's window into image, pass(rows, values) being the engine's voxel pass
  // over the window's first rows samples. Real time: one pass over the whole window, noted
  // "Rtm". Accumulation: one pass per segment of accumSliceCount samples, the moment values of
  // each slice then divided by the segments that reached it, noted "Acm"; the window and its
  // slices are restored afterwards. 0 for a missing trial, image, inverse data or thread copies;
  // 1 otherwise, also when stopped.
  template <class Pass>
  int scanWindowRealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, Pass pass);
  template <class Pass>
  int scanWindowAccumulated(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, Pass pass);
  void clearWorkers();
  int threads() const;
  // While it lives, the thread copies read `data` (the trial or a filtered copy of it) where the
  // scan of `trial` reads the pipeline's current trial, its normalisation going with it; then
  // they read the trial again.
  class ScanTrial {
   public:
    ScanTrial(CCaiScanRoot& engine, CMDTrialqv* trial, CMDTrialqv* data);
    ~ScanTrial();
    ScanTrial(const ScanTrial&) = delete;
    ScanTrial& operator=(const ScanTrial&) = delete;

   private:
    CCaiScanRoot& m_engine;
    CMDTrialqv* m_trial;
  };
  void readTrial(CMDTrialqv* trial, CMDTrialqv* data);

  std::vector<std::unique_ptr<Worker>> m_workers;
};
