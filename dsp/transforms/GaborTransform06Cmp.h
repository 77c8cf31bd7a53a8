// The Gabor computing strategies (real-time, accumulating, sequence), each with one routine per
// output kind bound at run time, the complex coefficients for cross-channel spectra, and the
// complete class that binds the routines.
#pragma once

#include "dsp/transforms/GaborTransform03Settings.h"

// Output slots A (real parts), B (imaginary parts) and C (value of the output kind) hold at
// least timePts rows [time] of freqPts columns [frequency]. Every routine returns 0, writing
// nothing, when freqPts is not m_freqBands (with a message), when the kernels were not computed
// for the current bands and border, or when the record is too short for its strategy.
class CGaborTransform06Cmp00RealTime : public CGaborTransform03Settings {
 public:
  using Routine = int (CGaborTransform06Cmp00RealTime::*)(double*, INT64, double**, double**, double**, INT64, INT64,
                                                          INT64&, INT64&);
  CGaborTransform06Cmp00RealTime();

  // Positions one sample apart, one row each; rowsDone = positions, colsDone = freqPts.
  int gbRealtimeRIP(double* data, INT64 dataSize, double** slotA, double** slotB, double** slotC, INT64 timePts,
                    INT64 freqPts, INT64& rowsDone, INT64& colsDone);

  Routine m_fnRealtime;

 protected:
  int gbRealtimeRIP_power(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbRealtimeRIP_phase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbRealtimeRIP_psPhase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbRealtimeRIP_psReal(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbRealtimeRIP_psImag(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);

  // The kernel correlation at centre c for band j.
  void coefficient(const double* x, INT64 c, INT64 j, double& re, double& im) const;
  // freqPts matches the bands (else the message) and the kernels fit them.
  bool kernelReady(INT64 freqPts) const;
  static double kindValue(int kind, double re, double im);

 private:
  template <int Kind>
  int realtime(double* data, INT64 dataSize, double** a, double** b, double** c, INT64 timePts, INT64 freqPts,
               INT64& rowsDone, INT64& colsDone);
};

class CGaborTransform06Cmp01Acum : public CGaborTransform06Cmp00RealTime {
 public:
  using Routine = int (CGaborTransform06Cmp01Acum::*)(double*, INT64, double**, double**, double**, INT64, INT64,
                                                      INT64&, INT64&);
  CGaborTransform06Cmp01Acum();

  // Positions m_tau apart dealt cyclically onto timePts rows and averaged per row; the phase
  // kind gives the phase of the averaged coefficient.
  int gbAcumRIP(double* data, INT64 dataSize, double** slotA, double** slotB, double** slotC, INT64 timePts,
                INT64 freqPts, INT64& rowsDone, INT64& colsDone);

  Routine m_fnAccum;

 protected:
  int gbAcumRIP_power(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbAcumRIP_phase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbAcumRIP_psPhase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbAcumRIP_psReal(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbAcumRIP_psImag(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);

  // What the averaging strategies check and set first: the kernels fit freqPts, the arrays are
  // given, the record holds a full kernel span (stored in m_knlSpan) and m_tau and timePts are
  // at least 1; m_spctmTimePtsMax becomes the number of positions. false when a check fails.
  bool beginAveraging(const double* data, INT64 dataSize, double** a, double** b, double** c, INT64 timePts,
                      INT64 freqPts);
  // The coefficients of every band at `centre` into rows a, b and the kind's value into row c
  // (0 for the phase kind, whose phase comes from the means); first sets the rows, else adds.
  template <int Kind>
  void takePosition(const double* data, INT64 centre, INT64 freqPts, double* a, double* b, double* c,
                    bool first) const;

 private:
  template <int Kind>
  int accumulate(double* data, INT64 dataSize, double** a, double** b, double** c, INT64 timePts, INT64 freqPts);
};

class CGaborTransform06Cmp02Sequence : public CGaborTransform06Cmp01Acum {
 public:
  using Routine = int (CGaborTransform06Cmp02Sequence::*)(double*, INT64, double**, double**, double**, INT64, INT64,
                                                          INT64&, INT64&);
  CGaborTransform06Cmp02Sequence();

  // Consecutive positions m_tau apart binned into rows of ceil(dataSize / timePts) positions and
  // averaged per row; the phase kind gives the phase of the averaged coefficient.
  int gbSequenRIP(double* data, INT64 dataSize, double** slotA, double** slotB, double** slotC, INT64 timePts,
                  INT64 freqPts, INT64& rowsDone, INT64& colsDone);

  Routine m_fnSequence;

 protected:
  int gbSequenRIP_power(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbSequenRIP_phase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbSequenRIP_psPhase(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbSequenRIP_psReal(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);
  int gbSequenRIP_psImag(double*, INT64, double**, double**, double**, INT64, INT64, INT64&, INT64&);

 private:
  template <int Kind>
  int sequence(double* data, INT64 dataSize, double** a, double** b, double** c, INT64 timePts, INT64 freqPts);
};

class CGaborTransform06Cmp03CxC01Acum : public CGaborTransform06Cmp02Sequence {
 public:
  // The coefficients of every position (one sample apart) into slotA and slotB; returns the
  // number of positions and adds it to posCount, 0 on failure. ref1 and ref2 are not touched.
  INT64 gbRtCxcAcm(double* data, INT64 dataSize, double** slotA, double** slotB, INT64 timePts, INT64 freqPts,
                   INT64& ref1, INT64& ref2, INT64& posCount);
  INT64 gbRtCxcSqn(double* data, INT64 dataSize, double** slotA, double** slotB, INT64 timePts, INT64 freqPts,
                   INT64& ref1, INT64& ref2, INT64& posCount);

 private:
  friend class CGaborTransform06Cmp03CxC01AcumTestAccess;
  // Folding variants that no operation calls: the P positions of gbRtCxcAcm, centred at h + s
  // (gaborT) or h + m_tau s (gbAccumul), go to rows s mod timePts of slotA and slotB, and each
  // row becomes the mean of its positions (rows without one are cleared); gbAccumul then
  // clears the edge bins when m_removeOutlier is set. 1, or 0 as gbRtCxcAcm refuses, or for
  // timePts below 1. The two references are not touched.
  int gaborT(double* data, INT64 dataSize, double** slotA, double** slotB, INT64 timePts, INT64 freqPts, INT64&,
             INT64&);
  int gbAccumul(double* data, INT64 dataSize, double** slotA, double** slotB, INT64 timePts, INT64 freqPts, INT64&,
                INT64&);
  int foldPositions(double* data, INT64 dataSize, double** a, double** b, INT64 timePts, INT64 freqPts, INT64 stride,
                    bool clearEdges);
};

class CGaborTransformqv : public CGaborTransform06Cmp03CxC01Acum {
 public:
  // Binds the three strategies to the routines of m_outputKind: 1 phase, 2 psPhase, 3 psReal,
  // 4 psImag, any other value power.
  int checkInitGbCmpMode();
};
