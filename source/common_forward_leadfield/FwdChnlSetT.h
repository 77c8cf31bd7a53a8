// The operations of the shared forward channel set template; included by the two libraries
// that instantiate it (they link the dataset and the coherence data it reads).
#pragma once

#include "source/common_forward_leadfield/FwdChnlSet.h"
#include "source/common_forward_leadfield/OptionalCopy.h"

#include "afx/MessageBox.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <new>
#include <unordered_set>

template <class Kind>
CFwdChnlSetT<Kind>& CFwdChnlSetT<Kind>::operator=(const CFwdChnlSetT& other) {
  if (this == &other) return *this;
  // The old records go first, which also zeroes the counts. They are taken from the other set only
  // together with its records, so a copy that gets no memory does not claim measuring channels.
  cleanSnsCoils();
  if (fwdlf::copyArray(records, numChnl, other.records, other.numChnl) && records != nullptr) {
    numMea = other.numMea;
    numRef = other.numRef;
    numCompensated = other.numCompensated;
  }
  dewarSphere = other.dewarSphere;
  // The flag is set on its own, so the copy has it whatever the sphere's assignment carries over.
  dewarSphere.sphereFlag2 = other.dewarSphere.sphereFlag2;
  coilBox = other.coilBox;
  dataset = other.dataset;
  trial = other.trial;
  goodOnly = other.goodOnly;
  useRef = other.useRef;
  coordState = other.coordState;
  unitState = other.unitState;
  dataKind = other.dataKind;
  std::copy(other.shift, other.shift + 3, shift);
  return *this;
}

template <class Kind>
CFwdChnlSetT<Kind>::~CFwdChnlSetT() {
  cleanSnsCoils();
}

template <class Kind>
int CFwdChnlSetT<Kind>::cleanSnsCoils() {
  delete[] records;
  records = nullptr;
  numChnl = numMea = numRef = numCompensated = 0;
  return 1;
}

template <class Kind>
int CFwdChnlSetT<Kind>::initChnl(CMEGDataqv* data, CMDTrialqv* t, int kind, int good, int ref) {
  dataset = data;
  trial = t;
  dataKind = kind;
  goodOnly = good;
  useRef = ref;
  // The five values are stored even when the trial is null. Records from an earlier call then
  // stay, since nothing has been cleaned yet.
  if (trial == nullptr) return 0;
  return updateChnl();
}

template <class Kind>
int CFwdChnlSetT<Kind>::updateChnl() {
  if (trial == nullptr) return 0;
  switch (dataKind) {
    case 0:
      return updateChnl01Basic();
    case 1:
      return updateChnl02Spctm();
    case 2:
      return updateChnl03Cxc();
    default:
      return 0;
  }
}

template <class Kind>
template <class RoleOf>
int CFwdChnlSetT<Kind>::rebuild(RoleOf role) {
  // Cleaning comes before every test, so a rebuild that fails early leaves no records of the
  // former trial. The frame, unit and shift go back to 0 with it, because the new sensor copies
  // are taken unchanged from the trial.
  cleanSnsCoils();
  coordState = unitState = 0;
  shift[0] = shift[1] = shift[2] = 0.0;
  if (trial == nullptr) return 0;
  const int n = trial->getTotalChannel();
  // A trial with a single channel counts as empty here and gives 0.
  if (n <= 1) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  if (channels == nullptr) return 0;
  records = new (std::nothrow) Record[static_cast<size_t>(n)];
  if (records == nullptr) return 0;
  int64_t mea = 0, ref = 0;
  for (int j = 0; j < n; ++j) {
    const Role r = role(j, channels[j]);
    if (r == Role::none) {
      // A channel that takes no part still keeps its slot, so a record's index is always the
      // channel's index in the trial.
      records[j].type = -1;
      continue;
    }
    // When a sensor cannot be copied the records made so far stay, and the counts cover only those
    // that succeeded. A failure at the third measuring channel leaves numMea at 2 and
    // numCompensated at 0.
    if (!records[j].setChnl2FwdSns(channels[j], j)) {
      numChnl = n;
      numMea = mea;
      numRef = ref;
      return 0;
    }
    (r == Role::measuring ? mea : ref) += 1;
  }
  numChnl = n;
  numMea = mea;
  numRef = ref;
  // The counts must be set before this call, which works on them. A negative result fails the
  // rebuild but leaves records and counts in place.
  const int64_t completed = Kind::completeRecords(dataset, trial, records, numChnl, numRef);
  if (completed < 0) return 0;
  numCompensated = completed;
  return 1;
}

template <class Kind>
int CFwdChnlSetT<Kind>::updateChnl01Basic() {
  return rebuild([this](int j, CMDChannelqv* c) {
    if (c == nullptr) return Role::none;
    // The good-channel test precedes the roles, so it drops bad reference channels too. With
    // goodOnly set and no dataset no channel takes part.
    if (goodOnly && (dataset == nullptr || !dataset->isGoodChnl4Alltrials(j))) return Role::none;
    if (Kind::isMeasureChannel(*c)) return Role::measuring;
    if (useRef && Kind::isReferenceChannel(*c)) return Role::reference;
    return Role::none;
  });
}

