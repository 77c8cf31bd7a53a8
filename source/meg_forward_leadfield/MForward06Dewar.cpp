// The dewar layers of the MEG forward model: passes of a sensor layer over the forward channel
// set into one source's holder, with and without reference correction.
#include "source/meg_forward_leadfield/MForward03Snsr.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannel.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/MDataForward.h"

#include <algorithm>

namespace {

// Null data counts as not ready, and so does a set without channels, so callers can dereference
// fwChnl and its records once this holds.
bool setReady(const CMDataForwardqv* data) {
  const CForwardChnlqv* set = data ? data->fwChnl : nullptr;
  return set != nullptr && set->records != nullptr && set->numChnl > 0;
}

// Subtracts the weighted reference outputs (scratch rows of 3 per channel) from v.
void correct(const CForwardC0SnsCoilsqv& r, const CForwardChnlqv& set, const double* scratch, double* v, int n) {
  // Null scratch means that no references were computed, and v stays as it is.
  if (scratch == nullptr || r.bal == nullptr) return;
  for (int64_t b = 0; b < r.numBal; ++b) {
    const int idx = r.bal[b].index;
    // An index outside the set is skipped, which keeps the read inside the scratch rows.
    if (idx < 0 || idx >= set.numChnl) continue;
    // The balance index is a channel index, so it leads straight to the row. For a value of 8, a
    // weight of 0.5 and a reference output of 6 at index 4, scratch[12] is read and 8 - 3 = 5
    // remains. A channel that is not a reference has a zero row and subtracts nothing.
    for (int k = 0; k < n; ++k) v[k] -= r.bal[b].value * scratch[3 * idx + k];
  }
}

// The references' outputs, scaled by their records, into scratch (3 values a channel, zero
// elsewhere): value(record, row) computes one; 0 when one fails. Nothing without scratch.
template <class Value>
int referenceRows(CForwardChnlqv& set, double* scratch, int comps, Value value) {
  if (scratch == nullptr) return 1;
  // Clearing comes first for two reasons: correct may read the row of any channel, and a sensor
  // without a first coil succeeds without writing its row.
  std::fill(scratch, scratch + 3 * set.numChnl, 0.0);
  for (int64_t c = 0; c < set.numChnl; ++c) {
    CForwardC0SnsCoilsqv& r = set.records[c];
    if (!r.isMEGReferenceSns() || r.sensor == nullptr) continue;
    if (!value(r, scratch + 3 * c)) return 0;
    // Scaled here, so that the balance weights apply to outputs in the same scaled form as the
    // measuring values.
    for (int k = 0; k < comps; ++k) scratch[3 * c + k] *= r.valueScale;
  }
  return 1;
}

// each(record, holder row) over the measuring sensors in channel order, one holder row each
// while rows last; 0 when one fails.
template <class Each>
int eachMeasuring(CForwardChnlqv& set, CFISrcSnsLf* holder, Each each) {
  // j advances only for a measuring channel that has a sensor. With channels reference, measuring,
  // measuring, holder rows 0 and 1 take channels 1 and 2. Rows beyond the last such channel keep
  // their old contents.
  int64_t j = 0;
  for (int64_t c = 0; c < set.numChnl && j < holder->numSns; ++c) {
    CForwardC0SnsCoilsqv& r = set.records[c];
    if (!r.isMEGMeasureSns() || r.sensor == nullptr) continue;
    // Rows filled before a failure keep their new values, so after a 0 the holder can be a mix of
    // old and new.
    if (!each(r, holder->snsLf[j])) return 0;
    ++j;
  }
  return 1;
}

}  // namespace

// Makes the tables ahead of passes that run with keep false, as those do not make them. The
// coil-centre form has no tables, so other sensor models succeed at once.
int CMForward06Dewar01MeaSns::prepareAllTables(CForwardChnlqv* set, int order) const {
  if (sensorModel != 1) return 1;
  for (int64_t c = 0; c < set->numChnl; ++c) {
    CMEGSensorqv* s = set->records[c].sensor;
    // A sensor without a first coil is passed over, since the integration forms return before they
    // touch its tables.
    if (s != nullptr && s->getCoil(0) != nullptr && !prepareTables(s, order)) return 0;
  }
  return 1;
}

