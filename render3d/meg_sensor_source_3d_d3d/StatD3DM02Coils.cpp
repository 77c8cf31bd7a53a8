// The coil, direction, mark, electrode and SEEG drawings of the sensor array.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM02Coils.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MeshT.h"

#include <exception>
#include <memory>

// Draws the sensor array: MEG coils with their directions, EEG electrodes, SEEG probes and
// contacts, and the marks on the selected ones. Each array drawing binds a dataset through
// takeDataset, reads its switches and sizes here, sizes the meshes it needs, then walks the
// trial's channels or probes and draws those that are visible. The meshes in m_basicShape are
// shared by all the drawings and carry both size and colour, so each drawing has to set them
// before it draws. An array that is switched off counts as success and returns 1.
CSnsShow3DSettings getSnsShow3DSettings(const CMEGDataqv* dataset) {
  CSnsShow3DSettings s;
  if (!dataset) return s;
  const CDatasetDisplay& d = dataset->getDisplaySettings();
  s.showMegSensors = d.sensors.showSensors;
  // The two 3D switches the dataset keeps after its sensor switches: colour by value and show
  // direction.
  s.colourByValue = d.kept.afterSensorSwitches[0];
  s.showDirection = d.kept.afterSensorSwitches[1];
  s.coilSize = d.sensors.coilSize3D;
  s.dirLineLength = d.sensors.directionMarkSizes3D[0];
  s.dirLineSize = d.sensors.directionMarkSizes3D[1];
  s.showElectrodes = d.electrodes.showElectrodes;
  s.electrodeSize = d.electrodes.size;
  s.showSeegProbes = d.electrodes.showSeegProbes;
  s.probeColours = d.electrodes.seegFlag;
  s.showSeegContacts = d.electrodes.showSeegContacts;
  return s;
}

// --- meshes and instances

int CStatD3DM02Coils::makeCoilShape(float size) {
  if (!m_pM3D) return 0;
  // Set again on each call, so the shapes follow the engine the control has now.
  m_basicShape.m_pEngine = m_pM3D;
  switch (m_iCoilShape) {
    case 0: m_basicShape.makeMCube(size, size, size, nullptr); break;
    case 1: m_basicShape.makeMSphere(size, 16, 16, nullptr); break;
    default:
      m_basicShape.makeMTorus(size * 0.5f, size, 16, 16, nullptr);
      // Must follow makeMTorus, because it replaces the mesh just made and reads the diameter and
      // thickness left in the shape.
      coarsenTorus();
      break;
  }
  return 1;
}

// A sensor is a few pixels wide, and hundreds of them are drawn: the engine's 32-division torus
// (2048 triangles) costs most of a frame and shows the same picture as one of 8 divisions.
void CStatD3DM02Coils::coarsenTorus() {
  CShapeTqvTorus& torus = m_basicShape.m_shapeTorus;
  // m_pCoarseTorus is only the address of the mesh last put in, not an owner. While that mesh is
  // still in place there is nothing to do; a mesh made anew by the engine has another address and
  // is replaced. A division count of 0 or less keeps the engine's mesh.
  if (m_iSnsMeshDivisions <= 0 || !torus.meshTorus || torus.meshTorus.get() == m_pCoarseTorus) return;
  std::unique_ptr<CMeshTqv> mesh;
  try {
    mesh = CMeshTqv::CreateTorus(m_pM3D->m_pImmediateContext.Get(), torus.fTorusDiameter, torus.fTorusThickness,
                                 size_t(m_iSnsMeshDivisions), false);
  } catch (const std::exception&) {
    return;  // the engine's mesh stays
  }
  // The old mesh is given up only once the new one exists, so a failure leaves a torus that can
  // still be drawn. At 8 divisions it has 2 * 8 * 8 = 128 triangles.
  if (!mesh) return;
  torus.meshTorus->cleanData();
  torus.meshTorus = std::move(mesh);
  // Read from the shape, since the local pointer is empty after the move.
  m_pCoarseTorus = torus.meshTorus.get();
}

