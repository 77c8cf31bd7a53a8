// The shader table, the input layouts, the constant-buffer layouts the GLSL stages declare, and
// what the pairs draw, read back from a target against NumPy goldens (ShadingGoldens.h, from
// scripts/d3d_11_shading_goldens.py).
#include "render3d/d3d_11/MShader.h"

#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"
#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "ShadingGoldens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using d3d11gl::GLProfile;

// Both outputs start at 77, so a getter that returned null but left its size or count untouched
// would still fail. The values -1 and 6 sit just outside the table at either end, and 100 is far
// beyond it.
TEST(MShaderTable, IndicesOutside0To5GiveNullAndZero) {
  for (int index : {-1, 6, 100}) {
    SCOPED_TRACE(index);
    size_t size = 77;
    EXPECT_EQ(CMShader::getVtxShadByteCodeSz(index, size), nullptr);
    EXPECT_EQ(size, 0u);
    size = 77;
    EXPECT_EQ(CMShader::getPxlShadByteCodeSz(index, size), nullptr);
    EXPECT_EQ(size, 0u);
    unsigned count = 77;
    EXPECT_EQ(CMShader::getD3d11InpElmLayout(index, count), nullptr);
    EXPECT_EQ(count, 0u);
  }
}

TEST(MShaderTable, StagesAreGlsl330SourcesOfTheirOwnLength) {
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(index);
    for (bool pixel : {false, true}) {
      size_t size = 0;
      const auto* code = static_cast<const char*>(pixel ? CMShader::getPxlShadByteCodeSz(index, size)
                                                         : CMShader::getVtxShadByteCodeSz(index, size));
      ASSERT_NE(code, nullptr);
      // The text is built from the reported size, so the checks on it cover exactly the bytes a
      // caller would hand to the device.
      const std::string text(code, size);
      // A match at position 0 makes this a prefix test. GLSL wants the version directive ahead of
      // everything but white space and comments, so nothing may be put in front of it.
      EXPECT_EQ(text.rfind("#version 330 core\n", 0), 0u);
      // The source is zero-terminated and its size leaves the terminator out, so code may use it
      // either as a C string or as a counted buffer.
      EXPECT_EQ(std::strlen(code), size);
      // Every shared part is put in: no include line is left.
      EXPECT_EQ(text.find("//@include"), std::string::npos);
    }
  }
  // Pair 2's vertex stage is pair 1's program.
  size_t one = 0, two = 0;
  const auto* v1 = static_cast<const char*>(CMShader::getVtxShadByteCodeSz(1, one));
  const auto* v2 = static_cast<const char*>(CMShader::getVtxShadByteCodeSz(2, two));
  const std::string a(v1, one), b(v2, two);
  // The comparison starts at the first #define, so the two sources may differ in whatever stands
  // before it. If either one had no #define, find would give npos and substr would throw, which
  // also fails the test.
  EXPECT_EQ(a.substr(a.find("#define")), b.substr(b.find("#define")));
}

// The fields that differ between layouts. Slot, slot class and step rate are the same throughout
// the table and are checked as constants in the loop.
struct Element {
  const char* semantic;
  UINT index;
  DXGI_FORMAT format;
  UINT offset;
};
constexpr DXGI_FORMAT kF4 = DXGI_FORMAT_R32G32B32A32_FLOAT;
// Tells Direct3D to place an element directly after the one before it. In pair 4, for example, the
// three elements land at bytes 0, 16 and 32, and the 8-byte texture coordinate ends the vertex at
// 40.
constexpr UINT kAppend = D3D11_APPEND_ALIGNED_ELEMENT;

