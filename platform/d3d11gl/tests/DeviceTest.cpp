// The device's checks and results as Direct3D 11 gives them, and the layout GL gives the
// engine's constant buffers.
#include "d3d11gl/D3D11.h"

#include "TestShaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using d3d11gl::GLProfile;
using d3d11gltest::GlDeviceTest;

// A type of its own gives these tests their own suite name, which the instantiation at the end
// runs once for each profile. The tests use the fixture's provider, device, context and level.
class DeviceTest : public GlDeviceTest {};

// Reads the count by adding a reference and taking it back, so p must not be null.
ULONG countOf(IUnknown* p) {
  p->AddRef();
  return p->Release();
}

TEST_P(DeviceTest, FeatureLevelIsElevenZeroWhicheverListIsAsked) {
  EXPECT_EQ(level, D3D_FEATURE_LEVEL_11_0);
  EXPECT_EQ(device->GetFeatureLevel(), D3D_FEATURE_LEVEL_11_0);
  // The engine's list of seven, from 11_1 down: 11_1 is passed over.
  const D3D_FEATURE_LEVEL seven[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                     D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,
                                     D3D_FEATURE_LEVEL_9_1};
  ComPtr<ID3D11Device> d;
  // Starts at a level that is not expected, so a call that left it unwritten would show up in the
  // comparison below.
  D3D_FEATURE_LEVEL got = D3D_FEATURE_LEVEL_1_0_CORE;
  EXPECT_EQ(D3D11GLCreateDevice(provider.get(), seven, 7, d.GetAddressOf(), &got, nullptr), S_OK);
  EXPECT_EQ(got, D3D_FEATURE_LEVEL_11_0);
  const D3D_FEATURE_LEVEL onlyNewer[] = {D3D_FEATURE_LEVEL_11_1};
  // ReleaseAndGetAddressOf first drops the device made above, so the null check after this failure
  // looks at what this call left behind.
  EXPECT_EQ(D3D11GLCreateDevice(provider.get(), onlyNewer, 1, d.ReleaseAndGetAddressOf(), &got, nullptr),
            DXGI_ERROR_UNSUPPORTED);
  EXPECT_EQ(d.Get(), nullptr);
  EXPECT_EQ(D3D11GLCreateDevice(nullptr, nullptr, 0, d.ReleaseAndGetAddressOf(), nullptr, nullptr), E_INVALIDARG);
}

// One row of the table below: a description, whether initial data is passed with it, and the
// result CreateBuffer must return.
struct BufferCase {
  const char* name;
  D3D11_BUFFER_DESC desc;
  bool withData;
  HRESULT expected;
};