// The arrow's meshes at the proportions the engine gave them (the sizes over the shaft's
// diameter and length), with fewer divisions.
void CStatD3DM02Coils::coarsenArrow(const float sizes[4]) {
  CShapeTqv& arrow = m_basicShape.m_shapeArrow;
  if (m_iSnsMeshDivisions <= 0 || !arrow.meshArrow[0] || arrow.meshArrow[0].get() == m_pCoarseArrow) return;
  // Written as negated comparisons so that NaN is caught as well as zero and negative sizes; the
  // divisions below need both sizes.
  if (!(sizes[0] > 1e-6f) || !(sizes[1] > 1e-6f)) return;  // the engine sizes such a mesh otherwise
  // Only the proportions go into the mesh. A line size of 2 and length of 15 give sizes 2, 15, 6,
  // 5 and mesh values 1, 1, 3 and 1/3.
  const float mesh[4] = {sizes[0] / sizes[0], sizes[1] / sizes[1], sizes[2] / sizes[0], sizes[3] / sizes[1]};
  std::unique_ptr<CMeshTqv> pair[2];
  try {
    CMeshTqv::CreateArrow(m_pM3D->m_pImmediateContext.Get(), pair[0], pair[1], mesh[0], mesh[1], mesh[2], mesh[3],
                          size_t(m_iSnsMeshDivisions), false);
  } catch (const std::exception&) {
    return;
  }
  // Both parts are exchanged together or not at all, since only the first one's address is
  // remembered and tested.
  if (!pair[0] || !pair[1]) return;
  for (int k = 0; k < 2; ++k) {
    if (arrow.meshArrow[k]) arrow.meshArrow[k]->cleanData();
    arrow.meshArrow[k] = std::move(pair[k]);
  }
  m_pCoarseArrow = arrow.meshArrow[0].get();
}

int CStatD3DM02Coils::makeDirShape(float lineSize, float lineLength) {
  if (!m_pM3D) return 0;
  m_basicShape.m_pEngine = m_pM3D;
  // Shapes 0 and 2 both use the line mesh and differ only in how rendVctRrDir draws it.
  if (m_iDirShape == 1) {
    const float sizes[4] = {lineSize, lineLength, lineSize * 3, lineLength / 3};
    m_basicShape.makeMArrow(sizes[0], sizes[1], sizes[2], sizes[3], 16, 16, nullptr);
    coarsenArrow(sizes);
  } else
    m_basicShape.makeMLine(lineSize, lineLength, 16, 16, nullptr);
  return 1;
}

int CStatD3DM02Coils::makeMarkShape(float lineSize, float length) {
  if (!m_pM3D) return 0;
  m_basicShape.m_pEngine = m_pM3D;
  m_basicShape.makeMCross(lineSize, length, 16, 16, nullptr);
  return 1;
}

// The sphere and cube are the same shape objects that the coils use, so a coil drawing that
// follows must call makeCoilShape again to get its own size back.
int CStatD3DM02Coils::makeEltShape(float size) {
  if (!m_pM3D) return 0;
  m_basicShape.m_pEngine = m_pM3D;
  if (m_iEltShape == 1)
    m_basicShape.makeMSphere(size, 16, 16, nullptr);
  else
    m_basicShape.makeMCube(size, size, size, nullptr);
  return 1;
}

// The rotation reaches only the torus; a cube or sphere is placed by its position alone. The
// switch must match the one in makeCoilShape, or a mesh is drawn that was not sized.
int CStatD3DM02Coils::rendcoilRr(float x, float y, float z, float a, float b, float c, float d) {
  if (!m_pM3D) return 0;
  switch (m_iCoilShape) {
    case 0: m_basicShape.fs01Cube(x, y, z); break;
    case 1: m_basicShape.fs02Sphere(x, y, z); break;
    default: m_basicShape.fs03TorusRr(x, y, z, a, b, c, d); break;
  }
  return 1;
}

