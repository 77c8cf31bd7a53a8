// The output-merger settings: the colour-source choices as record bytes, the backups, copying,
// the "MCOLORVTX" archive against bytes built by hand, and, on a GL device, the colour a pair-1
// draw takes from the chosen sources and the blend state read back from a target.
#include "render3d/d3d_11/MOutputMerg.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"
#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MShader.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;

namespace {

using Record = std::array<int32_t, 8>;

Record bytesOf(const CB4COLORSRC_OUTMERGE& r) {
  Record out;
  std::memcpy(out.data(), &r, sizeof r);
  return out;
}

CB4COLORSRC_OUTMERGE recordOf(const Record& v) {
  CB4COLORSRC_OUTMERGE r;
  std::memcpy(&r, v.data(), sizeof r);
  return r;
}

// Every value the archive and the backups carry, compared as a whole.
struct Choice {
  Record src, backup;
  int mode1, mode2, count, backup1, backup2;
  explicit Choice(const CMOutputMerg& m)
      : src(bytesOf(m.m_colorSrc)), backup(bytesOf(m.m_colorSrcBackup)), mode1(m.m_nVtxColor1SrcMode),
        mode2(m.m_nVtxColor2SrcMode), count(m.m_nBackupCount), backup1(m.m_nVtxColor1SrcModeBackup),
        backup2(m.m_nVtxColor2SrcModeBackup) {}
  bool operator==(const Choice&) const = default;
};

// A choice no setter makes, every field distinct.
void setOdd(CMOutputMerg& m) {
  m.m_colorSrc = recordOf({3, 7, 9, 11, 13, 17, 19, 23});
  m.m_colorSrcBackup = recordOf({29, 31, 37, 41, 43, 47, 53, 59});
  m.m_nVtxColor1SrcMode = 61;
  m.m_nVtxColor2SrcMode = 67;
  m.m_nBackupCount = 71;
  m.m_nVtxColor1SrcModeBackup = 73;
  m.m_nVtxColor2SrcModeBackup = 79;
}

TEST(MOutputMergSetting, InitialValuesOfTheBaseAndTheSettingLayers) {
  const CMOutputMerg00Shade base;
  EXPECT_EQ(bytesOf(base.m_colorSrc), (Record{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bytesOf(base.m_colorSrcBackup), (Record{0, 0, 0, 0, 0, 0, 0, 0}));
  const CMOutputMergqv qv;
  for (const CMOutputMerg* m : {static_cast<const CMOutputMerg*>(&base), static_cast<const CMOutputMerg*>(&qv)}) {
    EXPECT_EQ(m->m_nVtxColor1SrcMode, 14);
    EXPECT_EQ(m->m_nVtxColor2SrcMode, 14);
    EXPECT_EQ(m->m_nVtxColor1SrcModeBackup, 14);
    EXPECT_EQ(m->m_nVtxColor2SrcModeBackup, 14);
    EXPECT_EQ(m->m_nBackupCount, 0);
    EXPECT_EQ(m->m_hr, 0);
    EXPECT_EQ(m->m_pEngine, nullptr);
    EXPECT_FALSE(m->m_pCbColorSrc || m->m_pBlendState || m->m_pDepthStencilState || m->m_pRasterizerState ||
                 m->m_pSamplerState);
  }
  EXPECT_EQ(bytesOf(qv.m_colorSrc), (Record{1, 1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bytesOf(qv.m_colorSrcBackup), (Record{1, 1, 2, 0, 0, 0, 0, 0}));
}

// The three vertex-format choices, colours 0 to 3 and beyond: the five values written, the
// unused ints and the modes kept, 1 returned.
TEST(MOutputMergSetting, VertexFormatChoicesWriteTheirTable) {
  using Setter = int (CMOutputMerg01Setting::*)(unsigned long, int);
  struct Form {
    const char* name;
    Setter set;
    std::array<std::array<int, 5>, 4> rows;
  };
  const Form forms[] = {
      {"std", &CMOutputMerg01Setting::setVtxcolor4FVFstd,
       {{{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 0, 2, 0, 0}, {1, 1, 2, 0, 0}}}},
      {"mri1", &CMOutputMerg01Setting::setVtxcolor4FVFmri1,
       {{{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}}},
      {"mri2", &CMOutputMerg01Setting::setVtxcolor4FVFmri2,
       {{{0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 2, 2, 2, 2}, {1, 1, 2, 1, 1}}}},
  };
  for (const Form& f : forms) {
    for (unsigned long colours : {0ul, 1ul, 2ul, 3ul, 4ul, 7ul, 0xFFFFFFFFul}) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(colours));
      CMOutputMergqv m;
      setOdd(m);
      Choice want(m);
      if (colours <= 3) {
        const auto& r = f.rows[colours];
        want.src = {r[0], r[1], r[2], r[3], r[4], 17, 19, 23};
      }
      EXPECT_EQ((m.*f.set)(colours, 0), 1);
      EXPECT_EQ(bytesOf(m.m_colorSrc), want.src);
      EXPECT_TRUE(Choice(m) == want);
      EXPECT_FALSE(m.m_pCbColorSrc) << "nothing made without make";
    }
  }
}

// Each of the fifteen modes for both colours: the components named take the colour, all others
// the material; outside 0 to 14 the sources stay but use and mode are still set.
TEST(MOutputMergSetting, SourceModesNameTheirComponents) {
  // diffuse, specular, ambient, emissive
  const int parts[15][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 1, 0},
                            {1, 1, 0, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {0, 1, 0, 1}, {0, 0, 1, 1},
                            {1, 1, 1, 0}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
  for (int colour : {1, 2}) {
    for (int mode = -2; mode <= 16; ++mode) {
      SCOPED_TRACE(std::to_string(colour) + " mode " + std::to_string(mode));
      CMOutputMergqv m;
      setOdd(m);
      m.m_colorSrc.nUseColorVtx = 0;
      Choice want(m);
      want.src[0] = 1;
      if (mode >= 0 && mode <= 14)
        for (int i = 0; i < 4; ++i) want.src[1 + i] = parts[mode][i] * colour;
      (colour == 1 ? want.mode1 : want.mode2) = mode;
      const int got = colour == 1 ? m.setVertexColor1SrcMode(mode, 0) : m.setVertexColor2SrcMode(mode, 0);
      EXPECT_EQ(got, 1);
      EXPECT_EQ(bytesOf(m.m_colorSrc), want.src);
      EXPECT_TRUE(Choice(m) == want);
    }
  }
  // A mode overwrites all four sources: the specular of the standard two-colour format goes.
  CMOutputMergqv m;
  m.setVtxcolor4FVFstd(3, 0);
  m.setVertexColor1SrcMode(0, 0);
  EXPECT_EQ(bytesOf(m.m_colorSrc), (Record{1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST(MOutputMergSetting, DisableAndDefaultChoices) {
  CMOutputMergqv m;
  setOdd(m);
  Choice want(m);
  EXPECT_EQ(m.setMat2disableVtxColor(0), 1);
  want.src = {0, 0, 0, 0, 0, 17, 19, 23};
  want.mode1 = want.mode2 = -1;
  EXPECT_TRUE(Choice(m) == want);

  // The default choice goes into the record and the backup record, mode 2 into its backup;
  // mode 1's backup and the count stay.
  setOdd(m);
  want = Choice(m);
  EXPECT_EQ(m.setV1dfsV2spcMambEms(), 1);
  want.src = {1, 1, 2, 0, 0, 17, 19, 23};
  want.backup = want.src;
  want.backup2 = 67;
  EXPECT_TRUE(Choice(m) == want);
  EXPECT_FALSE(m.m_pCbColorSrc);
}

TEST(MOutputMergSetting, BackupAndReturnKeepTheLastSavedChoice) {
  CMOutputMergqv m;
  m.setVertexColor1SrcMode(4, 0);
  EXPECT_EQ(m.backupRndState(nullptr), 1);
  m.setVertexColor2SrcMode(12, 0);
  m.m_colorSrc.padColorSrc[1] = 5;
  const Choice second(m);
  EXPECT_EQ(m.backupRndState(nullptr), 1);
  m.setMat2disableVtxColor(0);
  m.setVtxcolor4FVFmri2(2, 0);
  EXPECT_EQ(m.backupRndStateReturn(nullptr), 1);
  const Choice back(m);
  EXPECT_EQ(back.src, second.src);
  EXPECT_EQ(back.mode1, 4);
  EXPECT_EQ(back.mode2, 12);
  EXPECT_EQ(back.count, 2);
  EXPECT_EQ(back.backup, second.src);
  EXPECT_EQ(back.backup1, 4);
  EXPECT_EQ(back.backup2, 12);
}

TEST(MOutputMergBlend, DescriptionWithoutADeviceMakesNoState) {
  CMOutputMergqv m;
  std::memset(&m.m_blendDesc, 0x5A, sizeof m.m_blendDesc);
  EXPECT_EQ(m.test(), 0);
  const D3D11_BLEND_DESC& d = m.m_blendDesc;
  EXPECT_EQ(d.AlphaToCoverageEnable, FALSE);
  EXPECT_EQ(d.IndependentBlendEnable, FALSE);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const D3D11_RENDER_TARGET_BLEND_DESC& t = d.RenderTarget[i];
    EXPECT_EQ(t.BlendEnable, TRUE);
    EXPECT_EQ(t.SrcBlend, D3D11_BLEND_SRC_ALPHA);
    EXPECT_EQ(t.DestBlend, D3D11_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(t.BlendOp, D3D11_BLEND_OP_ADD);
    EXPECT_EQ(t.SrcBlendAlpha, D3D11_BLEND_ZERO);
    EXPECT_EQ(t.DestBlendAlpha, D3D11_BLEND_ZERO);
    EXPECT_EQ(t.BlendOpAlpha, D3D11_BLEND_OP_ADD);
    EXPECT_EQ(t.RenderTargetWriteMask, 15);
  }
  EXPECT_FALSE(m.m_pBlendState);
  EXPECT_EQ(m.m_hr, 0);
}

// The archive.

Bytes sourcesBytes(Bytes b, const Record& r) {
  for (int32_t v : r) b.i32(v);
  return b;
}

// The 20211216 record of setOdd's choice, built by hand.
Bytes oddRecord(const char* tag = "MCOLORVTX", int version = 20211216) {
  Bytes b = Bytes().str(tag).i32(version);
  b = sourcesBytes(b, {3, 7, 9, 11, 13, 17, 19, 23});
  b.i32(61).i32(67).i32(71);
  b = sourcesBytes(b, {29, 31, 37, 41, 43, 47, 53, 59});
  b.i32(73).i32(79);
  return b;
}

int load(CMOutputMergqv& m, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return m.serialize(ar); }, remaining);
}

std::vector<BYTE> store(CMOutputMergqv& m, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return m.serialize(ar); }, result);
}

TEST(MOutputMerg9File, StoreWritesTheRecordAndLoadReadsItBack) {
  CMOutputMergqv a;
  setOdd(a);
  int result = 0;
  const std::vector<BYTE> bytes = store(a, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, oddRecord().b);
  // String marker and 9 code units, the version, 21 ints.
  EXPECT_EQ(bytes.size(), 4u + 18 + 4 + 21 * 4);

  CMOutputMergqv b;
  testsupport::MessageBoxRecorder boxes;
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(b, bytes, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(Choice(b) == Choice(a));
  EXPECT_FALSE(b.m_pCbColorSrc) << "loading does not reach the GPU";
  EXPECT_EQ(store(b), bytes);
}

// The older record is 8 ints of which only mode 1 (first) and the backup count (third) count.
TEST(MOutputMerg9File, OlderRecordSetsModeOneAndTheCountOnly) {
  const Bytes bytes = Bytes().str("MCOLORVTX").i32(20160823).i32(5).i32(90).i32(6).i32(91).i32(92).i32(93).i32(94)
                          .i32(95).i32(0x5EED);
  CMOutputMergqv m;
  setOdd(m);
  Choice want(m);
  want.mode1 = 5;
  want.count = 6;
  ULONGLONG remaining = 0;
  EXPECT_EQ(load(m, bytes.b, &remaining), 1);
  EXPECT_EQ(remaining, 4u);
  EXPECT_TRUE(Choice(m) == want);
}

TEST(MOutputMerg9File, WrongTagOrVersionIsRefusedWithAMessage) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"lower-case tag", oddRecord("mcolorvtx").b, "CMOutputMerg09File File format error"},
      {"mixed-case tag", oddRecord("MColorVtx").b, "CMOutputMerg09File File format error"},
      {"tag prefix", oddRecord("MCOLOR").b, "CMOutputMerg09File File format error"},
      {"material tag", oddRecord("MMATERIALQV").b, "CMOutputMerg09File File format error"},
      {"version + 1", oddRecord("MCOLORVTX", 20211217).b, "Unknown CMOutputMerg09File File format ?!"},
      {"version 0", oddRecord("MCOLORVTX", 0).b, "Unknown CMOutputMerg09File File format ?!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CMOutputMergqv m;
    const Choice before(m);
    EXPECT_EQ(load(m, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_TRUE(Choice(m) == before);
  }
}

// A cut record throws and changes nothing; a damaged one loads or refuses, and what it took
// stores and loads back unchanged.
TEST(MOutputMerg9File, CutAndDamagedRecordsLoadOrRefuseCleanly) {
  const std::vector<BYTE> good = oddRecord().b;
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    CMOutputMergqv m;
    const Choice before(m);
    const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(load(m, cut), CArchiveException);
    EXPECT_TRUE(Choice(m) == before);
  }
  const testsupport::SystematicMutants mutants(good);
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant mutant = mutants[i];
    testsupport::MessageBoxRecorder boxes;
    CMOutputMergqv m;
    const Choice before(m);
    int result = 0;
    try {
      result = load(m, mutant.bytes);
    } catch (const CArchiveException&) {
      result = -1;
    }
    if (result != 1) {
      ASSERT_TRUE(Choice(m) == before) << mutant.what;
      continue;
    }
    const std::vector<BYTE> once = store(m);
    CMOutputMergqv back;
    ASSERT_EQ(load(back, once), 1) << mutant.what;
    ASSERT_TRUE(Choice(back) == Choice(m)) << mutant.what;
  }
}

// Copies and assignment.

TEST(MOutputMergCopy, BaseCopySharesEverything) {
  CMOutputMerg00Shade a;
  setOdd(a);
  a.m_hr = 9;
  a.m_pEngine = reinterpret_cast<CM3Dqv*>(&a);
  const CMOutputMerg00Shade b(a);
  EXPECT_TRUE(Choice(b) == Choice(a));
  EXPECT_EQ(b.m_hr, 9);
  EXPECT_EQ(b.m_pEngine, a.m_pEngine);
  CMOutputMergqv c;
  setOdd(c);
  c.m_hr = 4;
  const CMOutputMergqv d(c);
  EXPECT_TRUE(Choice(d) == Choice(c));
  EXPECT_EQ(d.m_hr, 4);
}

// On a GL device: the buffer made from each choice, what pair 1 draws with it, the blend state.

// The b0 record: identity matrices, everything else zero.
struct Wvp {
  float m[8][16];
  float rest[16];
};
static_assert(sizeof(Wvp) == 576);

// The b1 block as the shaders declare it.
struct Material {
  float em[4], am[4], di[4], sp[4];
  float power;
  int32_t enhance, useTexture;
  float pad;
};
static_assert(sizeof(Material) == 80);

constexpr UINT kSize = 4;

class OutputMergDrawTest : public d3d11gltest::GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    link.device = device.Get();
    link.context = context.Get();
    D3D11_TEXTURE2D_DESC td{kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_RENDER_TARGET, 0, 0};
    ASSERT_EQ(device->CreateTexture2D(&td, nullptr, target.GetAddressOf()), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.GetAddressOf()), S_OK);
    context->OMSetRenderTargets(1, rtv.GetAddressOf(), nullptr);
    const D3D11_VIEWPORT vp{0, 0, float(kSize), float(kSize), 0, 1};
    context->RSSetViewports(1, &vp);
    const D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
    ASSERT_EQ(device->CreateRasterizerState(&rd, rs.GetAddressOf()), S_OK);
    context->RSSetState(rs.Get());

    Wvp w{};
    for (auto& m : w.m)
      for (int i = 0; i < 4; ++i) m[i * 5] = 1.0f;
    ASSERT_EQ(constbuf4shade::make(link, sizeof w, &w, wvpBuf), S_OK);
    constbuf4shade::bind(link, 0, wvpBuf.Get());
    // Every light off, global ambient one half, per-vertex shading: the colour is
    // Em + Am x 0.5 with the sources resolved.
    light.m_d3d = link;
    for (auto& l : light.m_light.meLit) l.bOnOff = 0;  // the set starts with its default lights on
    light.m_light.globalAmbient = {0.5f, 0.5f, 0.5f, 0.5f};
    light.m_light.shadeType = 0;
    ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
    light.constBufPxlShadRendSet();

    size_t vsSize = 0, psSize = 0;
    const void* vsCode = CMShader::getVtxShadByteCodeSz(1, vsSize);
    const void* psCode = CMShader::getPxlShadByteCodeSz(1, psSize);
    ASSERT_EQ(device->CreateVertexShader(vsCode, vsSize, nullptr, vs.GetAddressOf()), S_OK) << device->GetShaderLog();
    ASSERT_EQ(device->CreatePixelShader(psCode, psSize, nullptr, ps.GetAddressOf()), S_OK) << device->GetShaderLog();
    unsigned count = 0;
    std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> elements(CMShader::getD3d11InpElmLayout(1, count));
    ASSERT_EQ(device->CreateInputLayout(elements.get(), count, vsCode, vsSize, layout.GetAddressOf()), S_OK);
    context->VSSetShader(vs.Get(), nullptr, 0);
    context->PSSetShader(ps.Get(), nullptr, 0);
    context->IASetInputLayout(layout.Get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  }

  void setMaterial(const Material& m) {
    ASSERT_EQ(constbuf4shade::make(link, sizeof m, &m, materialBuf), S_OK);
    constbuf4shade::bind(link, 1, materialBuf.Get());
  }

  void clear(const float (&colour)[4]) { context->ClearRenderTargetView(rtv.Get(), colour); }

  // The whole target in one vertex colour.
  void drawQuad(const float (&c)[4]) {
    const float corners[6][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> v;
    for (const auto& p : corners) v.insert(v.end(), {p[0], p[1], 0.5f, 1, 0, 0, -1, 0, c[0], c[1], c[2], c[3]});
    const D3D11_BUFFER_DESC bd{UINT(v.size() * sizeof(float)), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA data{v.data(), 0, 0};
    ComPtr<ID3D11Buffer> vb;
    ASSERT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
    const UINT stride = 48, offset = 0;
    context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
    context->Draw(6, 0);
  }

  // Every pixel of the target within 1 of `want` (RGBA bytes).
  void expectEvery(const std::array<int, 4>& want) {
    const std::vector<uint8_t> pixels = d3d11gltest::readTexture(device.Get(), context.Get(), target.Get());
    ASSERT_EQ(pixels.size(), size_t(kSize) * kSize * 4);
    int bad = 0;
    for (UINT row = 0; row < kSize; ++row)
      for (UINT x = 0; x < kSize; ++x)
        for (int c = 0; c < 4; ++c) {
          const int got = pixels[(size_t(row) * kSize + x) * 4 + c];
          if (std::abs(got - want[c]) > 1 && bad++ < 4)
            ADD_FAILURE() << "pixel " << x << "," << row << " channel " << c << ": " << got << " want " << want[c];
        }
  }

  D3dDeviceLink link;
  CMLight0Shade light;
  ComPtr<ID3D11Texture2D> target;
  ComPtr<ID3D11RenderTargetView> rtv;
  ComPtr<ID3D11RasterizerState> rs;
  ComPtr<ID3D11Buffer> wvpBuf, materialBuf;
  ComPtr<ID3D11VertexShader> vs;
  ComPtr<ID3D11PixelShader> ps;
  ComPtr<ID3D11InputLayout> layout;
};

// Applying makes a new 32-byte buffer each time and binds it at b3; what pair 1 draws follows
// the chosen sources. Material emissive (0.25, 0.5, 0.25, 1), ambient 0; vertex colour
// (1, 0.25, 0, 1). Expected bytes: Em + 0.5 Am, clamped, x 255.
TEST_P(OutputMergDrawTest, Pair1TakesItsColourFromTheChosenSources) {
  Material mat{};
  const float em[4] = {0.25f, 0.5f, 0.25f, 1};
  std::memcpy(mat.em, em, sizeof em);
  mat.power = 1;
  setMaterial(mat);
  const float vertex[4] = {1, 0.25f, 0, 1};
  const std::array<int, 4> material = {64, 128, 64, 255};  // Em
  const std::array<int, 4> colour = {255, 64, 0, 255};     // Em = c
  const std::array<int, 4> both = {255, 96, 0, 255};       // c + 0.5 c, alpha clamped
  const std::array<int, 4> ambient = {191, 159, 64, 255};  // material Em + 0.5 c

  struct Case {
    const char* what;
    std::function<int(CMOutputMergqv&)> choose;
    Record record;
    std::array<int, 4> want;
  };
  const Case cases[] = {
      {"disabled", [](CMOutputMergqv& m) { return m.setMat2disableVtxColor(1); }, {0, 0, 0, 0, 0, 0, 0, 0}, material},
      {"colour 1 emissive", [](CMOutputMergqv& m) { return m.setVertexColor1SrcMode(3, 1); },
       {1, 0, 0, 0, 1, 0, 0, 0}, colour},
      {"colour 2 emissive", [](CMOutputMergqv& m) { return m.setVertexColor2SrcMode(3, 1); },
       {1, 0, 0, 0, 2, 0, 0, 0}, colour},
      {"colour 1 ambient", [](CMOutputMergqv& m) { return m.setVertexColor1SrcMode(2, 1); },
       {1, 0, 0, 1, 0, 0, 0, 0}, ambient},
      {"colour 1 ambient and emissive", [](CMOutputMergqv& m) { return m.setVertexColor1SrcMode(9, 1); },
       {1, 0, 0, 1, 1, 0, 0, 0}, both},
      {"colour 1 diffuse only", [](CMOutputMergqv& m) { return m.setVertexColor1SrcMode(0, 1); },
       {1, 1, 0, 0, 0, 0, 0, 0}, material},
      {"standard, colour 1", [](CMOutputMergqv& m) { return m.setVtxcolor4FVFstd(1, 1); },
       {1, 1, 0, 0, 0, 0, 0, 0}, material},
      {"MRI 1, colour 1", [](CMOutputMergqv& m) { return m.setVtxcolor4FVFmri1(1, 1); },
       {1, 1, 1, 1, 1, 0, 0, 0}, both},
      {"MRI 2, colour 2", [](CMOutputMergqv& m) { return m.setVtxcolor4FVFmri2(2, 1); },
       {1, 2, 2, 2, 2, 0, 0, 0}, both},
      {"MRI 2, no colour", [](CMOutputMergqv& m) { return m.setVtxcolor4FVFmri2(0, 1); },
       {0, 0, 0, 0, 0, 0, 0, 0}, material},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMOutputMergqv m;
    m.m_d3d = link;
    m.setMat2disableVtxColor(1);  // a buffer to be replaced
    const ComPtr<ID3D11Buffer> before = m.m_pCbColorSrc;
    ASSERT_TRUE(before);
    EXPECT_EQ(c.choose(m), 1);
    EXPECT_EQ(bytesOf(m.m_colorSrc), c.record);
    ASSERT_TRUE(m.m_pCbColorSrc);
    EXPECT_NE(m.m_pCbColorSrc.Get(), before.Get()) << "a new buffer";
    D3D11_BUFFER_DESC bd;
    m.m_pCbColorSrc->GetDesc(&bd);
    EXPECT_EQ(bd.ByteWidth, 32u);
    EXPECT_EQ(bd.BindFlags, UINT(D3D11_BIND_CONSTANT_BUFFER));
    EXPECT_EQ(m.m_hr, S_OK);
    clear({0, 0, 0, 0});
    drawQuad(vertex);
    expectEvery(c.want);
  }

  // A colour count outside 0 to 3 keeps the sources and still makes, fills and binds a buffer.
  CMOutputMergqv m;
  m.m_d3d = link;
  m.setVertexColor1SrcMode(3, 1);
  const ComPtr<ID3D11Buffer> before = m.m_pCbColorSrc;
  m.m_colorSrc.nColorSrcEmissive = 0;  // shows only once a new buffer is filled
  EXPECT_EQ(m.setVtxcolor4FVFmri1(7, 1), 1);
  EXPECT_EQ(bytesOf(m.m_colorSrc), (Record{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_NE(m.m_pCbColorSrc.Get(), before.Get());
  clear({0, 0, 0, 0});
  drawQuad(vertex);
  expectEvery(material);
}

// The blend state made by test() is the description, set with all samples: a half-transparent
// red over blue gives half of each with alpha zero; without it the red is written as drawn.
TEST_P(OutputMergDrawTest, BlendOnAndOffReadBack) {
  Material mat{};
  const float em[4] = {1, 0, 0, 0.5f};
  std::memcpy(mat.em, em, sizeof em);
  setMaterial(mat);
  const float vertex[4] = {0, 1, 0, 1};
  CMOutputMergqv m;
  m.m_d3d = link;
  m.setMat2disableVtxColor(1);

  clear({0, 0, 1, 1});
  drawQuad(vertex);
  expectEvery({255, 0, 0, 128});

  EXPECT_EQ(m.test(), 0);
  EXPECT_EQ(m.m_hr, S_OK);
  ASSERT_TRUE(m.m_pBlendState);
  D3D11_BLEND_DESC made;
  m.m_pBlendState->GetDesc(&made);
  EXPECT_EQ(std::memcmp(&made, &m.m_blendDesc, sizeof made), 0);
  clear({0, 0, 1, 1});
  drawQuad(vertex);
  expectEvery({128, 0, 128, 0});

  // A second test() replaces the state.
  ID3D11BlendState* first = m.m_pBlendState.Get();
  const ComPtr<ID3D11BlendState> keep = m.m_pBlendState;
  m.test();
  EXPECT_NE(m.m_pBlendState.Get(), first);

  context->OMSetBlendState(nullptr, nullptr, 0xffffffff);
  clear({0, 0, 1, 1});
  drawQuad(vertex);
  expectEvery({255, 0, 0, 128});
}

// Copies share the buffer and the blend state; assigning a CMOutputMergqv carries only the
// choice, and the target keeps its buffer, blend state, engine and result.
TEST_P(OutputMergDrawTest, CopiesShareAndAssignmentKeepsTheTargetsObjects) {
  CMOutputMergqv a;
  a.m_d3d = link;
  a.setVertexColor2SrcMode(14, 1);
  a.test();
  ASSERT_TRUE(a.m_pCbColorSrc && a.m_pBlendState);
  const CMOutputMergqv b(a);
  EXPECT_EQ(b.m_pCbColorSrc.Get(), a.m_pCbColorSrc.Get());
  EXPECT_EQ(b.m_pBlendState.Get(), a.m_pBlendState.Get());
  EXPECT_TRUE(Choice(b) == Choice(a));

  CMOutputMergqv t;
  t.m_d3d = link;
  t.setMat2disableVtxColor(1);
  t.test();
  t.m_hr = 77;
  t.m_pEngine = reinterpret_cast<CM3Dqv*>(&t);
  ID3D11Buffer* buffer = t.m_pCbColorSrc.Get();
  ID3D11BlendState* blend = t.m_pBlendState.Get();
  setOdd(a);
  t = a;
  EXPECT_TRUE(Choice(t) == Choice(a));
  EXPECT_EQ(t.m_pCbColorSrc.Get(), buffer);
  EXPECT_EQ(t.m_pBlendState.Get(), blend);
  EXPECT_EQ(t.m_hr, 77);
  EXPECT_EQ(t.m_pEngine, reinterpret_cast<CM3Dqv*>(&t));

  // The base layer's assignment copies everything, sharing the objects.
  CMOutputMerg00Shade base;
  base = a;
  EXPECT_EQ(base.m_pCbColorSrc.Get(), a.m_pCbColorSrc.Get());
  EXPECT_EQ(base.m_pBlendState.Get(), a.m_pBlendState.Get());
  EXPECT_TRUE(Choice(base) == Choice(a));
}

INSTANTIATE_TEST_SUITE_P(Egl, OutputMergDrawTest, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace
