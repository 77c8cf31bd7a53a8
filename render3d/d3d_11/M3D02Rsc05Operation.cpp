// The engine's render-state switches, light block, current material and vertex-colour source.
#include "render3d/d3d_11/M3D02Rsc05Operation.h"

#include "render3d/d3d_11/DlgColorSet256.h"
#include "render3d/d3d_11/DlgLightSetup.h"

#include <algorithm>

using namespace DirectX;
using DirectX::PackedVector::XMCOLOR;

namespace {

// The light markers: cones of this diameter and twice its height, spheres of this diameter.
constexpr float kLightMarkerSize = 20.0f;

// The packed order is alpha, red, green, blue from the top byte down, while the result is red
// first. 0xFF804000 gives red 128/255 = 0.502, green 64/255 = 0.251, blue 0 and alpha 1.
XMFLOAT4 unpack255(uint32_t argb) {
  return XMFLOAT4(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                  float((argb >> 24) & 0xFF) / 255.0f);
}

}  // namespace

// ---- CM3D02Rsc05Operation -------------------------------------------------------------------------

int CM3D02Rsc05Operation::setMRenderState() {
  // Touches the light block only; no device state is set here.
  eyeFollowsCamera();
  return 0;
}

int CM3D02Rsc05Operation::toggleCullMode() {
  // The last branch takes back and any unknown value to none, so a stray value rejoins the cycle.
  m_iCullMode = m_iCullMode == D3D11_CULL_NONE ? D3D11_CULL_FRONT
                : m_iCullMode == D3D11_CULL_FRONT ? D3D11_CULL_BACK
                                                  : D3D11_CULL_NONE;
  // Direct3D 11 state objects cannot be changed once made, so a new mode needs a new object.
  return createSetRasterizerState();
}

int CM3D02Rsc05Operation::toggleFillMode() {
  m_iFillMode = m_iFillMode == D3D11_FILL_SOLID ? D3D11_FILL_WIREFRAME : D3D11_FILL_SOLID;
  return createSetRasterizerState();
}

// ---- CM3D02Rsc06Light -----------------------------------------------------------------------------

int CM3D02Rsc06Light::updateConstBufLight() {
  // The eye is written before the upload; in the other order the shaders would see the eye of the
  // previous update.
  eyeFollowsCamera();
  linkMembers();
  m_light.constBufPxlShadUpdate();
  return 0;
}

int CM3D02Rsc06Light::setLight(const M3DLIGHT11* light) {
  if (!light) return 0;
  // The clamp keeps the write inside the eight slots: index -1 writes slot 0 and index 9 writes
  // slot 7. The buffer does not change until the block is uploaded.
  m_light.m_light.meLit[std::clamp(m_light.m_nLightEdit, 0, 7)] = *light;
  return 0;
}

int CM3D02Rsc06Light::initRS_GAmbientLight(XMCOLOR colour) {
  m_light.m_light.globalAmbient = unpack255(colour.c);
  return 0;
}

int CM3D02Rsc06Light::setRS_GAmbientLight(unsigned long colour) {
  m_light.m_light.globalAmbient = unpack255(uint32_t(colour));
  return 0;
}

int CM3D02Rsc06Light::setRS_GAmbientLightP(const unsigned long* colour) {
  if (colour) setRS_GAmbientLight(*colour);
  return 0;
}

int CM3D02Rsc06Light::setupRS_GAmbientLightW(CWnd* parent) {
  XMFLOAT4& ambient = m_light.m_light.globalAmbient;
  // The dialog gets a pointer to the live ambient value, so a copy is needed to undo its edits.
  const XMFLOAT4 saved = ambient;
  CDlgColorSet256 dialog(parent);
  // Passes the address of the first of four adjacent floats, x to w, as a colour array.
  dialog.m_pfColor = &ambient.x;
  dialog.m_pWndRedraw = parent ? parent : m_pWnd;
  // Closing the dialog in any way other than OK counts as Cancel.
  if (dialog.DoModal() != IDOK) ambient = saved;
  return 0;
}

