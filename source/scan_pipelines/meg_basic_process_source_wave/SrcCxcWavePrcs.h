// The sensor-pair (add-sub) source-wave pipeline: every ordered pair (i, j) of a voxel's sensors
// is a virtual sensor whose lead field, value and wave are half the difference of the two
// sensors' (i < j, mode 0) or half their sum (i >= j, mode 1; the diagonal is the sensor
// itself). Per voxel the strongest pairs are picked; per trial the pair waves of the window make
// a sensor x sensor x sample matrix; per time row the grid-beam class gives pair values, picks
// and the picked pairs' signals. No other part of the program makes this pipeline.
//
// Pair records carry a second sensor and a mode, which the lead-field records of the forward and
// inverse data do not hold: the pipeline keeps the picked pairs of each voxel whole; its inverse
// data hold the pick counts and mode and each voxel's picks as lead-field records.
#pragma once

#include "afx/String.h"
#include "outside/matrix/Matrix2D.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSpctmGrdBcmSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDialog;
class CFISrcSnsBcm;
class CFISrcSnsBcmSrcWave;
class CFISrcSnsLf;
class CFISrcSnsLfdSrcWave;
class CMarkerData;
class CMDataForwardqv;
class CMDataInvSrcWaveqv;
class CMDTrialqv;

struct CSrcSnsPairLf {
  int64_t chnl1 = -1, sns1 = -1, chnl2 = -1, sns2 = -1;
  int32_t mode = -1;  // 0 half difference, 1 half sum
  std::vector<double> lf;
  double strength = 0.0;  // root mean square of lf
};

class CSrcCxcWavePrcs {
 public:
  // The n x n pair lead fields of a voxel's n sensors, entry i x n + j. 0 for a null or empty
  // voxel.
  static int grdAddSub4srcSnsLf(const CFISrcSnsLf* source, std::vector<CSrcSnsPairLf>& pairs);
  // The pair values of a value list into pairs (made n x n); 0 for fewer than 1 entry or no memory.
  static int grdAddSub4srcSnsBcm(const CFISrcSnsBcm* source, CFISrcSnsBcm* pairs);
  // Indexes of the picked pairs: the `normal` strongest by strength, then for each component the
  // `vector` largest in magnitude (ties to the earlier pair). Counts above the pair count take
  // every pair once.
  static std::vector<int64_t> pickPairs(const std::vector<CSrcSnsPairLf>& pairs, int64_t normal, int64_t vector);
  // Pair waves [i][j][t] of the window [start, end] of the channels of a voxel's n sensors
  // (n x n x length doubles, checked against the available memory first). "The forward and
  // inverse data must have the same number of channels!" when the trial has fewer channels
  // than sensors; 0 for a window outside the trial or a channel without a wave.
  int setMSnsSnsTim4AllSrcScan4Trl(const CFISrcSnsLf* sensors, CMDTrialqv* trial, int64_t start, int64_t end);
  // The pair-time matrix made n x n x samples (emptied first when n or samples changed); 0 for a
  // size below 1 or no memory.
  int checkIniMSnSnTm(int64_t n, int64_t samples);
  int cleanMSnSnTm();

  CSnsPairTime pairTime;
  CString lastMessage;
};

class CSrcCxcWavePrcsqv : public CSrcCxcWavePrcs {
 public:
  CSrcCxcWavePrcsqv();
  ~CSrcCxcWavePrcsqv();
  CSrcCxcWavePrcsqv(const CSrcCxcWavePrcsqv&) = delete;
  CSrcCxcWavePrcsqv& operator=(const CSrcCxcWavePrcsqv&) = delete;

  // The kernel bank as the source-wave pipeline keeps it: rows (frequencies) x taps, real and
  // imaginary; 0 for a size below 1, a bank of the same size reused.
  int checkInitFIRBuff(int64_t rows, int64_t taps);
  int cleanFirKernel();
  int setInfDialog(CDialog* dialog);
  // "<prefix><total>-><current>" or the text into the information text and the visible
  // information dialog; 0 (dropped) while either is missing or the dialog is hidden.
  int updateProgressInf(int64_t total, int64_t current);
  int setDlgInfo(const CString& text);

  // The owned source-wave inverse data (made on request): its pick mode and sensor-normal and
  // sensor-vector counts choose the pair picks.
  CMDataInvSrcWaveqv* getInvSpctm(bool create);

