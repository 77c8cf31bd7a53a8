// Block-compressed and multi-level textures: made from hand-built blocks and levels, sampled by a
// pixel shader into a float target and read back.
#include "d3d11gl/D3D11.h"

#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using d3d11gl::GLProfile;
using d3d11gltest::GlDeviceTest;
using Rgba = std::array<float, 4>;

// A 4 x 4 block of 128 bits, written least significant bit first.
struct Block16 {
  // Starts zeroed because put only ORs set bits in and never clears one.
  uint8_t bytes[16] = {};
  // The next bit to write. The calls for one block must add up to 128 bits or fewer, as nothing
  // stops at the end of the array.
  unsigned at = 0;
  Block16& put(uint32_t value, unsigned bits) {
    // Bits past the 32nd are written as zeros. The i < 32 test has to come before the shift, which
    // is undefined from 32 on, and it is what lets put(0, 63) fill a whole index field.
    for (unsigned i = 0; i < bits; ++i, ++at)
      if (i < 32 && (value >> i & 1u)) bytes[at / 8] |= uint8_t(1u << (at % 8));
    return *this;
  }
};

// A BC1 block: two RGB565 colours and sixteen 2-bit indices, row by row.
std::array<uint8_t, 8> bc1(uint16_t c0, uint16_t c1, const uint8_t (&index)[4][4]) {
  // Each endpoint is stored low byte first, so 0xF800 becomes 00 F8. The four index bytes start at
  // zero for the OR below.
  std::array<uint8_t, 8> b{uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8)};
  // One byte holds one row, with the leftmost texel in the lowest two bits: indices 0, 1, 2, 3
  // give 0 + 4 + 32 + 192 = 0xE4.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b[4 + y] |= uint8_t(index[y][x] << (2 * x));
  return b;
}

// A BC4 channel block whose texels all take the first endpoint.
std::array<uint8_t, 8> bc4(uint8_t e0) { return {e0, 0, 0, 0, 0, 0, 0, 0}; }

template <size_t A>
std::vector<uint8_t> bytes(const std::array<uint8_t, A>& a) {
  return std::vector<uint8_t>(a.begin(), a.end());
}

// The order matters: BC2 and BC3 keep the alpha block before the colour block, and BC5 keeps red
// before green.
template <size_t A, size_t B>
std::vector<uint8_t> join(const std::array<uint8_t, A>& a, const std::array<uint8_t, B>& b) {
  std::vector<uint8_t> v(a.begin(), a.end());
  v.insert(v.end(), b.begin(), b.end());
  return v;
}

// Index 0 selects the first endpoint in every texel, which makes a block of one solid colour.
const uint8_t kAllZero[4][4] = {};

// BC7 mode 6: 7-bit endpoints with a shared low bit each; index 0 gives endpoint 0.
std::vector<uint8_t> bc7Mode6(uint8_t r, uint8_t g, uint8_t b, uint8_t a, unsigned p0) {
  Block16 k;
  // The mode is given by the position of the first set bit: six zeros and a one mean mode 6.
  k.put(1u << 6, 7);
  // Each channel has both its endpoints side by side. Endpoint 1 stays 0, since no texel uses it.
  for (uint8_t c : {r, g, b, a}) k.put(c, 7).put(0, 7);
  // The shared bit becomes the lowest of each 8-bit value: with p0 = 1, 127 gives 255, 0 gives 1
  // and 64 gives 129. The index field has 63 bits because the first texel's top bit is implied, so
  // the block is 7 + 56 + 2 + 63 = 128 bits.
  k.put(p0, 1).put(0, 1).put(0, 63);
  return std::vector<uint8_t>(k.bytes, k.bytes + 16);
}

