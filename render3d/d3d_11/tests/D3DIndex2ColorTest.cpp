// The colour ramps, square and cube of the 3D views in both forms, the mended top of the
// 512-entry ramps, the sharing of one table set, and the shader error report.
#include "render3d/d3d_11/D3DIndex2Color.h"
#include "render3d/d3d_11/D3dErrMsg.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// One expected entry: ramp kind, index and colour bytes 0-255. Alpha has no field because the test
// expects it opaque throughout.
struct Case {
  int kind, index, r, g, b;
};

// Entries from the colour table, with the segment borders on both sides.
const Case kRamps[] = {
    {0, 0, 0, 0, 0},        {0, 255, 255, 255, 255}, {1, 7, 7, 0, 0},           {2, 9, 0, 9, 0},
    {3, 200, 0, 0, 200},    {4, 0, 127, 0, 0},       {4, 127, 254, 0, 0},       {4, 128, 255, 1, 1},
    {4, 255, 255, 128, 128}, {5, 0, 0, 0, 127},      {5, 128, 1, 1, 255},       {6, 0, 127, 0, 0},
    {6, 127, 254, 0, 0},    {6, 128, 255, 1, 0},     {6, 382, 255, 255, 0},     {6, 383, 255, 255, 0},
    {6, 447, 255, 255, 128}, {6, 510, 255, 255, 253}, {6, 511, 255, 255, 255},  {7, 382, 0, 255, 255},
    {7, 383, 0, 255, 255},  {7, 511, 255, 255, 255}, {8, 382, 255, 255, 0},     {8, 383, 255, 255, 0},
    {8, 638, 255, 255, 255}, {8, 639, 255, 254, 255}, {8, 767, 255, 126, 255},  {9, 383, 0, 255, 255},
    {9, 638, 255, 255, 255}, {9, 639, 255, 254, 255},
};

// The last valid index, not the count: kinds up to 5 have 256 entries, 6 and 7 have 512, the rest
// 768.
int largestOf(int kind) { return kind <= 5 ? 255 : kind <= 7 ? 511 : 767; }

TEST(D3DIndex2Color, RampsHoldTheTablesColoursInBothForms) {
  const CD3DIndx2ColorVct32 floats;
  const CD3DIndex2Color packed;
  for (const Case& c : kRamps) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " entry " << c.index);
    // Starting at -1, which no ramp reports, makes a call that fails to set the index show up.
    int largestF = -1, largestP = -1;
    const auto* f = floats.getColorArray(c.kind, largestF);
    const auto* p = packed.getColorArray(c.kind, largestP);
    // Has to stop the test here, since both pointers are dereferenced below.
    ASSERT_TRUE(f && p);
    EXPECT_EQ(largestF, largestOf(c.kind));
    EXPECT_EQ(largestP, largestOf(c.kind));
    // The comparison is exact, so the expected value is divided in double and then narrowed; a
    // division in float could differ in the last bit.
    EXPECT_EQ(f[c.index].f[0], static_cast<float>(c.r / 255.0));
    EXPECT_EQ(f[c.index].f[1], static_cast<float>(c.g / 255.0));
    EXPECT_EQ(f[c.index].f[2], static_cast<float>(c.b / 255.0));
    EXPECT_EQ(f[c.index].f[3], 1.0f);
    // Alpha is in the top byte, then red, green and blue: entry 128 of kind 4, with 255, 1, 1, is
    // 0xFFFF0101.
    EXPECT_EQ(p[c.index].c, 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b));
  }
}

TEST(D3DIndex2Color, TheTopOfThe512RampsClimbsWithoutAStep) {
  const CD3DIndex2Color packed;
  for (int kind : {6, 7}) {
    int largest = 0;
    const auto* ramp = packed.getColorArray(kind, largest);
    const int channel = kind == 6 ? 0 : 16;  // blue of U0, red of U1
    // Entry 383 still has 0 in this channel and entry 511 has 255, so 128 steps must cover 255.
    // With steps of 1 or 2 that means 127 twos and a single one; a repeated entry or a jump of 3
    // fails.
    for (int i = 384; i <= 511; ++i) {
      const int step = int((ramp[i].c >> channel) & 0xFF) - int((ramp[i - 1].c >> channel) & 0xFF);
      EXPECT_TRUE(step == 1 || step == 2) << kind << " " << i << " step " << step;
    }
  }
}

TEST(D3DIndex2Color, CopiesSquareAndCube) {
  const CD3DIndx2ColorVct32 floats;
  const CD3DIndex2Color packed;
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(packed.ramp256(6)[i].c, packed.ramp256(4)[i].c);
    EXPECT_EQ(packed.ramp256(7)[i].c, packed.ramp256(5)[i].c);
  }
  for (int i = 0; i < 512; ++i) EXPECT_EQ(packed.ramp512(2)[i].c, packed.ramp512(0)[i].c);
  for (int i = 0; i < 768; ++i) EXPECT_EQ(packed.ramp768(3)[i].c, packed.ramp768(1)[i].c);
  // The 256-entry ramps are numbered 0 to 7, so 8 is the first number past the end.
  EXPECT_EQ(packed.ramp256(8), nullptr);
  // The row is red, the column green, and blue is full: row 3, column 250 gives 03, FA, FF.
  EXPECT_EQ(packed.colourSquare()[3 * 256 + 250].c, 0xFF03FAFFu);
  EXPECT_EQ(packed.colourCube()[(0 * 128 + 0) * 128 + 0].c, 0xFF7E7E7Eu);
  // Red is the slowest index and blue the fastest, and each channel is 126 plus its index: 127, 1
  // and 5 give 253, 127 and 131, or FD, 7F and 83. Unequal indices catch swapped axes.
  EXPECT_EQ(packed.colourCube()[(127 * 128 + 1) * 128 + 5].c, 0xFFFD7F83u);
  EXPECT_EQ(floats.colourCube()[(127 * 128 + 127) * 128 + 127].f[2], static_cast<float>(253 / 255.0));
  EXPECT_EQ(floats.colourSquare()[255 * 256].f[0], 1.0f);
  EXPECT_EQ(floats.colourSquare()[255 * 256].f[1], 0.0f);
}

