// The lead-field records shared by the MEG and EEG forward models: a source frame (R3Q3x3),
// the lead field of one sensor for one source (CFILfRecord), and the holder of one source
// (CFISrcLfT): its frame, its dipole, one record per measuring sensor, flags, and the
// decompositions the inverse solvers keep with it.
//
// Lead field of source s, sensor j, component k: holder s, record j, value k.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

class CDataLUqv;
class CDataQRqv;
class CDataSvdqv;
class CMMatrix2Dqv;

// A source position relative to the lead-field sphere centre and up to three orientations;
// q[0] and q[1] are the tangential directions when two are used.
struct R3Q3x3 {
  double r[3] = {0, 0, 0};
  double q[3][3] = {};
  int count = 0;  // 2 tangential, 3 Cartesian, 0 unset
};

// The Cartesian frame: the three axes as orientations, at the origin.
inline void setCartesianFrame(R3Q3x3& frame) {
  frame = R3Q3x3();
  for (int k = 0; k < 3; ++k) frame.q[k][k] = 1.0;
  frame.count = 3;
}

// The lead fields of a holder's source from its field: the holder's dipole is src with each
// orientation of the holder's frame in turn, fieldPass() puts that dipole's field at every
// sensor into the records' bcmp, and bcmp becomes value k of the records that have one. 0 when
// a pass fails.
template <class Holder, class Source, class FieldPass>
int frameLeadFields(Holder* holder, const Source& src, FieldPass fieldPass) {
  const R3Q3x3 frame = holder->frame;
  holder->srcDipole = src;
  for (int k = 0; k < frame.count; ++k) {
    std::copy(frame.q[k], frame.q[k] + 3, holder->srcDipole.mom);
    if (!fieldPass()) return 0;
    for (int64_t j = 0; j < holder->numSns; ++j) {
      if (k < holder->snsLf[j].numLf) holder->snsLf[j].lf[k] = holder->snsLf[j].bcmp;
    }
  }
  return 1;
}

// The lead field of one sensor for one source, one value per source orientation.
class CFILfRecord {
 public:
  CFILfRecord() = default;
  // Deep: the copy owns its values (none when the memory runs out).
  CFILfRecord(const CFILfRecord& other);
  CFILfRecord& operator=(const CFILfRecord& other);
  ~CFILfRecord();

  // Frees the values; numLf 0. Returns 1.
  int cleanGfs();
  // n values: the same n keeps the values, another n gives n zeros (none for n <= 0, which
  // returns 1). 0 when the allocation fails.
  int initLf(int64_t n);
  // strength = root mean square of the values; 0 (strength unchanged) without values.
  int computLfStength();
  // 0.0 / 0 without values or for k outside them.
  double getLf(int64_t k) const { return lf != nullptr && k >= 0 && k < numLf ? lf[k] : 0.0; }
  int setLf(int64_t k, double v);
  int applyGain2Lf(double g);
  // Uses n values of storage that the caller keeps alive (zeroed here) instead of own ones;
  // the holders place all their records' values in one block this way.
  void borrowLf(double* storage, int64_t n);

  int64_t chnlID = -1;  // the sensor's channel in the trial
  int64_t snsID = -1;   // its position among the measuring sensors
  int64_t chnlID2 = -1; // the partner channel of a gradiometer pair in the trial; -1 none
  int64_t numLf = 0;
  double* lf = nullptr;
  double strength = 1.0;  // root mean square of lf
  double bcmp = 0.0;      // computed field (or potential) of the source's own dipole here
  double vb = 0.0;        // sum of |w_k lf_k| over the singular values w, or a beamformer weight

 private:
  void release();
  bool ownsLf = false;
};

// Dipole is MAGFIELD or ELECT_POTENT, Record CFISnsLf or CFiElectrodeLf. Instantiated by the
// MEG and the EEG forward libraries.
template <class Dipole, class Record>
class CFISrcLfT {
 public:
  CFISrcLfT() = default;
  // Deep copies of everything; see operator=.
  CFISrcLfT(const CFISrcLfT& other);
  // Copies frame, dipole, flags and states; the records are reused when the sizes agree and
  // rebuilt otherwise; each decomposition is copied, made or freed as the source has it. When
  // an allocation fails the assignment stops there.
  CFISrcLfT& operator=(const CFISrcLfT& other);
  ~CFISrcLfT();

  int cleanSnsLfx();    // the records; numSns and numLf stay
  int cleanSvdata();
  int cleanInvLfDat();
  int cleanLUDat();
  int cleanQRDat();
  int cleanAll();
  // frame and dipole zero, inUse 1, both states 0.
  int resetFlagModes();
  // Frees the records and the SVD data, resets flags and frame, then makes numSns records of
  // numLf zeros. 0 for a count below 1 (after the reset) or when memory runs out.
  int initSnsLfx(int64_t numSns, int64_t numLf);
  // The SVD data (made when absent) sized m x n; -1 means numSns and numLf. Null on failure.
  CDataSvdqv* initSrcSvdData(int64_t m, int64_t n);
  // Copies the numSns x numLf lead field into the SVD data's input matrix and clears its
  // decomposed flag; 0 without records or when the data cannot be sized (fewer rows than
  // columns among them).
  int setleadfield2SVDu();
  int resetAllSnsLf2V(double v);
  int resetAllSnsBcmp2V(double v);
  // frame, dipole, inUse and the states from another holder; 0 for null.
  int copySrcInfo(const CFISrcLfT* from);
  int checkSnsLf(int64_t numSns, int64_t numLf) const;
  int isVoxOut() const { return inUse == 0 ? 1 : 0; }
  int computSrcLfStength();

  R3Q3x3 frame;
  Dipole srcDipole{};
  int64_t numSns = 0;
  int64_t numLf = 0;
  Record* snsLf = nullptr;  // numSns records, owned
  int inUse = 1;            // 0 when a stencil or check has put the source out
  int coordState = 0;       // 0 system frame, 1 Matlab frame
  int unitState = 0;        // 0 millimetres, 2 scaled by the unit factor
  CMMatrix2Dqv* invLf = nullptr;
  CDataSvdqv* svd = nullptr;
  CDataLUqv* lu = nullptr;
  CDataQRqv* qr = nullptr;

 private:
  // Records and one block for all their values; false (nothing held) when memory runs out.
  bool makeRecords(int64_t nSns, int64_t nLf);
  std::unique_ptr<double[]> lfBlock;
};
