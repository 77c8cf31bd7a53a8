// The time-domain scan pipeline for radiator (multipolar) sources, CMEGWaveRadiatorSrcPrcs to
// CMEGWaveRadiatorSrcPrcsqv. For every voxel and every radiator direction (the unit directions
// of a lattice on a hemisphere, kept by the radiator inverse data) the sensors with the largest
// projected lead field form a beam; every sample of a window, the beam sensors' measured field
// is matched against the projected lead fields, and the values (best over the beams, and their
// means over the beams) go per voxel and slice into a result image.
//
// The chain keeps the frame of the MEG pipeline (dataset binding, settings image, windows, trial
// search, filters, result images, progress), which it extends. The beams are sized and their
// memory checked against the available memory before anything is allocated. A pipeline is not
// copyable; setSettings copies another's settings and shares its forward and radiator data
// without owning them, so scan engines can give each thread its own pipeline.
#pragma once

#include "source/cai_engines/source_scan_basic_process/SrcAcumUnit.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTime.h"
#include "source/scan_pipelines/meg_basic_process_radiator/SrcRadSnsAmpMatch.h"

#include <cstdint>
#include <vector>

class CMDataInvRadiatorqv;
class CRadSnsBeamqv;

class CMEGWaveRadiatorSrcPrcs : public CMEGVolumLocalqvTime00Filter {
 public:
  CMEGWaveRadiatorSrcPrcs();
  ~CMEGWaveRadiatorSrcPrcs();

  CMDataInvRadiatorqv* getSelectDatTimInv() const { return radInvData; }
  // Forward sensors and lead-field components of the forward data, the beam sensors of the
  // radiator data (0 for what is missing); 1 when both exist.
  int getSnsLfd4SA(int64_t& sensors, int64_t& beamSensorCount, int64_t& leadFields) const;
  int cleanTimDataB();
  // Radiator directions per voxel of the current inverse data (0 without).
  int64_t getRadiatorCount() const;

  CMDataInvRadiatorqv* radInvData = nullptr;  // owned unless shared by setSettings
  bool ownsRadInvData = true;
  CMMatrix1Dqv snsPatVec[3];
  CMMatrix1Dqv lfdPatVec[3];
  CMMatrix1Dqv beamVec[3];
  CMMatrix1Dqv resultVec;
  int64_t resultVecLen = 1;
  int64_t dirDivisions = 9;  // n: lattice values per direction component
  int64_t beamSensors = 36;  // K: sensors per beam
  // Threads of the beam building (0: the machine's, at most 8); results do not depend on it.
  int beamThreads = 0;

  CSrcRadSnsAmpMatchqv radAmpMatch;
  CSrcRadSnsCxcAmpMatchqv radCxcMatch;
  CSrcAcumUnit acumUnit;
};

class CMEGWaveRadiatorSrcPrcs00Bsc : public CMEGWaveRadiatorSrcPrcs {
 public:
  CMDataInvRadiatorqv* getInvTime(bool create);
  // The pipeline owns the data from now on (a former one it owned is deleted).
  int setInvTime(CMDataInvRadiatorqv* data);
};

class CMEGWaveRadiatorSrcPrcs01Fwd : public CMEGWaveRadiatorSrcPrcs00Bsc {
 public:
  // 1 when the forward data has source positions and channel coils; no decomposition is needed.
  int _16fwdVoxSnsLfd2Svd();
  int getCubVxlLfd(CGrid3D*, int64_t, int64_t, int64_t, int64_t, CFISrcSnsLf*, CMMatrix2Dqv*) { return 1; }
};

class CMEGWaveRadiatorSrcPrcs02Inv : public CMEGWaveRadiatorSrcPrcs01Fwd {
 public:
  int fwdVoxSnsLf2InvsVoxSnsLf();
  // Bytes of the beams of `voxels` voxels for n lattice values and K sensors per beam.
  static double beamBytes(int64_t voxels, int64_t n, int64_t sensors);

 protected:
  // The beams of every voxel: the K sensors of largest |projected lead field| per direction,
  // in the slot order of the insertion pick. 0 when the forward data or the sizes do not allow
  // it, and naming the cause for the lattice and the memory; nothing is allocated before the
  // memory check.
  int _22setInvVxlSnsLf4BeamLfnFwd();
};

class CMEGWaveRadiatorSrcPrcs03SrcSnsLfd : public CMEGWaveRadiatorSrcPrcs02Inv {};

