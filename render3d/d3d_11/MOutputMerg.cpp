// The colour-source buffer at b3, the colour-source choices, the blend state and the archive.
#include "render3d/d3d_11/MOutputMerg.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "render3d/d3d_11/DlgMColor4Vertex.h"

namespace {
constexpr UINT kSlot = 3;
}

// The result of the creation stays in m_hr. The bind and update methods below return that stored
// value and put nothing of their own into it, so a 0 from them speaks only of the last operation
// that wrote m_hr.
int CMOutputMerg00Shade::cbOsColorSrcShadMake() {
  m_hr = constbuf4shade::make(m_d3d, sizeof(CB4COLORSRC_OUTMERGE), &m_colorSrc, m_pCbColorSrc);
  return m_hr;
}

int CMOutputMerg00Shade::cbOsColorSrcShadRendSet() {
  constbuf4shade::bind(m_d3d, kSlot, m_pCbColorSrc.Get());
  return m_hr;
}

// The shaders read a copy of the record, so a change to m_colorSrc reaches them only after this
// runs. With `bind` 0 the contents are refreshed and the slots are left as they are.
int CMOutputMerg00Shade::cbOsColorSrcShadUpdate(int bind) {
  constbuf4shade::update(m_d3d, m_pCbColorSrc.Get(), &m_colorSrc);
  if (bind) cbOsColorSrcShadRendSet();
  return m_hr;
}

// The colour-source choices.

namespace {

// One bit for each material component, so that a table entry can name several at once.
enum : unsigned { kDi = 1, kSp = 2, kAm = 4, kEm = 8 };

// The components each source mode names.
constexpr unsigned kModeParts[15] = {
    kDi,       kSp,       kAm,             kEm,             kDi | kAm,       kDi | kSp, kDi | kEm,
    kSp | kAm, kSp | kEm, kAm | kEm,       kDi | kSp | kAm, kDi | kSp | kEm, kSp | kAm | kEm,
    kDi | kAm | kEm, kDi | kSp | kAm | kEm,
};

// nUseColorVtx, diffuse, specular, ambient, emissive for colours 0 to 3.
using Sources = int[4][5];
// Row 3 takes diffuse from vertex colour 1 and specular from vertex colour 2, while ambient and
// emissive stay with the material. Row 2 has no first colour to read, so only specular leaves the
// material.
constexpr Sources kStd = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 0, 2, 0, 0}, {1, 1, 2, 0, 0}};
constexpr Sources kMri1 = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}};
// Unlike kMri1, row 2 reads vertex colour 2 for all four components, and row 3 takes specular from
// it.
constexpr Sources kMri2 = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 2, 2, 2, 2}, {1, 1, 2, 1, 1}};

// The padding ints of the record are left alone. The array reference fixes the length at five, so
// a table row and a braced list both fit.
void setFive(CB4COLORSRC_OUTMERGE& r, const int (&v)[5]) {
  r.nUseColorVtx = v[0];
  r.nColorSrcDiffuse = v[1];
  r.nColorSrcSpecular = v[2];
  r.nColorSrcAmbient = v[3];
  r.nColorSrcEmissive = v[4];
}

// The test keeps the index inside the four rows. A larger count leaves the record as it was, but
// the callers still go on to apply it.
void chooseFor(CB4COLORSRC_OUTMERGE& r, const Sources& table, unsigned long colours) {
  if (colours <= 3) setFive(r, table[colours]);
}

// The same five values as row 3 of kStd, with the padding zeroed.
constexpr CB4COLORSRC_OUTMERGE kDefaultSources{1, 1, 2, 0, 0, {0, 0, 0}};

}  // namespace

// Record and backup start equal, so a restore before the first backup gives these defaults and not
// a zeroed record.
CMOutputMerg01Setting::CMOutputMerg01Setting() {
  m_colorSrc = kDefaultSources;
  m_colorSrcBackup = kDefaultSources;
}

// The buffer has to exist before it can be filled and bound, hence this order. The return value is
// 1 even when the creation fails; the failure shows only in m_hr. With `make` 0 the GPU keeps its
// earlier contents until a later update.
int CMOutputMerg01Setting::apply(int make) {
  if (make) {
    cbOsColorSrcShadMake();
    cbOsColorSrcShadUpdate(1);
  }
  return 1;
}

// This overwrites an earlier backup, so the next backupRndStateReturn comes back to this choice.
// The backup count does not change.
int CMOutputMerg01Setting::setV1dfsV2spcMambEms() {
  setFive(m_colorSrc, {1, 1, 2, 0, 0});
  m_colorSrcBackup = m_colorSrc;
  m_nVtxColor2SrcModeBackup = m_nVtxColor2SrcMode;
  return 1;
}

