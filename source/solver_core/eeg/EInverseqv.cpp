// The EEG operator chain on the shared per-record operators.
#include "source/solver_core/eeg/EInverseqv.h"

#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/solver_core/basic/InverseByType.h"
#include "source/solver_core/basic/RecordInverse.h"
#include "source/solver_core/eeg/DlgEegInverseSettings.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/meg/WholeProblemInverse.h"
#include "source/solver_core/meg/InverseSettingsHost.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/basic/RecordMoment.h"

#include <cmath>
#include <new>

// Gives the EEG classes their operators by passing electrode records and lead-field matrices to
// the shared solver templates. Per-voxel work comes in pairs: a prepare step stores an operator in
// the record, and an apply step turns potentials into a moment with it. timDat01SetSrcSnsLfd4mom
// and timDat02GetMom4LfdBmea choose the pair by the current inverse type. The later classes go the
// other way, from moments to potentials, or derive a source direction from covariances. The
// settings dialog is owned by CEInverseqv and edits the data it points to.
int CEInverse01ManualMatch::moment4LeadfieldBmeaOptimal_RotateMatch(int64_t nSns, int64_t nSrc, double** LF,
                                                                   const double* b, double* m) {
  return wholeinverse::rotateMatch(nSns, nSrc, LF, b, m);
}

// Here the whole lead field is solved at once, without a record. Two sources with 3 components
// need rows of 6 values in LF and room for 6 values in m.
int CEInverse02LfdInv::invLfdBmea2moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b,
                                         double* m) {
  return wholeinverse::directMoments(*this, nSrc, nCmp, nSns, LF, b, m);
}

int CEInverse03aSvd::svdSrcSnsLfdBmeas2Moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF,
                                              const double* b, double* m) {
  return wholeinverse::svdMoments(*this, nSrc, nCmp, nSns, LF, b, m);
}

int CEInverse03aSvd::svdDataInvTimBmea2Moment(CEDataTimeInverseqv* data, const double* b, double* m) {
  return wholeinverse::svdStoreMoments(*this, data, b, m);
}

// Pair variant of the SVD: this step fills the record that _12svdFI_uwvBmea2MomGrd then reads, so
// it has to come first.
int CEInverse03aSvd::_11svdFI_SrcSnsLfd2uwvGrd(CFISrcElectrodeLf* record) {
  return recordinverse::svdPairPrepare(*this, record);
}

int CEInverse03aSvd::_12svdFI_uwvBmea2MomGrd(const CFISrcElectrodeLf* record, const double* b, double* m) const {
  return recordinverse::svdPairApply(record, b, m);
}

// Here the data block is decomposed instead of the lead field. The result stays in this object,
// not in a record, and _x12svdFI_uwvSnsLf2Mom applies it to each record's lead field.
int CEInverse03aSvd::_x11svdFI_timSnsData2uwv(int64_t nSns, int64_t nTim, double** data) {
  return recordinverse::svdDataPrepare(*this, nSns, nTim, data);
}

int CEInverse03aSvd::_x12svdFI_uwvSnsLf2Mom(const CFISrcElectrodeLf* record, double* m) const {
  return recordinverse::svdDataApply(*this, record, m);
}

// The matrix to invert is nSns by nSns whatever the number of sources, and lambda is added on its
// diagonal. For one source and one sensor with A = 2 and lambda = 1, G is 2 / (4 + 1) = 0.4.
int CEInverse04OptmConsLineInv::oclim_solve02(int64_t nSrc, int64_t nSns, double** A, double lambda, double** G) {
  return wholeinverse::oclim02(*this, nSrc, nSns, A, lambda, G);
}

// With Cs the identity, D zero and Cn equal to lambda I, the formula reduces to that of
// oclim_solve02.
int CEInverse04OptmConsLineInv::oclim_solve03(int64_t nSrc, int64_t nSns, double** A, double** Cs, double** Cn,
                                              double** D, double** G) {
  return wholeinverse::oclim03(*this, nSrc, nSns, A, Cs, Cn, D, G);
}

int CEInverse02LfdInv::_01LfdInvFI_SrcSnsLfd2H(CFISrcElectrodeLf* record) {
  return recordinverse::directPrepare(*this, record);
}

int CEInverse02LfdInv::_02LfdInvFI_HBmea2Mom(const CFISrcElectrodeLf* record, const double* b, double* m) const {
  return recordinverse::directApply(record, b, m);
}