TEST_P(DeviceTest, BufferDescriptionsAreCheckedAsDirect3DChecksThem) {
  // The description's fields are size, usage, bind flags, CPU access, misc flags and structure
  // stride. A constant buffer must be a multiple of 16 bytes: 1200 is 75 registers and passes,
  // while 20 does not. The row bound as vertices too has 32 bytes, a valid size, so it can fail
  // only for its mix of bind flags. When adding a refused row, break one rule at a time in the
  // same way, or the result will not show which check caught it.
  const BufferCase cases[] = {
      {"light block", {1200, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0}, true, S_OK},
      {"empty buffer", {0, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, true, E_INVALIDARG},
      {"empty constant buffer", {0, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0}, false, E_INVALIDARG},
      {"constant buffer not in whole registers", {20, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0}, false,
       E_INVALIDARG},
      {"constant buffer bound as vertices too",
       {32, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER | D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false, E_INVALIDARG},
      {"dynamic with write access", {64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0},
       false, S_OK},
      {"dynamic without write access", {64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false,
       E_INVALIDARG},
      {"default with CPU access", {64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_READ, 0, 0},
       false, E_INVALIDARG},
      {"immutable without data", {64, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0}, false, E_INVALIDARG},
      {"staging bound to the pipeline", {64, D3D11_USAGE_STAGING, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_READ, 0, 0},
       false, E_INVALIDARG},
      {"staging for reading", {64, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0}, false, S_OK},
  };
  // As long as the largest buffer in the table, because creation reads as many bytes as the
  // description asks for. A larger row with data needs a larger vector.
  std::vector<uint8_t> bytes(1200, 7);
  for (const BufferCase& c : cases) {
    SCOPED_TRACE(c.name);
    const D3D11_SUBRESOURCE_DATA data{bytes.data(), 0, 0};
    ComPtr<ID3D11Buffer> b;
    EXPECT_EQ(device->CreateBuffer(&c.desc, c.withData ? &data : nullptr, b.GetAddressOf()), c.expected);
    // The pointer must be set exactly when the call succeeds; a refused description leaves it
    // null.
    EXPECT_EQ(b.Get() != nullptr, c.expected == S_OK);
  }
}

// One row of the Map table: the buffer's usage, bind flags and CPU access, the kind of map asked
// for, and the result expected.
struct MapCase {
  const char* name;
  D3D11_USAGE usage;
  UINT bind, cpu;
  D3D11_MAP type;
  HRESULT expected;
};

TEST_P(DeviceTest, MapFollowsUsageAndCpuAccess) {
  // The rows cover three rules. A default buffer cannot be mapped. A dynamic one can be mapped for
  // write-discard or no-overwrite, but not for reading. A staging one follows its CPU access
  // flags, so a write needs write access, and write-discard is refused even with it.
  const MapCase cases[] = {
      {"default, write-discard (the light block's map)", D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0,
       D3D11_MAP_WRITE_DISCARD, E_INVALIDARG},
      {"default, read", D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, D3D11_MAP_READ, E_INVALIDARG},
      {"dynamic, write-discard", D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE,
       D3D11_MAP_WRITE_DISCARD, S_OK},
      {"dynamic, no-overwrite", D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE,
       D3D11_MAP_WRITE_NO_OVERWRITE, S_OK},
      {"dynamic, read", D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, D3D11_MAP_READ,
       E_INVALIDARG},
      {"staging, read with read access", D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, D3D11_MAP_READ, S_OK},
      {"staging, write with read access only", D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, D3D11_MAP_WRITE,
       E_INVALIDARG},
      {"staging, read-write with both", D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE,
       D3D11_MAP_READ_WRITE, S_OK},
      {"staging, write-discard", D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_WRITE, D3D11_MAP_WRITE_DISCARD,
       E_INVALIDARG},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 1200 is a multiple of 16, so the same size also passes the check for the constant-buffer
    // rows. Creation must succeed in every row, since only Map is on trial here.
    const D3D11_BUFFER_DESC desc{1200, c.usage, c.bind, c.cpu, 0, 0};
    ComPtr<ID3D11Buffer> b;
    ASSERT_EQ(device->CreateBuffer(&desc, nullptr, b.GetAddressOf()), S_OK);
    // The fields start with values that are not zero, so the null check after a refused map proves
    // that Map cleared the pointer and did not just leave it.
    D3D11_MAPPED_SUBRESOURCE m{reinterpret_cast<void*>(1), 1, 1};
    EXPECT_EQ(context->Map(b.Get(), 0, c.type, 0, &m), c.expected);
    if (c.expected == S_OK) {
      EXPECT_NE(m.pData, nullptr);
      context->Unmap(b.Get(), 0);
    } else {
      EXPECT_EQ(m.pData, nullptr);
    }
  }
}

// One row of the texture table: a description, whether pixels are passed with it, and the result
// CreateTexture2D must return.
struct TextureCase {
  const char* name;
  D3D11_TEXTURE2D_DESC desc;
  bool withData;
  HRESULT expected;
};

TEST_P(DeviceTest, TextureDescriptionsAreCheckedAsDirect3DChecksThem) {
  const UINT rt = D3D11_BIND_RENDER_TARGET, sr = D3D11_BIND_SHADER_RESOURCE, ds = D3D11_BIND_DEPTH_STENCIL;
  // The fields are width, height, mip levels, array size, format, sample count and quality, usage,
  // bind flags, CPU access and misc flags. Zero mip levels asks for the whole chain: 4x4 has three
  // levels (4, 2 and 1) and 1x1 has one. The depth rows swap format and binding both ways, because
  // a depth format cannot be a render target and a colour format cannot be a depth buffer.
  const TextureCase cases[] = {
      {"1x1 colour texture", {1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE, sr, 0, 0}, true,
       S_OK},
      {"immutable without data", {1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_IMMUTABLE, sr, 0, 0},
       false, E_INVALIDARG},
      {"depth buffer", {8, 8, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, {1, 0}, D3D11_USAGE_DEFAULT, ds, 0, 0}, false, S_OK},
      {"depth format as a render target",
       {8, 8, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, {1, 0}, D3D11_USAGE_DEFAULT, rt, 0, 0}, false, E_INVALIDARG},
      {"colour format as a depth buffer", {8, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, ds, 0, 0},
       false, E_INVALIDARG},
      {"float target", {4, 4, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, {1, 0}, D3D11_USAGE_DEFAULT, rt | sr, 0, 0}, false,
       S_OK},
      {"whole mip chain of 1x1", {1, 1, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, sr, 0, 0}, false,
       S_OK},
      {"whole mip chain of 4x4", {4, 4, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, sr, 0, 0}, false,
       S_OK},
      {"zero size", {0, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, sr, 0, 0}, false, E_INVALIDARG},
      {"multisampled", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {4, 0}, D3D11_USAGE_DEFAULT, rt, 0, 0}, false,
       E_INVALIDARG},
      {"staging bound to the pipeline",
       {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING, sr, D3D11_CPU_ACCESS_READ, 0}, false,
       E_INVALIDARG},
  };
  // Sixteen pixels of four bytes, enough for one 4x4 level. The only row that passes data is 1x1,
  // with a pitch of 4 bytes; a larger row with data, such as 8x8, would need 64 pixels.
  const uint32_t pixels[16] = {};
  for (const TextureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const D3D11_SUBRESOURCE_DATA data{pixels, 4 * c.desc.Width, 0};
    ComPtr<ID3D11Texture2D> t;
    EXPECT_EQ(device->CreateTexture2D(&c.desc, c.withData ? &data : nullptr, t.GetAddressOf()), c.expected);
    EXPECT_EQ(t.Get() != nullptr, c.expected == S_OK);
  }
  // A view needs the binding for it: a shader-resource texture has no render-target view.
  const D3D11_TEXTURE2D_DESC desc{4, 4, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, {1, 0}, D3D11_USAGE_DEFAULT, sr, 0, 0};
  ComPtr<ID3D11Texture2D> t;
  ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, t.GetAddressOf()), S_OK);
  ComPtr<ID3D11RenderTargetView> rtv;
  EXPECT_EQ(device->CreateRenderTargetView(t.Get(), nullptr, rtv.GetAddressOf()), E_INVALIDARG);
  ComPtr<ID3D11ShaderResourceView> srv;
  D3D11_SHADER_RESOURCE_VIEW_DESC sd{};
  sd.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
  sd.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
  // The most detailed level is 0 and one level is visible, which is all this texture has.
  sd.Texture2D = {0, 1};
  EXPECT_EQ(device->CreateShaderResourceView(t.Get(), &sd, srv.GetAddressOf()), S_OK);
  // The view must name the texture's own format. The same description with only the format changed
  // is refused.
  sd.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  EXPECT_EQ(device->CreateShaderResourceView(t.Get(), &sd, srv.ReleaseAndGetAddressOf()), E_INVALIDARG);
}

