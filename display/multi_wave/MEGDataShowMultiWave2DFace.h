// CMEGDataShowMultiWave2DFace to CMEGDataShowMultiWave2DFaceqv: the facade of the multi-wave
// viewer. It owns the modeless viewer and its own wave epoch, made on first use, binds an
// epoch to the viewer and shows it, and writes the viewer's drawing into documents.
#pragma once

#include "afx/Archive.h"

class CDlgMultiWaveViewer;
class CMDTrialqv;
class CMEGDataqv;
class CWaveDataEpochqv;

class CMEGDataShowMultiWave2DFace {
 public:
  CMEGDataShowMultiWave2DFace() = default;
  CMEGDataShowMultiWave2DFace(const CMEGDataShowMultiWave2DFace&) = delete;
  CMEGDataShowMultiWave2DFace& operator=(const CMEGDataShowMultiWave2DFace&) = delete;
  // Deletes the viewer first (its drawer empties the bound epoch), then the own epoch.
  virtual ~CMEGDataShowMultiWave2DFace();

  // The viewer on the facade's epoch, whose makers copy from the getter's dataset.
  int showDlgMultiWaves(CMEGDataqv* (*currentDataset)());
  // Every channel of the trial appended to the facade's epoch, then shown.
  int showDlgMultiWaveTrl(CMDTrialqv* trial, CMEGDataqv* data, int centre);
  // The viewer on epoch (the caller's; null: the facade's own).
  int showDlgMultiWavesPro(CWaveDataEpochqv* epoch);
  CWaveDataEpochqv* getWaveDataEpoch();

  CDlgMultiWaveViewer* viewer = nullptr;
  int firstShow = 1;
  CWaveDataEpochqv* waveEpoch = nullptr;

 protected:
  int makeViewer();
  bool makeEpoch();
  void show();
};

class CMEGDataShowMultiWave2DFace09File : public CMEGDataShowMultiWave2DFace {
 public:
  CMEGDataShowMultiWave2DFace09File() = default;
  ~CMEGDataShowMultiWave2DFace09File() override = default;
  // "MEDATAMULTIWAVE2DFACE" version 20221202: the viewer's drawer, epoch included.
  int serialize(CArchive& ar);
};

class CMEGDataShowMultiWave2DFaceqv : public CMEGDataShowMultiWave2DFace09File {
 public:
  CMEGDataShowMultiWave2DFaceqv() = default;
  ~CMEGDataShowMultiWave2DFaceqv() override = default;
};