int CEInverse03aSvd::_01svdFI_SrcSnsLfd2uwv(CFISrcElectrodeLf* record) {
  return recordinverse::svdPrepare(*this, record);
}

int CEInverse03aSvd::_02svdFI_uwvBmea2Mom(const CFISrcElectrodeLf* record, const double* b, double* m) const {
  return recordinverse::svdApply(record, b, m);
}

int CEInverse03bLud::_01LuFI_SrcSnsLfd2Lu(CFISrcElectrodeLf* record) { return recordinverse::luPrepare(*this, record); }

// Unlike the direct and SVD apply steps this one is not const, because it uses the object's work
// storage. Two threads must therefore not share one operator.
int CEInverse03bLud::_02LuFI_LuBmea2Mom(CFISrcElectrodeLf* record, const double* b, double* m) {
  return recordinverse::luApply(*this, record, b, m);
}

int CEInverse03cQrd::_01QrFI_SrcSnsLfd2Qr(CFISrcElectrodeLf* record) { return recordinverse::qrPrepare(*this, record); }

int CEInverse03cQrd::_02QrFI_QrBmea2Mom(CFISrcElectrodeLf* record, const double* b, double* m) {
  return recordinverse::qrApply(*this, record, b, m);
}

// The record receives the operator of the type set at this moment. After a change of m_nInvType it
// has to be prepared again before timDat02GetMom4LfdBmea is called.
int CEInverse09Operator::timDat01SetSrcSnsLfd4mom(CFISrcElectrodeLf* record) { return invtype::prepare(*this, record); }

int CEInverse09Operator::timDat02GetMom4LfdBmea(CFISrcElectrodeLf* record, const double* b, double* m) {
  return invtype::moment(*this, record, b, m);
}

// Only the base is copied, so m_pDlgSettings keeps its null initialiser. A copied pointer would
// make two destructors destroy one dialog. The data pointers that are not owned are copied, so
// both objects refer to the same stores.
CEInverseqv::CEInverseqv(const CEInverseqv& other) : CEInverse09Operator(other) {}

CEInverseqv& CEInverseqv::operator=(const CEInverseqv& other) {
  // The target keeps its own dialog, which still points to the target as its owner.
  if (this != &other) CEInverse09Operator::operator=(other);
  return *this;
}

CEInverseqv::~CEInverseqv() { invsettings::destroyDialog(m_pDlgSettings); }

int CEInverseqv::showDlgInvSettings(CEDataTimeInverseqv* data, CMeDataForwardqv* fwd, CWnd* wnd) {
  // Both pointers are set before the dialog is made, because it reads the settings through its
  // owner. They stay set even when creation fails, and the caller must keep both objects alive
  // while they are in use.
  m_pInvData = data;
  m_pFwdData = fwd;
  if (!invsettings::createDialog(m_pDlgSettings, this)) return 0;
  return invsettings::showDialog(m_pDlgSettings, this, wnd);
}

int CEInverseqv::setupMtxInvs() {
  m_matrix.setupMatrix();
  return 1;
}

int CEInverseqv::setupSVD() {
  m_faceSvd.setupSVD();
  return 1;
}

// Multiplies the lead field by the moment, one electrode at a time. A row of 1, 2 with a moment of
// 3, 4 gives 3 + 8 = 11. m needs numLf values and E needs room for numSns.
int CEMomToEcmp02Mom_Lfd::getBcmp4MomLfd01(const CFISrcElectrodeLf* record, const double* m, double* E) const {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr || E == nullptr) return 0;
  for (int64_t i = 0; i < record->numSns; ++i) {
    double s = 0.0;
    for (int64_t j = 0; j < record->numLf; ++j) s += record->snsLf[i].getLf(j) * m[j];
    E[i] = s;
  }
  return 1;
}

int CEMomToEcmp02Mom_Lfd::getBcmp4MomLfd01X(CFISrcElectrodeLf* record, const double* m) const {
  return recordmoment::fieldIntoRecord(record, m);
}

// g needs room for n (n - 1) / 2 values: 4 electrodes give 6, starting with the pairs 0-1, 0-2,
// 0-3 and then 1-2.
int CEMomToEcmp02Mom_Lfd::getBcmpGrd4MomLfd01(const CFISrcElectrodeLf* record, const double* m, double* g) const {
  return recordmoment::pairDifferenceField(record, m, g);
}

int CEMomToEcmp02Mom_Lfd::getBcmp4MomLfd02(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m,
                                           double* E) const {
  return recordmoment::fieldOfSources(nSns, nSrc, nCmp, LF, m, E);
}

