// The sphere-model MEG dipole fit in double: the field of a current dipole in a conducting
// sphere (Sarvas) integrated over each channel's coil points, the tangential moment by least
// squares (q = L+ b), the goodness of fit 1 - |b - L q|^2 / |b|^2, and the position that
// maximises it: capped simplex searches from the best points of a start grid inside the sphere.
//
// Positions are in metres of one frame (the dataset's head frame scaled to metres), fields in
// tesla, moments in A m. The kernel shows nothing: failures come back as a message. An engine is
// used by one thread at a time.
#pragma once

#include "afx/String.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

// One coil of a channel: centre (m), normal, radius (m) and the signed weight of the flux along
// the normal in the channel's value (its turns over the first coil's; a compensated channel
// also counts its references' coils, weighted by minus their compensation weights).
struct MegFitCoil {
  double pos[3] = {0, 0, 0};
  double normal[3] = {0, 0, 1};
  double weight = 1.0;
  double radius = 0.0;
};

struct MegFitResult {
  double pos[3] = {0, 0, 0};     // m
  double moment[3] = {0, 0, 0};  // A m, tangential
  double gof = 0.0;              // 0 to 1
  int evaluations = 0;
};

class CMegDipoleFit {
 public:
  CMegDipoleFit();

  // Integration order of the coil rule (1 to 5 or 7; 2 by default).
  int integrationOrder = 2;
  // The search region: the sphere of gridRadius (m) about the centre, cut down to stay
  // sensorMargin (m) inside the nearest coil centre. The start grid: points at gridStep (m)
  // inside it, half a step away from the centre and a quarter step inside its edge (an optimum
  // just below the sensors is reached from the grid as well).
  double gridStep = 0.02;
  double gridRadius = 0.08;
  double sensorMargin = 0.005;
  // The search: a simplex from each of the startPoints grid points that explain most of the
  // data (a weaker local optimum near the best grid point does not end the search), the best
  // of them kept. Simplex edges start at initialStep (m) and a run ends when every vertex lies
  // within tolerance (m) of its best one; more than maxEvaluations evaluations in a run is a
  // failure.
  int startPoints = 6;
  double initialStep = 0.01;
  double tolerance = 1e-5;
  int maxEvaluations = 4000;

  // The channels, each a list of coils; 0 (nothing kept) when a coil has a zero normal or the
  // order has no rule.
  int setChannels(const std::vector<std::vector<MegFitCoil>>& channels);
  int channelCount() const { return static_cast<int>(channelCoils.size()); }
  // Sphere centre (m); the fit looks for sources within gridRadius of it.
  void setSphereCentre(const double* centre);
  const double* sphereCentre() const { return centre; }

  // Lead field at pos: channelCount() rows of 3 (T per A m), row-major. 0 when pos is at the
  // centre or the formula fails.
  int leadField(const double* pos, double* out) const;
  // Least-squares tangential moment and goodness of fit of b (one value per channel) at pos;
  // 0 where no tangential lead field exists (pos at the centre).
  int fitMoment(const double* pos, const double* b, MegFitResult& out) const;
  // The best position for b; 0 with the reason in message for no channels, zero data, or when
  // the search reaches its cap.
  int fitSample(const double* b, MegFitResult& out, CString& message);
  // Fits each of the samples of a channels x samples array (sample s of channel c at
  // data[c * samples + s]); stops at the first failure (0, message names the sample).
  int fitSamples(const double* data, int samples, std::vector<MegFitResult>& out, CString& message);

 private:
  struct Point {
    double pos[3];
    double centred[3];  // pos less the sphere centre
    double normal[3];
    double weight;
  };
  // Every channel's lead field (3 values each) for r0 relative to the centre into out; false
  // where the formula fails.
  bool fieldsAt(const double* r0, double* out) const;
  double objective(const double* pos, const double* b, double bb) const;
  // Nelder-Mead from start; the best vertex into best and its value, the evaluations added to
  // evaluations. False when the run reaches maxEvaluations.
  bool simplex(const double* start, const double* b, double bb, double* best, double& value, int& evaluations) const;
  int buildGrid();

  std::vector<std::vector<Point>> coils;  // the integration points of each distinct coil
  // Per channel its coils (index into coils) with their weights in its value.
  std::vector<std::vector<std::pair<size_t, double>>> channelCoils;
  std::vector<std::array<double, 3>> coilCentres;  // every distinct coil's centre, less the sphere centre
  // Scratch of the evaluations: each coil's field and each channel's lead field.
  mutable std::vector<double> coilFields;
  mutable std::vector<double> channelFields;
  double centre[3] = {0, 0, 0};
  // The grid and, per grid point, an orthonormal basis of its tangential lead field (two
  // columns of channelCount() values), so that a grid point's fit is two dot products.
  std::vector<std::array<double, 3>> grid;
  std::vector<double> gridBasis;
  bool gridReady = false;
  double searchRadius = 0.0;  // the region's radius, set with the grid
};
