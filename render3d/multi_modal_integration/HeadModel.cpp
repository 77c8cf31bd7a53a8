// The head model: defaults, sphere and fiducial queries, and the fiducial comparison.
#include "render3d/multi_modal_integration/HeadModel.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

// Runs the same reset that a caller can use later, so a new model and a reset one agree on every
// value set there.
CHeadModel::CHeadModel() { setDefaultParams(); }

// On a model already in use, fields not assigned here, such as searchRadius, fitErrorLimit and
// versionText, keep their values.
int CHeadModel::setDefaultParams() {
  // The two spheres share a centre; their radii, 75 and 63, equal the outermost and innermost
  // shell radii below.
  megSphere.setSphere(0, 0, 50, 75);
  secondOriginSphere.setSphere(0, 0, 50, 63);
  shellCount = 4;
  const double radii[4] = {63, 65, 71, 75};
  const double sigma[4] = {0.33, 1.0, 0.0042, 0.33};
  std::copy(radii, radii + 4, shellRadii);
  std::copy(sigma, sigma + 4, shellConductivities);
  localSpheres.clear();
  reservedPointers.clear();
  localSpheresValid = 0;
  mriFiducialsSet = 0;
  megFiducialsSet = 0;
  mriFiducials.resetAllFiducialPt();
  megFiducials.resetAllFiducialPt();
  nominalFlag = 0;
  voxelResolutionSet = 0;
  voxelResolution[0] = voxelResolution[1] = voxelResolution[2] = 0;
  defaultOriginSelector = 1;
  shapeKind = 1;
  dateText.Empty();
  patientText.Empty();
  modelType.Empty();
  mriFile.Empty();
  headshapeFile.Empty();
  return 0;
}

CSphereqv* CHeadModel::getDefaultOrigin() { return defaultOriginSelector == 2 ? &secondOriginSphere : &megSphere; }

// The pointer refers into the vector, so it is valid only until localSpheres is cleared, replaced
// or reallocated by growth.
CSphereqv* CHeadModel::getSphere4ID(int index) {
  if (index < 0 || static_cast<size_t>(index) >= localSpheres.size()) return nullptr;
  return &localSpheres[static_cast<size_t>(index)];
}

// Linear search with a case-sensitive compare; of two spheres with the same name, the later one is
// never reached.
CSphereqv* CHeadModel::getSphere4Name(CString name) {
  for (CSphereqv& s : localSpheres)
    if (s.name.Compare(name) == 0) return &s;
  return nullptr;
}

int CHeadModel::getSphereMatrix(CMDTrialqv* trial, double** centres, double* radii, CString* missing) {
  if (!trial || !centres || !radii) return 0;
  // Rows follow the trial's channel index, not a count of MEG channels, so both arrays need
  // getTotalChannel() entries. If channel 0 is not MEG and channel 1 is, row 0 stays untouched and
  // row 1 is filled.
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (!channel || !channel->isMEGChannel()) continue;
    const CString name = channel->getSensorTypeName();
    const CSphereqv* s = getSphere4Name(name);
    if (!s) {
      if (missing) *missing = name;
      return 0;
    }
    centres[i][0] = s->centreX;
    centres[i][1] = s->centreY;
    centres[i][2] = s->centreZ;
    radii[i] = s->radius;
  }
  return 1;
}

int CHeadModel::averageMultiSphere2MEGSphere() {
  // Leaves megSphere as it was and keeps the division by n below from being 0/0.
  if (localSpheres.empty()) return 0;
  double x = 0, y = 0, z = 0, r = 0;
  for (const CSphereqv& s : localSpheres) {
    x += s.centreX;
    y += s.centreY;
    z += s.centreZ;
    r += s.radius;
  }
  const double n = static_cast<double>(localSpheres.size());
  megSphere.setSphere(x / n, y / n, z / n, r / n);
  return 1;
}

// A null set keeps the earlier fiducials and flag, yet still returns 1.
int CHeadModel::setFiducialPtsMEG(CFiducialqv* fids) {
  if (fids) {
    megFiducials = *fids;
    megFiducialsSet = 1;
  }
  return 1;
}

int CHeadModel::setFiducialPtsMRI(CFiducialqv* fids, double* resolution) {
  if (fids) {
    mriFiducials = *fids;
    mriFiducialsSet = 1;
  }
  // Handled apart from the fiducials, so either can be set alone; resolution must point to three
  // values.
  if (resolution) {
    std::copy(resolution, resolution + 3, voxelResolution);
    voxelResolutionSet = 1;
  }
  return 1;
}

int CHeadModel::validateMriFidPts(CFiducialqv* fids, void*, double* tolerance) {
  // Tested before fids, so a null fids passes while no MRI fiducials are set and fails once they
  // are.
  if (!mriFiducialsSet) return 1;
  if (!fids) return 0;
  const double limit = tolerance ? *tolerance : 0.3;
  // A distance equal to the limit passes. Point distances of 0.1, 0.2 and 0.4 give 0.4, which
  // fails the default 0.3.
  return largestFiducialDistance(&mriFiducials, fids) > limit ? 0 : 1;
}

double CHeadModel::largestFiducialDistance(const CFiducialqv* a, const CFiducialqv* b) {
  // The result for a null set equals that of a perfect match, so callers that must tell them apart
  // check first, as validateMriFidPts does.
  if (!a || !b) return 0;
  double largest = 0;
  for (int k = 0; k < 3; ++k) {
    const double* p = a->fidPt[k].posXYZ;
    const double* q = b->fidPt[k].posXYZ;
    largest = std::max(largest, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                          (p[2] - q[2]) * (p[2] - q[2])));
  }
  return largest;
}