int CMForward06Dewar01MeaSns::passBcmp(const MAGFIELD* srcIn, CMDataForwardqv* data, int order, CFISrcSnsLf* holder,
                                       bool select, double* scratch, bool keep, bool refForm) const {
  if (!setReady(data) || srcIn == nullptr || holder == nullptr) return 0;
  const MAGFIELD src = *srcIn;  // the source may be the holder's own dipole
  CForwardChnlqv& set = *data->fwChnl;
  // The references come before any measuring sensor, because correct subtracts from finished rows.
  // Each sensor is computed about its own local-sphere centre.
  if (!referenceRows(set, scratch, 1, [&](CForwardC0SnsCoilsqv& r, double* row) {
        return computedField(r.sensor, &src, r.sensor->locSphP4, order, keep, *row);
      }))
    return 0;
  auto value = [&](CForwardC0SnsCoilsqv& r, double& v) {
    // v is the holder's own bcmp, which may still hold an earlier result; computedField can
    // succeed without writing it, so it is cleared first.
    v = 0.0;
    if (!computedField(r.sensor, &src, r.sensor->locSphP4, order, keep, v)) return false;
    // Scale first, then correct: a raw 4 with scale 2 gives 8, and the already scaled reference
    // part is taken from that. The other order would scale the references twice.
    v *= r.valueScale;
    correct(r, set, scratch, &v, 1);
    return true;
  };
  // Here the records choose the channels through chnlID, so row m need not follow channel order. A
  // record with an index outside the set, or whose channel has no sensor, is skipped and keeps its
  // bcmp.
  if (select) {
    for (int64_t m = 0; m < holder->numSns; ++m) {
      const int64_t c = holder->snsLf[m].chnlID;
      if (c < 0 || c >= set.numChnl || set.records[c].sensor == nullptr) continue;
      if (!value(set.records[c], holder->snsLf[m].bcmp)) return 0;
    }
  } else if (!eachMeasuring(set, holder, [&](CForwardC0SnsCoilsqv& r, CFISnsLf& rec) { return value(r, rec.bcmp); })) {
    return 0;
  }
  // Written only after all sensors succeeded, so a failed pass leaves the holder's former dipole
  // in place.
  holder->srcDipole = src;
  // The reference form leaves the frame count and the kind and spare of the source as they are.
  if (!refForm) {
    holder->frame.count = 0;
    holder->srcDipole.kind = holder->srcDipole.spare = 3;
  }
  return 1;
}

int CMForward06Dewar01MeaSns::passLfd(const MAGFIELD* srcIn, CMDataForwardqv* data, const CSphereqv* sphere, int order,
                                      CFISrcSnsLf* holder, double* scratch, bool keep, bool refForm) const {
  if (!setReady(data) || srcIn == nullptr || holder == nullptr) return 0;
  const MAGFIELD src = *srcIn;
  CForwardChnlqv& set = *data->fwChnl;
  const int comps = data->tangential ? 2 : 3;
  if (comps == 2) {
    // The two-component lead field is projected on this frame, so without one the pass cannot go
    // on.
    if (!set2DVect4SrcAll(src.pos, sphere, &holder->frame)) return 0;
  } else if (sphere != nullptr) {
    set3DVect4SrcAll(src.pos, sphere, &holder->frame);
  } else {
    // The three-component lead field is Cartesian and never projected, so only the count is set;
    // the orientations in the frame are not refreshed.
    holder->frame.count = 3;
  }
  const bool integrate = sensorModel == 1;
  // References and measuring sensors share this one function, so both have the same components
  // along the same orientations and can be subtracted term by term. leadField copies the frame, so
  // the holder's stays unchanged from sensor to sensor.
  auto field = [&](CForwardC0SnsCoilsqv& r, double* out) {
    return leadField(r.sensor, src.pos, r.sensor->locSphP4, order, &holder->frame, comps, integrate, keep, out);
  };
  if (!referenceRows(set, scratch, comps, field)) return 0;
  if (!eachMeasuring(set, holder, [&](CForwardC0SnsCoilsqv& r, CFISnsLf& rec) {
        // Computed in a local triple, so the record changes only once scaling and correction are
        // done.
        double lf[3] = {0, 0, 0};
        if (!field(r, lf)) return false;
        for (int k = 0; k < comps; ++k) lf[k] *= r.valueScale;
        correct(r, set, scratch, lf, comps);
        // The record's own count limits the copy: with three components and a numLf of 2, only the
        // first two are stored.
        for (int64_t k = 0; k < std::min<int64_t>(comps, rec.numLf); ++k) rec.lf[k] = lf[k];
        return true;
      }))
    return 0;
  holder->srcDipole = src;
  holder->srcDipole.spare = refForm ? comps : 0;
  return 1;
}

