// CMDTrial1Source, CMDTrial1SourceCoherenc and CMDTrial2Process: the trial's volume source and
// source-coherence image facades, its processing over all channels and the EEG average channel.
#pragma once

#include "dataset/trial/MDTrial0SensorInfo.h"

// Volume source images.
class CMDTrial1Source : public CMDTrial0SensorInfo {
 public:
  CMDTrial1Source() = default;
  ~CMDTrial1Source() override;

  // The image facade; with create set an empty slot gets a new facade ("Initializing volume
  // source error!" and null when that fails).
  CFaceVolumSourceImageqv* getVolumeSrcFaceqv(bool create);
  // The trial takes face (null empties the slot). An occupied slot is given up only when the
  // user agrees to delete the old facade; 0 (and the caller keeps face) when not.
  int setVolumeSrcFaceqv(CFaceVolumSourceImageqv* face);
  // Adds image through the facade, made when missing. With copy a deep copy is stored and the
  // caller keeps image; without it the facade takes image on success. 0 when the facade cannot
  // be made or refuses the image (full, copy failed): image then stays with the caller.
  int addVolumeSrc(class CVolumSourcImagqv* image, bool copy);
  int _cleanTriallSourceData();
};

// Volume source-coherence images.
class CMDTrial1SourceCoherenc : public CMDTrial1Source {
 public:
  CMDTrial1SourceCoherenc() = default;
  ~CMDTrial1SourceCoherenc() override = default;

  // The same rules as the source image operations, for the coherence image facade.
  CFaceVolumSourceCoherenceImageqv* getFaceVolumSourceCoherenceImageqv(int create);
  int setFaceVolumeSourceCoherencImag(CFaceVolumSourceCoherenceImageqv* face);
  int addVolumeSourceCoherencImag(class CVolumSourcCoherencImagqv* image, int copy);
  int _cleanTriallSourceCoherencData();
};

// Signal processing of the trial.
class CMDTrial2Process : public CMDTrial1SourceCoherenc {
 public:
  // The type code and names of the EEG average channel.
  static constexpr int eegAverageType = 360;
  static constexpr const char* eegAverageName = "EEG MEASURE CHANNEL AVERAGE";

  CMDTrial2Process() = default;
  ~CMDTrial2Process() override = default;

  // Each returns 1 after working on every existing channel, 0 without a channel array.
  int applyMEGSnsrGainDir2Chnls(bool once);
  int scaleWaveData(double factor, int backupToo, int unused);
  int setStimTrigChannel2AbsDc(int backupToo);

  // The first channel whose name contains text (case-sensitive), or -1.
  int findChnlID4NameS(CString text) const;
  // -1 is the current channel; null or 0 for a bad index or a missing channel.
  double* getChannMEGData(int index) const;
  double* getChnlBkData(int index) const;
  INT64 getChnlBkDataSz(int index) const;
  INT64 getTotalSample(int index) const;

  // 1 when the trial has an EEG average channel, made (with create set) from its measuring EEG
  // channels and appended last; 0 when there is none and none could be made.
  int checkInitEegMeaAvrg(int create);
};
