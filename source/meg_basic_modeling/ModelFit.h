// The least-squares fit of one voxel's lead fields to a measured field map: the moment
// q = L+ b of the voxel's lead-field columns, the modelled map L q, the residual b - L q and the
// goodness of fit 1 - |b - L q|^2 / |b|^2. b and L q share the unit of the measurement (fT for
// the MEG data).
#pragma once

#include <cstdint>
#include <vector>

class CFISrcSnsLf;

struct CModelFit {
  std::vector<int64_t> entries;   // record indices of the holder that took part
  std::vector<double> measured;   // b, one value per entry
  std::vector<double> model;      // L q
  std::vector<double> residual;   // b - L q
  std::vector<double> moment;     // q, one value per lead-field component
  double goodnessOfFit = 0.0;     // 0 for a zero field
};

// Whether the record of the holder takes part: it has lead-field values.
bool modelEntryHasLeadField(const CFISrcSnsLf& holder, int64_t record);

// Fits the holder's lead fields to measured[i] (one value per record of the holder, read only for
// the records that take part). Singular values below the relative tolerance 1e-12 of the largest
// are dropped. 0 (fit cleared) without records taking part or without lead-field components.
int fitModelMoment(const CFISrcSnsLf& holder, const double* measured, CModelFit& fit);
