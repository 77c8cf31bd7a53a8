// Drawing through the layer on a real GL context, read back pixel by pixel.
#include "d3d11gl/D3D11.h"

#include "TestShaders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using d3d11gl::GLProfile;
using d3d11gltest::GlDeviceTest;

// Draws small scenes into an 8x8 target and compares the pixels, and in one test the stored depth,
// with values worked out by hand. The fixture's SetUp binds a complete pipeline, so a test changes
// just the state it is about, calls draw and then readBack. State set on the context stays until
// it is replaced: a test that draws more than once clears the targets itself where an earlier draw
// would disturb the result. Pixel index is row * kSize + column with row 0 at the bottom, while
// viewports are given from the top.
struct Rgba {
  // The order and the lack of padding match R8G8B8A8_UNORM, which lets readBack copy mapped bytes
  // straight into an array of these.
  uint8_t r, g, b, a;
  bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
// The casts matter: a uint8_t would be streamed as a character, and failure messages would be
// unreadable.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// A position in clip space, 16 bytes, matching the single R32G32B32A32_FLOAT element of the
// fixture's input layout.
struct Vertex {
  float x, y, z, w;
};

// With 8 pixels across, pixel centres fall on odd eighths from -0.875 to 0.875, which floats hold
// exactly.
constexpr UINT kSize = 8;
// The same blue as kBackgroundF, in bytes; the two must change together, since one clears and the
// other is compared.
constexpr Rgba kBackground{0, 0, 255, 255};
const float kBackgroundF[4] = {0.0f, 0.0f, 1.0f, 1.0f};

// An 8x8 RGBA8 target with a D24S8 depth buffer, cleared, with a full viewport, no culling,
// depth LESS and the flat-colour shaders bound; pixels come back bottom-up.
class RenderTest : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // check the code below would run with a null device.
    if (IsSkipped() || HasFatalFailure()) return;
    D3D11_TEXTURE2D_DESC td{kSize, kSize, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_RENDER_TARGET, 0, 0};
    ASSERT_EQ(device->CreateTexture2D(&td, nullptr, target.GetAddressOf()), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.GetAddressOf()), S_OK);
    // The description is reused so that the depth buffer keeps the colour target's size and sample
    // count, as Direct3D requires of views bound together.
    td.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    td.BindFlags = D3D11_BIND_DEPTH_STENCIL;
    ASSERT_EQ(device->CreateTexture2D(&td, nullptr, depth.GetAddressOf()), S_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depth.Get(), nullptr, dsv.GetAddressOf()), S_OK);
    context->OMSetRenderTargets(1, rtv.GetAddressOf(), dsv.Get());
    context->ClearRenderTargetView(rtv.Get(), kBackgroundF);
    context->ClearDepthStencilView(dsv.Get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    const D3D11_VIEWPORT vp{0, 0, float(kSize), float(kSize), 0, 1};
    context->RSSetViewports(1, &vp);
    setRasterizer(D3D11_CULL_NONE, FALSE);
    D3D11_DEPTH_STENCIL_DESC ds{};
    // The zeroed rest of the description leaves the stencil test off.
    ds.DepthEnable = TRUE;
    ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    ds.DepthFunc = D3D11_COMPARISON_LESS;
    ComPtr<ID3D11DepthStencilState> dss;
    ASSERT_EQ(device->CreateDepthStencilState(&ds, dss.GetAddressOf()), S_OK);
    // The local handle ends with SetUp, so from here on the state is held through the context's
    // binding.
    context->OMSetDepthStencilState(dss.Get(), 0);

    vs = D3D11GL_TEST_VS("flat.vert");
    ps = D3D11GL_TEST_PS("flat.frag");
    // The layout is created against the vertex shader's GLSL text, so this must be the same file
    // as the shader bound below.
    const std::string src = d3d11gltest::shaderSource("flat.vert");
    const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0,
                                           D3D11_INPUT_PER_VERTEX_DATA, 0};
    ASSERT_EQ(device->CreateInputLayout(&element, 1, src.data(), src.size(), layout.GetAddressOf()), S_OK);
    context->VSSetShader(vs.Get(), nullptr, 0);
    context->PSSetShader(ps.Get(), nullptr, 0);
    context->IASetInputLayout(layout.Get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // 16 bytes hold one RGBA colour of four floats.
    const D3D11_BUFFER_DESC cd{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    ASSERT_EQ(device->CreateBuffer(&cd, nullptr, colour.GetAddressOf()), S_OK);
    // The buffer stays bound to pixel slot 1 for the whole test; draw replaces its contents, not
    // the binding.
    context->PSSetConstantBuffers(1, 1, colour.GetAddressOf());
  }

  void setRasterizer(D3D11_CULL_MODE cull, BOOL frontCcw) {
    // The TRUE is DepthClipEnable. The clip-depth test needs it, because a triangle in front of
    // the near plane would otherwise be clamped and not clipped.
    const D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, cull, frontCcw, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
    ComPtr<ID3D11RasterizerState> rs;
    ASSERT_EQ(device->CreateRasterizerState(&rd, rs.GetAddressOf()), S_OK);
    context->RSSetState(rs.Get());
  }

  // Draws the vertices as a triangle list in one colour.
  void draw(const std::vector<Vertex>& vertices, std::array<float, 4> rgba) {
    // With a null box the whole buffer is replaced, so the source must supply all 16 bytes, which
    // the four floats do.
    context->UpdateSubresource(colour.Get(), 0, nullptr, rgba.data(), 0, 0);
    // Each call makes a buffer of its own size, 48 bytes for one triangle. The list must not be
    // empty, as a zero-sized buffer cannot be created.
    const D3D11_BUFFER_DESC bd{UINT(vertices.size() * sizeof(Vertex)), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER,
                               0, 0, 0};
    const D3D11_SUBRESOURCE_DATA data{vertices.data(), 0, 0};
    ComPtr<ID3D11Buffer> vb;
    ASSERT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
    const UINT stride = sizeof(Vertex), offset = 0;
    context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
    // Shaders, layout, topology and states are whatever the test last bound; this method sets none
    // of them.
    context->Draw(UINT(vertices.size()), 0);
  }

  // The target's pixels through a STAGING copy, row 0 at the bottom.
  std::vector<Rgba> readBack() {
    // Starting from the target's own description keeps size and format equal, which CopyResource
    // needs. A STAGING texture cannot be bound to the pipeline, hence the cleared bind flags.
    D3D11_TEXTURE2D_DESC td;
    target->GetDesc(&td);
    td.Usage = D3D11_USAGE_STAGING;
    td.BindFlags = 0;
    td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> staging;
    EXPECT_EQ(device->CreateTexture2D(&td, nullptr, staging.GetAddressOf()), S_OK);
    context->CopyResource(staging.Get(), target.Get());
    D3D11_MAPPED_SUBRESOURCE m;
    EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
    // The single memcpy below depends on this: rows of 32 bytes with no padding between them.
    EXPECT_EQ(m.RowPitch, kSize * 4);
    std::vector<Rgba> pixels(kSize * kSize);
    std::memcpy(pixels.data(), m.pData, pixels.size() * 4);
    context->Unmap(staging.Get(), 0);
    return pixels;
  }

  // The depth texture is kept beside its view because the clip-depth test copies it out.
  ComPtr<ID3D11Texture2D> target, depth;
  ComPtr<ID3D11RenderTargetView> rtv;
  ComPtr<ID3D11DepthStencilView> dsv;
  ComPtr<ID3D11VertexShader> vs;
  ComPtr<ID3D11PixelShader> ps;
  ComPtr<ID3D11InputLayout> layout;
  ComPtr<ID3D11Buffer> colour;
};