  // Into out: the forward entries of `voxel` at the sensors of a picked list, in its order; out is
  // reused when it has the list's sizes. 0 without forward lead fields or for a voxel outside them.
  int matchInvVxlSns4SrcFwd(const CFISrcSnsLf* picked, int64_t voxel, CFISrcSnsLf* out) const;
  // The spectral kernels of one voxel's picked list and the value-weighted kernels, as the
  // source-wave pipeline makes them.
  static int srcSnsLfd2Spctm(const CFISrcSnsLf* picked, CFISrcSnsLfdSrcWave* out, int64_t rows, int64_t taps,
                             double* const* real, double* const* imag);
  static int srcSnsBcm2Spctm(const CFISrcSnsBcm* values, CFISrcSnsBcmSrcWave* out, int64_t rows, int64_t taps,
                             double* const* real, double* const* imag);

  // With forward data and inverse data of pick mode 0 to 5: _23setSnsBeam4Invs_GrdLfdOne; else 0.
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
  // Per voxel the N strongest pairs by strength, strongest first, then for each component the V
  // largest in magnitude (N the inverse data's sensor-normal count, V its sensor-vector count):
  // C x V + N pairs a voxel. The inverse data get voxel lists of C x V + N places and C
  // components holding the picks, the forward sensor count, pick mode 2 (and 2 as the second
  // mode value) and a sort buffer of sensors x sensors; progress (voxels, voxel) after each
  // voxel. 0 without forward data, a voxel without lead fields, counts giving 2 places or
  // fewer, or no memory.
  int _23setSnsBeam4Invs_GrdLfdOne();
  int _23setSnsBeam4Invs_GrdLfNmlVct() { return _23setSnsBeam4Invs_GrdLfdOne(); }
  // Sets the progress prefix " Bcmp sensor grid add-sub sort has done : " with forward and
  // inverse data (1), else 0; the arguments are not read.
  int fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(int64_t, double*, int);
  const std::vector<CSrcSnsPairLf>* pairsOfVoxel(int64_t voxel) const;

  // The window (start, end) moved by the trial's trigger shift; 0 outside the trial, with
  // " data sample has not been initialized correctly!" for a length below 1.
  int shiftedWindow(const CMDTrialqv* trial, int64_t& start, int64_t& end);
  // Pair waves of a pair list over the shifted window: out n x length, row k the half difference
  // (mode 0) or half sum (mode 1) of the pair's channels; rows of other modes stay. "The forward
  // and inverse data must have the same number of channels!" when the trial has fewer channels
  // than pairs; 0 for a window outside the trial or a channel without a wave.
  int grdAddSub4trlMtSnsTim(const std::vector<CSrcSnsPairLf>* pairs, CMDTrialqv* trial, int, CMMatrix2Dqv* out);
  // The pair-time matrix of a trial over the shifted window, for the sensors of voxel 0.
  int setMSnsSnsTim4AllSrcScan4Trl(CMDTrialqv* trial);
  int _07bSetTrlMsnsntm4MomBcm(CMDTrialqv* trial);
  // For every time row of the source spectra: the picked pairs' projections [row][frequency]
  // [pair] (sum over components of the pair's lead field x source spectrum), then the grid beam's
  // pair values, picks and pair signals of that row. 0 without the voxel's picks or source
  // spectra, or at the first step that answers 0. The trial is not read.
  int _09bGetMom_AllSnsBcm(CMDTrialqv* trial, int64_t voxel);

  // Settings as the source-wave pipeline's root keeps them.
  int32_t normVoxLfRms = 1;
  int32_t normTrialData = 1;
  int64_t srcTimeSlices = 1;
  int64_t valuesPerVoxel = 21;
  CString progressPrefix = CString("Unknown");
  CString methodNote = CString("PkSns:1 SF:1");
  int64_t windowStart = 0, windowEnd = 0;
  int32_t fixTriggerShift = 0;
  CDialog* infDialog = nullptr;  // not owned
  CString* infText = nullptr;    // the host's information text, not owned
  int64_t knlRows = 0, knlTaps = 0, knlMargin = 0;
  CMMatrix2Dqv knlReal, knlImag;
  CMarkerData* markerData = nullptr;     // not owned
  const CMDataForwardqv* fwdData = nullptr;  // not owned
  CSrcSpctmGrdBcmSrcPrcsqv gridBeam;
  std::vector<CSrcSnsPairLf> pairLf;     // the n x n pairs of the last voxel built
  // Source spectra [time row][frequency][component] of the voxel, as the source-wave pipeline
  // makes them (no step of this pipeline fills them), and the projections [row][frequency][pair].
  CSpctmCube srcRe, srcIm, projRe, projIm;

 private:
  std::unique_ptr<CMDataInvSrcWaveqv> m_inv;
  std::vector<std::vector<CSrcSnsPairLf>> m_picks;  // per voxel
};