// BC6H mode 11: one region, 10-bit endpoints stored as they are; index 0 gives endpoint 0.
std::vector<uint8_t> bc6hMode11(int r, int g, int b) {
  Block16 k;
  k.put(0x03, 5);
  // The mask keeps the two's complement form of a signed endpoint in 10 bits: -248 is stored as
  // 0x308.
  for (int c : {r, g, b}) k.put(uint32_t(c) & 0x3FF, 10);
  // Endpoint 1 and the indices are zero, which completes 5 + 30 + 30 + 63 = 128 bits.
  k.put(0, 30).put(0, 63);
  return std::vector<uint8_t>(k.bytes, k.bytes + 16);
}

// Decodes one sRGB channel. Values near black take the straight part of the curve, as 1 / 255 does
// in the BC7 case.
float srgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// For finite halves only: exponent 31, which means infinity or NaN, gets no case of its own.
float halfToFloat(uint16_t h) {
  const int e = (h >> 10) & 0x1F, m = h & 0x3FF;
  // Exponent 0 is a subnormal without the implied leading 1. For 0x3801, e is 14 and m is 1, which
  // gives (1 + 1/1024) / 2, about 0.5005.
  const float v = e == 0 ? std::ldexp(float(m), -24) : std::ldexp(1.0f + m / 1024.0f, e - 15);
  return h & 0x8000 ? -v : v;
}

class TextureTest : public GlDeviceTest {
 protected:
  // Returns null after a recorded failure, so callers must test the result before sampling. The
  // local texture pointer is released on return, and from then on the view alone has to keep the
  // texture alive.
  ComPtr<ID3D11ShaderResourceView> viewOf(const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* data) {
    ComPtr<ID3D11Texture2D> t;
    ComPtr<ID3D11ShaderResourceView> v;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(device->CreateTexture2D(&desc, data, t.GetAddressOf()), S_OK) << "format " << desc.Format;
    if (t) {
      EXPECT_EQ(device->CreateShaderResourceView(t.Get(), nullptr, v.GetAddressOf()), S_OK);
    }
    return v;
  }
};

void expectNear(const Rgba& got, const Rgba& want, float tolerance, const std::string& where) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << where << " channel " << c;
}

// One slice, one sample and no CPU access. Immutable textures must get their data at creation, so
// tests that create one without data change the usage first.
D3D11_TEXTURE2D_DESC shaderTexture(UINT w, UINT h, UINT levels, DXGI_FORMAT format) {
  return {w, h, levels, 1, format, {1, 0}, D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE, 0, 0};
}

TEST_P(TextureTest, Bc1BlocksDecodeToTheirFourAndThreeColourPalettes) {
  // Block 0: red > blue, four colours. Block 1: green < white, three colours and transparent black.
  const uint8_t ramp[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}};
  // The numeric order of the endpoints picks the palette: 0xF800 > 0x001F gives four colours,
  // 0x07E0 < 0xFFFF gives three and transparent black.
  const auto four = bc1(0xF800, 0x001F, ramp), three = bc1(0x07E0, 0xFFFF, ramp);
  const Rgba paletteFour[4] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {2 / 3.0f, 0, 1 / 3.0f, 1}, {1 / 3.0f, 0, 2 / 3.0f, 1}};
  // Index 2 is the mean of both endpoints here, so green and white give (0.5, 1, 0.5), while index
  // 3 has alpha 0 as well.
  const Rgba paletteThree[4] = {{0, 1, 0, 1}, {1, 1, 1, 1}, {0.5f, 1, 0.5f, 1}, {0, 0, 0, 0}};
  // One row of two blocks, given with 8 bytes of padding after it.
  std::vector<uint8_t> row = join(four, three);
  // The two blocks take 16 bytes and the pitch says 24. The filler is not zero, so that taking it
  // for block data would show up as wrong colours.
  row.resize(24, 0xEE);
  const D3D11_SUBRESOURCE_DATA data{row.data(), 24, 0};
  auto view = viewOf(shaderTexture(8, 4, 1, DXGI_FORMAT_BC1_UNORM), &data);
  ASSERT_NE(view, nullptr);
  const auto pixels = sampleView(view.Get(), pointSampler(0, 1000).Get(), 8, 4);
  // Stops the test here, since the loop below indexes all 32 pixels.
  ASSERT_EQ(pixels.size(), 32u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Columns 0 to 3 lie in block 0 and 4 to 7 in block 1. Texel 5,1 has ramp[1][1] = 2, so it
      // must be (0.5, 1, 0.5, 1).
      const Rgba& want = x < 4 ? paletteFour[ramp[y][x]] : paletteThree[ramp[y][x - 4]];
      expectNear(pixels[y * 8 + x], want, 0.01f, "texel " + std::to_string(x) + "," + std::to_string(y));
    }
}

