// The Remez filter maker's base layers: the FIR slot record, the object holding 90 slots with
// the exchange work arrays and response tables, the design contract (makeAllCoef) and the
// filtering of a block with every designed slot, and the input checks shared by every design.
#pragma once

#include "dsp/filters/DigitFiltCoefMak.h"
#include "dsp/filters/FreqResp.h"
#include "dsp/filters/RemezData.h"

#include <functional>
#include <vector>

// One FIR filter definition. Band edges are in cycles per sample (0.5 is half the sampling
// rate), as pairs (lower, upper) per band, at most three bands. A design gives an odd number
// of taps: a linear-phase filter of odd length can pass or stop half the sampling rate and
// delays by a whole number of samples, which the filtering compensates.
struct Filter_Remez {
  int enabled;
  int methodCode;  // every writer stores 3
  int bandKind;    // 0 low pass, 1 high pass, 2 band pass, 3 band stop; informative
  int filterType;  // 1 symmetric impulse response; the engines say what the others design
  INT64 numBands;
  double bandEdgesOfRate[6];
  double bandEdges[6];
  double bandDesired[6];
  double bandWeights[6];
  INT64 gridDensity;
  INT64 requestedTaps;
  INT64 designTaps;
  INT64 numTaps;
  double* coefficients;  // numTaps values, owned by the slot
  double* auxBuffer;     // numTaps values when present, owned by the slot; nothing fills it
};

class CDigitFiltCoefMak06Remez : public CDigitFiltCoefMak {
 public:
  static constexpr int kSlots = 90;

  CDigitFiltCoefMak06Remez();
  // Copies the settings and every slot with its own arrays; the design work arrays are not
  // carried over (they only live during a design).
  CDigitFiltCoefMak06Remez(const CDigitFiltCoefMak06Remez& other);
  CDigitFiltCoefMak06Remez& operator=(const CDigitFiltCoefMak06Remez& other);
  virtual ~CDigitFiltCoefMak06Remez();

  // Every slot disabled with no coefficients (arrays held are released). Always 1.
  int initInitRemez();
  // Releases the coefficient and auxiliary arrays of every slot (numTaps stays). Always 1.
  int clearRemez();
  Filter_Remez* getFilterRemez() { return slots; }

  // Work-array size estimate: ceil(sum of band widths x 2 r density + 0.5), minus 1 when type is not 1.
  static int getGridSize01(int density, int r, int type, int numBands, double* bandEdges);
  static int getGridSize02(int numTaps, int density);
  // Pass deviation over stop deviation for a pass ripple and stop attenuation in dB.
  static double getRippleRatio(double passRippleDb, double stopAttenuationDb);
  int traceInput(INT64, INT64, double*, double*, double*, INT64) { return 1; }
  int _cleanFilterPara() { return 1; }

  // Designs every enabled slot; the number designed. This layer designs nothing.
  virtual int makeAllCoef();
  // Every enabled, designed slot in slot order over count samples, each on the result of the
  // one before, the first on input, the last result in output (input is not written unless
  // it is output). Each slot is a convolution advanced by its delay, numTaps / 2, over
  // the block extended at both ends by its odd reflection, so an impulse at sample k stays at
  // sample k. The number of slots applied (output untouched when 0); for count <= 0 the
  // designed slots are counted and nothing is filtered; 0 when memory runs out.
  virtual int filter(double* input, double* output, INT64 count);

  // Work fields of the CBL engine: grid density, grid size and reference count, a tolerance,
  // and its eight arrays (barycentric weights, grid abscissae, desired values and weights over
  // the grid; reference abscissae and levelled values; the reference and the one before it).
  int workGridDensity = 0;
  int workGridSize = 0;
  int workReferenceCount = 0;
  double workTolerance = 1e-8;
  std::vector<double> workBary, workGrid, workDesired, workWeights, workNodes, workValues;
  std::vector<int> workReference, workPrevious;

  Filter_Remez slots[kSlots];
  CRemezData workData;
  CFreqResp freqResp;

 protected:
  using SlotPass = std::function<bool(const double* h, INT64 taps, const double* in, double* out, INT64 n)>;
  // Applies the designed slots as filter says through pass, copying a slot's input into
  // scratch (count doubles) where it is also its output.
  int applySlots(double* input, double* output, INT64 count, double* scratch, const SlotPass& pass);

  // An engine's design routine: h of nfilt taps from nbands bands (edges, desired values and
  // weights) for the impulse-response type; > 0 when it succeeds.
  using SlotDesign = std::function<int(double* h, int nfilt, int nbands, double* edges, double* desired,
                                       double* weights, int type)>;
  // Designs an enabled slot: an odd tap count (one tap more than an even request) in designTaps
  // and numTaps, the slot's grid density into gridDensity, then design. 1, or 0 with the slot
  // left without coefficients and numTaps 0.
  int designSlot(Filter_Remez* slot, int& gridDensity, const SlotDesign& design);
  // designSlot for every enabled slot; the number designed.
  int designAllSlots(int& gridDensity, const SlotDesign& design);

 private:
  void copySlots(const CDigitFiltCoefMak06Remez& other);
};

class CDigitFiltCoefMak06Remez00 : public CDigitFiltCoefMak06Remez {
 public:
  CDigitFiltCoefMak06Remez00() = default;
  CDigitFiltCoefMak06Remez00(const CDigitFiltCoefMak06Remez00&) = default;
  CDigitFiltCoefMak06Remez00& operator=(const CDigitFiltCoefMak06Remez00&) = default;

  // Slot index for 0 <= index < 90, else null.
  Filter_Remez* getFilterCoefficients(int index);
  CFreqResp* getFreqResp() { return &freqResp; }
  // Rate fs: edges fs x [0.0001, 0.5 - 0.0001], widths fs x [0.0005, 0.5]. Always 1.
  int initFiltRange4SmplRateRmz(double sampleRate);

  // The input check of every validated design, in this order: numTaps < 4, numBands < 1, grid
  // density below 16 (raised to 16 with a message) or above 320 (lowered silently), an edge
  // outside 0 ... 0.5, edges that decrease; then desired values clamped into [0, 1] and
  // weights outside (0, 800] set to 1 or 800 with a message. numTaps, or 0 at the first
  // failure (shown in a message box).
  static INT64 checkCorrectRemezInputs(INT64 numTaps, INT64 numBands, INT64& gridDensity, double* bandEdges,
                                       double* desired, double* weights);
  static int checkIndexPositive(int count, int* values);
  static int checkNoneZero(INT64 count, double* values);
  // min(1, values...) and max(0, values...).
  static double prclMinVec(double* values, INT64 count);
  static double prclMaxVec(double* values, INT64 count);
  static int prclIncrease(double* values, INT64 count);
};
