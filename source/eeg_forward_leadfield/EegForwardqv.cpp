// The EEG forward model's electrode, dewar and grid layers and the complete model.
#include "source/eeg_forward_leadfield/EegForwardqv.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "source/common_forward_leadfield/FwdGridPass.h"
#include "source/common_forward_leadfield/FwdSettingsDlg.h"
#include "source/common_forward_leadfield/Vec3.h"
#include "source/eeg_forward_leadfield/DlgEegEcoGFwdSet.h"
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include <algorithm>
#include <cmath>

namespace {

using vec3::dot;

// Covers only the channel set as a whole. A single record may still have a null electrode, so the
// loops below test each record themselves.
bool setReady(const CMeDataForwardqv* data) {
  const CForwardChnlEegqv* set = data ? data->fwChnl : nullptr;
  return set != nullptr && set->records != nullptr && set->numChnl > 0;
}

}  // namespace

// Fills only the table the current forward type and shell count will read. One shell gets none,
// because its closed form sums no series. An eccentricity of 1 or more returns false, since the
// series would not converge.
bool CEegForward02Electrode03xyz::makeTables(double eccentricity, Tables& t) const {
  if (!(eccentricity < 1.0)) return false;
  // As many terms as the most eccentric source may need (n^2 f^(n-1) below 1e-17).
  int64_t terms = 2;
  // Here p is eccentricity^(terms - 2), one power behind termsFor, so the table is never shorter
  // than the sum for the same source needs. An eccentricity of 0.5 gives 71 terms where termsFor
  // gives 70. The cap of 200000 bounds the table for sources just under the outer shell.
  for (double p = 1.0; terms < 200000 && static_cast<double>(terms) * static_cast<double>(terms) * p >= 1e-17; ++terms)
    p *= eccentricity;
  if (forwardType == 1) {
    t.ctf = legendreTable(terms);
  } else if (numSpheres != 1 && shellParameters(t.R, t.sigma)) {
    t.shell = shellTable(t.R, t.sigma, terms);
  }
  return true;
}

// Chooses the formula for one electrode and source, after moving both so that the shells' centre
// for this electrode is at zero. A null origin means no shift. With null t the coefficients come
// from the model's cached tables, which are copied under a lock at each call.
int CEegForward02Electrode03xyz::leadField(const Tables* t, const double* electrode, const double* source,
                                           const double* origin, double* L) const {
  double e[3], s[3];
  for (int k = 0; k < 3; ++k) {
    e[k] = electrode[k] - (origin ? origin[k] : 0.0);
    s[k] = source[k] - (origin ? origin[k] : 0.0);
  }
  // leadfieldCtf and leadfieldCtfWith subtract the model's own origin as well, so the centre of
  // "Type 2" is the electrode's origin plus the model's. gridPass adds the same two when it
  // measures eccentricity.
  if (forwardType == 1) return t ? leadfieldCtfWith(t->ctf, e, s, L) : leadfieldCtf(e, s, L);
  // R and sigma come from the same Tables as the coefficients, so the three always match. One
  // shell falls through to the closed form in leadfieldMsa.
  if (t != nullptr && numSpheres >= 2 && numSpheres <= 4) return leadfield_sphere4With(t->shell, s, t->R, t->sigma, e, L);
  return leadfieldMsa(e, s, L);
}

int CEegForward02Electrode03xyz::electrodPrincipleDirect3Dxyz(const double* electrode, const double* source,
                                                              const double* origin, double* L) const {
  if (electrode == nullptr || source == nullptr || L == nullptr) return 0;
  return leadField(nullptr, electrode, source, origin, L);
}

// A failed lead field also returns 0.0, so the caller cannot tell it from a true zero potential.
double CEegForward03Snsr01Bpo::sns31Q6B1_psStd(CEEGelectrodeqv* electrode, const ELECT_POTENT* src,
                                               const double* origin) const {
  if (electrode == nullptr || src == nullptr) return 0.0;
  double L[3];
  if (!leadField(nullptr, electrode->position, src->pos, origin, L)) return 0.0;
  return dot(L, src->mom);
}

