// Fiducials, the ROI selector and sensor picking of the sensor and source 3D control.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM04FidPts.h"

#include "core/geometry/Fiducial.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"

#include <algorithm>
#include <cmath>

using namespace DirectX;

namespace {
// Mark shapes of the fiducial renderer: MEG fiducials as pins, EEG fiducials as crosses.
constexpr unsigned kMegFidShape = 4, kEegFidShape = 3;
}  // namespace

int CStatD3DM04FidPts::rendSnsFidPts() {
  if (!updateMEGData()) return 0;
  CFiducialqv* set = nullptr;
  unsigned shape = 0;
  switch (m_iSnsType) {
    case 0:
      set = m_pMEGData->getFidWorkMeg();
      shape = kMegFidShape;
      break;
    case 1:
      set = m_pMEGData->getFidWorkEeg();
      shape = kEegFidShape;
      break;
    default: return 0;
  }
  if (!set || !set->showFids) return 0;
  set->setAllFiducialPtShap(shape);
  return m_fidRender.rendFiducial(set, m_pM3D);
}

int CStatD3DM04FidPts::rendSnsROIselector() {
  if (!updateMEGData()) return 0;
  const CDewarRegion& r = m_pMEGData->getDewarRegion();
  if (!r.shown) return 0;
  m_roiSelect.initMaterialColorD3D(r.colour3D);
  double values[9] = {r.minX, r.maxX, r.minY, r.maxY, r.minZ, r.maxZ, r.sizeX, r.sizeY, r.sizeZ};
  if (r.shape == 1) return m_roiSelect.drawSelectROISphere(9, values, m_pM3D);
  return m_roiSelect.drawSelectROI(9, values, m_pM3D);
}

CD3DPickqv* CStatD3DM06Pick::pickObject() {
  if (!m_pM3D) return nullptr;
  if (!m_pPick) m_pPick = new CD3DPickqv;
  m_pPick->setM3Dqv(m_pM3D);
  return m_pPick;
}

int CStatD3DM06Pick::cleanD3DPick() {
  delete m_pPick;
  m_pPick = nullptr;
  return 1;
}

namespace {

// The basic shapes' meshes are of unit size and scaled when drawn; the picks scale them the same
// way, by the sizes the shapes were last made with, and turn them as the drawing does.
struct ShapeSizes : CMBasicShapeqv {
  // Cube 0 (edge), sphere 1 (diameter) or torus 2 (diameter), as the drawing scales the mesh.
  static float drawnScale(const CMBasicShapeqv& shapes, int shape) {
    const auto& built = shape == 0 ? shapes.*(&ShapeSizes::m_builtCube)
                                   : shape == 1 ? shapes.*(&ShapeSizes::m_builtSphere) : shapes.*(&ShapeSizes::m_builtTorus);
    const float fallback = shape == 2 ? 6.0f : float(shapes.m_dStdSize);
    const float size = built.set ? built.v[0] : fallback;
    const float companion = shape == 2 ? (built.set ? built.v[1] : 3.0f) : size;
    return std::max(size > 1e-6f ? size : companion, 1e-6f);
  }
  static XMMATRIX turn(float ax, float ay, float az, float angle) { return positiveTurn(ax, ay, az, angle); }
};

// The mesh the picks test for a coil or electrode shape: cube 0, sphere 1, torus 2.
void* shapeMesh(CMBasicShapeqv& shapes, int shape) {
  switch (shape) {
    case 0: return shapes.m_shapeCube.meshCube.get();
    case 1: return shapes.m_shapeSphere.meshSphere.get();
    case 2: return shapes.m_shapeTorus.meshTorus.get();
    default: return nullptr;
  }
}

// A mesh drawn at a point: scaled to its drawn size, (torus only) turned about the coil's axis,
// moved to the point, then the world.
XMMATRIX placedMesh(const CMBasicShapeqv& shapes, int shape, const CBscMagSnsqv* coil, double x, double y, double z,
                    FXMMATRIX world) {
  const float s = ShapeSizes::drawnScale(shapes, shape);
  XMMATRIX m = XMMatrixScaling(s, s, s);
  if (shape == 2 && coil) {
    double ax = 0, ay = 0, az = 0, angle = 0;
    coil->getCoilAxisRotateRr(ax, ay, az, angle);
    m = XMMatrixMultiply(m, ShapeSizes::turn(float(ax), float(ay), float(az), float(angle)));
  }
  m = XMMatrixMultiply(m, XMMatrixTranslation(float(x), float(y), float(z)));
  return XMMatrixMultiply(m, world);
}

}  // namespace