TEST(MShaderTable, LayoutsAreThoseOfTheTable) {
  // Indexed by pair number. Pair 5 overlaps on purpose: POSITION is read as four floats from byte
  // 0 and COLOR starts at byte 12, so the fourth position component is the first colour component.
  // Code that fills such vertices must not expect a w of 1 there.
  const std::vector<Element> layouts[6] = {
      {{"POSITION", 0, kF4, 0}, {"NORMAL", 0, kF4, 16}},
      {{"POSITION", 0, kF4, kAppend}, {"NORMAL", 0, kF4, kAppend}, {"COLOR", 0, kF4, kAppend}},
      {{"POSITION", 0, kF4, kAppend}, {"NORMAL", 0, kF4, kAppend}, {"COLOR", 0, kF4, kAppend}},
      {{"POSITION", 0, kF4, kAppend}, {"NORMAL", 0, kF4, kAppend}, {"COLOR", 0, kF4, kAppend},
       {"COLOR", 1, kF4, kAppend}},
      {{"POSITION", 0, kF4, kAppend}, {"NORMAL", 0, kF4, kAppend}, {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, kAppend}},
      {{"POSITION", 0, kF4, 0}, {"COLOR", 0, kF4, 12}},
  };
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(index);
    unsigned count = 0;
    // The getter hands over an array that the caller owns, so it is held in the array form of
    // unique_ptr and freed with delete[].
    std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> got(CMShader::getD3d11InpElmLayout(index, count));
    ASSERT_NE(got, nullptr);
    // Stops here on a wrong count, because the loop below indexes the expected elements with it.
    ASSERT_EQ(count, layouts[index].size());
    for (unsigned i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      EXPECT_STREQ(got[i].SemanticName, layouts[index][i].semantic);
      EXPECT_EQ(got[i].SemanticIndex, layouts[index][i].index);
      EXPECT_EQ(got[i].Format, layouts[index][i].format);
      EXPECT_EQ(got[i].AlignedByteOffset, layouts[index][i].offset);
      EXPECT_EQ(got[i].InputSlot, 0u);
      EXPECT_EQ(got[i].InputSlotClass, D3D11_INPUT_PER_VERTEX_DATA);
      EXPECT_EQ(got[i].InstanceDataStepRate, 0u);
    }
  }
}

TEST(MShaderTable, CopiesCarryTheValuesAndTheMessage) {
  int x = 0;
  CMShaderqv a;
  a.m_pReserved = &x;
  a.m_nReserved = 5;
  a.m_errMsg.m_strText = CString("text");
  CMShaderqv b(a);
  // The copy holds the same address, not a second object: the pointer is copied shallowly.
  EXPECT_EQ(b.m_pReserved, &x);
  EXPECT_EQ(b.m_nReserved, 5);
  EXPECT_EQ(b.m_errMsg.m_strText, CString("text"));
}

// The b0 record as the pairs read it: eight matrices, then three vectors and four switches.
struct Wvp {
  // Matrix n starts at byte n * 64, so m[5] is at 320 and m[6] at 384, the offsets that the block
  // test expects for mObjSRTworld and mObjInversTranspSRTworld.
  float m[8][16];
  // Sixteen 4-byte values from byte 512. The last one is at 512 + 15 * 4 = 572, where the shaders
  // have bObjScale.
  float rest[16];
};
static_assert(sizeof(Wvp) == 576);

// Elements 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix. The part after the matrices stays
// zero, so all the switches are off.
Wvp identityWvp() {
  Wvp w{};
  for (auto& m : w.m)
    for (int i = 0; i < 4; ++i) m[i * 5] = 1.0f;
  return w;
}

// The b1 block, laid out as the shaders declare it.
struct Material {
  float em[4], am[4], di[4], sp[4];
  float power;
  int32_t enhance, useTexture;
  // Fills the record up to 80 bytes, since Direct3D 11 wants constant-buffer sizes in multiples of
  // 16. The members before it end at 76.
  float pad;
};
static_assert(sizeof(Material) == 80);