// Writes the potential of one dipole at the electrodes into the holder's bcmp values. With select,
// each holder record names its channel by chnlID; otherwise record j belongs to the j-th measuring
// electrode in channel order. A failure returns 0 at once, leaving the values already written in
// place and srcDipole unchanged.
int CEegForward06Dewar01MeaSns::passBcmp(const Tables* t, const ELECT_POTENT* srcIn, CMeDataForwardqv* data,
                                         CFISrcElectrodeLf* holder, bool select) const {
  if (!setReady(data) || srcIn == nullptr || holder == nullptr) return 0;
  // Taken by value because srcIn may point at the holder's own srcDipole, as it does in a grid
  // pass.
  const ELECT_POTENT src = *srcIn;
  CForwardChnlEegqv& set = *data->fwChnl;
  auto value = [&](CEEGelectrodeqv* e, double& v) {
    double L[3];
    if (!leadField(t, e->position, src.pos, e->auxVector, L)) return false;
    v = dot(L, src.mom);
    return true;
  };
  if (select) {
    for (int64_t m = 0; m < holder->numSns; ++m) {
      const int64_t c = holder->snsLf[m].chnlID;
      // A record skipped here keeps its earlier bcmp.
      if (c < 0 || c >= set.numChnl || set.records[c].electrode == nullptr) continue;
      if (!value(set.records[c].electrode, holder->snsLf[m].bcmp)) return 0;
    }
  } else {
    int64_t j = 0;
    for (int64_t c = 0; c < set.numChnl && j < holder->numSns; ++c) {
      CForwardC0Electrodeqv& r = set.records[c];
      if (!r.isEEGMeasureSns() || r.electrode == nullptr) continue;
      if (!value(r.electrode, holder->snsLf[j].bcmp)) return 0;
      // Advances only for electrodes that were computed, so skipped channels leave no gaps in the
      // holder's records.
      ++j;
    }
  }
  holder->srcDipole = src;
  holder->frame.count = 0;
  holder->srcDipole.kind = holder->srcDipole.spare = 3;
  return 1;
}

// Gets the lead fields directly from the Cartesian vector L, without a potential pass per
// component as in passLfx. Tangential data need a sphere and coordinate convention 0 or 1,
// otherwise the result is 0.
int CEegForward06Dewar01MeaSns::passLfd(const Tables* t, const ELECT_POTENT* srcIn, CMeDataForwardqv* data,
                                        const CSphereqv* sphere, CFISrcElectrodeLf* holder) const {
  if (!setReady(data) || srcIn == nullptr || holder == nullptr) return 0;
  const ELECT_POTENT src = *srcIn;
  CForwardChnlEegqv& set = *data->fwChnl;
  // Tangential data get the two tangential components: three Cartesian ones in holders of two
  // would hand x and y on as the tangential lead fields.
  const bool tangential = data->tangential != 0;
  if (tangential) {
    if (!set2DVect4SrcAll(src.pos, sphere, &holder->frame)) return 0;
  } else if (sphere != nullptr) {
    set3DVect4SrcAll(src.pos, sphere, &holder->frame);
  } else {
    // Without a sphere only the count is set. The components of L are already along x, y and z, so
    // no axes are read from the frame.
    holder->frame.count = 3;
  }
  int64_t j = 0;
  for (int64_t c = 0; c < set.numChnl && j < holder->numSns; ++c) {
    CForwardC0Electrodeqv& r = set.records[c];
    if (!r.isEEGMeasureSns() || r.electrode == nullptr) continue;
    double L[3];
    if (!leadField(t, r.electrode->position, src.pos, r.electrode->auxVector, L)) return 0;
    CFiElectrodeLf& rec = holder->snsLf[j];
    if (tangential) {
      // For L = (1, 2, 3), convention 0 (axes x and z) stores 1 and 3, while convention 1 (axes x
      // and y) stores 1 and 2.
      const double lf[2] = {dot(L, holder->frame.q[0]), dot(L, holder->frame.q[1])};
      // The smaller of the two counts keeps the write inside a record that holds fewer components.
      for (int64_t k = 0; k < std::min<int64_t>(2, rec.numLf); ++k) rec.lf[k] = lf[k];
    } else {
      for (int64_t k = 0; k < std::min<int64_t>(3, rec.numLf); ++k) rec.lf[k] = L[k];
    }
    ++j;
  }
  holder->srcDipole = src;
  holder->srcDipole.spare = 0;
  return 1;
}