int CEMomToEcmp02Mom_Lfd::getBcmp4MomLfd03(int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF, double** m,
                                           double* E) const {
  return recordmoment::fieldOfSourceMatrices(nSns, nSrc, nCmp, LF, m, E);
}

int CEMomToEcmp02Mom_Lfd::getBcmp4MomLfdBmea01(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF,
                                               const double* m, const double* b, double* E) const {
  return recordmoment::fieldOfSourcesInRange(nSns, nSrc, nCmp, LF, m, b, E);
}

CEMomToEcmp& CEMomToEcmp::operator=(const CEMomToEcmp& other) {
  if (this == &other) return *this;
  // The base assignment brings over the forward model's settings. m_work is left out on purpose,
  // so the target keeps its own work storage.
  CEegForwardqv::operator=(other);
  m_nValue = other.m_nValue;
  m_source = other.m_source;
  return *this;
}

int CEMomToEcmp02MomFwd::getBcmp4MomFwd01(CMeDataForwardqv* fwd, CFISrcElectrodeLf* record, const double* m,
                                          double* E) {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr || E == nullptr) return 0;
  // The moment has to be in m_source before the forward model runs, since the model reads the
  // source from there.
  if (!recordmoment::sourceWithMoment(*record, m, m_source)) return 0;
  if (!dewarSrcMom2Bcmp(fwd, &m_source, record)) return 0;
  // The model leaves its potentials in the record, and they are copied out only after it succeeds,
  // so a failure leaves E unchanged.
  for (int64_t i = 0; i < record->numSns; ++i) E[i] = record->snsLf[i].bcmp;
  return 1;
}

int CEMomToEcmp06MomUnit::getBcmp4MomUnitLfd01(const CFISrcElectrodeLf* record, double* m, double* E) const {
  if (record == nullptr || m == nullptr || E == nullptr || record->numLf <= 0) return 0;
  // Scales the caller's m in place. For 3, 4 the mean square is 12.5 and the root about 3.54,
  // giving about 0.85 and 1.13. A zero moment has no such scale and ends the call before E is
  // written.
  if (!recordmoment::toUnitRms(record->numLf, m)) return 0;
  return getBcmp4MomLfd01(record, m, E);
}

namespace {

// The MEG solvers read the record's frame and write its moment direction only.
template <class Solve>
int throughFrame(CFISrcElectrodeLf* record, Solve solve) {
  if (record == nullptr) return 0;
  // The solvers take a sensor record, so a temporary one carries the frame and the moment in and
  // the direction out. Anything else a solver might read from the record would have to be copied
  // here too.
  CFISrcSnsLf scratch;
  scratch.frame = record->frame;
  // Starting from the present moment means that a component the solver does not write comes back
  // unchanged.
  for (int k = 0; k < 3; ++k) scratch.srcDipole.mom[k] = record->srcDipole.mom[k];
  // On failure the electrode record keeps its previous direction.
  if (!solve(&scratch)) return 0;
  for (int k = 0; k < 3; ++k) record->srcDipole.mom[k] = scratch.srcDipole.mom[k];
  return 1;
}

}  // namespace

int CECovPos2Mom::_s08Cov2SrcOrnXYZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L,
                                    CFISrcElectrodeLf* record) {
  // The class name in the call is needed: the electrode version of the same name hides the
  // inherited one, and it does not accept the temporary sensor record.
  return throughFrame(record, [&](CFISrcSnsLf* r) { return CMCovPos2Mom::_s08Cov2SrcOrnXYZ(C1, C2, L, r); });
}

int CECovPos2Mom::_s08Cov2SrcOrnXZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L,
                                   CFISrcElectrodeLf* record) {
  return throughFrame(record, [&](CFISrcSnsLf* r) { return CMCovPos2Mom::_s08Cov2SrcOrnXZ(C1, C2, L, r); });
}

int CECovPos2Mom::_s09Cov2SrcOrn(const CMMatrix2Dqv* Cinv, const CMMatrix2Dqv* Cinv2, const CMMatrix2Dqv* L,
                                 CFISrcElectrodeLf* record) {
  // Takes inverse covariances, unlike the two solvers above, but uses the same transfer through
  // the temporary record.
  return throughFrame(record, [&](CFISrcSnsLf* r) { return CMCovPos2Momqv::_s09Cov2SrcOrn(Cinv, Cinv2, L, r); });
}
