#include "dxmath/DirectXPackedVector.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/packing.hpp>

#include <cstring>
#include <limits>
#include <random>

using namespace DirectX;
using namespace DirectX::PackedVector;

TEST(XMCOLOR, PacksAlphaRedGreenBlueFromHighToLowByte) {
  const XMCOLOR c(0x80FF4000u);
  EXPECT_EQ(c.a, 0x80);
  EXPECT_EQ(c.r, 0xFF);
  EXPECT_EQ(c.g, 0x40);
  EXPECT_EQ(c.b, 0x00);
  // In memory the bytes run b, g, r, a, as a 32-bit word on a little-endian machine.
  unsigned char bytes[4];
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(uint32_t(c), 0x80FF4000u);

  // Loading gives (red, green, blue, alpha) / 255.
  const XMVECTOR v = XMLoadColor(&c);
  EXPECT_FLOAT_EQ(XMVectorGetX(v), 1.0f);
  EXPECT_FLOAT_EQ(XMVectorGetY(v), 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(XMVectorGetZ(v), 0.0f);
  EXPECT_FLOAT_EQ(XMVectorGetW(v), 128.0f / 255.0f);
}

TEST(XMCOLOR, StoringSaturatesAndRoundsHalvesToEven) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float r, g, b, a;
    uint32_t packed;
  } cases[] = {
      {1.0f, 0.0f, 0.0f, 1.0f, 0xFFFF0000u},
      {0.5f, 0.25f, 0.75f, 1.0f, 0xFF8040BFu},  // 127.5 -> 128 (even), 63.75 -> 64, 191.25 -> 191
      {2.0f, -1.0f, nan, 0.0f, 0x00FF0000u},    // above 1, below 0 and NaN limited first
      {1.0f / 255.0f, 0.2f, 0.0f, 0.5f, 0x80013300u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uint32_t(XMCOLOR(c.r, c.g, c.b, c.a)), c.packed) << std::hex << c.packed;
    const float array[4] = {c.r, c.g, c.b, c.a};
    EXPECT_EQ(uint32_t(XMCOLOR(array)), c.packed);
    XMCOLOR stored;
    XMStoreColor(&stored, XMVectorSet(c.r, c.g, c.b, c.a));
    EXPECT_EQ(stored.c, c.packed);
  }
  // Every byte value survives a load and a store.
  for (uint32_t k = 0; k < 256; ++k) {
    const XMCOLOR c((k << 24) | ((255 - k) << 16) | (k << 8) | (k ^ 0x5A));
    XMCOLOR back;
    XMStoreColor(&back, XMLoadColor(&c));
    EXPECT_EQ(back.c, c.c) << k;
  }
}

TEST(XMCOLOR, StoringMatchesGlmUnormPacking) {
  // GLM packs x into the lowest byte and rounds halves away from zero; the random channels
  // never fall on a half.
  std::mt19937 engine(13);
  std::uniform_real_distribution<float> channel(-0.2f, 1.2f);
  for (int i = 0; i < 1000; ++i) {
    const float r = channel(engine), g = channel(engine), b = channel(engine), a = channel(engine);
    const uint32_t want = glm::packUnorm4x8(glm::vec4(r, g, b, a));
    const XMCOLOR c(r, g, b, a);
    EXPECT_EQ(c.r, want & 0xFF) << i;
    EXPECT_EQ(c.g, (want >> 8) & 0xFF) << i;
    EXPECT_EQ(c.b, (want >> 16) & 0xFF) << i;
    EXPECT_EQ(c.a, want >> 24) << i;
    const glm::vec4 back = glm::unpackUnorm4x8(want);
    EXPECT_NEAR(XMVectorGetX(XMLoadColor(&c)), back.x, 1e-6) << i;
    EXPECT_NEAR(XMVectorGetW(XMLoadColor(&c)), back.w, 1e-6) << i;
  }
}