// -1 lies outside the modes 0 to 14 and so marks that no mode is chosen.
int CMOutputMerg01Setting::setMat2disableVtxColor(int make) {
  setFive(m_colorSrc, {0, 0, 0, 0, 0});
  m_nVtxColor1SrcMode = -1;
  m_nVtxColor2SrcMode = -1;
  return apply(make);
}

int CMOutputMerg01Setting::setVtxcolor4FVFstd(unsigned long colours, int make) {
  chooseFor(m_colorSrc, kStd, colours);
  return apply(make);
}

int CMOutputMerg01Setting::setVtxcolor4FVFmri1(unsigned long colours, int make) {
  chooseFor(m_colorSrc, kMri1, colours);
  return apply(make);
}

int CMOutputMerg01Setting::setVtxcolor4FVFmri2(unsigned long colours, int make) {
  chooseFor(m_colorSrc, kMri2, colours);
  return apply(make);
}

// All four sources are rewritten, so the colour 1 and colour 2 choices do not add up: the later
// call wins. Mode 7 with source 2 has the parts kSp | kAm, which gives specular 2, ambient 2,
// diffuse 0 and emissive 0.
int CMOutputMerg01Setting::setSrcMode(int mode, int source, int make) {
  if (mode >= 0 && mode <= 14) {
    const unsigned parts = kModeParts[mode];
    m_colorSrc.nColorSrcDiffuse = (parts & kDi) ? source : 0;
    m_colorSrc.nColorSrcSpecular = (parts & kSp) ? source : 0;
    m_colorSrc.nColorSrcAmbient = (parts & kAm) ? source : 0;
    m_colorSrc.nColorSrcEmissive = (parts & kEm) ? source : 0;
  }
  m_colorSrc.nUseColorVtx = 1;
  (source == 1 ? m_nVtxColor1SrcMode : m_nVtxColor2SrcMode) = mode;
  return apply(make);
}

int CMOutputMerg01Setting::setVertexColor1SrcMode(int mode, int make) { return setSrcMode(mode, 1, make); }

int CMOutputMerg01Setting::setVertexColor2SrcMode(int mode, int make) { return setSrcMode(mode, 2, make); }

// There is one backup and no stack: a second call replaces what the first saved. The count only
// records calls and is not a nesting depth.
int CMOutputMerg01Setting::backupRndState(ID3D11Device*) {
  m_colorSrcBackup = m_colorSrc;
  m_nVtxColor1SrcModeBackup = m_nVtxColor1SrcMode;
  m_nVtxColor2SrcModeBackup = m_nVtxColor2SrcMode;
  ++m_nBackupCount;
  return 1;
}

// The backup stays in place, so the restore can be repeated. The shaders see the restored record
// only after cbOsColorSrcShadUpdate.
int CMOutputMerg01Setting::backupRndStateReturn(ID3D11Device*) {
  m_colorSrc = m_colorSrcBackup;
  m_nVtxColor1SrcMode = m_nVtxColor1SrcModeBackup;
  m_nVtxColor2SrcMode = m_nVtxColor2SrcModeBackup;
  return 1;
}

// The blend state.

int CMOutputMerg02Blend::test() {
  m_blendDesc.AlphaToCoverageEnable = FALSE;
  // With independent blending off, Direct3D applies the first target's entry to all targets; the
  // loop gives the other seven the same values.
  m_blendDesc.IndependentBlendEnable = FALSE;
  for (D3D11_RENDER_TARGET_BLEND_DESC& t : m_blendDesc.RenderTarget) {
    t.BlendEnable = TRUE;
    // A source of 0.8 with alpha 0.25 over a target of 0.4 gives 0.8 x 0.25 + 0.4 x 0.75 = 0.5.
    t.SrcBlend = D3D11_BLEND_SRC_ALPHA;
    t.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
    t.BlendOp = D3D11_BLEND_OP_ADD;
    // Both alpha factors are zero, so the alpha written to the target is 0 whatever is drawn.
    t.SrcBlendAlpha = D3D11_BLEND_ZERO;
    t.DestBlendAlpha = D3D11_BLEND_ZERO;
    t.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    t.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
  }
  if (!m_d3d.device) return 0;
  m_pBlendState.Reset();
  m_hr = m_d3d.device->CreateBlendState(&m_blendDesc, m_pBlendState.GetAddressOf());
  // After a failed creation the pointer is null, and a null state selects Direct3D's default,
  // which does not blend.
  if (m_d3d.context) m_d3d.context->OMSetBlendState(m_pBlendState.Get(), nullptr, 0xffffffff);
  return 0;
}

// The "MCOLORVTX" archive.