int CMForward06Dewar01MeaSns::passLfx(const MAGFIELD* srcIn, CMDataForwardqv* data, const CSphereqv* sphere, int order,
                                      CFISrcSnsLf* holder, double* scratch, bool keep, bool refForm) const {
  if (!setReady(data) || srcIn == nullptr || holder == nullptr) return 0;
  const MAGFIELD src = *srcIn;
  if (data->tangential) {
    if (!set2DVect4SrcAll(src.pos, sphere, &holder->frame)) return 0;
  } else if (sphere != nullptr) {
    set3DVect4SrcAll(src.pos, sphere, &holder->frame);
  } else {
    // Unlike passLfd, this pass needs real axes even without a sphere, because the moments are
    // laid along the frame's orientations.
    setCartesianFrame(holder->frame);
  }
  // The callback takes its source from the holder's dipole at every call, so the moment placed
  // there beforehand is the one computed. passBcmp works on a copy of it, as it writes the same
  // dipole at its end. The reference rows are cleared and computed anew each time, since they
  // depend on the moment too.
  return frameLeadFields(holder, src, [&] {
    return passBcmp(&holder->srcDipole, data, order, holder, false, scratch, keep, refForm);
  });
}

int CMForward03Snsr06LfOpt::passLfOpt(const MAGFIELD* srcIn, CMDataForwardqv* data, int order, CFISrcSnsLf* holder,
                                       double* scratch, bool keep) const {
  if (!setReady(data) || srcIn == nullptr || holder == nullptr) return 0;
  const int64_t numLf = data->numLf;
  // Only a count of 1 brings up the message; other unsupported counts return 0 silently.
  if (numLf == 1) {
    AfxMessageBox("Wrong leafield number!", MB_OK);
    return 0;
  }
  if (numLf != 2 && numLf != 3) return 0;
  const MAGFIELD src = *srcIn;
  CForwardChnlqv& set = *data->fwChnl;
  const bool integrate = sensorModel == 1;
  // For two components the holder's frame must already be set for this source: the pass reads its
  // orientations and does not build them.
  auto field = [&](CForwardC0SnsCoilsqv& r, double* out) {
    return fieldFromLeadField(r.sensor, &src, order, r.sensor->locSphP4, &holder->frame, static_cast<int>(numLf),
                              integrate, keep, *out);
  };
  if (!referenceRows(set, scratch, 1, field)) return 0;
  if (!eachMeasuring(set, holder, [&](CForwardC0SnsCoilsqv& r, CFISnsLf& rec) {
        double v = 0.0;
        if (!field(r, &v)) return false;
        v *= r.valueScale;
        correct(r, set, scratch, &v, 1);
        // Stored only after the field, scale and correction, so a sensor that fails keeps its
        // former bcmp.
        rec.bcmp = v;
        return true;
      }))
    return 0;
  holder->srcDipole = src;
  return 1;
}

int CMForward06Dewar01MeaSns::dewarMeaSns60Q6B1m(const MAGFIELD* src, CMDataForwardqv* data, int order,
                                                 CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  // passReady must run first: it replaces an order of -1 and decides about scratch, and the pass
  // relies on both. A null scratch then means uncorrected values.
  return passReady(data, order, false, scratch) ? passBcmp(src, data, order, holder, false, scratch, true, false) : 0;
}