class CMEGWaveRadiatorSrcPrcs04ResultImag : public CMEGWaveRadiatorSrcPrcs03SrcSnsLfd {
 public:
  // A zero-filled image on the forward grid, owned by the caller; null unless both counts are
  // 0 or more and the forward data exist.
  CVolumSourcImagqv* _91getSam4Default(int64_t points, int64_t slices);
  CVolumSourcImagqv* _91getSam4DataInv(CMDataInvRadiatorqv*, int64_t, int64_t) { return nullptr; }
  // Named `name` when it is not empty (or without a dataset), else "<session>_trail_<index>".
  // On success the trial owns the image.
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name);
};

class CMEGWaveRadiatorSrcPrcs05Trl : public CMEGWaveRadiatorSrcPrcs04ResultImag {
 public:
  // The window check with the real-time and accumulation modes.
  int checkdata4srcscan(int force);
};

class CMEGWaveRadiatorSrcPrcs06SrcSnsBmea : public CMEGWaveRadiatorSrcPrcs05Trl {};

class CMEGWaveRadiatorSrcPrcs07SrcSnsBcmp : public CMEGWaveRadiatorSrcPrcs06SrcSnsBmea {
 public:
  int _60aInitSrcSnsLfd4MomBcmp();
  int _60bInitWavMtx4MomBcmp();
  int _60cInitSelectTrl4SrcScan(int window, CMDTrialqv* trial);

 protected:
  // The samples [begin, begin + count) of window w in the trial (moved by its trigger shift);
  // 0 with the message when they are outside the trial or the trial has no data.
  int imagingRange(int window, const CMDTrialqv* trial, int64_t& begin, int64_t& count);
};

class CMEGWaveRadiatorSrcPrcs08SrcImg : public CMEGWaveRadiatorSrcPrcs07SrcSnsBcmp {
 public:
  // Every sample of window w for voxel v into the image: per beam and sample the four values
  // (signed amplitude, power/residual, t, radial moment), the best of them and their means over
  // the beams. Real time: sample t in slice t; with the amplitude match both patterns are
  // divided by their root mean square and a zero pattern stores nothing, the pair match takes
  // the differences as they are. 0 when the voxel, window, trial, beam channels or image do
  // not fit.
  int _81GetMatchCgcMn4BmeaBcmp_realTime(int64_t voxel, int window, CVolumSourcImagqv* image);
  // Accumulation: raw patterns, sample t in slice t mod slices, the sums divided once by the
  // samples each slice received and by the beams.
  int _81GetMatchCgcMn4BmeaBcmp_accumulat(int64_t voxel, int window, CVolumSourcImagqv* image);
  // The four values of beam b of voxel v at window sample t into out (room for 4); the number
  // written, 0 when nothing is stored for that sample (a zero pattern in real time) or on failure.
  int matchBeamSample(int64_t voxel, int64_t beam, int window, int64_t sample, bool realTime, double* out);

 protected:
  int imagingPass(int64_t voxel, int window, CVolumSourcImagqv* image, bool realTime);
  // The beam's computed pattern into lfdPatVec[w] (normalised in real time); false for a zero
  // pattern in real time.
  bool computedPattern(const CRadSnsBeamqv& beam, int window, bool realTime);
  // The sample rows of the beam's channels; false for a channel outside the trial.
  bool beamChannels(const CRadSnsBeamqv& beam);
  // The measured pattern of the k rows of beamChannels at sample `at` into snsPatVec[w]: 1, 0
  // for a zero pattern in real time, -1 when the rows are not those of k channels.
  int measuredPattern(int64_t k, int window, int64_t at, bool realTime);

  std::vector<const double*> m_channelRows;  // scratch of beamChannels
  int matchPatterns(int64_t sensors, int window, double* out);
};

class CMEGWaveRadiatorSrcPrcs09ScnSet : public CMEGWaveRadiatorSrcPrcs08SrcImg {
 public:
  int checkPatternMatchParam();
};

class CMEGWaveRadiatorSrcPrcsqv : public CMEGWaveRadiatorSrcPrcs09ScnSet {
 public:
  using SrcModelingCallback = int (*)(intptr_t, CMEGWaveRadiatorSrcPrcsqv*);

  CMEGWaveRadiatorSrcPrcsqv() = default;

  // The settings of other (a snapshot): matcher settings, dataset, trial, windows, modes, flags,
  // dialog, stop flag; the forward and radiator data shared without ownership; the settings
  // image as a copy of its own. 0 for null.
  int setSettings(const CMEGWaveRadiatorSrcPrcsqv* other);
  int showDlgForwardSettings() { return 1; }
  int showDlgInverseSettings() { return 1; }
  int cbfshowDlgSrcModeling();

  void* hostWnd = nullptr;   // not owned
  void* hostFace = nullptr;  // not owned
  intptr_t hostContext = 0;
  SrcModelingCallback srcModelingCallback = nullptr;
};
