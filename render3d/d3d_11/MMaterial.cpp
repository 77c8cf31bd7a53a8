// The material values, presets and dialogs' ownership; the archive record is in MMaterial9File.cpp.
#include "render3d/d3d_11/MMaterial.h"

#include "afxui/Wnd.h"
#include "render3d/d3d_11/DlgColorSet256.h"
#include "render3d/d3d_11/DlgM3DMaterialSetup.h"
#include "render3d/d3d_11/DlgMColor2Material.h"

#include <cstring>

using DirectX::XMFLOAT4;

namespace {

// The row number is the tissue type: setMaterial2Tissue and getBioMedTisName index the table
// directly, and the archive record stores that number. Moving a row would therefore give saved
// materials another tissue.
struct TissuePreset {
  const char* name;
  XMFLOAT4 ambient, diffuse, specular, emissive;
  float power;
};

constexpr XMFLOAT4 kRed9{0.9f, 0.2f, 0.2f, 1.0f};

// Types 0 to 11; 0 and 11 take the neutral preset (their colour entries are not used).
const TissuePreset kTissues[12] = {
    {"Raw", {}, {}, {}, {}, 0},
    {"Skin", {0.6f, 0.2f, 0.4f, 1}, {0.8f, 0.2f, 0.8f, 1}, {0.4f, 0, 0, 1}, {0.4f, 0, 0, 1}, 30},
    {"Bone", {0.5f, 0.3f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.6f, 0.3f, 0.1f, 1}, 110},
    {"Vessel", {0.9f, 0.2f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}, {0.9f, 0, 0, 1}, 100},
    {"Muscle", {0.6f, 0, 0, 1}, {0.6f, 0, 0, 1}, {0.4f, 0, 0, 1}, {0.4f, 0, 0, 1}, 40},
    {"Brain", {0.6f, 0.2f, 0.4f, 1}, {0.8f, 0.2f, 0.8f, 1}, {0.4f, 0, 0, 1}, {0.4f, 0, 0, 1}, 40},
    {"Tumor", {0.2f, 0.6f, 0.4f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.2f, 0.6f, 0.3f, 1}, 40},
    {"Heart", kRed9, kRed9, kRed9, kRed9, 60},
    {"Lung", kRed9, kRed9, kRed9, kRed9, 20},
    {"Liver", kRed9, kRed9, kRed9, kRed9, 20},
    {"Blood", kRed9, kRed9, kRed9, kRed9, 20},
    {"User Defined", {}, {}, {}, {}, 0},
};

// Both are without colour and differ only in alpha: initMaterialDAS and initMaterialDA take alpha
// 0, the neutral and ambient-only initialisers alpha 1.
constexpr XMFLOAT4 kNone{0, 0, 0, 0};
constexpr XMFLOAT4 kBlack{0, 0, 0, 1};

XMFLOAT4 rgb1(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Byte k (0 lowest) of a packed colour, divided by 256 as the initialisers do.
float byte256(DWORD packed, int k) { return static_cast<float>((packed >> (8 * k)) & 0xFFu) / 256.0f; }

// Dividing by 255 makes a full byte exactly 1.0, whereas byte256 turns 255 into 0.99609375, so the
// same colour gives slightly different values through the two helpers.
XMFLOAT4 unpack255(DirectX::PackedVector::XMCOLOR c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

// The bone preset comes last and replaces the four colours and the power, so a new material ends
// with power 110 and tissue type 2; the scalars after the power keep the zeros set here.
CMMaterial::CMMaterial() {
  m_mat.Emissive = {0.1f, 0.1f, 0.1f, 1.0f};
  m_mat.Ambient = {0.5f, 0.5f, 0.5f, 1.0f};
  m_mat.Diffuse = {1, 1, 1, 1};
  m_mat.Specular = {1, 1, 1, 1};
  m_mat.SpecularPower = 128;
  m_mat.nColorEnhance = 0;
  m_mat.bUseTexture = 0;
  m_mat.Padding = 0;
  // The values go in by position, so they depend on the member order of MCOLOR2MATERIAL.
  m_mapColor = {0, 0, 0, 1, 0, 0, 0, 1, 1};
  m_strName = "Tissue";
  setMaterial2Tissue(2);
}

// Members are copied by hand so that the buffer and device link can be left out. A new value
// member has to be added here too, or an assigned material keeps its old one; the defaulted copy
// constructor picks it up by itself.
CMMaterial& CMMaterial::operator=(const CMMaterial& other) {
  m_mat = other.m_mat;
  m_mapColor = other.m_mapColor;
  m_nSpecular = other.m_nSpecular;
  m_nReserved = other.m_nReserved;
  m_nTissueType = other.m_nTissueType;
  m_strName = other.m_strName;
  return *this;
}

// Only the four colours and the power change; the texture switch, the mapping record and the
// tissue type stay.
int CMMaterial::initMaterialDefault() {
  setDefaultAmbient();
  setDefaultDiffuse();
  setDefaultSpecular();
  setDefaultEmission();
  setDefaultShininess();
  return 1;
}

int CMMaterial::setDefaultAmbient() {
  m_mat.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
  return 1;
}

int CMMaterial::setDefaultDiffuse() {
  m_mat.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
  return 1;
}

int CMMaterial::setDefaultSpecular() {
  m_mat.Specular = kBlack;
  return 1;
}

int CMMaterial::setDefaultEmission() {
  m_mat.Emissive = kBlack;
  return 1;
}

int CMMaterial::setDefaultShininess() {
  m_mat.SpecularPower = 20;
  return 1;
}

// The alphas, the power and the texture and colour-enhance switches become 0 as well, so this is
// not the same as a black material with alpha 1.
int CMMaterial::zeroMaterial() {
  std::memset(&m_mat, 0, sizeof m_mat);
  return 1;
}

int CMMaterial::initMaterialDAS(float r, float g, float b) {
  m_mat.Ambient = m_mat.Diffuse = m_mat.Specular = rgb1(r, g, b);
  m_mat.Emissive = kNone;
  m_mat.SpecularPower = 20;
  m_mat.nColorEnhance = 0;
  m_mat.bUseTexture = 0;
  m_mat.Padding = 0;
  return 1;
}

// Specular is cleared after the call because initMaterialDAS sets it to the given colour.
int CMMaterial::initMaterialDA(float r, float g, float b) {
  initMaterialDAS(r, g, b);
  m_mat.Specular = kNone;
  return 1;
}

// A COLORREF has red in its lowest byte: RGB(255, 128, 0) is 0x000080FF and gives 0.996, 0.5, 0.
int CMMaterial::initMaterialColorDAS(const COLORREF& colour) {
  return initMaterialDAS(byte256(colour, 0), byte256(colour, 1), byte256(colour, 2));
}

// Packed ARGB has blue lowest, so the byte order is the reverse of a COLORREF: 0xFF804000 gives
// red 0.5, green 0.25, blue 0. The alpha byte is ignored; the material gets alpha 1.
int CMMaterial::initMaterialD3DColorDAS(const DWORD& argb) {
  return initMaterialDAS(byte256(argb, 2), byte256(argb, 1), byte256(argb, 0));
}

int CMMaterial::initMaterialVrgbDAS(const DirectX::XMVECTORF32& rgb) {
  return initMaterialDAS(rgb.f[0], rgb.f[1], rgb.f[2]);
}

int CMMaterial::initMaterialD3DColorAmb(const DWORD& argb) {
  m_mat.Ambient = rgb1(byte256(argb, 2), byte256(argb, 1), byte256(argb, 0));
  m_mat.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
  m_mat.Specular = m_mat.Emissive = kBlack;
  m_mat.SpecularPower = 40;
  return 1;
}

int CMMaterial::initMaterialVrgbAmb(const DirectX::XMVECTORF32& rgb) {
  m_mat.Ambient = rgb1(rgb.f[0], rgb.f[1], rgb.f[2]);
  m_mat.Diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
  m_mat.Specular = m_mat.Emissive = kBlack;
  m_mat.SpecularPower = 40;
  return 1;
}

// Reads three floats without a null check, so the pointer must be valid.
int CMMaterial::initMaterialDASv(const float* rgb) {
  m_mat.Ambient = m_mat.Diffuse = m_mat.Specular = rgb1(rgb[0], rgb[1], rgb[2]);
  return 1;
}

int CMMaterial::initMaterialX(DirectX::PackedVector::XMCOLOR ambient, DirectX::PackedVector::XMCOLOR diffuse,
                              DirectX::PackedVector::XMCOLOR specular, DirectX::PackedVector::XMCOLOR emissive,
                              float power) {
  m_mat.Ambient = unpack255(ambient);
  m_mat.Diffuse = unpack255(diffuse);
  m_mat.Specular = unpack255(specular);
  m_mat.Emissive = unpack255(emissive);
  m_mat.SpecularPower = power;
  return 0;
}

// The factor scales r, g and b but not alpha, and nothing is clamped: factor 0.5 with (0.8, 0.4,
// 0.2, 1) gives (0.4, 0.2, 0.1, 1). With the constructor's mapping record only the emissive colour
// follows.
int CMMaterial::mapFrgba2Material(float r, float g, float b, float a) {
  auto map = [&](int on, float factor, XMFLOAT4& field) {
    if (on) field = {factor * r, factor * g, factor * b, a};
  };
  map(m_mapColor.bMap2Ambient, m_mapColor.fAmbient, m_mat.Ambient);
  map(m_mapColor.bMap2Diffuse, m_mapColor.fDiffuse, m_mat.Diffuse);
  map(m_mapColor.bMap2Emissive, m_mapColor.fEmissive, m_mat.Emissive);
  map(m_mapColor.bMap2Specular, m_mapColor.fSpecular, m_mat.Specular);
  return 1;
}

// An opaque alpha byte of 255 arrives as 0.996, not 1, because alpha is divided by 256 like the
// other bytes.
int CMMaterial::mapD3DColor2Material(DWORD argb) {
  return mapFrgba2Material(byte256(argb, 2), byte256(argb, 1), byte256(argb, 0), byte256(argb, 3));
}

int CMMaterial::mapD3DColor2MaterialXmv(DirectX::FXMVECTOR rgba) {
  return mapFrgba2Material(rgba.vector4_f32[0], rgba.vector4_f32[1], rgba.vector4_f32[2], rgba.vector4_f32[3]);
}

// The preset overwrites SpecularPower, which is why CMMaterial9File::serialize calls this first
// and puts the stored power back afterwards.
int CMMaterial::setMaterial2Tissue(int type) {
  if (type < 1 || type > 10) {
    initMaterialDefault();
    return 1;
  }
  const TissuePreset& t = kTissues[type];
  m_mat.Ambient = t.ambient;
  m_mat.Diffuse = t.diffuse;
  m_mat.Specular = t.specular;
  m_mat.Emissive = t.emissive;
  m_mat.SpecularPower = t.power;
  m_nTissueType = type;
  return 1;
}

// The range is wider than that of the presets: 0 and 11 have names although setMaterial2Tissue
// gives them the neutral colours.
CString CMMaterial::getBioMedTisName(int type) {
  if (type < 0 || type > 11) return CString("Unknown");
  return CString(kTissues[type].name);
}

namespace {

// Writes the CPU block only, leaving nColorEnhance alone; constBufPxlShadUpdate has to run before
// the GPU buffer shows the change.
void setColours(MeMaterial4CB& m, XMFLOAT4 colour, XMFLOAT4 emissive, float power) {
  m.Ambient = m.Diffuse = m.Specular = colour;
  m.Emissive = emissive;
  m.SpecularPower = power;
  m.bUseTexture = 0;
}

}  // namespace

int CMMaterial02Set::setRed(float power) {
  setColours(m_mat, {1, 0, 0, 1}, {0.1f, 0, 0, 1}, power);
  return 0;
}

int CMMaterial02Set::setGreen(float power) {
  setColours(m_mat, {0, 1, 0, 1}, {0, 0.1f, 0, 1}, power);
  return 0;
}

int CMMaterial02Set::setBlue(float power) {
  setColours(m_mat, {0, 0, 1, 1}, {0, 0, 0.5f, 1}, power);
  return 0;
}

CMMaterial3setup::CMMaterial3setup() = default;

// The dialog slots are left empty, since a unique_ptr cannot be copied. The class has no move
// constructor, so a std::vector that grows also copies its materials this way, and the dialogs of
// the old elements are destroyed with them.
CMMaterial3setup::CMMaterial3setup(const CMMaterial3setup& other) : CMMaterial02Set(other) {}

// Dialogs already made stay valid, because they point at members of this object and its address
// does not change.
CMMaterial3setup& CMMaterial3setup::operator=(const CMMaterial3setup& other) {
  CMMaterial02Set::operator=(other);
  return *this;
}

// Defined here because deleting through unique_ptr<CWnd> needs the complete CWnd, which the header
// only declares.
CMMaterial3setup::~CMMaterial3setup() = default;

namespace {

// The dialog a slot holds, made (as an object) on first use.
template <class Dlg>
Dlg& dialogIn(std::unique_ptr<CWnd>& slot) {
  // The cast is unchecked, so a slot must be used with the same dialog class every time.
  if (!slot) slot = std::make_unique<Dlg>();
  return static_cast<Dlg&>(*slot);
}

// Makes the window when it does not exist yet (its OnInitDialog loads the targets set before),
// else reloads the controls; then shows it in front.
template <class Dlg>
void showModeless(Dlg& dlg) {
  // The dialog object outlives its window: if the window has been destroyed, the handle is null
  // and Create makes it again on the same object.
  if (!dlg.GetSafeHwnd()) dlg.Create(Dlg::IDD, nullptr);
  else dlg.resetControls();
  dlg.ShowWindow(SW_SHOW);
  dlg.SetForegroundWindow();
}

}  // namespace

// A null parent keeps the window given earlier. The dialog receives a pointer into this material,
// so the material must not move in memory while the dialog is in use.
int CMMaterial3setup::setMaterialColour(std::unique_ptr<CWnd>& slot, XMFLOAT4& colour, const char* title,
                                        CWnd* parent) {
  if (parent) m_pParentWnd = parent;
  auto& dlg = dialogIn<CDlgColorSet256>(slot);
  dlg.m_pfColor = &colour.x;
  dlg.m_pWndRedraw = m_pParentWnd;
  dlg.m_strTitle = title;
  // An existing window needs the new title now; for one still to be created, m_strTitle is set
  // before showModeless calls Create.
  if (dlg.GetSafeHwnd()) dlg.SetWindowText(dlg.m_strTitle);
  showModeless(dlg);
  return 1;
}

// Each colour has its own slot, so the four editors can be open side by side.
int CMMaterial3setup::setMaterialAmbient(CWnd* parent) {
  return setMaterialColour(m_pDlgAmbient, m_mat.Ambient, "Set ambient: red, green and blue", parent);
}

int CMMaterial3setup::setMaterialDiffuse(CWnd* parent) {
  return setMaterialColour(m_pDlgDiffuse, m_mat.Diffuse, "Set Diffusive: red, green and blue", parent);
}

int CMMaterial3setup::setMaterialSpecular(CWnd* parent) {
  return setMaterialColour(m_pDlgSpecular, m_mat.Specular, "Set specular: red, green and blue", parent);
}

int CMMaterial3setup::setMaterialEmission(CWnd* parent) {
  return setMaterialColour(m_pDlgEmissive, m_mat.Emissive, "Set emissive: red, green and blue", parent);
}

// The dialog works on this material itself, not on a copy, and gets the same window both for
// repainting and as its parent.
int CMMaterial3setup::setUpMaterial(CWnd* parent) {
  if (parent) m_pParentWnd = parent;
  auto& dlg = dialogIn<CDlgM3DMaterialSetup>(m_pDlgMaterialSetup);
  dlg.m_pMaterial = this;
  dlg.m_pWndRedraw = m_pParentWnd;
  dlg.m_pWndParent = m_pParentWnd;
  showModeless(dlg);
  return 1;
}

// The dialog gets the record that mapFrgba2Material reads at each call.
int CMMaterial3setup::setupMColor2Material(CWnd* parent) {
  if (parent) m_pParentWnd = parent;
  auto& dlg = dialogIn<CDlgMColor2Material>(m_pDlgColor2Material);
  dlg.m_pMapColor = &m_mapColor;
  dlg.m_pWndRedraw = m_pParentWnd;
  showModeless(dlg);
  return 1;
}

namespace {
// Must agree with the register of the material block in the shaders, b1.
constexpr UINT kMaterialSlot = 1;
}

// Needs m_d3d set first, as CMMesh08Rend::makeContent does. Direct3D wants constant buffer sizes
// in multiples of 16 bytes; the 80-byte block is five of them, so a new field must keep to that.
int CMMaterial01Shade::ConstBufPxlShadMake() {
  m_hr = constbuf4shade::make(m_d3d, sizeof(MeMaterial4CB), &m_mat, m_pConstBuf);
  return m_hr;
}

int CMMaterial01Shade::constBufPxlShadRenderSet() {
  constbuf4shade::bind(m_d3d, kMaterialSlot, m_pConstBuf.Get());
  return 0;
}

// The switch is set before the copy so that the upload carries it. With bind 0 only the contents
// change, which is enough while the buffer is still bound to its slot.
int CMMaterial01Shade::constBufPxlShadUpdate(int useTexture, int bind) {
  m_mat.bUseTexture = useTexture;
  constbuf4shade::update(m_d3d, m_pConstBuf.Get(), &m_mat);
  if (bind) constBufPxlShadRenderSet();
  return 0;
}
