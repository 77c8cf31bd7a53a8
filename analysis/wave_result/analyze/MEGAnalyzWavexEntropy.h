// CMEGAnalyzWavexEntropy ... CMEGAnalyzWavexEntropyqv: sets up an entropy record on every
// analysed channel of the chosen trials, with the method that the entropy transform holds. It
// computes no entropy values and says so.
#pragma once

#include "analysis/wave_result/analyze/MEGAnalyzWave.h"
#include "outside/entropies/EntropTrnsfm.h"

class CWaveAnalyzDataxEntrpyqv;

class CMEGAnalyzWavexEntropy : public CMEGAnalyzWavex {
 public:
  CMEGAnalyzWavexEntropy() = default;
  int setTrialInfo2CxCData(CMDTrialqv* trial, CWaveAnalyzDataxEntrpyqv* record) const { return trial && record ? 1 : 0; }
  int checkInitCohMtxTmp() { return 1; }
  int cleanCohMtxTmp() { return 1; }

  CEntropTrnsfmqv entropyTransform;
};

class CMEGAnalyzWavexEntropy03Chnl : public CMEGAnalyzWavexEntropy {
 public:
  int analyzEntropy(CMDTrialqv* trial, CMDTrialqv* workTrial);
};

class CMEGAnalyzWavexEntropy06Trl : public CMEGAnalyzWavexEntropy03Chnl {
 public:
  int entropy4Trials(CMDTrialqv* trial, CMDTrialqv* workTrial, int window);
};

class CMEGAnalyzWavexEntropyqv : public CMEGAnalyzWavexEntropy06Trl {
 public:
  int cmpWaveCC4MEG();
  int _01waveCxCPrepare() { return prepare(); }
  int _02waveCxCComplete() { return 1; }
  int cmpWaveCxCSelectClass(CMDTrialqv* trial, CMDTrialqv* workTrial);
  int cmpDsCoh4SlctWnd(INT64 first, INT64 last, INT64 window);
};