namespace {
constexpr int kFileVersion = 20211216;
constexpr int kFileVersionOld = 20160823;

void putSources(CArchive& ar, const CB4COLORSRC_OUTMERGE& r) {
  // The order must match getSources. The padding is stored too, which makes eight ints per record.
  ar << r.nUseColorVtx << r.nColorSrcDiffuse << r.nColorSrcSpecular << r.nColorSrcAmbient << r.nColorSrcEmissive
     << r.padColorSrc[0] << r.padColorSrc[1] << r.padColorSrc[2];
}

void getSources(CArchive& ar, CB4COLORSRC_OUTMERGE& r) {
  ar >> r.nUseColorVtx >> r.nColorSrcDiffuse >> r.nColorSrcSpecular >> r.nColorSrcAmbient >> r.nColorSrcEmissive >>
      r.padColorSrc[0] >> r.padColorSrc[1] >> r.padColorSrc[2];
}
}  // namespace

int CMOutputMerg09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MCOLORVTX") << kFileVersion;
    putSources(ar, m_colorSrc);
    ar << m_nVtxColor1SrcMode << m_nVtxColor2SrcMode << m_nBackupCount;
    putSources(ar, m_colorSrcBackup);
    ar << m_nVtxColor1SrcModeBackup << m_nVtxColor2SrcModeBackup;
    ar.Flush();
    return 1;
  }

  CString tag;
  ar >> tag;
  if (tag != CString("MCOLORVTX")) {
    AfxMessageBox("CMOutputMerg09File File format error", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  // Each reader takes its whole body before anything changes, so a cut record changes nothing.
  if (version == kFileVersionOld) {
    // All eight ints are read to leave the archive just behind the record, though only the first
    // and third are used. The sources, the second mode and the backups keep their values.
    int v[8] = {};
    for (int& x : v) ar >> x;
    m_nVtxColor1SrcMode = v[0];
    m_nBackupCount = v[2];
    return 1;
  }
  if (version != kFileVersion) {
    AfxMessageBox("Unknown CMOutputMerg09File File format ?!", MB_OK);
    return 0;
  }
  CB4COLORSRC_OUTMERGE src{}, backup{};
  int mode1 = 0, mode2 = 0, count = 0, backup1 = 0, backup2 = 0;
  getSources(ar, src);
  ar >> mode1 >> mode2 >> count;
  getSources(ar, backup);
  ar >> backup1 >> backup2;
  m_colorSrc = src;
  m_nVtxColor1SrcMode = mode1;
  m_nVtxColor2SrcMode = mode2;
  m_nBackupCount = count;
  m_colorSrcBackup = backup;
  m_nVtxColor1SrcModeBackup = backup1;
  m_nVtxColor2SrcModeBackup = backup2;
  return 1;
}

// The constructors and the destructor are defined here because the unique_ptr needs the complete
// CWnd type, which the header only declares.
CMOutputMergqv::CMOutputMergqv() = default;

CMOutputMergqv::CMOutputMergqv(const CMOutputMergqv& other) : CMOutputMerg09File(other) {}

CMOutputMergqv::~CMOutputMergqv() = default;

int CMOutputMergqv::setupMColor4Vtx(CWnd* window, unsigned long count) {
  if (!m_pDlgColor4Vtx) m_pDlgColor4Vtx = std::make_unique<CDlgMColor4Vertex>();
  auto& dlg = static_cast<CDlgMColor4Vertex&>(*m_pDlgColor4Vtx);
  // The dialog works directly on this object's record through a raw pointer. The record lies in a
  // base class and the dialog in a member of this class, so on destruction the dialog goes first.
  dlg.m_pColorSrc = &m_colorSrc;
  dlg.m_pWndRedraw = window;
  dlg.setVtxColorCount(count);
  // The dialog object outlives its window, so a window that was closed is created again here.
  if (!dlg.GetSafeHwnd()) dlg.Create(CDlgMColor4Vertex::IDD, nullptr);
  dlg.ShowWindow(SW_SHOW);
  dlg.resetControls();
  dlg.SetForegroundWindow();
  return 0;
}

// An open dialog still points at a valid record afterwards, since the values change and the
// address does not; its controls are not refreshed here.
CMOutputMergqv& CMOutputMergqv::operator=(const CMOutputMergqv& other) {
  if (this == &other) return *this;
  m_colorSrc = other.m_colorSrc;
  m_nVtxColor1SrcMode = other.m_nVtxColor1SrcMode;
  m_nVtxColor2SrcMode = other.m_nVtxColor2SrcMode;
  m_nBackupCount = other.m_nBackupCount;
  m_colorSrcBackup = other.m_colorSrcBackup;
  m_nVtxColor1SrcModeBackup = other.m_nVtxColor1SrcModeBackup;
  m_nVtxColor2SrcModeBackup = other.m_nVtxColor2SrcModeBackup;
  return *this;
}