TEST_P(DeviceTest, UpdatesAndCopiesReachAStagingBufferByteForByte) {
  uint8_t initial[64];
  // Every byte holds its own index, so a byte that lands in the wrong place is seen in the
  // comparison.
  for (int i = 0; i < 64; ++i) initial[i] = uint8_t(i);
  const D3D11_BUFFER_DESC desc{64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  const D3D11_SUBRESOURCE_DATA data{initial, 0, 0};
  ComPtr<ID3D11Buffer> gpu, staging;
  ASSERT_EQ(device->CreateBuffer(&desc, &data, gpu.GetAddressOf()), S_OK);
  const uint8_t patch[4] = {0xA0, 0xA1, 0xA2, 0xA3};
  // For a buffer the box counts bytes from left up to, but not including, right: 10 to 14 is the
  // four bytes of the patch. Top and front are 0 and bottom and back are 1, since an empty box
  // would update nothing.
  const D3D11_BOX box{10, 0, 0, 14, 1, 1};
  context->UpdateSubresource(gpu.Get(), 0, &box, patch, 0, 0);
  // A default buffer cannot be mapped, so its contents are read through a staging buffer of the
  // same size, which CopyResource requires.
  const D3D11_BUFFER_DESC sd{64, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
  ASSERT_EQ(device->CreateBuffer(&sd, nullptr, staging.GetAddressOf()), S_OK);
  context->CopyResource(staging.Get(), gpu.Get());
  D3D11_MAPPED_SUBRESOURCE m;
  ASSERT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  const auto* got = static_cast<const uint8_t*>(m.pData);
  // Bytes 10 to 13 must come from the patch, byte 12 being patch[2] for example, and the other 60
  // must still be the initial ones. This catches an update that replaces the whole buffer.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(got[i], i >= 10 && i < 14 ? patch[i - 10] : initial[i]) << "byte " << i;
  context->Unmap(staging.Get(), 0);
}

TEST_P(DeviceTest, AShaderThatDoesNotCompileFailsWithItsLog) {
  // The undeclared name stands on the third line of the source, which is the line looked for in
  // the log below.
  const std::string broken = "#version 330 core\nout vec4 c;\nvoid main() { c = undeclaredColour; }\n";
  ComPtr<ID3D11PixelShader> ps;
  EXPECT_EQ(device->CreatePixelShader(broken.data(), broken.size(), nullptr, ps.GetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(ps.Get(), nullptr);
  // Copied into a string because the next shader creation changes the device's log.
  const std::string log = device->GetShaderLog();
  EXPECT_NE(log.find("undeclaredColour"), std::string::npos) << log;
  EXPECT_NE(log.find("0:3"), std::string::npos) << "the log names the line: " << log;
  // A source that compiles clears it.
  const std::string good = d3d11gltest::shaderSource("flat.frag");
  EXPECT_EQ(device->CreatePixelShader(good.data(), good.size(), nullptr, ps.GetAddressOf()), S_OK);
  EXPECT_STREQ(device->GetShaderLog(), "");
  ComPtr<ID3D11VertexShader> vs;
  // No source at all is refused as an argument error, the same result as a source that does not
  // compile.
  EXPECT_EQ(device->CreateVertexShader(nullptr, 0, nullptr, vs.GetAddressOf()), E_INVALIDARG);
}

TEST_P(DeviceTest, InputLayoutsTakeTheEngineSemanticsAndRefuseOthers) {
  // CreateInputLayout takes the vertex shader's code along with the elements; here that code is
  // GLSL source. The same valid shader serves all rows, so the results differ only by the element.
  const std::string code = d3d11gltest::shaderSource("vertexcolour.vert");
  struct Case {
    const char* name;
    D3D11_INPUT_ELEMENT_DESC element;
    HRESULT expected;
  } cases[] = {
      {"second colour", {"COLOR", 1, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 48, D3D11_INPUT_PER_VERTEX_DATA, 0}, S_OK},
      {"texture coordinate", {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 32, D3D11_INPUT_PER_VERTEX_DATA, 0}, S_OK},
      {"unknown semantic", {"BINORMAL", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
       E_INVALIDARG},
      {"third colour", {"COLOR", 2, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0}, E_INVALIDARG},
      {"index format as vertex data", {"POSITION", 0, DXGI_FORMAT_R16_UINT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
       E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<ID3D11InputLayout> layout;
    // One element at a time, so a refusal can only come from that element.
    EXPECT_EQ(device->CreateInputLayout(&c.element, 1, code.data(), code.size(), layout.GetAddressOf()), c.expected);
  }
}

TEST_P(DeviceTest, ObjectsShareOnCopyAndKnowTheirDevice) {
  const D3D11_BUFFER_DESC desc{80, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
  ComPtr<ID3D11Buffer> a;
  ASSERT_EQ(device->CreateBuffer(&desc, nullptr, a.GetAddressOf()), S_OK);
  EXPECT_EQ(countOf(a.Get()), 1u);
  ComPtr<ID3D11Buffer> b = a;
  EXPECT_EQ(countOf(a.Get()), 2u);
  // Binding takes a reference too, unbinding gives it back.
  context->PSSetConstantBuffers(1, 1, a.GetAddressOf());
  // The three references are a, b and the context's slot 1; ClearState gives the last one back.
  EXPECT_EQ(countOf(a.Get()), 3u);
  context->ClearState();
  EXPECT_EQ(countOf(a.Get()), 2u);
  ComPtr<ID3D11Device> owner;
  a->GetDevice(owner.GetAddressOf());
  EXPECT_EQ(owner.Get(), device.Get());
  ComPtr<ID3D11Resource> resource;
  EXPECT_EQ(a.As(&resource), S_OK);
  ComPtr<ID3D11Texture2D> texture;
  // The buffer answers to its base interface ID3D11Resource but not to a sibling of its own
  // interface.
  EXPECT_EQ(a.As(&texture), E_NOINTERFACE);
  // The immediate context counts with its device.
  const ULONG deviceRefs = countOf(device.Get());
  ComPtr<ID3D11DeviceContext> again;
  device->GetImmediateContext(again.GetAddressOf());
  EXPECT_EQ(again.Get(), context.Get());
  EXPECT_EQ(countOf(device.Get()), deviceRefs + 1);
}

TEST_P(DeviceTest, AnObjectOutlivingItsDeviceLosesOnlyItsDevice) {
  const D3D11_BUFFER_DESC desc{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
  ComPtr<ID3D11Buffer> b;
  ASSERT_EQ(device->CreateBuffer(&desc, nullptr, b.GetAddressOf()), S_OK);
  // The context has to be let go as well as the device: its references count on the device, so
  // keeping it would keep the device alive.
  context = nullptr;
  device = nullptr;
  ComPtr<ID3D11Device> owner;
  // The buffer still shares the device's core, where the device pointer is null by now, so
  // GetDevice hands out null. The core lives until the Reset below, which is how the buffer can
  // still free its GL name.
  b->GetDevice(owner.GetAddressOf());
  EXPECT_EQ(owner.Get(), nullptr);
  EXPECT_EQ(b.Reset(), 0u);
}

// The engine's light block: 1200 bytes, light i at 32 + 144 i, shadeType at 1184, as GL lays
// out the std140 block with three-float light padding.
TEST_P(DeviceTest, TheLightBlockHasTheEngineLayoutInStd140) {
  const std::string src = d3d11gltest::shaderSource("lights.frag");
  D3D11GL_UNIFORM_BLOCK block;
  ASSERT_EQ(D3D11GLReflectUniformBlock(device.Get(), src.data(), src.size(), true, "MeLIGHT", &block), S_OK)
      << device->GetShaderLog();
  EXPECT_EQ(block.size, 1200u);
  std::map<std::string, UINT> offsets;
  // Collected by name, so the checks do not depend on the order in which members are reported. The
  // lookups use at, which throws for a name the block lacks; the [] operator would quietly give 0,
  // the right offset for the first member.
  for (UINT i = 0; i < block.memberCount; ++i) offsets[block.members[i].name] = block.members[i].offset;
  EXPECT_EQ(offsets.at("globalAmbient"), 0u);
  EXPECT_EQ(offsets.at("eyePosition"), 16u);
  // One light fills 144 bytes. Its last members are bOnOff at 128 and three floats at 132, 136 and
  // 140, which end at 144, already a multiple of 16, so std140 adds no padding. Light 7 therefore
  // starts at 32 + 144 * 7 = 1040 and ends at 1184, where shadeType begins.
  for (UINT i = 0; i < 8; ++i) {
    const std::string light = "meLit[" + std::to_string(i) + "].";
    SCOPED_TRACE(light);
    EXPECT_EQ(offsets.at(light + "Ambient"), 32 + 144 * i);
    EXPECT_EQ(offsets.at(light + "Diffuse"), 32 + 144 * i + 16);
    EXPECT_EQ(offsets.at(light + "QuadraticAttenuation"), 32 + 144 * i + 112);
    EXPECT_EQ(offsets.at(light + "Type"), 32 + 144 * i + 124);
    EXPECT_EQ(offsets.at(light + "bOnOff"), 32 + 144 * i + 128);
    EXPECT_EQ(offsets.at(light + "padding0"), 32 + 144 * i + 132);
  }
  EXPECT_EQ(offsets.at("shadeType"), 1184u);
  // The last member: 1196 plus its four bytes gives the block's size of 1200.
  EXPECT_EQ(offsets.at("padLit"), 1196u);

  // The same padding as one vec3 rounds each light up to 160 bytes: the layout callers must not use.
  std::string vec3 = src;
  const std::string three = "  float padding0;\n  float padding1;\n  float padding2;\n";
  // Guards the replace below, which throws if the text is not found. The three lines must stay in
  // the shader exactly as written here, spaces included.
  ASSERT_NE(vec3.find(three), std::string::npos);
  // In std140 a vec3 is aligned to 16 bytes, so it cannot start at 132 and moves to 144. It ends
  // at 156, and the light is rounded up to 160.
  vec3.replace(vec3.find(three), three.size(), "  vec3 padding;\n");
  ASSERT_EQ(D3D11GLReflectUniformBlock(device.Get(), vec3.data(), vec3.size(), true, "MeLIGHT", &block), S_OK);
  // 32 + 8 * 160 = 1312 for the header and the lights, plus the 16 bytes from shadeType to the
  // end, makes 1328.
  EXPECT_EQ(block.size, 1328u);
  EXPECT_EQ(D3D11GLReflectUniformBlock(device.Get(), src.data(), src.size(), true, "NoSuchBlock", &block), E_INVALIDARG);
}

// Runs every test of the suite under both the core and the compatibility profile; profileName
// supplies the name shown for each.
INSTANTIATE_TEST_SUITE_P(Profiles, DeviceTest, ::testing::Values(GLProfile::Core, GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