TEST(D3DIndex2Color, OtherKindsGiveNoTableAndLeaveTheIndex) {
  const CD3DIndex2Color packed;
  const CD3DIndx2ColorVct32 floats;
  // Kind 10 is the first past the last ramp, 9.
  for (int kind : {10, -1, 1000}) {
    // An arbitrary value that is no ramp's largest index, so any write to it is noticed.
    int largest = 77;
    EXPECT_EQ(packed.getColorArray(kind, largest), nullptr);
    EXPECT_EQ(floats.getColorArray(kind, largest), nullptr);
    EXPECT_EQ(largest, 77);
  }
}

TEST(D3DIndex2Color, ViewsShareOneTableSetWhileAnyHoldsIt) {
  auto a = std::make_unique<CD3DIndx2ColorVct32>();
  // Covers both ways to the shared set: b is constructed on its own, c is copied from a.
  CD3DIndx2ColorVct32 b, c(*a);
  EXPECT_EQ(a->colourCube(), b.colourCube());
  EXPECT_EQ(c.colourCube(), b.colourCube());
  // The first holder goes while b and c remain, so the tables must not depend on the object that
  // was made first.
  a.reset();
  b = c;
  EXPECT_EQ(b.colourCube(), c.colourCube());
  // The base part is still each object's own.
  EXPECT_DOUBLE_EQ(b.rgbaRedYellow[0][3], CM3DIndex2Colorqv().rgbaRedYellow[0][3]);
}

TEST(D3DIndex2Color, SetColorStoresFloatsAsGivenAndTruncatesBytes) {
  CD3DIndx2ColorVct32::Entry f{};
  EXPECT_EQ(CD3DIndx2ColorVct32::setColor(f, 0.25f, 2.0f, -1.0f, 0.5f), 1);
  // The float form does not clamp: 2 and -1 come back unchanged.
  EXPECT_EQ(f.f[0], 0.25f);
  EXPECT_EQ(f.f[1], 2.0f);
  EXPECT_EQ(f.f[2], -1.0f);
  EXPECT_EQ(f.f[3], 0.5f);
  CD3DIndex2Color::Entry p{};
  EXPECT_EQ(CD3DIndex2Color::setColor(p, 0.5f, 200.9f, 17.0f, 255.0f), 1);
  // The packed form takes components on the 0-255 scale and cuts the fraction: 0.5 becomes 00,
  // 200.9 becomes C8 (200) and 17 becomes 11.
  EXPECT_EQ(p.c, 0xFF00C811u);
  // Out of range: held at the ends, not wrapped into another colour.
  CD3DIndex2Color::setColor(p, 256.0f, -3.0f, 1e9f, 300.0f);
  // 256 and 1e9 end at FF, -3 at 00, and alpha 300 at FF.
  EXPECT_EQ(p.c, 0xFFFF00FFu);
}

TEST(D3dErrMsg, TheMessageGoesToTheCacheFolderAndTheUserIsTold) {
  // Has to exist before the first report, as its lists are read for the boxes both calls raise.
  testsupport::MessageBoxRecorder boxes;
  CD3dErrMsgqv report;
  const std::string message = "shader.hlsl(12,5): error X3000: syntax error\n";
  EXPECT_EQ(report.errShader(message.data(), message.size(), nullptr, CString("Shader")), 0);
  const CString path = CD3dErrMsg::errorFilePath();
  ASSERT_FALSE(path.IsEmpty());
  // XDG_CACHE_HOME must be set when the test runs, because starts_with cannot take the null
  // pointer getenv returns for an unset variable.
  EXPECT_TRUE(path.toUtf8().starts_with(std::getenv("XDG_CACHE_HOME")));
  // Opens the file anew on each call, so the second check sees what the second report wrote.
  // Binary mode keeps the line end as written.
  const auto contents = [&path] {
    std::ifstream in(path.toUtf8(), std::ios::binary);
    EXPECT_TRUE(in.good());
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(contents(), message);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Error compiling shader.  Check shader-error.txt for message."));
  EXPECT_EQ(boxes.captions()[0], CString("Shader"));

  // An empty message still tells the user and leaves an empty file.
  EXPECT_EQ(report.errShader(nullptr, 0, nullptr, CString("Shader")), 0);
  // Also shows that a report replaces the file: appending would have left the first message in it.
  EXPECT_EQ(contents(), "");
  // The recorder keeps counting across calls, so 2 means one box for each report.
  EXPECT_EQ(boxes.texts().size(), 2u);
}

}  // namespace