// Draws through a shader pair and reads the target back. A test makes the target, fills the
// constant buffers, calls usePair and then draws; usePair has to come before any vertices are
// built, because pair_ decides their format and stride. An ASSERT that fails inside a helper
// leaves that helper alone, and the calling test runs on.
class ShaderPairTest : public d3d11gltest::GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    // A skipped or failed base set-up may leave no device, so the link is filled after this check.
    if (IsSkipped() || HasFatalFailure()) return;
    link.device = device.Get();
    link.context = context.Get();
  }

  // A size x size RGBA8 target with depth, cleared, culling off, depth LESS.
  void makeTarget(UINT size) {
    size_ = size;
    D3D11_TEXTURE2D_DESC td{size, size, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_RENDER_TARGET, 0, 0};
    ASSERT_EQ(device->CreateTexture2D(&td, nullptr, target.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.ReleaseAndGetAddressOf()), S_OK);
    // The depth texture reuses the colour description, which keeps size and sample count equal, as
    // Direct3D requires of targets bound together.
    td.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    td.BindFlags = D3D11_BIND_DEPTH_STENCIL;
    ASSERT_EQ(device->CreateTexture2D(&td, nullptr, depth.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depth.Get(), nullptr, dsv.ReleaseAndGetAddressOf()), S_OK);
    context->OMSetRenderTargets(1, rtv.GetAddressOf(), dsv.Get());
    const D3D11_VIEWPORT vp{0, 0, float(size), float(size), 0, 1};
    context->RSSetViewports(1, &vp);
    // With FrontCounterClockwise off, counter-clockwise triangles are back faces. The quad's
    // triangles are wound that way, so the usual back-face culling would leave the target black.
    const D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
    ComPtr<ID3D11RasterizerState> rs;
    ASSERT_EQ(device->CreateRasterizerState(&rd, rs.GetAddressOf()), S_OK);
    context->RSSetState(rs.Get());
    D3D11_DEPTH_STENCIL_DESC ds{};
    ds.DepthEnable = TRUE;
    ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    // A fragment must be strictly nearer than what is stored. A second quad at the same depth
    // would therefore be rejected, which is why clear has to run between draws.
    ds.DepthFunc = D3D11_COMPARISON_LESS;
    ComPtr<ID3D11DepthStencilState> dss;
    ASSERT_EQ(device->CreateDepthStencilState(&ds, dss.GetAddressOf()), S_OK);
    context->OMSetDepthStencilState(dss.Get(), 0);
    clear();
  }

  void clear() {
    const float black[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(rtv.Get(), black);
    // Resets depth to the far end, so that the first surface drawn passes the LESS test. The
    // stencil part is left as it is.
    context->ClearDepthStencilView(dsv.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
  }

  // Sets the pair's stages and input layout from the shader table.
  void usePair(int index) {
    size_t vsSize = 0, psSize = 0;
    const void* vsCode = CMShader::getVtxShadByteCodeSz(index, vsSize);
    const void* psCode = CMShader::getPxlShadByteCodeSz(index, psSize);
    ComPtr<ID3D11VertexShader> vs;
    ComPtr<ID3D11PixelShader> ps;
    // The shader log is added to the failure message, as the HRESULT alone would not say what the
    // GLSL compiler objected to.
    ASSERT_EQ(device->CreateVertexShader(vsCode, vsSize, nullptr, vs.GetAddressOf()), S_OK) << device->GetShaderLog();
    ASSERT_EQ(device->CreatePixelShader(psCode, psSize, nullptr, ps.GetAddressOf()), S_OK) << device->GetShaderLog();
    unsigned count = 0;
    std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> elements(CMShader::getD3d11InpElmLayout(index, count));
    ComPtr<ID3D11InputLayout> layout;
    // The layout is created against the vertex stage's own source, so the elements are matched
    // with the inputs that this stage declares.
    ASSERT_EQ(device->CreateInputLayout(elements.get(), count, vsCode, vsSize, layout.GetAddressOf()), S_OK);
    context->VSSetShader(vs.Get(), nullptr, 0);
    context->PSSetShader(ps.Get(), nullptr, 0);
    context->IASetInputLayout(layout.Get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // Set last: if a step above fails, pair_ still names the pair whose stages are bound.
    pair_ = index;
  }

  // One vertex in the pair's format (see the layouts: pair 5 packs its colour after a three-float
  // position; pair 0 takes the 32-byte vertices of type-0 buffers).
  void addVertex(std::vector<float>& out, const float p[3], const float n[3], const float c[4]) const {
    // Positions get w = 1 and normals w = 0. Pair 3 has two colour inputs and gets the same colour
    // in both. Pair 4 takes the texture coordinate (0.5, 0.5) instead of a colour, the centre of
    // the single texel. Pair 5 has no normal and ends with one float of padding.
    switch (pair_) {
      case 0: out.insert(out.end(), {p[0], p[1], p[2], 1, n[0], n[1], n[2], 0}); break;
      case 3:
        out.insert(out.end(), {p[0], p[1], p[2], 1, n[0], n[1], n[2], 0, c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]});
        break;
      case 4: out.insert(out.end(), {p[0], p[1], p[2], 1, n[0], n[1], n[2], 0, 0.5f, 0.5f}); break;
      case 5: out.insert(out.end(), {p[0], p[1], p[2], c[0], c[1], c[2], c[3], 0}); break;
      default: out.insert(out.end(), {p[0], p[1], p[2], 1, n[0], n[1], n[2], 0, c[0], c[1], c[2], c[3]}); break;
    }
  }
  UINT stride() const {
    // Bytes per vertex, which must agree with what addVertex writes for the pair: 8, 12, 12, 16,
    // 10 and 8 floats. A change to one needs the same change to the other.
    static const UINT strides[6] = {32, 48, 48, 64, 40, 32};
    return strides[pair_];
  }

  void draw(const std::vector<float>& vertices) {
    const D3D11_BUFFER_DESC bd{UINT(vertices.size() * sizeof(float)), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0,
                               0, 0};
    const D3D11_SUBRESOURCE_DATA data{vertices.data(), 0, 0};
    ComPtr<ID3D11Buffer> vb;
    ASSERT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
    const UINT s = stride(), offset = 0;
    context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &s, &offset);
    // The vertex count follows from the byte size. A quad for pair 1 has 6 * 12 floats, or 288
    // bytes, and 288 / 48 gives 6 vertices.
    context->Draw(UINT(vertices.size() * sizeof(float) / s), 0);
  }

  // The whole target as two triangles at z = 0.5 with one normal and colour.
  void drawQuad(const float n[3], const float c[4]) {
    // The corners are given in clip space, so the quad covers the target as long as the matrices
    // leave x and y alone. Its depth of 0.5 lies in front of the cleared 1.0.
    const float corners[6][3] = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {-1, 1, 0.5f},
                                 {1, -1, 0.5f},  {1, 1, 0.5f},  {-1, 1, 0.5f}};
    std::vector<float> v;
    for (const auto& p : corners) addVertex(v, p, n, c);
    draw(v);
  }

  // RGBA bytes, row 0 at the bottom.
  std::vector<uint8_t> readBack() { return d3d11gltest::readTexture(device.Get(), context.Get(), target.Get()); }

  // b0 and b1 from records; b2 and b3 through their owners.
  void setWvp(const Wvp& w) {
    ASSERT_EQ(constbuf4shade::make(link, sizeof(Wvp), &w, wvpBuf), S_OK);
    constbuf4shade::bind(link, 0, wvpBuf.Get());
  }
  void setMaterial(const Material& m) {
    ASSERT_EQ(constbuf4shade::make(link, sizeof(Material), &m, materialBuf), S_OK);
    constbuf4shade::bind(link, 1, materialBuf.Get());
  }

  // A 1x1 texture of the colour at t0 with a point sampler at s0.
  void bindTexel(const unsigned char rgba[4]) {
    D3D11_TEXTURE2D_DESC td{1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // The row pitch is 4 bytes: one RGBA8 texel.
    const D3D11_SUBRESOURCE_DATA data{rgba, 4, 0};
    ASSERT_EQ(device->CreateTexture2D(&td, &data, texture.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(device->CreateShaderResourceView(texture.Get(), nullptr, srv.ReleaseAndGetAddressOf()), S_OK);
    D3D11_SAMPLER_DESC sd{};
    // Point filtering with clamped addresses returns the texel unblended wherever the shader
    // samples, so the goldens can rely on its exact colour.
    sd.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    sd.MaxLOD = 1000;
    ASSERT_EQ(device->CreateSamplerState(&sd, sampler.ReleaseAndGetAddressOf()), S_OK);
    context->PSSetShaderResources(0, 1, srv.GetAddressOf());
    context->PSSetSamplers(0, 1, sampler.GetAddressOf());
  }

  D3dDeviceLink link;
  ComPtr<ID3D11Texture2D> texture;
  ComPtr<ID3D11ShaderResourceView> srv;
  ComPtr<ID3D11SamplerState> sampler;
  ComPtr<ID3D11Texture2D> target, depth;
  ComPtr<ID3D11RenderTargetView> rtv;
  ComPtr<ID3D11DepthStencilView> dsv;
  ComPtr<ID3D11Buffer> wvpBuf, materialBuf;
  UINT size_ = 0;
  // Starts at a valid pair, so stride and addVertex have a usable index even before usePair is
  // called.
  int pair_ = 1;
};

TEST_P(ShaderPairTest, EveryPairBuildsAndTakesItsLayout) {
  for (int index = 0; index < 6; ++index) {
    SCOPED_TRACE(index);
    // A pair that fails leaves usePair early but not this loop, so the remaining pairs are still
    // tried and reported under their own index.
    usePair(index);
  }
}

// Looking up a name that is absent from the resulting map inserts it with offset 0. A member
// missing from the shader therefore shows up as a mismatch wherever the expected offset is not 0.
std::map<std::string, UINT> membersOf(const D3D11GL_UNIFORM_BLOCK& b) {
  std::map<std::string, UINT> m;
  for (UINT i = 0; i < b.memberCount; ++i) m[b.members[i].name] = b.members[i].offset;
  return m;
}

// Compares the offsets the GL driver reports for the GLSL blocks with those of the C++ records.
// The records are uploaded as raw bytes, so a member that moved on one side would make the shaders
// read a neighbouring value without any error.
TEST_P(ShaderPairTest, BlocksHaveTheRecordsLayoutInEveryStage) {
  for (int index = 0; index < 6; ++index) {
    for (bool pixel : {false, true}) {
      SCOPED_TRACE(std::to_string(index) + (pixel ? " pixel" : " vertex"));
      size_t size = 0;
      const void* code = pixel ? CMShader::getPxlShadByteCodeSz(index, size) : CMShader::getVtxShadByteCodeSz(index, size);
      D3D11GL_UNIFORM_BLOCK b;
      ASSERT_EQ(D3D11GLReflectUniformBlock(device.Get(), code, size, pixel, "MeLIGHT", &b), S_OK);
      EXPECT_EQ(b.size, sizeof(MeLIGHT));
      auto m = membersOf(b);
      EXPECT_EQ(m["eyePosition"], offsetof(MeLIGHT, eyePosition));
      for (int i = 0; i < 8; ++i) {
        const std::string light = "meLit[" + std::to_string(i) + "].";
        // The lights start at byte 32 and take 144 bytes apiece, so light 2 starts at 32 + 2 * 144
        // = 320. This line takes the start from the C++ record while the next two use the literal
        // 32, so the record's own layout is held to that number as well.
        EXPECT_EQ(m[light + "Diffuse"], offsetof(MeLIGHT, meLit) + i * 144 + offsetof(MeLIGHT11, Diffuse)) << i;
        EXPECT_EQ(m[light + "ConeOutSpotLit"], 32 + i * 144 + offsetof(MeLIGHT11, ConeOutSpotLit)) << i;
        EXPECT_EQ(m[light + "bOnOff"], 32 + i * 144 + offsetof(MeLIGHT11, bOnOff)) << i;
      }
      // The first byte after the eight lights: 32 + 8 * 144 = 1184.
      EXPECT_EQ(m["shadeType"], 1184u);
      EXPECT_EQ(m["nSpeculType"], offsetof(MeLIGHT, nSpeculType));
      EXPECT_EQ(m["bSaturate"], offsetof(MeLIGHT, bSaturate));

      ASSERT_EQ(D3D11GLReflectUniformBlock(device.Get(), code, size, pixel, "MeMaterial", &b), S_OK);
      EXPECT_EQ(b.size, 80u);
      m = membersOf(b);
      EXPECT_EQ(m["meMat.Specular"], 48u);
      EXPECT_EQ(m["meMat.SpecularPower"], 64u);
      EXPECT_EQ(m["meMat.nColorEnhance"], 68u);
      EXPECT_EQ(m["meMat.bUseTexture"], 72u);

      const HRESULT colourSources = D3D11GLReflectUniformBlock(device.Get(), code, size, pixel, "CB4COLORSRC_OUTMERGE", &b);
      // Reflection answers E_INVALIDARG for a block that the stage does not have. For these two
      // pairs that is the expected result, and it holds for both of their stages.
      if (index == 0 || index == 4) {
        EXPECT_EQ(colourSources, E_INVALIDARG) << "pairs 0 and 4 read no b3";
      } else {
        ASSERT_EQ(colourSources, S_OK);
        EXPECT_EQ(b.size, sizeof(CB4COLORSRC_OUTMERGE));
        m = membersOf(b);
        EXPECT_EQ(m["nColorSrcAmbient"], offsetof(CB4COLORSRC_OUTMERGE, nColorSrcAmbient));
        EXPECT_EQ(m["nColorSrcEmissive"], offsetof(CB4COLORSRC_OUTMERGE, nColorSrcEmissive));
      }

      const HRESULT wvp = D3D11GLReflectUniformBlock(device.Get(), code, size, pixel, "MeWorldViewProj", &b);
      if (pixel) {
        EXPECT_EQ(wvp, E_INVALIDARG) << "no pixel stage reads b0";
      } else {
        ASSERT_EQ(wvp, S_OK);
        EXPECT_EQ(b.size, 576u);
        m = membersOf(b);
        EXPECT_EQ(m["mObjSRTworld"], 320u);
        EXPECT_EQ(m["mObjInversTranspSRTworld"], 384u);
        EXPECT_EQ(m["bObjScale"], 572u);
      }
    }
  }
}

// The case's lights, shading settings and colour sources into their owners, bound.
void fill(const shadinggoldens::Case& k, CMLight0Shade& light, CMOutputMerg00Shade& sources, Material& mat) {
  MeLIGHT& l = light.m_light;
  // The same owner serves all the cases in turn, so the record is zeroed first to keep one case's
  // lights and settings out of the next.
  l = MeLIGHT{};
  std::memcpy(&l.globalAmbient, k.globalAmbient, 16);
  std::memcpy(&l.eyePosition, k.eye, 16);
  for (int i = 0; i < k.lightCount; ++i) {
    const auto& in = k.lights[i];
    MeLIGHT11& o = l.meLit[i];
    o.Type = in.type;
    o.bOnOff = in.on;
    o.Position = {in.pos[0], in.pos[1], in.pos[2], 1};
    o.Direction = {in.dir[0], in.dir[1], in.dir[2], 0};
    std::memcpy(&o.Diffuse, in.diffuse, 16);
    std::memcpy(&o.Specular, in.specular, 16);
    // Fields the shaders must not read get values that would show.
    o.Ambient = {1, 1, 1, 1};
    o.Emissive = {1, 1, 1, 1};
    o.ConstantAttenuation = in.att[0];
    o.LinearAttenuation = in.att[1];
    o.QuadraticAttenuation = in.att[2];
    o.ConeInSpotLit = in.coneIn;
    o.ConeOutSpotLit = in.coneOut;
  }
  // Lights beyond the case are on but of no type.
  for (int i = k.lightCount; i < 8; ++i) {
    // These slots are switched on and white, so a shader that lit from a light without checking
    // its type would brighten the picture and miss the golden.
    l.meLit[i].Type = 7;
    l.meLit[i].bOnOff = 1;
    l.meLit[i].Diffuse = {1, 1, 1, 1};
  }
  l.shadeType = k.shadeType;
  l.nSpeculType = k.speculType;
  l.bSaturate = k.saturate;
  std::memcpy(&sources.m_colorSrc, k.colorSrc, sizeof(k.colorSrc));
  mat = Material{};
  std::memcpy(mat.em, k.em, 16);
  std::memcpy(mat.am, k.am, 16);
  std::memcpy(mat.di, k.di, 16);
  std::memcpy(mat.sp, k.sp, 16);
  mat.power = k.power;
  mat.enhance = k.enhance;
  mat.useTexture = k.useTexture;
}

// Identity matrices but for a projection that moves depth (z' = 0.5 z + 0.5, so the clip-space
// position is not the surface position), the case's object scale in mObjSRTworld with its
// inverse transpose (diagonal: the same transposed), and for the textured pair, whose users
// upload untransposed, the world rotation about Y in mWorld and (its own inverse transpose) in
// mInvTrnsWorldviewProj.
Wvp caseWvp(const shadinggoldens::Case& k) {
  Wvp w = identityWvp();
  const float c = std::cos(k.worldRotY), s = std::sin(k.worldRotY);
  // Written for row vectors, with -sin in the third element of the first row. At an angle of 0 it
  // is the identity, so cases without a rotation are unaffected.
  const float rotY[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
  std::memcpy(w.m[0], rotY, sizeof(rotY));
  std::memcpy(w.m[4], rotY, sizeof(rotY));
  w.m[2][10] = 0.5f;
  // Element 11 is the last of the third row, where the depth offset belongs in a transposed
  // upload. The quad at z = 0.5 ends up at 0.5 * 0.5 + 0.5 = 0.75, still nearer than the cleared
  // 1.0.
  w.m[2][11] = 0.5f;
  for (int i = 0; i < 3; ++i) {
    w.m[5][i * 5] = k.objScale[i];
    // Normals need the inverse scale to stay perpendicular to a stretched surface. A case's scale
    // must not have a zero component, or this divides by zero.
    w.m[6][i * 5] = 1.0f / k.objScale[i];
  }
  return w;
}

// Compares a read-back with expected bytes (negative: not compared), within 1 of 255.
void expectPixels(const std::vector<uint8_t>& got, const auto* expected, UINT size) {
  // Counts all the channels that are off but describes just the first eight, so a wholly wrong
  // picture does not flood the log. The read-back must hold size * size * 4 bytes.
  int bad = 0;
  for (UINT i = 0; i < size * size * 4; ++i) {
    if (expected[i] < 0) continue;
    if (std::abs(int(got[i]) - int(expected[i])) > 1 && ++bad <= 8)
      ADD_FAILURE() << "pixel (" << (i / 4) % size << ", " << (i / 4) / size << ") channel " << i % 4 << ": got "
                    << int(got[i]) << ", expected " << int(expected[i]);
  }
  EXPECT_EQ(bad, 0);
}

TEST_P(ShaderPairTest, QuadsMatchTheShadingModel) {
  makeTarget(shadinggoldens::kQuad);
  bindTexel(shadinggoldens::kTexel);
  CMLight0Shade light;
  light.m_d3d = link;
  CMOutputMerg00Shade sources;
  sources.m_d3d = link;
  for (const auto& k : shadinggoldens::kCases) {
    SCOPED_TRACE(k.name);
    Material mat;
    fill(k, light, sources, mat);
    // The constant buffers are made again for each case, after fill has set the records they are
    // made from.
    setWvp(caseWvp(k));
    ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
    light.constBufPxlShadRendSet();
    ASSERT_EQ(sources.cbOsColorSrcShadMake(), S_OK);
    sources.cbOsColorSrcShadRendSet();
    setMaterial(mat);
    // Has to precede drawQuad, which builds its vertices in the format of the current pair.
    usePair(k.pair);
    clear();
    drawQuad(k.normal, k.colour);
    expectPixels(readBack(), k.expected, shadinggoldens::kQuad);
  }
}

TEST_P(ShaderPairTest, ADirectionalLightLitSphereIsLambertian) {
  using namespace shadinggoldens;
  makeTarget(kSphere);
  Wvp w = identityWvp();
  // Projection z' = 0.5 z + 0.5, uploaded transposed: the sphere's front half in depth 0..1.
  w.m[2][10] = 0.5f;
  // The projection has no perspective, so w stays 1. For a sphere of radius r the nearest point, z
  // = -r, gets depth 0.5 - 0.5r and the farthest 0.5 + 0.5r. The LESS test thus keeps the half
  // that faces the eye at z = -5.
  w.m[2][11] = 0.5f;
  setWvp(w);
  CMLight0Shade light;
  light.m_d3d = link;
  light.m_light.globalAmbient = {kSphereGlobalAmbient[0], kSphereGlobalAmbient[1], kSphereGlobalAmbient[2],
                                 kSphereGlobalAmbient[3]};
  light.m_light.eyePosition = {0, 0, -5, 1};
  light.m_light.meLit[0].Type = 0;
  light.m_light.meLit[0].bOnOff = 1;
  light.m_light.meLit[0].Direction = {kSphereLightDir[0], kSphereLightDir[1], kSphereLightDir[2], 0};
  std::memcpy(&light.m_light.meLit[0].Diffuse, kSphereLightDiffuse, 16);
  light.m_light.shadeType = 2;
  light.m_light.bSaturate = 0;
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  light.constBufPxlShadRendSet();
  // Emissive and specular stay zero, so the material contributes nothing beyond its ambient and
  // diffuse terms.
  Material mat{};
  std::memcpy(mat.am, kSphereAmbient, 16);
  std::memcpy(mat.di, kSphereDiffuse, 16);
  mat.power = 1;
  setMaterial(mat);
  CMOutputMerg00Shade sources;
  sources.m_d3d = link;
  ASSERT_EQ(sources.cbOsColorSrcShadMake(), S_OK);
  sources.cbOsColorSrcShadRendSet();
  usePair(1);
  // A UV sphere of 64 stacks and 64 slices, normals along the radius.
  constexpr int kTess = 64;
  const float pi = 3.14159265358979f;
  // Theta runs from the +y pole (i = 0) to the -y pole (i = 64), and phi goes once around the y
  // axis, with j = 64 closing the seam at j = 0. The normal has unit length, so scaling it by the
  // radius gives the position.
  auto point = [&](int i, int j, float p[3], float n[3]) {
    const float theta = pi * float(i) / kTess, phi = 2 * pi * float(j) / kTess;
    n[0] = std::sin(theta) * std::cos(phi);
    n[1] = std::cos(theta);
    n[2] = std::sin(theta) * std::sin(phi);
    for (int c = 0; c < 3; ++c) p[c] = kSphereRadius * n[c];
  };
  const float white[4] = {1, 1, 1, 1};
  std::vector<float> v;
  for (int i = 0; i < kTess; ++i) {
    for (int j = 0; j < kTess; ++j) {
      float p[4][3], n[4][3];
      point(i, j, p[0], n[0]);
      point(i + 1, j, p[1], n[1]);
      point(i + 1, j + 1, p[2], n[2]);
      point(i, j + 1, p[3], n[3]);
      // Splits a cell into two triangles along the diagonal from corner 0 to corner 2. In the rows
      // at the poles two corners coincide and one of the triangles has no area, which draws
      // nothing. In all, 64 * 64 * 6 = 24576 vertices are made.
      for (int corner : {0, 1, 2, 0, 2, 3}) addVertex(v, p[corner], n[corner], white);
    }
  }
  draw(v);
  expectPixels(readBack(), kSphereExpected, kSphere);
}

// Runs under the core profile, the one that the sources' version line names.
INSTANTIATE_TEST_SUITE_P(Egl, ShaderPairTest, ::testing::Values(GLProfile::Core), d3d11gltest::profileName);

}  // namespace