TEST_P(TextureTest, EveryBlockFormatSamplesAsDirect3DDecodesIt) {
  const std::vector<uint8_t> red = bytes(bc1(0xF800, 0xF800, kAllZero));
  // Red and blue 16 of 31 widen to 132, green 32 of 63 to 130.
  const uint16_t grey = uint16_t(16 << 11 | 32 << 5 | 16);
  // Only colour goes through the sRGB curve. Alpha stays linear, which is why the sRGB cases below
  // still expect 8 / 15 and 64 / 255.
  const float g = srgbToLinear(132 / 255.0f), gg = srgbToLinear(130 / 255.0f);
  const std::array<uint8_t, 8> alpha8{0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88};  // 4-bit alpha 8 everywhere
  const std::vector<uint8_t> bc7 = bc7Mode6(127, 0, 64, 127, 1);  // (255, 1, 129, 255)
  // For BC6H an unsigned endpoint v becomes (64v + 32) * 31 / 64, rounded down: 495 gives 31712,
  // then 15360 = 0x3C00, which is 1.0. A signed magnitude uses 31 / 32 instead: 247 gives 15840,
  // then 15345 = 0x3BF1.
  struct Case {
    DXGI_FORMAT format;
    std::vector<uint8_t> block;
    // Channels that a format lacks read as 0, and a missing alpha as 1. In the SNORM cases the
    // byte 0xC1 is -63, hence -63 / 127.
    Rgba want;
  } cases[] = {
      {DXGI_FORMAT_BC1_UNORM, red, {1, 0, 0, 1}},
      {DXGI_FORMAT_BC1_UNORM_SRGB, bytes(bc1(grey, grey, kAllZero)), {g, gg, g, 1}},
      {DXGI_FORMAT_BC2_UNORM, join(alpha8, bc1(0x001F, 0x001F, kAllZero)), {0, 0, 1, 8 / 15.0f}},
      {DXGI_FORMAT_BC2_UNORM_SRGB, join(alpha8, bc1(grey, grey, kAllZero)), {g, gg, g, 8 / 15.0f}},
      {DXGI_FORMAT_BC3_UNORM, join(bc4(0x40), bc1(0x07E0, 0x07E0, kAllZero)), {0, 1, 0, 64 / 255.0f}},
      {DXGI_FORMAT_BC3_UNORM_SRGB, join(bc4(0x40), bc1(grey, grey, kAllZero)), {g, gg, g, 64 / 255.0f}},
      {DXGI_FORMAT_BC4_UNORM, bytes(bc4(0x80)), {128 / 255.0f, 0, 0, 1}},
      {DXGI_FORMAT_BC4_SNORM, bytes(bc4(0xC1)), {-63 / 127.0f, 0, 0, 1}},
      {DXGI_FORMAT_BC5_UNORM, join(bc4(0xFF), bc4(0x40)), {1, 64 / 255.0f, 0, 1}},
      {DXGI_FORMAT_BC5_SNORM, join(bc4(0x7F), bc4(0xC1)), {1, -63 / 127.0f, 0, 1}},
      {DXGI_FORMAT_BC7_UNORM, bc7, {1, 1 / 255.0f, 129 / 255.0f, 1}},
      {DXGI_FORMAT_BC7_UNORM_SRGB, bc7, {1, srgbToLinear(1 / 255.0f), srgbToLinear(129 / 255.0f), 1}},
      // Endpoints 495 and 462 widen to the halves 0x3C00 and 0x3801.
      {DXGI_FORMAT_BC6H_UF16, bc6hMode11(495, 0, 462), {1, 0, halfToFloat(0x3801), 1}},
      // Signed endpoints -248 and 247 widen to the halves 0xBC2F and 0x3BF1.
      {DXGI_FORMAT_BC6H_SF16, bc6hMode11(-248, 0, 247), {halfToFloat(0xBC2F), 0, halfToFloat(0x3BF1), 1}},
  };
  const auto sampler = pointSampler(0, 1000);
  for (const Case& c : cases) {
    SCOPED_TRACE("format " + std::to_string(c.format));
    const D3D11_SUBRESOURCE_DATA data{c.block.data(), UINT(c.block.size()), 0};
    auto view = viewOf(shaderTexture(4, 4, 1, c.format), &data);
    // viewOf has already recorded the failure, so the remaining formats still get their turn.
    if (!view) continue;
    const auto pixels = sampleView(view.Get(), sampler.Get(), 4, 4);
    // The block is one solid colour, so texels (0,0), (1,1) and (3,3) stand for the rest. The
    // tolerance is just above one 8-bit step, 1 / 255.
    for (size_t i : {size_t(0), size_t(5), size_t(15)}) expectNear(pixels[i], c.want, 0.004f, "pixel " + std::to_string(i));
  }
}

