// The light set: its defaults, the constant buffer at b2, the pair-1 pixel stage, the block
// layout read by introspection and the presets.
#include "render3d/d3d_11/MLight.h"

#include "render3d/d3d_11/D3dErrMsg.h"
#include "render3d/d3d_11/DlgLightSetup.h"
#include "render3d/d3d_11/MShader.h"

#include <algorithm>
#include <cstring>

using DirectX::XMFLOAT4;

namespace {
// The bind call passes this slot for both stages, so it must stay equal to the b2 register the
// shaders declare.
constexpr UINT kSlot = 2;
constexpr float kConeIn = 1.5707964f;   // pi/2
constexpr float kConeOut = 1.6707964f;  // pi/2 + 0.1

int clampIndex(int i) { return std::clamp(i, 0, 7); }

// v divided by the length of its x, y, z (w too).
XMFLOAT4 overXyzLength(const XMFLOAT4& v) {
  XMFLOAT4 out;
  DirectX::XMStoreFloat4(&out, DirectX::XMVector3Normalize(DirectX::XMLoadFloat4(&v)));
  return out;
}

// Sets the bytes [from, to) of the block to zero; the bounds are offsets into MeLIGHT.
void clearBytes(MeLIGHT& block, size_t from, size_t to) {
  // Writing raw bytes is allowed because MeLIGHT is trivially copyable, which the header asserts.
  std::memset(reinterpret_cast<unsigned char*>(&block) + from, 0, to - from);
}

constexpr size_t kLight0 = offsetof(MeLIGHT, meLit);
// Turns an offset inside MeLIGHT11 into one inside the whole block for light 0: Emissive, at 48 in
// the light, lies at 32 + 48 = 80.
constexpr size_t at0(size_t member) { return kLight0 + member; }

void setColours(MeLIGHT11& l, float ambient, float diffSpec, float emissive) {
  l.Ambient = {ambient, ambient, ambient, 1};
  l.Diffuse = {diffSpec, diffSpec, diffSpec, 1};
  l.Specular = {diffSpec, diffSpec, diffSpec, 1};
  l.Emissive = {emissive, emissive, emissive, 1};
}
}  // namespace

MeLIGHT defaultLightBlock() {
  MeLIGHT b{};
  b.globalAmbient = {0.5f, 0.5f, 0.5f, 1};
  b.eyePosition = {0, 0, -512, 1};
  // Fields not named here, such as the switch, type, range and attenuations, stay zero from the
  // value initialisation above, which is what makes the lights off and directional.
  for (MeLIGHT11& l : b.meLit) {
    setColours(l, 0.8f, 0.8f, 0.1f);
    l.Position = {0, 0, 0, 1};
    l.Direction = {0, 0, 1, 0};
    l.ConeInSpotLit = kConeIn;
    l.ConeOutSpotLit = kConeOut;
  }
  b.shadeType = 1;
  b.nSpeculType = 1;
  b.bSaturate = 1;
  return b;
}

// The default block must be in place before initLight runs, because that call sets only a few
// fields and relies on the rest being filled already.
CMLight::CMLight() : m_light(defaultLightBlock()) {
  for (int i = 0; i < 8; ++i) m_strLightName[i].Format(CString("Lighter%d"), i + 1);
  initLight();
}

// Not a full reset: colours other than light 0's ambient, positions, directions, types and
// attenuations keep what an earlier preset gave them.
int CMLight::initLight() {
  for (int i = 0; i < 8; ++i) {
    m_light.meLit[i].bOnOff = 0;
    m_strLightName[i].Format(CString("Light%d"), i + 1);
  }
  m_light.globalAmbient = {0.5f, 0.5f, 0.5f, 1};
  m_light.shadeType = 1;
  m_light.meLit[0].Ambient = {0, 0, 0, 1};
  m_nLightEdit = 0;
  m_light.meLit[0].bOnOff = 1;
  return 1;
}

MeLIGHT11* CMLight::getLight(int index) {
  // The clamp applies after the choice, so it also covers an m_nLightEdit outside the range; index
  // 12 gives light 7. The result is never null and points into m_light, so writes through it
  // change the block directly.
  return &m_light.meLit[clampIndex(index < 0 ? m_nLightEdit : index)];
}

const MeLIGHT11* CMLight::getLight(int index) const {
  return &m_light.meLit[clampIndex(index < 0 ? m_nLightEdit : index)];
}

int CMLight::zerolight() {
  // The 32 bytes ahead of the lights leave 112 for light 0, which ends just before its quadratic
  // attenuation. That field, the cones, type and switch survive, as do the other lights and the
  // shading settings.
  clearBytes(m_light, 0, 144);
  return 1;
}

