// CMDTrial6Analysis to CMDTrial6VirtSns: a trial's wave-analysis results, ICA data, SEEG probes
// and virtual-sensor waves, spectra and source coherence.
#pragma once

#include "dataset/trial/MDTrial4SpctmProcess.h"

// Wave-analysis results.
class CMDTrial6Analysis : public CMDTrial4SpctmProcess {
 public:
  CMDTrial6Analysis() = default;
  ~CMDTrial6Analysis() override = default;

  // The number of channels holding a result of kind A, also kept in the trial's summary; 0
  // without channels. The argument plays no part.
  int getWadChnl(int unused);
  // The largest sample count of data type `type` over the channels with a result of kind A
  // (0 when none); that count of channels and the largest value are kept in the summary.
  INT64 getWadMaxSample(int type);
  // True when a channel's result of `kind` (0 A, 1 C, 2 X) holds data of `type`; the first
  // such channel becomes current when the current index lies before it.
  bool hasWaveAnalyzDataX4draw(int kind, int type);
};

// ICA data.
class CMDTrial6IcaFace : public CMDTrial6Analysis {
 public:
  CMDTrial6IcaFace() = default;
  // The trial base deletes the ICA facade.
  ~CMDTrial6IcaFace() override = default;

  // The CFaceIcaqv, made when missing and create is set; null when that fails.
  void* getFaceIca(int create);
  int cleanIcaFace();
};

// SEEG probes.
class CMDTrial6SeegIeeg : public CMDTrial6IcaFace {
 public:
  CMDTrial6SeegIeeg() = default;
  // The trial base deletes the probes.
  ~CMDTrial6SeegIeeg() override = default;

  // Probe indexes count from 0; -1 is the current probe; other indexes are clamped into the
  // list. The trial owns the probes in its list.

  // Appends probe (null refused with 0), makes it current and returns its index.
  int addSeegProbe(class CSeegProbeqv* probe);
  // Null without probes.
  class CSeegProbeqv* getSeegProbe(int index);
  // The number of probes.
  int getTotalSeegProbe() const;
  // The probe list as it is, with the current index as stored.
  const CTrialSeegProbes& getSeegProbeList() const { return m_seegProbes; }
  // The trial takes the probes as they are, empty entries included, deleting the ones it had;
  // the current index stays as it was. 1.
  int setSeegProbeList(std::vector<std::unique_ptr<class CSeegProbeqv>> probes);
  // The index becomes current as given, as the trial archive may store it; the operations
  // above clamp it when they use it. 1.
  int setSeegProbeCrntID(int index);
  // The current index clamped into the list and stored; 0 without probes.
  int getSeegProbeCrntID();
  // Deletes the probe at index and removes its entry (an empty entry stays); the new number of
  // probes, 0 without probes.
  int deleteSeegProbe(int index);
  // Deletes every probe; the former number of probes.
  int cleanSeegProbe();
};

// Virtual-sensor waves, spectra and source coherence.
class CMDTrial6VirtSns : public CMDTrial6SeegIeeg {
 public:
  CMDTrial6VirtSns() = default;
  ~CMDTrial6VirtSns() override;

  // The wave package's entry (see CPkgFaceVirtChnlWave::getFaceVirtChnlWave) and its size.
  class CFaceVirtChnlWaveqv* getFaceVirtChnlWave(int index, int create);
  int getTotalFaceVirtSnsWave();
  // The trial's package of wave sets itself, for its manager window.
  CPkgFaceVirtChnlWaveqv* getPkgFaceVirtChnlWave() { return &m_virtualSensors.waves; }
  // Clamps index into the package's entries and returns their number; an empty package sets
  // index to -1 and gives 0.
  int correctFaceVirtualSnsPkgID(int& index);
  // The facades, made when missing and create is set; null when that fails.
  CFaceVirtChnlSpctmqv* getFaceVirtChnlSpctmqv(int create);
  CSrcCohFaceqv* getFaceSrcCoh(int create);
  int cleanFaceVirtWave();
  int cleanFaceVirtSpctm();
  int cleanFaceSrcCoh();
};