TEST_P(TextureTest, ALevelOfDetailPicksItsLevelOfTheChain) {
  // A 4 x 4 RGBA8 chain of three levels, each texel naming its level and place; rows are
  // given with 4 bytes of padding.
  std::vector<std::vector<uint8_t>> levels;
  D3D11_SUBRESOURCE_DATA data[3];
  for (UINT level = 0; level < 3; ++level) {
    // Sizes 4, 2 and 1 give pitches of 20, 12 and 8 bytes.
    const UINT size = 4 >> level, pitch = size * 4 + 4;
    std::vector<uint8_t> bytes(size_t(pitch) * size, 0xEE);
    for (UINT y = 0; y < size; ++y)
      for (UINT x = 0; x < size; ++x) {
        uint8_t* p = &bytes[y * pitch + x * 4];
        // Red names the level, green the column and blue the row, so a wrong level, a swapped axis
        // or a misread pitch each changes the colour.
        p[0] = uint8_t(80 * level), p[1] = uint8_t(60 * x), p[2] = uint8_t(60 * y), p[3] = 255;
      }
    levels.push_back(bytes);
    // Points into the stored copy, not the local vector, which dies with this pass. Later
    // push_backs may move the inner vectors, but their heap buffers keep their addresses.
    data[level] = {levels.back().data(), pitch, 0};
  }
  // MipLevels 0 asks for the whole chain, which is three levels here.
  ComPtr<ID3D11Texture2D> texture;
  const D3D11_TEXTURE2D_DESC whole = shaderTexture(4, 4, 0, DXGI_FORMAT_R8G8B8A8_UNORM);
  ASSERT_EQ(device->CreateTexture2D(&whole, data, texture.GetAddressOf()), S_OK);
  D3D11_TEXTURE2D_DESC desc;
  texture->GetDesc(&desc);
  // The description must report the resolved count, not the 0 that was asked for.
  EXPECT_EQ(desc.MipLevels, 3u);
  ComPtr<ID3D11ShaderResourceView> view;
  ASSERT_EQ(device->CreateShaderResourceView(texture.Get(), nullptr, view.GetAddressOf()), S_OK);
  D3D11_SHADER_RESOURCE_VIEW_DESC vd;
  view->GetDesc(&vd);
  EXPECT_EQ(vd.Texture2D.MipLevels, 3u);
  for (UINT level = 0; level < 3; ++level) {
    // Equal lower and upper bounds pin the sampler to this one level, whatever the size of the
    // target.
    const auto pixels = sampleView(view.Get(), pointSampler(float(level), float(level)).Get(), 4, 4);
    ASSERT_EQ(pixels.size(), 16u);
    for (UINT y = 0; y < 4; ++y)
      for (UINT x = 0; x < 4; ++x) {
        // The 4 x 4 target stretches the smaller levels, so 1 << level pixels share a texel. At
        // level 1, pixel 3,2 shows texel 1,1, which is (80, 60, 60) / 255.
        const Rgba want{80 * level / 255.0f, 60 * (x >> level) / 255.0f, 60 * (y >> level) / 255.0f, 1};
        expectNear(pixels[y * 4 + x], want, 0.002f,
                   "level " + std::to_string(level) + " pixel " + std::to_string(x) + "," + std::to_string(y));
      }
  }
}