int CMLight0Shade::constBufPxlShadMake() {
  // The buffer starts with the block as it is now; later changes to m_light reach the shaders only
  // through an update.
  m_hr = constbuf4shade::make(m_d3d, sizeof(MeLIGHT), &m_light, m_pConstBuf);
  return m_hr;
}

int CMLight0Shade::constBufPxlShadRendSet() {
  constbuf4shade::bind(m_d3d, kSlot, m_pConstBuf.Get());
  return m_hr;
}

int CMLight0Shade::constBufPxlShadUpdate() {
  constbuf4shade::update(m_d3d, m_pConstBuf.Get(), &m_light);
  return constBufPxlShadRendSet();
}

int CMLight0Shade::constBufPxlShadUpdateMap() {
  if (!m_d3d.context || !m_pConstBuf) return 1;
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // Discarding leaves the old contents undefined, so a successful map has to be followed by a copy
  // of the whole block.
  const HRESULT hr = m_d3d.context->Map(m_pConstBuf.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
  if (FAILED(hr)) {
    m_hr = hr;
    return 1;
  }
  std::memcpy(mapped.pData, &m_light, sizeof(MeLIGHT));
  m_d3d.context->Unmap(m_pConstBuf.Get(), 0);
  return constBufPxlShadRendSet();
}

int CMLight0Shade::link2shade(int bind) {
  if (!m_d3d.device) return 1;
  size_t size = 0;
  const void* code = CMShader::getPxlShadByteCodeSz(1, size);
  // Dropped before the new stage is made, so after a failure the object no longer holds the one
  // from an earlier call.
  m_pPxlShadLinked = nullptr;
  const HRESULT hr = m_d3d.device->CreatePixelShader(code, size, nullptr, m_pPxlShadLinked.GetAddressOf());
  if (FAILED(hr)) {
    CD3dErrMsg::errShaderOf(m_d3d.device, hr);
    m_hr = hr;
    return 1;
  }
  if (bind && m_d3d.context) m_d3d.context->PSSetShader(m_pPxlShadLinked.Get(), nullptr, 0);
  return 0;
}

int CMLight0Shade::reflect2Shade(int) {
  // Cleared ahead of every exit, so a failed call leaves an empty layout instead of an outdated
  // one.
  m_nReflectSize = 0;
  m_reflectMembers.clear();
  if (!m_d3d.device) return 1;
  size_t size = 0;
  const void* code = CMShader::getVtxShadByteCodeSz(1, size);
  D3D11GL_UNIFORM_BLOCK block;
  const HRESULT hr = D3D11GLReflectUniformBlock(m_d3d.device, code, size, false, "MeWorldViewProj", &block);
  if (FAILED(hr)) {
    m_hr = hr;
    return 1;
  }
  m_nReflectSize = block.size;
  for (UINT i = 0; i < block.memberCount; ++i) m_reflectMembers.emplace_back(block.members[i].name, block.members[i].offset);
  return 0;
}

// The base constructor has already run initLight, so the sun preset replaces the black ambient
// that light 0 got there with 0.5 grey.
CMLight2Set::CMLight2Set() { setSunLight(); }

int CMLight2Set::setSunLight() {
  MeLIGHT11& l = m_light.meLit[0];
  l.Type = 0;
  l.bOnOff = 1;
  setColours(l, 0.5f, 0.5f, 0.1f);
  l.Range = 2000;
  // The length is sqrt(0.01 + 0.81), about 0.906, so the stored vector is roughly (0, -0.110,
  // 0.994, 1.104).
  l.Direction = overXyzLength({0, -0.1f, 0.9f, 1});
  m_light.globalAmbient = {0.5f, 0.5f, 0.5f, 1};
  m_light.shadeType = 1;
  return 1;
}

int CMLight2Set::setWhiteDirectLight() {
  // This resets the shading settings too: shadeType, nSpeculType and bSaturate become 0, and all
  // eight lights go off.
  m_light = MeLIGHT{};
  MeLIGHT11& l = m_light.meLit[0];
  setColours(l, 0.5f, 0.5f, 0);
  // setColours leaves an alpha of 1 in the emissive colour; this makes all four components zero.
  l.Emissive = {};
  l.Direction = {0, 0, 1, 0};
  l.Range = 2000;
  l.ConstantAttenuation = 1;
  l.Type = 0;
  return 1;
}

int CMLight2Set::setWhitePointLight() {
  m_light = MeLIGHT{};
  MeLIGHT11& l = m_light.meLit[0];
  setColours(l, 0.5f, 0.5f, 0);
  l.Emissive = {};
  l.Type = 1;
  l.Position = {0, 0, -600, 0};
  l.Range = 1200;
  l.ConstantAttenuation = 0;
  l.LinearAttenuation = 0.125f;
  l.QuadraticAttenuation = 0.1f;
  return 1;
}

int CMLight2Set::setWhiteSpotLight() {
  clearBytes(m_light, 0, kLight0);
  clearBytes(m_light, at0(offsetof(MeLIGHT11, Emissive)), at0(offsetof(MeLIGHT11, Position)));
  // The three clears cover bytes 0 to 32, 80 to 96 and 160 to the end, which includes the other
  // seven lights and the shading settings. What they skip in light 0 is assigned below, so nothing
  // of its earlier state remains.
  clearBytes(m_light, at0(offsetof(MeLIGHT11, bOnOff)), sizeof(MeLIGHT));
  MeLIGHT11& l = m_light.meLit[0];
  l.Ambient = l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
  l.Type = 2;
  l.Position = {0, 0, 0, 1};
  l.Direction = {0, 0, 1, 1};
  l.Range = 1024;
  l.Falloff = 1;
  l.ConstantAttenuation = 0;
  l.LinearAttenuation = 0.125f;
  l.QuadraticAttenuation = 0;
  l.ConeInSpotLit = 0.3490658f;
  l.ConeOutSpotLit = 0.6981317f;
  return 1;
}

int CMLight2Set::setGrayDirectLight() {
  // Type and switch lie beyond the cleared bytes, so they have to be set explicitly below.
  zerolight();
  MeLIGHT11& l = m_light.meLit[0];
  l.Type = 0;
  l.bOnOff = 1;
  l.Ambient = l.Diffuse = l.Specular = {0.25f, 0.25f, 0.25f, 1};
  l.Direction = {0, 0, 1, 1};
  l.Range = 2048;
  return 1;
}

int CMLight2Set::setBulbLight() {
  MeLIGHT11& l = m_light.meLit[0];
  m_light.globalAmbient = {};
  m_light.eyePosition = {};
  // Quadratic attenuation and the cones are not touched here and carry over from the preset used
  // before.
  l.Ambient = l.Specular = l.Emissive = l.Direction = {};
  l.Range = l.Falloff = l.ConstantAttenuation = l.LinearAttenuation = 0;
  l.Type = 1;
  l.bOnOff = 1;
  l.Diffuse = {1, 1, 1, 1};
  l.Position = {0, 600, -600, 1};
  l.Range = 1200;
  l.ConstantAttenuation = 0.1f;
  return 1;
}

int CMLight2Set::setLightPosition(float x, float y, float z) {
  MeLIGHT11& l = m_light.meLit[0];
  l.Position.x = x;
  l.Position.y = y;
  l.Position.z = z;
  l.Type = 1;
  // The direction is the negated position over its length: a light at (0, 600, -800) gets (0,
  // -0.6, 0.8). The switch is left alone, so a light that was off stays off.
  l.Direction = overXyzLength({-x, -y, -z, 0});
  return 1;
}

int CMLight2Set::setSpotLight(const XMFLOAT4& position, const XMFLOAT4& direction) {
  clearBytes(m_light, 0, kLight0);
  clearBytes(m_light, at0(offsetof(MeLIGHT11, Ambient)), at0(offsetof(MeLIGHT11, Diffuse)));
  // This stops before the quadratic attenuation, so that value, the other seven lights and the
  // shading settings are kept, unlike in setWhiteSpotLight.
  clearBytes(m_light, at0(offsetof(MeLIGHT11, Specular)), at0(offsetof(MeLIGHT11, QuadraticAttenuation)));
  MeLIGHT11& l = m_light.meLit[0];
  l.Type = 2;
  l.bOnOff = 1;
  l.Diffuse = {1, 1, 1, 1};
  l.Position = position;
  // Stored as given, whereas setLightPro divides it by its length.
  l.Direction = direction;
  l.Range = 1;
  l.Falloff = 1;
  l.ConstantAttenuation = 1;
  l.ConeInSpotLit = 0.5f;
  l.ConeOutSpotLit = 1;
  return 1;
}

int CMLight2Set::setLightPro(int type, const XMFLOAT4& position, const XMFLOAT4& direction) {
  clearBytes(m_light, 0, kLight0);
  // Runs to the end of the block, so the other lights and the shading settings are zeroed as well,
  // and this happens before the type is checked.
  clearBytes(m_light, at0(offsetof(MeLIGHT11, Emissive)), sizeof(MeLIGHT));
  if (type < 0 || type > 2) return E_FAIL;
  MeLIGHT11& l = m_light.meLit[0];
  l.Ambient = {1, 1, 1, 1};
  l.Diffuse = {0.5f, 0.5f, 0.5f, 1};
  l.Specular = {0, 0, 0, 1};
  l.Direction = overXyzLength(direction);
  l.Position = position;
  if (type == 0) {
    l.Position = {0, 0, 0, 1};
  } else if (type == 1) {
    l.ConstantAttenuation = 1;
  } else {
    l.Range = 1;
    l.Falloff = 100;
    l.ConeInSpotLit = 0.3f;
    l.ConeOutSpotLit = 0.4f;
    l.QuadraticAttenuation = 1;
  }
  l.Type = type;
  l.bOnOff = 1;
  return 0;
}

int CMLight2Set::setGlobalAmbient(float r, float g, float b) {
  m_light.globalAmbient = {r, g, b, 1};
  return 0;
}

int CMLight2Set::setLightSunx(int i) {
  MeLIGHT11& l = m_light.meLit[clampIndex(i)];
  setColours(l, 0.8f, 0.5f, 0.1f);
  l.Position = {0, 0, -1024, 1};
  l.Direction = {0, 0, 1, 0};
  l.Range = l.Falloff = l.ConstantAttenuation = l.LinearAttenuation = l.QuadraticAttenuation = 0;
  l.ConeInSpotLit = l.ConeOutSpotLit = 0;
  l.Type = 0;
  l.bOnOff = 1;
  return 0;
}

int CMLight2Set::setWhiteDirectLightx(int i) {
  MeLIGHT11& l = m_light.meLit[clampIndex(i)];
  setColours(l, 0.8f, 0.5f, 0.1f);
  l.Position = {0, 0, 0, 1};
  // Set by component so that w keeps its value.
  l.Direction.x = 0;
  l.Direction.y = 0;
  l.Direction.z = 1;
  l.Range = l.Falloff = 0;
  l.ConstantAttenuation = 1;
  l.LinearAttenuation = l.QuadraticAttenuation = 0;
  l.ConeInSpotLit = kConeIn;
  l.ConeOutSpotLit = kConeOut;
  l.bOnOff = 0;
  return 0;
}

int CMLight2Set::setLightProx(int i, int type, float px, float py, float pz, float dx, float dy, float dz) {
  // Checked before any write, so a refused type leaves the light as it was.
  if (type < 0 || type > 2) return E_FAIL;
  MeLIGHT11& l = m_light.meLit[clampIndex(i)];
  setColours(l, 0.8f, 0.5f, 0.1f);
  l.Direction = overXyzLength({dx, dy, dz, 1});
  l.Range = l.Falloff = 0;
  l.Type = type;
  l.bOnOff = 1;
  l.ConeInSpotLit = kConeIn;
  l.ConeOutSpotLit = kConeOut;
  l.LinearAttenuation = l.QuadraticAttenuation = 0;
  if (type == 0) {
    l.Position = {0, 0, 0, 1};
    l.ConstantAttenuation = 0;
    return 0;
  }
  l.Position = {px, py, pz, 1};
  l.ConstantAttenuation = 1;
  // A point light keeps the zero linear and quadratic terms and default cones set above; only a
  // spot replaces them.
  if (type == 2) {
    l.LinearAttenuation = 0.4f;
    l.QuadraticAttenuation = 100;
    l.ConeInSpotLit = 0.5235988f;
    l.ConeOutSpotLit = 0.7853982f;
  }
  return 0;
}

int CMLightqv::setupLight(int index, ID3D11Device* device, CWnd* parent) {
  if (index >= 0) m_nLightEdit = clampIndex(index);
  // Needed also for a negative index, where the stored number is used as it stands and must be
  // valid before it indexes meLit.
  m_nLightEdit = clampIndex(m_nLightEdit);
  const int edited = m_nLightEdit;
  // The index and the entry are copied before the dialog opens, since it works on this object
  // directly; the restore then hits the same light even if m_nLightEdit has changed meanwhile.
  const MeLIGHT11 saved = m_light.meLit[edited];
  CDlgLightSetup dlg(parent);
  dlg.m_pLight = this;
  dlg.m_pDevice = device;
  dlg.m_pWndRedraw = parent;
  dlg.m_nLightIndex = m_nLightEdit;
  dlg.m_pCamera = m_pCamera;
  dlg.m_strTitle = "Setup light";
  if (dlg.DoModal() == IDOK) return 1;
  if (device) m_light.meLit[edited] = saved;
  return 0;
}
