// The volume-source network renderer record.
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"

CVICS3Drender::CVICS3Drender() = default;
CVICS3Drender::CVICS3Drender(const CVICS3Drender&) = default;
CVICS3Drender& CVICS3Drender::operator=(const CVICS3Drender&) = default;
CVICS3Drender::~CVICS3Drender() = default;
int CVICS3Drender::updateMEGData() { return 0; }
CFaceVolumSourceCoherenceImageqv* CVICS3Drender::getFaceVolumSourceCoherenceImage() { return nullptr; }
CNtwkRegionqv* CVICS3Drender::getNtwkRegionqv(bool) { return nullptr; }
int CVICS3Drender02Process::autoFitColor2Sci() { return 0; }
int CVICS3Drender02Process::updateViewers() { return 0; }
double CVICS3Drender02Process::getConnectSz4CohValue(double) const { return 1.0; }
int CVICS3Drender02Process::setV2MaterialPro(CM3Dqv*, double, double, double, double, double, CMMaterialqv*,
                                             uint32_t*) {
  return 0;
}
int CVICS3Drender02Process::setV2MaterialProx(CM3Dqv*, double) { return 0; }
int CVICS3Drender09File::serialize(CArchive&) { return 0; }
CVICS3Drenderqv::CVICS3Drenderqv(const CVICS3Drenderqv& other) : CVICS3Drender09File(other) {}
CVICS3Drenderqv& CVICS3Drenderqv::operator=(const CVICS3Drenderqv& other) {
  CVICS3Drender09File::operator=(other);
  return *this;
}
CVICS3Drenderqv::~CVICS3Drenderqv() = default;
int CVICS3Drenderqv::showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv*, CStatD3DMqv*) { return 0; }
int CVICS3Drenderqv::showDlgVlmSrcCohShowAdvancedSet(CArrayMEDataSetqv*, CStatD3DMqv*) { return 0; }