// The normal is used by shapes 0 and 1; shape 2 is oriented by the rotation alone.
int CStatD3DM02Coils::rendVctRrDir(float x, float y, float z, float a, float b, float c, float d, float nx, float ny,
                                   float nz) {
  if (!m_pM3D) return 0;
  switch (m_iDirShape) {
    case 0: m_basicShape.fs00LineCylindPOD_Rr(x, y, z, a, b, c, d, nx, ny, nz); break;
    case 1: m_basicShape.fs04ArrowPOD_Rr(x, y, z, a, b, c, d, nx, ny, nz); break;
    default: m_basicShape.fs00LineCylindPO_Rr(x, y, z, a, b, c, d); break;
  }
  return 1;
}

int CStatD3DM02Coils::rendMark(float x, float y, float z) {
  if (!m_pM3D) return 0;
  m_basicShape.fs06CrossLC(x, y, z);
  return 1;
}

int CStatD3DM02Coils::rendElt(float x, float y, float z) {
  if (!m_pM3D) return 0;
  if (m_iEltShape == 1)
    m_basicShape.fs02Sphere(x, y, z);
  else
    m_basicShape.fs01Cube(x, y, z);
  return 1;
}

// --- single sensors

int CStatD3DM02Coils::drawSnsCoils(CMEGSensorqv* sensor, int showDirection) {
  if (!sensor) return 0;
  const int count = m_iShowAllCoils ? sensor->getTotalCoils() : 1;
  // The 0 makes drawDewarSns stop its loop. When all coils are shown, a missing coil is only
  // skipped and the result is still 1.
  if (!m_iShowAllCoils && !sensor->getCoil(0)) return 0;
  for (int i = 0; i < count; ++i) {
    const CBscMagSnsqv* coil = sensor->getCoil(i);
    if (!coil) continue;
    double p[3] = {}, r[4] = {};
    coil->getCoilPositionD(p[0], p[1], p[2]);
    coil->getCoilAxisRotateRr(r[0], r[1], r[2], r[3]);
    const float x = float(p[0]), y = float(p[1]), z = float(p[2]);
    const float a = float(r[0]), b = float(r[1]), c = float(r[2]), d = float(r[3]);
    if (m_pM3D) rendcoilRr(x, y, z, a, b, c, d);
    if (showDirection) {
      double n[3] = {};
      coil->getNmlDirXYZ(n[0], n[1], n[2]);
      rendVctRrDir(x, y, z, a, b, c, d, float(n[0]), float(n[1]), float(n[2]));
    }
  }
  return 1;
}

int CStatD3DM02Coils::drawElectrode(CEEGelectrodeqv* electrode, int) {
  if (!electrode || !m_pM3D) return 0;
  double p[3] = {};
  electrode->getElectrodePositionD(p[0], p[1], p[2]);
  return rendElt(float(p[0]), float(p[1]), float(p[2]));
}

// Cycles cube, sphere, torus and back to cube; any other value also becomes cube. Only the number
// changes here, and the mesh follows when makeCoilShape next runs.
int CStatD3DM02Coils::toggleMegSnsShape() {
  m_iCoilShape = m_iCoilShape == 0 ? 1 : m_iCoilShape == 1 ? 2 : 0;
  return 1;
}

int CStatD3DM02Coils::toggleEegEltShape() {
  m_iEltShape = m_iEltShape == 1 ? 0 : 1;
  return 1;
}

// A dataset passed in becomes the control's bound one, with its current trial, and stays so after
// the drawing. The trial may still be null on true, so the callers test it themselves.
bool CStatD3DM02Coils::takeDataset(CMEGDataqv* dataset) {
  if (dataset) {
    m_pMEGData = dataset;
    m_pTrial = dataset->getTrialqv(-1);
  } else if (!updateMEGData()) {
    return false;
  }
  return m_pMEGData != nullptr;
}

// Whether batching is on is decided once, here, so the destructor ends exactly the batch that was
// begun even if the switch or the engine pointer changes during the drawing.
CStatD3DM02Coils::BatchScope::BatchScope(CStatD3DM02Coils& owner)
    : m_owner(owner), m_on(owner.m_iBatchSensors != 0 && owner.m_pM3D) {
  if (!m_on) return;
  m_owner.m_basicShape.m_pEngine = m_owner.m_pM3D;
  m_owner.m_basicShape.beginBatch();
}