// NDC of the centre of pixel i (column, or row counted from the bottom).
float centre(UINT i) { return (float(i) + 0.5f) * 2.0f / float(kSize) - 1.0f; }

const std::array<float, 4> kOrange{1.0f, 0.2f, 0.6f, 1.0f};  // (255, 51, 153, 255) exactly
constexpr Rgba kOrangeBytes{255, 51, 153, 255};

// The right angle sits at the bottom left, so an image returned upside down would have its orange
// half at the top left and fail.
TEST_P(RenderTest, ATriangleTakesItsColourFromTheConstantBufferAndComesBackBottomUp) {
  // The lower-left half of the target: x + y < 0.
  draw({{-1, -1, 0.5f, 1}, {1, -1, 0.5f, 1}, {-1, 1, 0.5f, 1}}, kOrange);
  const auto pixels = readBack();
  for (UINT row = 0; row < kSize; ++row) {
    for (UINT col = 0; col < kSize; ++col) {
      const float s = centre(col) + centre(row);
      // The exact comparison works because the centres are exact: column 0 with row 7 gives -0.875
      // + 0.875 = 0, and so does every pixel whose column and row add up to 7.
      if (s == 0.0f) continue;  // on the edge: the fill rule decides
      EXPECT_EQ(pixels[row * kSize + col], s < 0 ? kOrangeBytes : kBackground) << "column " << col << ", row " << row;
    }
  }
}