TEST_P(TextureTest, ABlockChainGoesDownToLevelsSmallerThanABlock) {
  // 8 x 8 BC1 down to 1 x 1: the 2 x 2 and 1 x 1 levels still take one whole block each.
  const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  const Rgba want[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  std::vector<std::vector<uint8_t>> levels;
  D3D11_SUBRESOURCE_DATA data[4];
  for (UINT level = 0; level < 4; ++level) {
    // 8 x 8 takes 2 x 2 blocks; 4 x 4, 2 x 2 and 1 x 1 take one each.
    const UINT blocks = level == 0 ? 2 : 1;
    std::vector<uint8_t> bytes;
    for (UINT i = 0; i < blocks * blocks; ++i) {
      const auto b = bc1(colours[level], colours[level], kAllZero);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    levels.push_back(bytes);
    // The pitch counts bytes in a row of blocks, not of texels: 16 for the top level and 8 for the
    // others.
    data[level] = {levels.back().data(), blocks * 8, 0};
  }
  auto view = viewOf(shaderTexture(8, 8, 4, DXGI_FORMAT_BC1_UNORM), data);
  ASSERT_NE(view, nullptr);
  for (UINT level = 0; level < 4; ++level) {
    const auto pixels = sampleView(view.Get(), pointSampler(float(level), float(level)).Get(), 8, 8);
    ASSERT_EQ(pixels.size(), 64u);
    // Pixels (0,0), (3,3) and (7,7) of the 8 x 8 target.
    for (size_t i : {size_t(0), size_t(27), size_t(63)})
      expectNear(pixels[i], want[level], 0.004f, "level " + std::to_string(level) + " pixel " + std::to_string(i));
  }
}

TEST_P(TextureTest, BlockAndChainDescriptionsAreCheckedAsDirect3DChecksThem) {
  // Shared by every level of every case. The largest level, 8 x 8 RGBA8 at a pitch of 32, reads
  // 256 bytes.
  const std::vector<uint8_t> zeros(1024);
  const uint8_t* blocks = zeros.data();
  const UINT sr = D3D11_BIND_SHADER_RESOURCE, rt = D3D11_BIND_RENDER_TARGET;
  // Inside this test bc1 is this description and hides the block-building function of the same
  // name.
  const D3D11_TEXTURE2D_DESC bc1 = shaderTexture(8, 8, 1, DXGI_FORMAT_BC1_UNORM);
  // Takes the description by value, so each case changes its own copy and the base stays as it is.
  auto with = [](D3D11_TEXTURE2D_DESC d, auto change) {
    change(d);
    return d;
  };
  struct Case {
    const char* name;
    D3D11_TEXTURE2D_DESC desc;
    UINT pitch;  // of every level; ~0u for no data
    HRESULT expected;
  } cases[] = {
      {"8x8 BC1, two blocks a row", bc1, 16, S_OK},
      {"BC1 rows wider than the blocks", bc1, 24, S_OK},
      {"BC1 pitch of one block short", bc1, 8, E_INVALIDARG},
      {"BC1 pitch in texels", bc1, 15, E_INVALIDARG},
      {"BC7 pitch of BC1 blocks", with(bc1, [](auto& d) { d.Format = DXGI_FORMAT_BC7_UNORM; }), 16, E_INVALIDARG},
      {"BC7 with 16-byte blocks", with(bc1, [](auto& d) { d.Format = DXGI_FORMAT_BC7_UNORM; }), 32, S_OK},
      {"top level not whole blocks", with(bc1, [](auto& d) { d.Width = 6; }), 16, E_INVALIDARG},
      {"BC1 as a render target", with(bc1, [&](auto& d) { d.Usage = D3D11_USAGE_DEFAULT, d.BindFlags = sr | rt; }),
       ~0u, E_INVALIDARG},
      {"BC1 staging",
       with(bc1, [](auto& d) { d.Usage = D3D11_USAGE_STAGING, d.BindFlags = 0, d.CPUAccessFlags = D3D11_CPU_ACCESS_READ; }),
       ~0u, E_INVALIDARG},
      {"BC1 without data", with(bc1, [](auto& d) { d.Usage = D3D11_USAGE_DEFAULT; }), ~0u, S_OK},
      {"BC1 whole chain without data", with(bc1, [](auto& d) { d.Usage = D3D11_USAGE_DEFAULT, d.MipLevels = 0; }), ~0u,
       S_OK},
      {"five levels of 8x8", with(bc1, [](auto& d) { d.Usage = D3D11_USAGE_DEFAULT, d.MipLevels = 5; }), ~0u,
       E_INVALIDARG},
      {"RGBA8 chain", with(bc1, [](auto& d) { d.Format = DXGI_FORMAT_R8G8B8A8_UNORM, d.MipLevels = 4; }), 32, S_OK},
      {"RGBA8 chain, pitch short", with(bc1, [](auto& d) { d.Format = DXGI_FORMAT_R8G8B8A8_UNORM, d.MipLevels = 4; }),
       31, E_INVALIDARG},
      {"staging chain",
       with(bc1,
            [](auto& d) {
              d.Format = DXGI_FORMAT_R8G8B8A8_UNORM, d.MipLevels = 2, d.Usage = D3D11_USAGE_STAGING, d.BindFlags = 0,
              d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
            }),
       ~0u, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A count of 0 means the full chain, which has four levels for 8 x 8: 8, 4, 2 and 1.
    UINT levels = c.desc.MipLevels ? c.desc.MipLevels : 4;
    // Level n > 0 gets the pitch of its own width where the top level's pitch is tight.
    std::vector<D3D11_SUBRESOURCE_DATA> data(levels, D3D11_SUBRESOURCE_DATA{blocks, c.pitch, 0});
    // Gives levels 1 to 3 the pitches 16, 8 and 4. The case with 31 is left alone, since its top
    // level is already too short.
    if (c.desc.Format == DXGI_FORMAT_R8G8B8A8_UNORM && c.pitch == 32)
      for (UINT l = 1; l < levels; ++l) data[l].SysMemPitch = 4 * (8 >> l);
    ComPtr<ID3D11Texture2D> t;
    EXPECT_EQ(device->CreateTexture2D(&c.desc, c.pitch == ~0u ? nullptr : data.data(), t.GetAddressOf()), c.expected);
    // A refused call must also leave the output pointer null.
    EXPECT_EQ(t.Get() != nullptr, c.expected == S_OK);
  }
  // A level without data is refused.
  const D3D11_SUBRESOURCE_DATA missing[2] = {{blocks, 16, 0}, {nullptr, 8, 0}};
  ComPtr<ID3D11Texture2D> t;
  const D3D11_TEXTURE2D_DESC two = with(bc1, [](auto& d) { d.MipLevels = 2; });
  EXPECT_EQ(device->CreateTexture2D(&two, missing, t.GetAddressOf()), E_INVALIDARG);
}

TEST_P(TextureTest, AViewShowsTheWholeChain) {
  const D3D11_TEXTURE2D_DESC desc{8, 8, 4, 1, DXGI_FORMAT_BC3_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                  D3D11_BIND_SHADER_RESOURCE, 0, 0};
  ComPtr<ID3D11Texture2D> t;
  ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, t.GetAddressOf()), S_OK);
  // UINT(-1) asks for all levels from the first one on. The pair {1, 3} lies within the chain but
  // is refused as well, because a view has to cover all four levels.
  struct Case {
    UINT mostDetailed, levels;
    HRESULT expected;
  } cases[] = {{0, 4, S_OK}, {0, UINT(-1), S_OK}, {0, 1, E_INVALIDARG}, {1, 3, E_INVALIDARG}, {0, 5, E_INVALIDARG}};
  for (const Case& c : cases) {
    D3D11_SHADER_RESOURCE_VIEW_DESC vd{};
    vd.Format = DXGI_FORMAT_BC3_UNORM;
    vd.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    vd.Texture2D = {c.mostDetailed, c.levels};
    ComPtr<ID3D11ShaderResourceView> v;
    EXPECT_EQ(device->CreateShaderResourceView(t.Get(), &vd, v.GetAddressOf()), c.expected)
        << c.mostDetailed << " " << c.levels;
    if (v) {
      v->GetDesc(&vd);
      // Both accepted requests must report the real count, including the one made with UINT(-1).
      EXPECT_EQ(vd.Texture2D.MipLevels, 4u);
    }
  }
}

// GDI drawing is done on the caller's CPU image, so a GDI-compatible texture is an ordinary
// render-target texture that can be a copy's source and destination.
TEST_P(TextureTest, AGdiCompatibleTextureIsAnOrdinaryRenderTarget) {
  const D3D11_TEXTURE2D_DESC desc{16, 8, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                  D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET, 0,
                                  D3D11_RESOURCE_MISC_GDI_COMPATIBLE};
  ComPtr<ID3D11Texture2D> a, b;
  ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, a.GetAddressOf()), S_OK);
  ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, b.GetAddressOf()), S_OK);
  ComPtr<ID3D11RenderTargetView> view;
  ASSERT_EQ(device->CreateRenderTargetView(a.Get(), nullptr, view.GetAddressOf()), S_OK);
  const FLOAT red[4] = {1, 0, 0, 1};
  context->ClearRenderTargetView(view.Get(), red);
  // With the copy to staging below, this uses b as a destination and then as a source.
  context->CopyResource(b.Get(), a.Get());
  // CopyResource needs the same size and format on both sides, so the staging texture starts from
  // the same description. The bind and GDI flags have to go, as a staging texture cannot be bound.
  D3D11_TEXTURE2D_DESC sd = desc;
  sd.Usage = D3D11_USAGE_STAGING;
  sd.BindFlags = 0;
  sd.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  sd.MiscFlags = 0;
  ComPtr<ID3D11Texture2D> staging;
  ASSERT_EQ(device->CreateTexture2D(&sd, nullptr, staging.GetAddressOf()), S_OK);
  context->CopyResource(staging.Get(), b.Get());
  D3D11_MAPPED_SUBRESOURCE m{};
  ASSERT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  const auto* p = static_cast<const uint8_t*>(m.pData);
  // B8G8R8A8 stores blue first, so opaque red reads back as the bytes 0, 0, 255, 255.
  EXPECT_EQ(p[0], 0);    // blue
  EXPECT_EQ(p[2], 255);  // red
  EXPECT_EQ(p[3], 255);
  context->Unmap(staging.Get(), 0);
}

// TEST_P alone runs nothing. This line runs each of the seven tests above once per profile.
INSTANTIATE_TEST_SUITE_P(Profiles, TextureTest, ::testing::Values(GLProfile::Core, GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