int CM3D02Rsc06Light::setupLightParam(CWnd* parent) {
  // Copies the light block alone. The lighting switch and the edited light index lie outside it in
  // m_light and are not put back on Cancel.
  const MeLIGHT saved = m_light.m_light;
  linkMembers();
  CWnd* owner = parent ? parent : m_pWnd;
  CDlgLightSetup dialog(owner);
  dialog.m_pLight = &m_light;
  dialog.m_pDevice = m_pd3dDevice.Get();
  dialog.m_pWndRedraw = owner;
  dialog.m_nLightIndex = m_light.m_nLightEdit;
  dialog.m_pCamera = &camera();
  dialog.m_strTitle = "Setup lights";
  if (dialog.DoModal() != IDOK) m_light.m_light = saved;
  return 0;
}

int CM3D02Rsc06Light::switchRS_Lighting() {
  linkMembers();
  m_light.m_nLighting = !m_light.m_nLighting;
  return 0;
}

int CM3D02Rsc06Light::makeConstBufLight() {
  linkMembers();
  return m_light.constBufPxlShadMake();
}

int CM3D02Rsc06Light::setConstBufLight() {
  linkMembers();
  return m_light.constBufPxlShadRendSet();
}

int CM3D02Rsc06Light::makeLightObjects() {
  CShapeTqvLighters& markers = *m_lighters;
  // The cone and sphere are built only on first use, after a change of device or when a mesh is
  // missing; otherwise they are reused.
  if (!madeHere(markers) || !markers.meshCone || !markers.meshSphere) {
    // The shape gets its engine, light and camera pointers before any content is made for it.
    bindShape(markers);
    markers.LoadContent(0, -1);
    markers.mkCone(kLightMarkerSize, 2.0f * kLightMarkerSize);
    markers.mkSphere(kLightMarkerSize);
  }
  // Runs on every call, even with reused meshes, so the markers follow the current light set.
  markers.makeLighter8(m_light);
  return m_hr;
}

// ---- CM3D02Rsc06Materials -------------------------------------------------------------------------

int CM3D02Rsc06Materials::setMaterial(const CMMaterialqv* material) {
  if (!material) return 0;
  m_material = *material;  // the values; the engine's material keeps its buffer, engine and dialogs
  return 0;
}

int CM3D02Rsc06Materials::setRSspecularColor1LightMaterial(XMCOLOR colour) {
  // Both switches go on so that the new specular colour can take part in shading. Of the lights,
  // only light 0 is changed, and nothing is uploaded here.
  m_light.m_nLighting = 1;
  m_material.m_nSpecular = 1;
  const XMFLOAT4 c = unpack255(colour.c);
  m_light.m_light.meLit[0].Specular = c;
  m_material.m_mat.Specular = c;
  return 1;
}

int CM3D02Rsc06Materials::mapFrgba2Material(float r, float g, float b, float a) {
  return m_material.mapFrgba2Material(r, g, b, a);
}

int CM3D02Rsc06Materials::switchRSspecular2LightMaterial() {
  // This is the engine's own switch, separate from the material's m_nSpecular. Turning it off
  // leaves lighting as it is.
  m_iSpecular = !m_iSpecular;
  if (m_iSpecular) m_light.m_nLighting = 1;
  return 0;
}

int CM3D02Rsc06Materials::setupMaterial3DAxies() {
  m_material.setUpMaterial(m_pWnd);
  return 0;
}

int CM3D02Rsc06Materials::materialShadeMake(int bind) {
  linkMembers();
  // The buffer has to exist before the next call can fill it.
  m_material.ConstBufPxlShadMake();
  m_material.constBufPxlShadUpdate(0, bind);
  return 0;
}

int CM3D02Rsc06Materials::materialShadeUpdate(int, int bind) {
  linkMembers();
  // Uses the buffer from materialShadeMake, so that call comes first. The first argument is
  // ignored.
  m_material.constBufPxlShadUpdate(0, bind);
  return 0;
}

// ---- CM3D02Rsc07aOutputMerg -----------------------------------------------------------------------

int CM3D02Rsc07aOutputMerg::setOutmergVtxColor1(int mode, int make) {
  linkMembers();
  return m_outputMerg.setVertexColor1SrcMode(mode, make);
}
