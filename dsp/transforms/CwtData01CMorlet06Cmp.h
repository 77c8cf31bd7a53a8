// The Morlet wavelet transform's computing strategies (real-time, accumulating, sequence), each
// with one routine per output kind bound at run time, and the complete class that binds them.
#pragma once

#include "dsp/transforms/CwtData01CMorlet.h"

// Output kinds (m_outputKind): 0 power (slot C the modulus), 1 phase atan2(im, re), 2 to 4 the
// modulus signed by the phase, the real or the imaginary part; 5 to 16 the kurtosis (5 to 8),
// skewness (9 to 12) or standard deviation (13 to 16) of the real parts (slot A), imaginary parts
// (slot B) and, in slot C, of the modulus (5, 9, 13) or phase (7, 11, 15), or for the X kinds the
// modulus (6, 10, 14) or angle (8, 12, 16) of the two statistics in A and B. The statistics run
// per frequency; after a call m_runReal, m_runImag and m_runValue hold every value of the call.
//
// Every routine returns 0 when freqPts is not m_spctmFreqPts (with a message), when the kernels
// are not made for freqPts bands, when a slot or the data is missing, when m_timeStep is below 1,
// or when memory is short (with a message).
class CCwtData01CMorlet06Cmp00RealTime : public CCwtData01CMorlet03Set {
 public:
  using Routine = int (CCwtData01CMorlet06Cmp00RealTime::*)(double*, INT64, double**, double**, double**, INT64,
                                                            INT64, INT64&, INT64&);
  CCwtData01CMorlet06Cmp00RealTime();

  // One row per position from m_border - 1 to dataSize - m_border, m_timeStep samples apart:
  // the coefficients weighted by the fraction of the kernel inside the data (1 for a whole
  // kernel; the statistic kinds weight only when m_useBorderWeight). The statistic kinds write
  // the running statistic of each frequency over the rows so far. Rows past the positions are
  // zeroed; rowsDone = positions, colsDone = freqPts.
  int cwtRealtimeRIP(double* data, INT64 dataSize, double** slotA, double** slotB, double** slotC, INT64 timePts,
                     INT64 freqPts, INT64& rowsDone, INT64& colsDone);

  Routine m_fnRealtime;

 protected:
  int cwtRealtimeRIP_power(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_phase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_psPhase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_psReal(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_psImag(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_KurtPower(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_KurtPowerX(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_KurtPhase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_KurtPhaseX(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SkewPower(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SkewPowerX(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SkewPhase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SkewPhaseX(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SdPower(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SdPowerX(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SdPhase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtRealtimeRIP_SdPhaseX(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);

  // The stride of the walks: the integer part of m_timeStep; 0 when it is below 1 or not a number.
  INT64 walkStride() const;

 private:
  template <int Kind>
  int realtime(double* data, INT64 dataSize, double** a, double** b, double** c, INT64 timePts, INT64 freqPts,
               INT64& rowsDone, INT64& colsDone);
};

class CCwtData01CMorlet06Cmp01Acum : public CCwtData01CMorlet06Cmp00RealTime {
 public:
  using Routine = int (CCwtData01CMorlet06Cmp01Acum::*)(double*, INT64, double**, double**, double**, double**, INT64,
                                                        INT64, INT64&, INT64&);
  CCwtData01CMorlet06Cmp01Acum();

  // Positions from m_border, m_timeStep samples apart, dealt cyclically onto timePts rows; those
  // whose whole kernel lies inside the data are computed. Each cell holds the mean coefficient
  // and the mean value of its positions (the phase kind: the phase of the mean coefficient), or
  // for the statistic kinds the statistics of its positions; count holds how many. Sets
  // m_spctmTimePtsMax to the positions computed and m_acumCount to the cycles completed.
  int cwtAccumRIP(double* data, INT64 dataSize, double** slotA, double** slotB, double** slotC, double** count,
                  INT64 timePts, INT64 freqPts, INT64& rowsDone, INT64& colsDone);

  Routine m_fnAccum;

 protected:
  int cwtAccumRIP_power(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_phase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_psPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_psReal(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_psImag(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_KurtPower(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_KurtPowerX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_KurtPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_KurtPhaseX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SkewPower(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SkewPowerX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SkewPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SkewPhaseX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SdPower(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SdPowerX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SdPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtAccumRIP_SdPhaseX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);

  // The checks shared by the accumulating and sequence routines, after the arrays are zeroed.
  bool binnedReady(double* data, INT64 dataSize, double** a, double** b, double** c, double** count, INT64 timePts,
                   INT64 freqPts);

 private:
  template <int Kind>
  int accumulate(double* data, INT64 dataSize, double** a, double** b, double** c, double** count, INT64 timePts,
                 INT64 freqPts);
};

class CCwtData01CMorlet06Cmp02Sequence : public CCwtData01CMorlet06Cmp01Acum {
 public:
  using Routine = int (CCwtData01CMorlet06Cmp02Sequence::*)(double*, INT64, double**, double**, double**, double**,
                                                            INT64, INT64, INT64&, INT64&);
  CCwtData01CMorlet06Cmp02Sequence();

  // Every position from m_border to dataSize - m_border (kernels cut at the data's ends, not
  // weighted), m_timeStep samples apart, in runs of R = ceil((dataSize - 2 m_border) / timePts)
  // positions per row, later ones in the last row. Plain kinds: the mean of each run (the phase
  // kind: the phase of the mean coefficient). Statistic kinds: the statistics of each frequency
  // over each complete run; a last row that receives several holds their mean, and positions
  // after the last complete run are left out. count holds the contributions. Sets
  // m_spctmTimePtsMax to the positions and m_seqRowSize to R; 0 without a message when
  // dataSize <= 2 m_border.
  int cwtSequenRIP(double* data, INT64 dataSize, double** slotA, double** slotB, double** slotC, double** count,
                   INT64 timePts, INT64 freqPts, INT64& rowsDone, INT64& colsDone);

  Routine m_fnSequence;

 protected:
  int cwtSequenRIP_power(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_phase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_psPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_psReal(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_psImag(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_KurtPower(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_KurtPowerX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_KurtPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_KurtPhaseX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SkewPower(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SkewPowerX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SkewPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SkewPhaseX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SdPower(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SdPowerX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SdPhase(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int cwtSequenRIP_SdPhaseX(double*, INT64, double**, double**, double**, double**, INT64, INT64, INT64&, INT64&);

 private:
  template <int Kind>
  int sequence(double* data, INT64 dataSize, double** a, double** b, double** c, double** count, INT64 timePts,
               INT64 freqPts);
};

class CCwtData01CMorletqv : public CCwtData01CMorlet06Cmp02Sequence {
 public:
  // Binds the three strategies to the routines of m_outputKind; a code outside 1 .. 16 binds
  // power. Returns 1.
  int checkInitCwtCmpMode();
};
