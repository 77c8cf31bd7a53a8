// The selection box and sphere made from a 3D selection or six bounds.
#include "render3d/common_3d_render_d3d/ShowD3DSelect.h"

#include "render3d/d3d_11/M3Dqv.h"
#include "ui/3DSelect.h"

using namespace DirectX;

// Turns a 3D selection or six bounds into a box or a sphere in the engine's scene. The selection
// and engine last given stay stored, so later calls may pass null for them. The box goes through
// the inherited selector: bind, set the extents, make, load, and for drawSelect also render. The
// sphere is a separate shape in m_pSphere that is only built and placed here, and it is reused
// while its size and device hold.
CShowD3DSelect::CShowD3DSelect() {
  material.initMaterialDAS(0.6f, 0.6f, 0.6f);
  // Set after initMaterialDAS, which leaves a power of 20.
  material.m_mat.SpecularPower = 90;
}

CShowD3DSelect::~CShowD3DSelect() { resetMtxRTS(); }

int CShowD3DSelect::initMaterialColorRef(COLORREF colour) {
  // The box colour too: loading the content makes the material from it.
  return initMaterialColorDAS(colour);
}

int CShowD3DSelect::initMaterialColorD3D(DWORD argb) {
  // COLORREF keeps red in the low byte, so the channels are reordered and alpha is dropped:
  // 0xFF204060 becomes 0x00604020.
  const COLORREF colour = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  return initMaterialColorDAS(colour);
}

int CShowD3DSelect::releaseAll() {
  resetMtxRTS();
  return 1;
}

bool CShowD3DSelect::takeSelection(C3DSelectqv* select, CM3Dqv* engine) {
  if (select) m_p3DSelect = select;
  // A selection that is not shown has already been stored by now, but the engine given with it is
  // not.
  if (!m_p3DSelect || !m_p3DSelect->m_bShown) return false;
  if (engine) m_pM3Dqv = engine;
  return m_pM3Dqv != nullptr;
}

bool CShowD3DSelect::takeBounds(int count, const double* bounds, CM3Dqv* engine) {
  if (!bounds || count < 6) return false;
  if (engine) m_pM3Dqv = engine;
  return m_pM3Dqv != nullptr;
}

void CShowD3DSelect::selectionBounds(double out[6]) const {
  const C3DSelectqv& s = *m_p3DSelect;
  const double centre[3] = {double(s.m_nLocX), double(s.m_nLocY), double(s.m_nLocZ)};
  const double size[3] = {double(s.m_nSizeX), double(s.m_nSizeY), double(s.m_nSizeZ)};
  const double res[3] = {s.m_dResX, s.m_dResY, s.m_dResZ};
  for (int k = 0; k < 3; ++k) {
    // Halved as double so odd sizes keep their half voxel: centre 10, size 5 and resolution 2 give
    // 15 and 25.
    out[2 * k] = (centre[k] - size[k] / 2) * res[k];
    out[2 * k + 1] = (centre[k] + size[k] / 2) * res[k];
  }
}

void CShowD3DSelect::bindSelector() {
  engine = m_pM3Dqv;
  // Light and camera point into the engine, so later changes there are seen without binding again,
  // and the engine must outlive their use.
  light = &m_pM3Dqv->m_light;
  camera = &m_pM3Dqv->m_worldViewProj;
}

// --- the box

int CShowD3DSelect01Rect::makeBox(const double b[6]) {
  bindSelector();
  setSelectXYZ(b[0], b[1], b[2], b[3], b[4], b[5]);
  makeSelect();
  return loadContent();
}

int CShowD3DSelect01Rect::drawSelect(C3DSelectqv* select, CM3Dqv* engine) {
  if (!takeSelection(select, engine)) return 0;
  double bounds[6];
  selectionBounds(bounds);
  makeBox(bounds);
  return onRender();
}

int CShowD3DSelect01Rect::drawSelectROI(int count, double* bounds, CM3Dqv* engine) {
  if (!takeBounds(count, bounds, engine)) return 0;
  return makeBox(bounds);
}

// --- the sphere

int CShowD3DSelect01Sphere::makeSphere(const double b[6]) {
  engine = m_pM3Dqv;
  const float centre[3] = {float((b[0] + b[1]) / 2), float((b[2] + b[3]) / 2), float((b[4] + b[5]) / 2)};
  // Half the mean extent: bounds of 0 to 60 on each axis give 180 / 6 = 30.
  const float diameter = float(((b[1] - b[0]) + (b[3] - b[2]) + (b[5] - b[4])) / 6);
  CShapeTqv* old = m_pSphere.get();
  // The centre is left out on purpose of this test, as moving the sphere needs only a new
  // translation. Comparing deviceMade with the engine's present device forces a new mesh when the
  // same engine has changed its device.
  const bool keep = old && old->engine == m_pM3Dqv && old->deviceMade &&
                    old->deviceMade == m_pM3Dqv->m_pd3dDevice.Get() && old->meshSphere &&
                    m_sphereDiameter == diameter;
  if (!keep) {
    auto sphere = std::make_unique<CShapeTqv>();
    sphere->engine = m_pM3Dqv;
    sphere->camera = &m_pM3Dqv->m_worldViewProj;
    sphere->light = &m_pM3Dqv->m_light;
    sphere->LoadContent(0, kShapeNone);
    sphere->mkSphere(diameter);
    // The previous sphere is destroyed here, so a raw pointer taken from m_pSphere earlier must be
    // fetched again.
    m_pSphere = std::move(sphere);
    m_sphereDiameter = diameter;
  }
  // Placed by its own translation, so the rest of the frame keeps the engine's world.
  m_pSphere->resetMtxRTS();
  m_pSphere->mtxTranslate = XMMatrixTranslation(centre[0], centre[1], centre[2]);
  return 1;
}

int CShowD3DSelect01Sphere::drawSelectSphere(C3DSelectqv* select, CM3Dqv* engine) {
  if (!takeSelection(select, engine)) return 0;
  double bounds[6];
  selectionBounds(bounds);
  return makeSphere(bounds);
}

int CShowD3DSelect01Sphere::drawSelectROISphere(int count, double* bounds, CM3Dqv* engine) {
  if (!takeBounds(count, bounds, engine)) return 0;
  return makeSphere(bounds);
}
