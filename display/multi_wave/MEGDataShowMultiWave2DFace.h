// CMEGDataShowMultiWave2DFace to CMEGDataShowMultiWave2DFaceqv: the facade of the multi-wave
// viewer. The viewer is not built yet: opening it answers 0.
#pragma once

class CMEGDataqv;

class CMEGDataShowMultiWave2DFace {
 public:
  CMEGDataShowMultiWave2DFace() = default;
  CMEGDataShowMultiWave2DFace(const CMEGDataShowMultiWave2DFace&) = delete;
  CMEGDataShowMultiWave2DFace& operator=(const CMEGDataShowMultiWave2DFace&) = delete;
  virtual ~CMEGDataShowMultiWave2DFace() = default;

  // The viewer, which asks the function for the dataset to show.
  int showDlgMultiWaves(CMEGDataqv* (*currentDataset)());
};

class CMEGDataShowMultiWave2DFace09File : public CMEGDataShowMultiWave2DFace {
 public:
  CMEGDataShowMultiWave2DFace09File() = default;
  ~CMEGDataShowMultiWave2DFace09File() override = default;
};

class CMEGDataShowMultiWave2DFaceqv : public CMEGDataShowMultiWave2DFace09File {
 public:
  CMEGDataShowMultiWave2DFaceqv() = default;
  ~CMEGDataShowMultiWave2DFaceqv() override = default;
};