int CEegForward06Dewar01MeaSns::passLfx(const Tables* t, const ELECT_POTENT* srcIn, CMeDataForwardqv* data,
                                        const CSphereqv* sphere, CFISrcElectrodeLf* holder) const {
  if (!setReady(data) || srcIn == nullptr || holder == nullptr) return 0;
  const ELECT_POTENT src = *srcIn;
  if (data->tangential) {
    if (!set2DVect4SrcAll(src.pos, sphere, &holder->frame)) return 0;
  } else {
    setCartesianFrame(holder->frame);
  }
  // The callback computes potentials for whatever dipole holder->srcDipole holds at that moment,
  // while src keeps the caller's dipole. Each successful callback also sets holder->frame.count to
  // 0.
  return frameLeadFields(holder, src, [&] { return passBcmp(t, &holder->srcDipole, data, holder, false); });
}

int CEegForward06Dewar01MeaSns::dewarMeaSns60Q6B1m(const ELECT_POTENT* src, CMeDataForwardqv* d,
                                                   CFISrcElectrodeLf* holder) {
  return passBcmp(nullptr, src, d, holder, false);
}

int CEegForward06Dewar01MeaSns::dewarMeaSns60Q6B1mSelect(const ELECT_POTENT* src, CMeDataForwardqv* d,
                                                         CFISrcElectrodeLf* holder) {
  return passBcmp(nullptr, src, d, holder, true);
}

int CEegForward06Dewar01MeaSns::dewarMeaSns60Q3Lfd(const ELECT_POTENT* src, CMeDataForwardqv* d,
                                                   const CSphereqv* sphere, CFISrcElectrodeLf* holder) {
  return passLfd(nullptr, src, d, sphere, holder);
}

int CEegForward06Dewar01MeaSns::dewarMeaSns60Q3Lfx(const ELECT_POTENT* src, CMeDataForwardqv* d,
                                                   const CSphereqv* sphere, CFISrcElectrodeLf* holder) {
  return passLfx(nullptr, src, d, sphere, holder);
}

bool CEegForward08Grid01Bcmp::gridChecks(CMeDataForwardqv* d) {
  if (d == nullptr) return false;
  // Stored before the check because findTangVect00Std reads the coordinate convention from this
  // member, not from the data passed to a pass. It stays stored even when the check fails.
  data = d;
  return fwdlf::gridDataReady(*d);
}