int CStatD3DM06Pick::pickSensor(CPoint point, bool viewRayOnce) {
  if (!m_pM3D) return 0;
  updateMEGData();
  if (!m_pMEGData || !m_pTrial) return 0;
  const bool meg = m_iSnsType == 0;
  if (!meg && m_iSnsType != 1) return 0;
  // Only what is drawn can be picked: MEG sensors by their switch, electrodes by theirs.
  if (meg ? !m_pMEGData->getShowMEGSensor() : !m_pMEGData->getDisplaySettings().electrodes.showElectrodes) return 0;
  CD3DPickqv* pick = pickObject();
  if (!pick) return 0;
  if (viewRayOnce && !pick->pickRay4MousePoint02V(point)) return 0;

  const XMMATRIX world = XMLoadFloat4x4(m_pM3D->arcBall().getWorldMtxRT());
  const int shape = meg ? m_iCoilShape : (m_iEltShape == 1 ? 1 : 0);
  void* mesh = shapeMesh(m_basicShape, shape);
  if (!mesh) return 0;
  // The test of one placed mesh: 1 with its hit distance.
  auto hit = [&](const XMMATRIX& placed, bool viewRay, float& distance) {
    const int crossed = viewRay ? pick->crossMeshWorldModel01(mesh, &placed) : pick->crossMeshWorldModel02(mesh, &placed, point);
    if (crossed) distance = pick->m_fHitDist;
    return crossed != 0;
  };

  int winner = -1;
  float nearest = 0.0f;
  const int channels = m_pTrial->getTotalChannel();
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* channel = m_pTrial->getChannel(c);
    if (!checkMegEegSensorVisibility(channel, c, m_iSnsType)) continue;
    float best = 0.0f;
    bool crossed = false;
    auto take = [&](float d) {
      if (!crossed || d < best) best = d;
      crossed = true;
    };
    if (meg) {
      CMEGSensorqv* sensor = channel->getMEGSensorqv();
      if (!sensor) continue;
      // The first coil, or every coil; a sensor whose model gives no count still has its first.
      const int coils = m_iShowAllCoils ? std::max(1, sensor->getTotalCoils()) : 1;
      for (int k = 0; k < coils; ++k) {
        const CBscMagSnsqv* coil = sensor->getCoil(k);
        if (!coil) continue;
        double x = 0, y = 0, z = 0;
        coil->getCoilPositionD(x, y, z);
        float d = 0.0f;
        if (hit(placedMesh(m_basicShape, shape, coil, x, y, z, world), viewRayOnce, d)) take(d);
      }
    } else {
      CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
      if (!electrode) continue;
      double x = 0, y = 0, z = 0;
      electrode->getElectrodePositionD(x, y, z);
      float d = 0.0f;
      // Electrodes take the per-point ray; coils take the view ray once it is made.
      if (hit(placedMesh(m_basicShape, shape, nullptr, x, y, z, world), false, d)) take(d);
    }
    if (crossed && (winner < 0 || best < nearest)) {
      winner = c;
      nearest = best;
    }
  }
  if (winner < 0) return 0;
  m_pTrial->setCurrentChannel(winner);
  return 1;
}

int CStatD3DM06Pick::pick3DSnsr02(CPoint point) { return pickSensor(point, false); }

int CStatD3DM06Pick::pick3DSnsr01(CPoint point) { return pickSensor(point, true); }