// Ends the batch on every way out of the drawing, including the early returns.
CStatD3DM02Coils::BatchScope::~BatchScope() {
  if (m_on) m_owner.m_basicShape.endBatch();
}

// --- the arrays

int CStatD3DM03Sns::drawDewarSns(CMEGDataqv* dataset) {
  if (!takeDataset(dataset)) return 0;
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  if (!s.showMegSensors) return 1;
  CMDTrialqv* trial = m_pTrial;
  if (!trial) return 0;
  const BatchScope batch(*this);
  const float coilSize = float(s.coilSize);
  if (!makeCoilShape(coilSize) || !makeDirShape(float(s.dirLineSize), float(s.dirLineLength))) return 0;
  const int current = trial->getCurntChnlIndx();
  // The cross shares its mesh with the direction line, so it is sized and drawn after the
  // directions, once.
  bool mark = false;
  double markAt[3] = {};
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (!checkMegEegSensorVisibility(channel, i, m_iSnsType)) continue;
    // Must come before drawSnsCoils, because the coil and direction meshes carry the colour they
    // are drawn with.
    if (s.colourByValue) setChnlV2Material(m_pMEGData, trial, i);
    CMEGSensorqv* sensor = channel->getMEGSensorqv();
    if (!sensor) continue;
    if (!drawSnsCoils(sensor, s.showDirection)) break;
    // The mark goes to the first coil even when all coils are shown. Only the position is kept
    // here; the cross is drawn after the loop.
    if (i == current && m_iShowMegSelMark) {
      const CBscMagSnsqv* coil = sensor->getCoil(0);
      if (!coil) return 0;
      coil->getCoilPositionD(markAt[0], markAt[1], markAt[2]);
      mark = true;
    }
  }
  if (mark) {
    // The arms scale with the coil so that the mark stands out from it: a coil size of 5 gives a
    // length of 30.
    makeMarkShape(float(s.dirLineSize), coilSize * 6);
    rendMark(float(markAt[0]), float(markAt[1]), float(markAt[2]));
  }
  return 1;
}

int CStatD3DM03Sns::drawArayElt(CMEGDataqv* dataset) {
  if (!takeDataset(dataset)) return 0;
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  if (!s.showElectrodes) return 1;
  CMDTrialqv* trial = m_pTrial;
  if (!trial) return 0;
  const BatchScope batch(*this);
  makeEltShape(float(s.electrodeSize));
  const int current = trial->getCurntChnlIndx();
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    // The kind is fixed to EEG, so electrodes can be drawn along with the coils while the control
    // itself is set to MEG.
    if (!checkMegEegSensorVisibility(channel, i, 1)) continue;
    // Electrodes take the EEG scale and their own mesh, whatever kind the control shows.
    if (s.colourByValue) setChnlV2MaterialOfKind(m_pMEGData, i, 1);
    CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
    if (!electrode) continue;
    // drawElectrode returns 0 when there is no engine, so the walk ends at the first visible
    // electrode.
    if (!drawElectrode(electrode, 0)) break;
    if (i == current && m_iShowEegSelMark) {
      double p[3] = {};
      electrode->getElectrodePositionD(p[0], p[1], p[2]);
      rendMark(float(p[0]), float(p[1]), float(p[2]));
    }
  }
  return 1;
}

// --- SEEG

namespace {

// The probe material into the meshes a probe or its contacts are drawn with: the shapes draw
// with their own materials, not the engine's current one.
void giveMaterial(CShapeT& mesh, const CMMaterialqv& material) {
  mesh.material.m_mat = material.m_mat;
  mesh.fColor[0] = material.m_mat.Diffuse.x;
  mesh.fColor[1] = material.m_mat.Diffuse.y;
  mesh.fColor[2] = material.m_mat.Diffuse.z;
  mesh.fColor[3] = 1.0f;
}

}  // namespace