template <class Kind>
int CFwdChnlSetT<Kind>::updateChnl02Spctm() {
  return rebuild([this](int j, CMDChannelqv* c) {
    // No good-channel test: the channels that carry a spectrum are the ones taken.
    if (c == nullptr) return Role::none;
    // Only measuring channels need a spectrum; a reference channel is taken without one.
    if (Kind::isMeasureChannel(*c) && c->getSpctmChnlA(false) != nullptr) return Role::measuring;
    if (useRef && Kind::isReferenceChannel(*c)) return Role::reference;
    return Role::none;
  });
}

template <class Kind>
int CFwdChnlSetT<Kind>::updateChnl03Cxc() {
  if (trial == nullptr) return 0;
  CSnsCohFaceqv* face = trial->getCoherenceFaceqvTime(false);
  CSnsCohDataqv* coherence = face ? face->getCoherenceData(0) : nullptr;
  // Without coherence data the function returns before the rebuild, so the former records stay.
  if (coherence == nullptr) return 0;
  // A channel can occur in many pairs, but the set holds its index once and makes the test per
  // channel a simple lookup.
  const std::unordered_set<int> listed = coherence->cellChannels();
  const int result = rebuild([&](int j, CMDChannelqv* c) {
    if (c == nullptr) return Role::none;
    // A listed channel that does not measure brings up the message and then falls through, so it
    // can still be taken as a reference.
    if (listed.count(j)) {
      if (Kind::isMeasureChannel(*c)) return Role::measuring;
      AfxMessageBox("Non-MEG Sensor Cxc data for source scan?!", MB_OK);
    }
    if (useRef && Kind::isReferenceChannel(*c)) return Role::reference;
    return Role::none;
  });
  // Set here as well because this function can be called directly; a later updateChnl then repeats
  // the coherence rebuild.
  dataKind = 2;
  return result;
}

template <class Kind>
int CFwdChnlSetT<Kind>::updateDewarCnt() {
  if (records == nullptr || numChnl <= 0) return 0;
  dewarSphere.zeroSphere();
  coilBox.reset();
  double sum[3] = {0, 0, 0};
  int64_t count = 0;
  for (int64_t j = 0; j < numChnl; ++j) {
    const Point* point = Kind::measuringPoint(records[j]);
    if (point == nullptr) continue;
    double p[3];
    Kind::pointPosition(*point, p);
    for (int k = 0; k < 3; ++k) sum[k] += p[k];
    // The first point seeds both corners. Starting from the zeros of the reset would pull the
    // origin into the box: points at x = 100 and 140 would span 140 instead of 40.
    if (count == 0) {
      coilBox.startX = coilBox.endX = p[0];
      coilBox.startY = coilBox.endY = p[1];
      coilBox.startZ = coilBox.endZ = p[2];
    } else {
      coilBox.startX = std::min(coilBox.startX, p[0]);
      coilBox.startY = std::min(coilBox.startY, p[1]);
      coilBox.startZ = std::min(coilBox.startZ, p[2]);
      coilBox.endX = std::max(coilBox.endX, p[0]);
      coilBox.endY = std::max(coilBox.endY, p[1]);
      coilBox.endZ = std::max(coilBox.endZ, p[2]);
    }
    ++count;
  }
  if (count == 0) return 0;
  const double n = static_cast<double>(count);
  // The centre is the mean of the points, not the middle of the box: x values of 0, 0 and 90 give
  // 30, not 45. The radius argument needs the box corners finished by the loop above.
  dewarSphere.setSphere(sum[0] / n, sum[1] / n, sum[2] / n, coilBox.getRadiusMin0Mean1Max2(0));
  return 1;
}

// pos needs three values in the frame, unit and shift the records have at the moment. The point
// returned belongs to the set's records, so it must not be used after a rebuild or cleanSnsCoils.
template <class Kind>
typename CFwdChnlSetT<Kind>::Point* CFwdChnlSetT<Kind>::findNearestPoint(const double* pos) {
  if (records == nullptr || numChnl <= 0) return nullptr;
  Point* best = nullptr;
  double bestD2 = 0.0;
  for (int64_t j = 0; j < numChnl; ++j) {
    Point* point = Kind::measuringPoint(records[j]);
    if (point == nullptr) continue;
    double p[3];
    Kind::pointPosition(*point, p);
    const double dx = p[0] - pos[0], dy = p[1] - pos[1], dz = p[2] - pos[2];
    const double d2 = dx * dx + dy * dy + dz * dz;
    // The limit applies to the squared distance, so it means less than 1e-50 in length, in effect
    // the same position.
    if (d2 < 1e-100) {
      AfxMessageBox("Distance between coil and src almost zero", MB_OK);
      return nullptr;
    }
    // Squared distances order the points as the distances do, so no root is needed.
    if (best == nullptr || d2 < bestD2) {
      best = point;
      bestD2 = d2;
    }
  }
  return best;
}

template <class Kind>
int CFwdChnlSetT<Kind>::resetModes() {
  // Only the two markers change; the coordinates in the records are not converted back.
  coordState = unitState = 0;
  return 1;
}

template <class Kind>
const typename CFwdChnlSetT<Kind>::Record* CFwdChnlSetT<Kind>::recordAt(int64_t index) const {
  // A channel that takes no part yields its record with type -1, not null, so callers have to look
  // at the type as well.
  if (records == nullptr || numChnl <= 0 || index < 0 || index >= numChnl) return nullptr;
  return records + index;
}