int CMForward06Dewar01MeaSns::dewarMeaSns60Q6B1mSelect(const MAGFIELD* src, CMDataForwardqv* data, int order,
                                                       CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  return passReady(data, order, false, scratch) ? passBcmp(src, data, order, holder, true, scratch, true, false) : 0;
}

int CMForward06Dewar01MeaSns::dewarMeaSns60Q3Lfd(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere,
                                                 int order, CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  // Even this measuring-only form gets scratch when the set is compensated; the last argument
  // concerns just the holder's bookkeeping.
  return passReady(data, order, false, scratch) ? passLfd(src, data, sphere, order, holder, scratch, true, false) : 0;
}

int CMForward06Dewar01MeaSns::dewarMeaSns60Q3Lfx(const MAGFIELD* src, CMDataForwardqv* data, const CSphereqv* sphere,
                                                 int order, CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  return passReady(data, order, false, scratch) ? passLfx(src, data, sphere, order, holder, scratch, true, false) : 0;
}

int CMForward03Snsr06LfOpt::dewarMeaSns60Q6B1f(const MAGFIELD* src, CMDataForwardqv* data, int order,
                                               CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  return passReady(data, order, false, scratch) ? passLfOpt(src, data, order, holder, scratch, true) : 0;
}

int CMForward03Snsr06LfOpt::dewarMeaRefSns61Q6B1f(const MAGFIELD* src, CMDataForwardqv* data, int order,
                                                  CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  // Differs from dewarMeaSns60Q6B1f only in asking for the reference rows whether or not the set
  // is compensated.
  return passReady(data, order, true, scratch) ? passLfOpt(src, data, order, holder, scratch, true) : 0;
}

int CMForward03Snsr06LfOpt::passReady(CMDataForwardqv* data, int& order, bool references, double*& scratch) {
  // Cleared at once, so that a null after success surely means that no references are needed.
  scratch = nullptr;
  if (!setReady(data) || !checkedOrder(order)) return 0;
  if (!references && !compensated(data)) return 1;
  // The rows lie in the data's own work matrix, so two passes needing them must not run on the
  // same data at once.
  scratch = workRows(data);
  return scratch != nullptr ? 1 : 0;
}

bool CMForward03Snsr06LfOpt::compensated(const CMDataForwardqv* data) {
  return data != nullptr && data->fwChnl != nullptr && data->fwChnl->numCompensated > 0;
}

double* CMForward03Snsr06LfOpt::workRows(CMDataForwardqv* data) {
  double** rows = data->workMatrix.checkInit(data->fwChnl->numChnl, 3, true);
  // The passes address all rows through one pointer, channel 5 component 2 being scratch[3 * 5 +
  // 2] = scratch[17]. That holds only for one contiguous block, so a matrix that does not own its
  // data is refused.
  if (rows == nullptr || !data->workMatrix.ownsData()) return nullptr;
  return rows[0];
}

int CMForward06Dewar06MeaRefSns::dewarMeaRefSns61Q6B1m(const MAGFIELD* src, CMDataForwardqv* data, int order,
                                                       CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  // The final true keeps the holder's frame count and source kind, which the measuring-only form
  // overwrites.
  return passReady(data, order, true, scratch) ? passBcmp(src, data, order, holder, false, scratch, true, true) : 0;
}

int CMForward06Dewar06MeaRefSns::dewarMeaRefSns61Q3Lfd(const MAGFIELD* src, CMDataForwardqv* data,
                                                       const CSphereqv* sphere, int order, CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  // With the last argument true, the holder's spare records the number of components, 2 or 3,
  // where the measuring-only form stores 0.
  return passReady(data, order, true, scratch) ? passLfd(src, data, sphere, order, holder, scratch, true, true) : 0;
}

int CMForward06Dewar06MeaRefSns::dewarMeaRefSns61Q3Lfx(const MAGFIELD* src, CMDataForwardqv* data,
                                                       const CSphereqv* sphere, int order, CFISrcSnsLf* holder) {
  double* scratch = nullptr;
  // The flag is handed on to passBcmp for each orientation, so the frame count survives every one
  // of those passes.
  return passReady(data, order, true, scratch) ? passLfx(src, data, sphere, order, holder, scratch, true, true) : 0;
}