int CStatD3DM03SnsEegProbe::drawAraySeegProbes(CMEGDataqv* dataset) {
  if (!takeDataset(dataset)) return 0;
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  if (!s.showSeegProbes) return 1;
  CMDTrialqv* trial = m_pTrial;
  if (!trial) return 0;
  makeEltShape(float(s.electrodeSize));
  const int current = trial->getSeegProbeCrntID();
  for (int p = 0; p < trial->getTotalSeegProbe(); ++p) {
    CSeegProbeqv* probe = trial->getSeegProbe(p);
    if (!probe || !probe->visible) continue;
    // With probe colours off, the line and arrow keep whatever material an earlier drawing left in
    // them.
    if (s.probeColours) {
      // One material serves all probes and contacts and is overwritten for each, so it has to be
      // copied into the meshes before this probe is drawn.
      m_matProbe.initMaterialColorDAS(probe->probeColor);
      if (m_pM3D) m_pM3D->setMaterial(&m_matProbe);
      giveMaterial(m_basicShape.m_shape2PtLine, m_matProbe);
      giveMaterial(m_basicShape.m_shapeArrow, m_matProbe);
    }
    if (!drawSeegProbe(probe)) break;
    if (p == current && m_iShowEegSelMark && m_pM3D)
      rendMark(float(probe->basePoint[0]), float(probe->basePoint[1]), float(probe->basePoint[2]));
  }
  return 1;
}

int CStatD3DM03SnsEegProbe::drawSeegProbe(CSeegProbeqv* probe) {
  if (!probe) return 0;
  // Returns 1 and not 0, so the caller's loop goes on over the remaining probes.
  if (!m_pM3D) return 1;
  m_basicShape.m_pEngine = m_pM3D;
  const double* b = probe->basePoint;
  const double* t = probe->tipPoint;
  const double* e = probe->extendPoint;
  // The two-point line draws at its own diameter: the shaft size becomes it.
  m_basicShape.m_shape2PtLine.fLineDiameter = float(b[3]);
  // The shaft runs from base to tip and the arrow continues from tip to extension point. The
  // fourth value of the base and tip points is a size, not a coordinate: one for the shaft, the
  // other for the arrow.
  m_basicShape._b00drawLinePts(float(b[0]), float(b[1]), float(b[2]), float(t[0]), float(t[1]), float(t[2]),
                               float(b[3]));
  m_basicShape.bs04ArrowP2R(float(t[0]), float(t[1]), float(t[2]), float(e[0]), float(e[1]), float(e[2]),
                            float(t[3]));
  return 1;
}

int CStatD3DM03SnsEegProbe::drawAraySeegContact(CMEGDataqv* dataset) {
  if (!takeDataset(dataset)) return 0;
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  if (!s.showSeegContacts) return 1;
  CMDTrialqv* trial = m_pTrial;
  if (!trial) return 0;
  for (int p = 0; p < trial->getTotalSeegProbe(); ++p) {
    CSeegProbeqv* probe = trial->getSeegProbe(p);
    if (!probe || !probe->showContacts) continue;
    if (!m_pM3D) continue;
    m_basicShape.m_pEngine = m_pM3D;
    // Remade for each probe because each has its own contact size. Contacts are spheres whatever
    // the electrode shape, and this changes the sphere shared with electrodes and coils.
    m_basicShape.makeMSphere(float(probe->contactSize3D), 16, 16, nullptr);
    m_matProbe.initMaterialColorDAS(probe->contactColor);
    m_pM3D->setMaterial(&m_matProbe);
    giveMaterial(m_basicShape.m_shapeSphere, m_matProbe);
    for (int c = 0; c < probe->getContactCount(); ++c) {
      const SEEG_CONTACT* contact = probe->getContact(c);
      if (!contact) continue;
      m_basicShape.fs02Sphere(float(contact->pos[0]), float(contact->pos[1]), float(contact->pos[2]));
      // Each probe has its own current contact, so every probe with shown contacts can get a mark,
      // not just the trial's current probe.
      if (c == probe->crntContactIdx && m_iShowEegSelMark)
        rendMark(float(contact->pos[0]), float(contact->pos[1]), float(contact->pos[2]));
    }
  }
  return 1;
}