TEST_P(RenderTest, ViewportsAreMeasuredFromTheTopLeft) {
  // A full-target quad into a viewport 4 wide and 2 high at (2, 1) from the top left.
  const D3D11_VIEWPORT vp{2, 1, 4, 2, 0, 1};
  context->RSSetViewports(1, &vp);
  draw({{-1, -1, 0, 1}, {1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}, {-1, 1, 0, 1}}, kOrange);
  const auto pixels = readBack();
  for (UINT row = 0; row < kSize; ++row) {
    // Turns the bottom-up row into the viewport's top-down one: rows 6 and 5 become 1 and 2, the
    // two rows the viewport covers.
    const UINT fromTop = kSize - 1 - row;
    for (UINT col = 0; col < kSize; ++col) {
      const bool inside = col >= 2 && col < 6 && fromTop >= 1 && fromTop < 3;
      EXPECT_EQ(pixels[row * kSize + col], inside ? kOrangeBytes : kBackground) << "column " << col << ", row " << row;
    }
  }
  UINT count = 0;
  // With a null array the call reports how many viewports are bound; the second call passes that
  // count back as the room available.
  context->RSGetViewports(&count, nullptr);
  ASSERT_EQ(count, 1u);
  D3D11_VIEWPORT got{};
  context->RSGetViewports(&count, &got);
  EXPECT_EQ(got.TopLeftX, 2.0f);
  EXPECT_EQ(got.Height, 2.0f);
}

// One oversized triangle covers the target without a seam: its long edge is x + y = 2, which just
// touches the corner (1, 1). With w = 1, z is the depth itself. The winding is counter-clockwise
// on the screen, which the culling test relies on.
const std::vector<Vertex> kFullAt(float z) {
  return {{-1, -1, z, 1}, {3, -1, z, 1}, {-1, 3, z, 1}};
}

