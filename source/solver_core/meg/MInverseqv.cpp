// The per-voxel operators of the four inverse types, the whole-problem solvers, the orientation
// match and the optimal constrained linear inverse.
#include "source/solver_core/meg/MInverseqv.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/basic/InverseByType.h"
#include "source/solver_core/basic/RecordInverse.h"
#include "source/solver_core/meg/DlgInverseSettings.h"
#include "source/solver_core/meg/InverseSettingsHost.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/WholeProblemInverse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

// Forwards the solvers of each inverse type to shared helper templates and manages the settings
// dialog. Work on a voxel comes in pairs: a prepare step stores an operator in the voxel's record,
// and an apply step turns a measured field into a moment with it, so prepare must come first. The
// whole-problem solvers take the complete lead field in one call instead.
int CMInverse01ManualMatch::moment4LeadfieldBmeaOptimal_RotateMatch(int64_t nSns, int64_t nSrc, double** LF,
                                                                   const double* b, double* m) {
  // The lattice has 17 values per axis, which makes 17 x 17 x 17 = 4913 orientations for each
  // source.
  return wholeinverse::rotateMatch(nSns, nSrc, LF, b, m);
}

int CMInverse02LfdInv::_01LfdInvFI_SrcSnsLfd2H(CFISrcSnsLf* record) {
  return recordinverse::directPrepare(*this, record);
}

int CMInverse02LfdInv::_02LfdInvFI_HBmea2Mom(const CFISrcSnsLf* record, const double* b, double* m) const {
  return recordinverse::directApply(record, b, m);
}

int CMInverse02LfdInv::invLfdBmea2moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b,
                                         double* m) {
  return wholeinverse::directMoments(*this, nSrc, nCmp, nSns, LF, b, m);
}

int CMInverse03aSvd::_01svdFI_SrcSnsLfd2uwv(CFISrcSnsLf* record) {
  return recordinverse::svdPrepare(*this, record);
}

int CMInverse03aSvd::_02svdFI_uwvBmea2Mom(const CFISrcSnsLf* record, const double* b, double* m) const {
  return recordinverse::svdApply(record, b, m);
}

int CMInverse03aSvd::svdSrcSnsLfdBmeas2Moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF,
                                              const double* b, double* m) {
  return wholeinverse::svdMoments(*this, nSrc, nCmp, nSns, LF, b, m);
}

int CMInverse03aSvd::svdDataInvTimBmea2Moment(CMDataTimeInverseqv* data, const double* b, double* m) {
  // With 10 voxels of 3 components m needs 30 values, and voxel v starts at m[3 v].
  return wholeinverse::svdStoreMoments(*this, data, b, m);
}

int CMInverse03aSvd::_11svdFI_SrcSnsLfd2uwvGrd(CFISrcSnsLf* record) {
  // The pair order must match that of the apply step. Three sensors give the rows (0,1), (0,2),
  // (1,2); four give 6.
  return recordinverse::svdPairPrepare(*this, record);
}

int CMInverse03aSvd::_12svdFI_uwvBmea2MomGrd(const CFISrcSnsLf* record, const double* b, double* m) const {
  return recordinverse::svdPairApply(record, b, m);
}

int CMInverse03aSvd::_x11svdFI_timSnsData2uwv(int64_t nSns, int64_t nTim, double** data) {
  return recordinverse::svdDataPrepare(*this, nSns, nTim, data);
}

int CMInverse03aSvd::_x12svdFI_uwvSnsLf2Mom(const CFISrcSnsLf* record, double* m) const {
  // Takes the object as well as the record, because the decomposition here is of the measured data
  // and not of a voxel's lead field.
  return recordinverse::svdDataApply(*this, record, m);
}

int CMInverse03bLud::_01LuFI_SrcSnsLfd2Lu(CFISrcSnsLf* record) {
  return recordinverse::luPrepare(*this, record);
}

int CMInverse03bLud::_02LuFI_LuBmea2Mom(CFISrcSnsLf* record, const double* b, double* m) {
  // Has to follow the same split as the prepare step, which puts a lead field that is not square
  // into the QR slot.
  return recordinverse::luApply(*this, record, b, m);
}

int CMInverse03cQrd::_01QrFI_SrcSnsLfd2Qr(CFISrcSnsLf* record) { return recordinverse::qrPrepare(*this, record); }

int CMInverse03cQrd::_02QrFI_QrBmea2Mom(CFISrcSnsLf* record, const double* b, double* m) {
  return recordinverse::qrApply(*this, record, b, m);
}

int CMInverse04OptmConsLineInv::oclim_solve02(int64_t nSrc, int64_t nSns, double** A, double lambda, double** G) {
  // The matrix to invert is nSns x nSns, however many sources there are. A positive lambda makes
  // it invertible even when A A^T is singular.
  return wholeinverse::oclim02(*this, nSrc, nSns, A, lambda, G);
}

int CMInverse04OptmConsLineInv::oclim_solve03(int64_t nSrc, int64_t nSns, double** A, double** Cs, double** Cn,
                                              double** D, double** G) {
  return wholeinverse::oclim03(*this, nSrc, nSns, A, Cs, Cn, D, G);
}

// The types keep their operators in different slots of the record, so after a change of type each
// voxel must be prepared again before a moment is taken.
int CMInverse09Operator::timDat01SetSrcSnsLfd4mom(CFISrcSnsLf* record) { return invtype::prepare(*this, record); }

int CMInverse09Operator::timDat02GetMom4LfdBmea(CFISrcSnsLf* record, const double* b, double* m) {
  return invtype::moment(*this, record, b, m);
}

// m_pDlgSettings is left at its null default. Copying the pointer would make two objects delete
// the same dialog.
CMInverseqv::CMInverseqv(const CMInverseqv& other) : CMInverse09Operator(other) {}

// This object keeps its own dialog, if it has one, and that dialog still has this object as its
// owner.
CMInverseqv& CMInverseqv::operator=(const CMInverseqv& other) {
  if (this != &other) CMInverse09Operator::operator=(other);
  return *this;
}

CMInverseqv::~CMInverseqv() { invsettings::destroyDialog(m_pDlgSettings); }

int CMInverseqv::setupMtxInvs() {
  m_matrix.setupMatrix();
  return 1;
}

int CMInverseqv::setupSVD() {
  m_faceSvd.setupSVD();
  return 1;
}

// The dialog is created with no owner, so nothing is read from this object while the window is
// being made. Both references are set before showDialog, which loads the controls from them. If
// creation fails they keep their former values. The cast gives the template an owner type to
// deduce, which a bare nullptr cannot.
int CMInverseqv::showDlgInvSettings(CMDataTimeInverseqv* data, CMDataForwardqv* fwd, CWnd* wnd) {
  if (!invsettings::createDialog(m_pDlgSettings, static_cast<CMInverseqv*>(nullptr))) return 0;
  m_pInvData = data;
  m_pFwdData = fwd;
  return invsettings::showDialog(m_pDlgSettings, this, wnd);
}