// Checks the model, finds the largest eccentricity, builds the tables once, then runs the chosen
// pass per source. The workers read the shared tables without the table lock, but still read the
// model's radii, conductivities and origin, so these must not change during a pass.
int CEegForward08Grid01Bcmp::gridPass(CMeDataForwardqv* d, Pass pass) {
  if (!gridChecks(d)) return 0;
  // A shell count without a model is told once here, before the workers would each meet it.
  double shellR[4], shellSigma[4];
  const bool shells = forwardType != 1 && shellParameters(shellR, shellSigma);
  if (forwardType != 1 && numSpheres != 1 && !shells) {
    AfxMessageBox("number of sphere error!", MB_OK);
    return 0;
  }
  // The most eccentric in-use source about the shells' centre sets the length of the tables.
  // One shell takes the closed form, which needs no table and no source inside its radius.
  const CForwardChnlEegqv& set = *d->fwChnl;
  const bool closedForm = forwardType != 1 && numSpheres == 1;
  // With the default radii and numSpheres 2, shellR[3] is radii[2] = 94.64, so a source 47.32 from
  // the centre has eccentricity 0.5. The radii[0] case belongs to one shell, where the loop below
  // does not run.
  const double outer = forwardType == 1 ? radii[3] : shells ? shellR[3] : radii[0];
  double eccentricity = 0.0;
  const double* lastOrigin = nullptr;
  for (int64_t c = 0; !closedForm && c < set.numChnl; ++c) {
    const CEEGelectrodeqv* e = set.records[c].electrode;
    if (!set.records[c].isEEGMeasureSns() || e == nullptr) continue;
    // Neighbouring channels usually share a centre, so this saves a scan over all sources. Only
    // the previous centre is compared; a centre that returns later is scanned again, which costs
    // time but does not change the maximum.
    if (lastOrigin != nullptr && std::equal(lastOrigin, lastOrigin + 3, e->auxVector)) continue;
    lastOrigin = e->auxVector;
    double o[3];
    for (int k = 0; k < 3; ++k) o[k] = e->auxVector[k] + (forwardType == 1 ? origin[k] : 0.0);
    for (int64_t s = 0; s < d->numSrc; ++s) {
      if (d->voxSnsLfx[s].inUse != 1) continue;
      const double* p = d->voxSnsLfx[s].srcDipole.pos;
      eccentricity = std::max(eccentricity, std::hypot(p[0] - o[0], p[1] - o[1], p[2] - o[2]) / outer);
    }
  }
  Tables tables;
  // One in-use source on or outside the outer shell stops the whole grid here, before any source
  // is computed.
  if (!makeTables(eccentricity, tables)) return 0;
  return fwdlf::runGridPass(*d, threadCount, 8, pass == Pass::bcmp, [&] {
    return [&](CFISrcElectrodeLf& h) {
      switch (pass) {
        case Pass::bcmp: return passBcmp(&tables, &h.srcDipole, d, &h, false);
        case Pass::lfd: return passLfd(&tables, &h.srcDipole, d, &d->lfSphere, &h);
        case Pass::lfx: return passLfx(&tables, &h.srcDipole, d, &d->lfSphere, &h);
      }
      return 0;
    };
  });
}

int CEegForward08Grid01Bcmp::gridDewarBcmp(CMeDataForwardqv* d) { return gridPass(d, Pass::bcmp); }

int CEegForward08Grid01Bcmp::dewarSrcMom2Bcmp(CMeDataForwardqv* d, const ELECT_POTENT* src, CFISrcElectrodeLf* holder) {
  // Null selects the data last handed to the model; if there are none either, gridChecks returns
  // false.
  if (d == nullptr) d = data;
  if (!gridChecks(d) || src == nullptr || holder == nullptr) return 0;
  return dewarMeaSns60Q6B1m(src, d, holder);
}

int CEegForward08Grid03Lfd::gridDewarLfx(CMeDataForwardqv* d) { return gridPass(d, Pass::lfx); }

int CEegForward08Grid03Lfd::gridDewarLfd(CMeDataForwardqv* d) { return gridPass(d, Pass::lfd); }

// The settings dialog is not copied: both models would destroy the one dialog.
CEegForwardqv::CEegForwardqv(const CEegForwardqv& other) : CEegForward08Grid06Sam(other) {}

// The base assignment leaves settingsDlg alone, so each model keeps and later destroys its own
// dialog.
CEegForwardqv& CEegForwardqv::operator=(const CEegForwardqv& other) {
  if (this != &other) CEegForward08Grid06Sam::operator=(other);
  return *this;
}

CEegForwardqv::~CEegForwardqv() { fwdlf::destroySettingsDlg(settingsDlg); }

int CEegForwardqv::showDlgFwdSetting(CMeDataForwardqv* d, CWnd* parent) {
  // A null argument keeps the data or parent window from an earlier call.
  if (d != nullptr) data = d;
  if (parent != nullptr) parentWnd = parent;
  return fwdlf::showSettingsDlg(settingsDlg, this, SW_SHOWNORMAL);
}