TEST_P(RenderTest, TheNearerOfTwoTrianglesWinsWithLessInEitherOrder) {
  const std::array<float, 4> red{1, 0, 0, 1}, green{0, 1, 0, 1};
  for (bool nearFirst : {false, true}) {
    SCOPED_TRACE(nearFirst ? "near drawn first" : "far drawn first");
    // Both orders must start from blue and depth 1.0. Then with the far one first, 0.3 passes
    // against 0.7 and replaces it; with the near one first, 0.7 fails against 0.3 and is dropped.
    context->ClearRenderTargetView(rtv.Get(), kBackgroundF);
    context->ClearDepthStencilView(dsv.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
    if (nearFirst) {
      draw(kFullAt(0.3f), green);
      draw(kFullAt(0.7f), red);
    } else {
      draw(kFullAt(0.7f), red);
      draw(kFullAt(0.3f), green);
    }
    const auto pixels = readBack();
    EXPECT_EQ(pixels[0], (Rgba{0, 255, 0, 255}));
    // Opposite corners, the first and last pixels, stand for the whole target.
    EXPECT_EQ(pixels[kSize * kSize - 1], (Rgba{0, 255, 0, 255}));
  }
}

TEST_P(RenderTest, ClipDepthRunsFromZeroToOneAsInDirect3D) {
  // Below 0 is in front of the near plane: clipped (GL's default -1..1 would draw it).
  draw(kFullAt(-0.25f), {1, 0, 0, 1});
  // Pixel 27 is row 3, column 3, well inside the triangle. Being clipped, this draw also leaves
  // the depth at 1.0 for the next one.
  EXPECT_EQ(readBack()[27], kBackground);
  // 0.3 stores 0.3 in the depth buffer (GL's default would store 0.65).
  draw(kFullAt(0.3f), {0, 1, 0, 1});
  EXPECT_EQ(readBack()[27], (Rgba{0, 255, 0, 255}));
  D3D11_TEXTURE2D_DESC td;
  depth->GetDesc(&td);
  td.Usage = D3D11_USAGE_STAGING;
  td.BindFlags = 0;
  td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Texture2D> staging;
  ASSERT_EQ(device->CreateTexture2D(&td, nullptr, staging.GetAddressOf()), S_OK);
  context->CopyResource(staging.Get(), depth.Get());
  D3D11_MAPPED_SUBRESOURCE m;
  ASSERT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  uint32_t v;
  // Four bytes per pixel in packed rows of 32: 3 * 32 + 3 * 4 = 108 = 27 * 4.
  std::memcpy(&v, static_cast<const uint8_t*>(m.pData) + 27 * 4, 4);
  context->Unmap(staging.Get(), 0);
  // Direct3D's packing: depth in the low 24 bits, stencil (0 here) above.
  EXPECT_EQ(v >> 24, 0u);
  // The expected value is about 5033164.5 and the tolerance of 1 absorbs the rounding to an
  // integer; a depth of 0.65 would be near 10905190, far outside it.
  EXPECT_NEAR(double(v & 0xffffff), 0.3 * 16777215.0, 1.0);
}

// One combination of cull mode, front-face rule and screen winding, with whether the triangle
// should appear. A face is culled when its side, front or back under frontCcw, is the one that
// cull names.
struct CullCase {
  const char* name;
  D3D11_CULL_MODE cull;
  BOOL frontCcw;
  bool clockwise;  // as seen on the screen
  bool drawn;
};

TEST_P(RenderTest, FacesAreCulledByTheirScreenWindingAsDirect3DDoes) {
  const CullCase cases[] = {
      {"back culled, clockwise front: clockwise drawn", D3D11_CULL_BACK, FALSE, true, true},
      {"back culled, clockwise front: counter-clockwise culled", D3D11_CULL_BACK, FALSE, false, false},
      {"front culled, clockwise front: clockwise culled", D3D11_CULL_FRONT, FALSE, true, false},
      {"front culled, clockwise front: counter-clockwise drawn", D3D11_CULL_FRONT, FALSE, false, true},
      {"back culled, counter-clockwise front: counter-clockwise drawn", D3D11_CULL_BACK, TRUE, false, true},
      {"back culled, counter-clockwise front: clockwise culled", D3D11_CULL_BACK, TRUE, true, false},
      {"no culling: clockwise drawn", D3D11_CULL_NONE, FALSE, true, true},
      {"no culling: counter-clockwise drawn", D3D11_CULL_NONE, FALSE, false, true},
  };
  for (const CullCase& c : cases) {
    SCOPED_TRACE(c.name);
    context->ClearRenderTargetView(rtv.Get(), kBackgroundF);
    // Needed in each round: every triangle here lies at depth 0, and 0 is not LESS than a 0 left
    // by the round before.
    context->ClearDepthStencilView(dsv.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
    setRasterizer(c.cull, c.frontCcw);
    // Bottom-left, bottom-right, top-left is counter-clockwise on the screen (y up).
    if (c.clockwise) draw({{-1, -1, 0, 1}, {-1, 3, 0, 1}, {3, -1, 0, 1}}, kOrange);
    else draw(kFullAt(0.0f), kOrange);
    // Pixel 9 is row 1, column 1. The clockwise triangle has the same corners in another order, so
    // it covers this pixel as well.
    EXPECT_EQ(readBack()[9], c.drawn ? kOrangeBytes : kBackground);
  }
  // Without a rasterizer state Direct3D culls back faces with clockwise fronts.
  context->RSSetState(nullptr);
  context->ClearRenderTargetView(rtv.Get(), kBackgroundF);
  draw(kFullAt(0.0f), kOrange);
  EXPECT_EQ(readBack()[9], kBackground);
}

TEST_P(RenderTest, VertexColoursArriveThroughAppendedOffsetsAndAnIndexedDraw) {
  // The engine's position-normal-colour vertex (48 bytes), its elements appended.
  struct Pnc {
    float p[4], n[4], c[4];
  };
  // The four corners share one colour, so interpolation cannot alter the expected pixel.
  const Pnc quad[4] = {{{-1, -1, 0, 1}, {0, 0, -1, 0}, {0.2f, 0.4f, 0.6f, 1}},
                       {{1, -1, 0, 1}, {0, 0, -1, 0}, {0.2f, 0.4f, 0.6f, 1}},
                       {{1, 1, 0, 1}, {0, 0, -1, 0}, {0.2f, 0.4f, 0.6f, 1}},
                       {{-1, 1, 0, 1}, {0, 0, -1, 0}, {0.2f, 0.4f, 0.6f, 1}}};
  // Two triangles along the diagonal from vertex 0 to vertex 2, both clockwise on the screen; the
  // fixture culls neither winding.
  const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
  // Appending places the elements at 0, 16 and 32, so their order here must follow the members of
  // Pnc.
  const D3D11_INPUT_ELEMENT_DESC elements[3] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"NORMAL", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0}};
  auto cvs = D3D11GL_TEST_VS("vertexcolour.vert");
  auto cps = D3D11GL_TEST_PS("vertexcolour.frag");
  const std::string src = d3d11gltest::shaderSource("vertexcolour.vert");
  ComPtr<ID3D11InputLayout> pnc;
  ASSERT_EQ(device->CreateInputLayout(elements, 3, src.data(), src.size(), pnc.GetAddressOf()), S_OK);
  ComPtr<ID3D11Buffer> vb, ib, scale;
  D3D11_BUFFER_DESC bd{sizeof quad, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  D3D11_SUBRESOURCE_DATA data{quad, 0, 0};
  ASSERT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
  // An IMMUTABLE buffer must get its contents at creation, as nothing can write to it later.
  bd = {sizeof indices, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
  data = {indices, 0, 0};
  ASSERT_EQ(device->CreateBuffer(&bd, &data, ib.GetAddressOf()), S_OK);
  // A DYNAMIC constant buffer, written through Map(WRITE_DISCARD).
  bd = {16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
  ASSERT_EQ(device->CreateBuffer(&bd, nullptr, scale.GetAddressOf()), S_OK);
  D3D11_MAPPED_SUBRESOURCE m;
  ASSERT_EQ(context->Map(scale.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &m), S_OK);
  // Despite the name, just the green factor is a half. All 16 bytes are written, since
  // WRITE_DISCARD leaves the old contents undefined.
  const float half[4] = {1.0f, 0.5f, 1.0f, 1.0f};
  std::memcpy(m.pData, half, sizeof half);
  context->Unmap(scale.Get(), 0);

  const UINT stride = sizeof(Pnc), offset = 0;
  context->IASetInputLayout(pnc.Get());
  context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
  context->IASetIndexBuffer(ib.Get(), DXGI_FORMAT_R16_UINT, 0);
  context->VSSetShader(cvs.Get(), nullptr, 0);
  context->PSSetShader(cps.Get(), nullptr, 0);
  // Vertex-stage slot 3, apart from the colour buffer on pixel-stage slot 1.
  context->VSSetConstantBuffers(3, 1, scale.GetAddressOf());
  context->DrawIndexed(6, 0, 0);
  // Of the pixels checked below, 0, 36 and 63 lie on the diagonal the two triangles share, where a
  // gap would show, and 7 is the corner off it.
  const auto pixels = readBack();
  // 0.2, 0.4 x 0.5, 0.6 of 255.
  for (UINT i : {0u, 7u, 36u, 63u}) EXPECT_EQ(pixels[i], (Rgba{51, 51, 153, 255})) << "pixel " << i;
}

// An instanced draw repeats the indices once per instance, the copies told apart by
// gl_InstanceID; a start instance other than 0 is not offered and draws nothing.
TEST_P(RenderTest, AnInstancedDrawRepeatsTheIndexedQuadPerInstance) {
  // The two left columns; each instance moves it two columns on.
  const float right = centre(1) + 0.125f;  // the boundary of columns 1 and 2
  // The right edge is -0.625 + 0.125 = -0.5, so the quad is a quarter of the target wide: columns
  // 0 and 1.
  const Vertex quad[4] = {{-1, -1, 0, 1}, {right, -1, 0, 1}, {right, 1, 0, 1}, {-1, 1, 0, 1}};
  const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
  ComPtr<ID3D11Buffer> vb, ib;
  D3D11_BUFFER_DESC bd{sizeof quad, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  D3D11_SUBRESOURCE_DATA data{quad, 0, 0};
  ASSERT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
  bd = {sizeof indices, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
  data = {indices, 0, 0};
  ASSERT_EQ(device->CreateBuffer(&bd, &data, ib.GetAddressOf()), S_OK);
  auto ivs = D3D11GL_TEST_VS("instanced.vert");
  context->VSSetShader(ivs.Get(), nullptr, 0);
  // This test issues its own draw calls and does not go through draw, so it has to upload the
  // colour itself.
  context->UpdateSubresource(colour.Get(), 0, nullptr, kOrange.data(), 0, 0);
  const UINT stride = sizeof(Vertex), offset = 0;
  context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
  context->IASetIndexBuffer(ib.Get(), DXGI_FORMAT_R16_UINT, 0);
  // The last argument is the start instance; 1 is the value that gets the call refused.
  context->DrawIndexedInstanced(6, 3, 0, 0, 1);  // refused
  context->DrawIndexedInstanced(6, 0, 0, 0, 0);  // no instance
  // One read covers both calls above, as a quad drawn at its first place would have coloured pixel
  // 0.
  EXPECT_EQ(readBack()[0], kBackground);
  // Three instances of two columns each reach columns 0 to 5, leaving 6 and 7 blue.
  context->DrawIndexedInstanced(6, 3, 0, 0, 0);
  const auto pixels = readBack();
  for (UINT row : {0u, 7u})
    for (UINT col = 0; col < kSize; ++col)
      EXPECT_EQ(pixels[row * kSize + col], col < 6 ? kOrangeBytes : kBackground) << "column " << col << ", row " << row;
}

TEST_P(RenderTest, APixelShaderSamplesTheTextureOnSlotZero) {
  // A 2x2 texture drawn 1:1 into a 2x2 viewport with point sampling.
  const uint8_t texels[2][2][4] = {{{10, 20, 30, 255}, {40, 50, 60, 255}}, {{70, 80, 90, 255}, {100, 110, 120, 255}}};
  const D3D11_TEXTURE2D_DESC td{2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE,
                                D3D11_BIND_SHADER_RESOURCE, 0, 0};
  // The row pitch is 8 bytes: two texels of four bytes.
  const D3D11_SUBRESOURCE_DATA data{texels, 8, 0};
  ComPtr<ID3D11Texture2D> tex;
  ASSERT_EQ(device->CreateTexture2D(&td, &data, tex.GetAddressOf()), S_OK);
  ComPtr<ID3D11ShaderResourceView> srv;
  ASSERT_EQ(device->CreateShaderResourceView(tex.Get(), nullptr, srv.GetAddressOf()), S_OK);
  D3D11_SAMPLER_DESC sd{};
  sd.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
  sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
  sd.MaxLOD = 1000.0f;
  ComPtr<ID3D11SamplerState> sampler;
  ASSERT_EQ(device->CreateSamplerState(&sd, sampler.GetAddressOf()), S_OK);
  auto tps = D3D11GL_TEST_PS("textured.frag");
  context->PSSetShader(tps.Get(), nullptr, 0);
  context->PSSetShaderResources(0, 1, srv.GetAddressOf());
  context->PSSetSamplers(0, 1, sampler.GetAddressOf());
  // The top edge is 8 - 2 = 6 rows down, which puts the viewport on rows 0 and 1 of the bottom-up
  // pixels.
  const D3D11_VIEWPORT vp{0, float(kSize - 2), 2, 2, 0, 1};  // the bottom-left 2x2 pixels
  context->RSSetViewports(1, &vp);
  // The textured shader bound above stays in place, so the orange goes to the constant buffer but
  // is not the colour expected below.
  draw(kFullAt(0.0f), kOrange);
  const auto pixels = readBack();
  // Texel rows come back in the order they were given.
  for (UINT row = 0; row < 2; ++row)
    for (UINT col = 0; col < 2; ++col) {
      const uint8_t* t = texels[row][col];
      EXPECT_EQ(pixels[row * kSize + col], (Rgba{t[0], t[1], t[2], t[3]})) << col << "," << row;
    }
}

// Each test above runs once per profile, with the profile's name as suffix, and a profile without
// a context skips just its own runs.
INSTANTIATE_TEST_SUITE_P(Profiles, RenderTest, ::testing::Values(GLProfile::Core, GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
