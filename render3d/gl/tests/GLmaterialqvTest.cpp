// The material: what it sends to OpenGL (read back with glGetMaterialfv for both faces), the
// tissue presets as specified, the colour setters, assignment, blending and colour material.
#include "render3d/gl/GLmaterialqv.h"

#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

using glrectest::currentColour;
using glrectest::materialFloats;
using F4 = std::array<float, 4>;

namespace {

// The members are narrowed to float before an exact comparison, so a member set from the double
// 0.1 equals 0.1f; without the casts it would not.
void expectColour(const CGrgba& c, const F4& v) {
  EXPECT_EQ((F4{static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                static_cast<float>(c.alpha)}),
            v);
}

// Material parameter `what` of both faces.
void expectBothFaces(GLenum what, const F4& v) {
  EXPECT_EQ(materialFloats(GL_FRONT, what), v) << "front " << what;
  EXPECT_EQ(materialFloats(GL_BACK, what), v) << "back " << what;
}

// Both faces' four colours and the current colour set to values no material has.
void markMaterial() {
  // These are exact binary fractions, so they read back from OpenGL unchanged. They must stay
  // equal to kMarker, which the tests compare against.
  const F4 marker = {0.125f, 0.25f, 0.375f, 0.625f};
  for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
    glMaterialfv(GL_FRONT_AND_BACK, what, marker.data());
  // The current colour gets a value of its own, so it can't be confused with the material marker.
  // Colour material must be off here, or glColor4f would overwrite the marker in the tracked
  // parameter.
  glColor4f(0.875f, 0.875f, 0.875f, 0.875f);
}

constexpr F4 kMarker = {0.125f, 0.25f, 0.375f, 0.625f};

}  // namespace

TEST(GLmaterialqv, NewMaterialSendsTheOpenGLDefaults) {
  GLREC_COMPAT_OR_SKIP(context);
  markMaterial();
  // markMaterial leaves the shininess alone, so it needs its own nonzero value; otherwise the 0
  // expected below could simply be the state from before the call.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50);
  CGLmaterialqv1Face m;
  // The switch is on by default, yet the ambient below reads back as 0.2 and not as the current
  // colour's 0.5: initMaterial sends the material without leaving colour tracking on.
  EXPECT_EQ(m.colorMaterialOn, 1);
  EXPECT_EQ(m.colorMaterialMode, static_cast<GLenum>(GL_AMBIENT));
  EXPECT_EQ(m.initMaterial(), 1);
  expectBothFaces(GL_AMBIENT, {0.2f, 0.2f, 0.2f, 1});
  expectBothFaces(GL_DIFFUSE, {0.8f, 0.8f, 0.8f, 1});
  expectBothFaces(GL_SPECULAR, {0, 0, 0, 1});
  expectBothFaces(GL_EMISSION, {0, 0, 0, 1});
  EXPECT_EQ(materialFloats(GL_BACK, GL_SHININESS)[0], 0);
  // This grey comes from the material's own default; OpenGL's initial current colour is white.
  EXPECT_EQ(currentColour(), (F4{0.5f, 0.5f, 0.5f, 1}));

  // A material of one face leaves the other alone.
  markMaterial();
  m.face = GL_FRONT;
  m.initMaterial();
  EXPECT_EQ(materialFloats(GL_FRONT, GL_DIFFUSE), (F4{0.8f, 0.8f, 0.8f, 1}));
  EXPECT_EQ(materialFloats(GL_BACK, GL_DIFFUSE), kMarker);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The presets as specified (their specular and emission lean to blue where the engine's
// materials lean to red).
TEST(GLmaterialqv, TissuePresets) {
  struct Case {
    int index;
    F4 ambient, diffuse, specular, emission;
    float shininess;
  };
  // Some rows differ in few places: 1 and 5 only in shininess (30 and 40), 3 and 7 likewise (100
  // and 60), and 8 and 9 not at all, so only the stored tissue index tells those two apart.
  const Case cases[] = {
      {1, {0.6f, 0.2f, 0.4f, 1}, {0.8f, 0.2f, 0.8f, 1}, {0, 0, 0.4f, 1}, {0, 0, 0.4f, 1}, 30},
      {2, {0.5f, 0.3f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.3f, 0.6f, 1}, 110},
      {3, {0.9f, 0.2f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.9f, 1}, {0, 0, 0.9f, 1}, 100},
      {4, {0.6f, 0, 0, 1}, {0.6f, 0, 0, 1}, {0, 0, 0.4f, 1}, {0, 0, 0.4f, 1}, 40},
      {5, {0.6f, 0.2f, 0.4f, 1}, {0.8f, 0.2f, 0.8f, 1}, {0, 0, 0.4f, 1}, {0, 0, 0.4f, 1}, 40},
      {6, {0.2f, 0.6f, 0.4f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.4f, 0.6f, 0.2f, 1}, {0.4f, 0.6f, 0.2f, 1}, 40},
      {7, {0.9f, 0.2f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.9f, 1}, {0, 0, 0.9f, 1}, 60},
      {8, {0.6f, 0.2f, 0.2f, 1}, {0.6f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.6f, 1}, {0, 0, 0.6f, 1}, 20},
      {9, {0.6f, 0.2f, 0.2f, 1}, {0.6f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.6f, 1}, {0, 0, 0.6f, 1}, 20},
      {10, {0.9f, 0.3f, 0.3f, 1}, {0.9f, 0.3f, 0.3f, 1}, {0.2f, 0.2f, 0.9f, 1}, {0, 0, 0.6f, 1}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tissue " + std::to_string(c.index));
    CGLmaterialqv m;
    // The current colour, face and blending switch get values that no preset supplies, to show
    // that choosing a tissue leaves them alone.
    m.currentColor = CGrgba(0.1, 0.2, 0.3, 0.4);
    m.face = GL_BACK;
    m.blending = 1;
    EXPECT_EQ(m.setMaterial2Tissue(c.index), 1);
    EXPECT_EQ(m.tissue, c.index);
    expectColour(m.ambient, c.ambient);
    expectColour(m.diffuse, c.diffuse);
    expectColour(m.specular, c.specular);
    expectColour(m.emission, c.emission);
    EXPECT_EQ(m.shininess, c.shininess);
    expectColour(m.currentColor, {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(m.face, static_cast<GLenum>(GL_BACK));
    EXPECT_EQ(m.blending, 1);
  }
  // "Raw" and every index outside 1..10 give the defaults and keep the last tissue.
  for (int index : {0, 11, -1, 1000}) {
    SCOPED_TRACE(index);
    CGLmaterialqv m;
    // Tissue 2 comes first so that there is something to reset: its shininess of 110 and its
    // emission have to go back to 0, while its index stays. The result is 1 even for a bad index,
    // so it can't be used to detect one.
    m.setMaterial2Tissue(2);
    EXPECT_EQ(m.setMaterial2Tissue(index), 1);
    EXPECT_EQ(m.tissue, 2);
    expectColour(m.ambient, {0.2f, 0.2f, 0.2f, 1});
    expectColour(m.diffuse, {0.8f, 0.8f, 0.8f, 1});
    expectColour(m.specular, {0, 0, 0, 1});
    expectColour(m.emission, {0, 0, 0, 1});
    EXPECT_EQ(m.shininess, 0);
  }
}

// Each setter's OpenGL state for both faces and the current colour, and the members it changes.
TEST(GLmaterialqv, ColourSetters) {
  GLREC_COMPAT_OR_SKIP(context);
  // Bytes are divided by 256, not 255: 128 becomes exactly 0.5, and a full byte stays just below
  // 1.
  constexpr float k255 = 0.99609375f;  // 255 / 256
  const F4 given = {k255, 0, 0.5f, 0.75f};  // (255, 0, 128) with the current alpha 0.75
  struct Case {
    const char* name;
    std::function<int(CGLmaterialqv&)> set;
    // Parameters not listed here must still hold the marker after the call. `current` is OpenGL's
    // current colour, while `currentMember` is the object's currentColor; most setters change the
    // first and leave the second.
    std::vector<GLenum> sent;  // material parameters that take `colour`
    F4 colour;
    F4 current;
    F4 ambient, diffuse, emission, currentMember;  // the members afterwards
  };
  // Each member starts with a different alpha, which shows where a setter takes its alpha from.
  // setMtColorAbmDifs255 sends the current colour's 0.75 but stores the new colour with the
  // members' own 0.4 and 0.8; setMtColorAbmtEmsn255 uses the ambient 0.4 throughout, also for
  // emission and the current colour.
  const F4 a0 = {0.1f, 0.2f, 0.3f, 0.4f}, d0 = {0.5f, 0.6f, 0.7f, 0.8f}, e0 = {0.9f, 0.8f, 0.7f, 0.6f};
  const F4 c0 = {0.25f, 0.25f, 0.25f, 0.75f};
  const std::vector<GLenum> all = {GL_AMBIENT, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR};
  // Packed colours hold red in the lowest byte: 0x008000FF is red 255, green 0, blue 128.
  // setMtColorAllC ignores the top byte, since 0xFF8000FF still gives alpha 0.75, whereas
  // setMtColorAmbientC uses it as alpha, so 0x80FF0000 is blue at alpha 0.5.
  const Case cases[] = {
      {"setCurrentColorAmbt255", [](CGLmaterialqv& m) { return m.setCurrentColorAmbt255(255, 0, 128); },
       {GL_AMBIENT}, given, given, a0, d0, e0, c0},
      {"setCurrentColorAmbt", [](CGLmaterialqv& m) { return m.setCurrentColorAmbt(0x008000FF); }, {GL_AMBIENT},
       given, given, a0, d0, e0, c0},
      {"setMtColorAbmDifs255", [](CGLmaterialqv& m) { return m.setMtColorAbmDifs255(255, 0, 128); },
       {GL_AMBIENT, GL_DIFFUSE}, given, given, {k255, 0, 0.5f, 0.4f}, {k255, 0, 0.5f, 0.8f}, e0, c0},
      {"setMtColorAbmDifsC", [](CGLmaterialqv& m) { return m.setMtColorAbmDifsC(0x008000FF); },
       {GL_AMBIENT, GL_DIFFUSE}, given, given, a0, d0, e0, c0},
      {"setMtColorAbmtEmsn255", [](CGLmaterialqv& m) { return m.setMtColorAbmtEmsn255(255, 0, 128); },
       {GL_AMBIENT, GL_EMISSION}, {k255, 0, 0.5f, 0.4f}, {k255, 0, 0.5f, 0.4f}, {k255, 0, 0.5f, 0.4f}, d0,
       {k255, 0, 0.5f, 0.4f}, {k255, 0, 0.5f, 0.4f}},
      {"setMtColorAll255", [](CGLmaterialqv& m) { return m.setMtColorAll255(255, 0, 128); }, all, given, given, a0,
       d0, e0, c0},
      {"setMtColorAllC", [](CGLmaterialqv& m) { return m.setMtColorAllC(0xFF8000FF); }, all, given, given, a0, d0,
       e0, c0},
      {"setMtColorAll_N1_P1",
       [](CGLmaterialqv& m) {
         // The fourth value, 0.125, goes to the material parameters only; the current colour keeps
         // the alpha 0.75 of currentColor.
         float v[4] = {0.5f, 0.25f, 1, 0.125f};
         return m.setMtColorAll_N1_P1(v);
       },
       all, {0.5f, 0.25f, 1, 0.125f}, {0.5f, 0.25f, 1, 0.75f}, a0, d0, e0, c0},
      {"setMtColorAmbient256", [](CGLmaterialqv& m) { return m.setMtColorAmbient256(255, 0, 128); }, {GL_AMBIENT},
       given, given, given, d0, e0, given},
      {"setMtColorAmbientC", [](CGLmaterialqv& m) { return m.setMtColorAmbientC(0x80FF0000); }, {GL_AMBIENT},
       {0, 0, k255, 0.5f}, {0, 0, k255, 0.5f}, {0, 0, k255, 0.5f}, d0, e0, {0, 0, k255, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // OpenGL state outlives each row, so without marking it again a colour sent by the previous
    // setter could pass for one sent by this setter.
    markMaterial();
    CGLmaterialqv m;
    m.ambient = CGrgba(a0[0], a0[1], a0[2], a0[3]);
    m.diffuse = CGrgba(d0[0], d0[1], d0[2], d0[3]);
    m.emission = CGrgba(e0[0], e0[1], e0[2], e0[3]);
    m.currentColor = CGrgba(c0[0], c0[1], c0[2], c0[3]);
    EXPECT_EQ(c.set(m), 1);
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR}) {
      const bool sent = std::find(c.sent.begin(), c.sent.end(), what) != c.sent.end();
      expectBothFaces(what, sent ? c.colour : kMarker);
    }
    EXPECT_EQ(currentColour(), c.current);
    expectColour(m.ambient, c.ambient);
    expectColour(m.diffuse, c.diffuse);
    expectColour(m.emission, c.emission);
    expectColour(m.currentColor, c.currentMember);
    // The specular member keeps its default even in the rows that send GL_SPECULAR, so a later
    // initMaterial would send the old specular again.
    expectColour(m.specular, {0, 0, 0, 1});
  }
  CGLmaterialqv m;
  EXPECT_EQ(m.setMtColorAll_N1_P1(nullptr), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Assignment and copy construction differ: assignment takes the colours, shininess, tissue and
// face but keeps four members of the target, while the copy constructor takes those four as well.
// Replacing one form by the other changes behaviour.
TEST(GLmaterialqv, AssignmentKeepsTheTargetsCurrentColourAndSwitches) {
  CGLmaterialqv1Face source;
  source.setMaterial2Tissue(3);
  source.face = GL_FRONT;
  source.currentColor = CGrgba(1, 0, 0, 1);
  source.blending = 1;
  source.colorMaterialOn = 0;
  source.colorMaterialMode = GL_DIFFUSE;
  CGLmaterialqv1Face target;
  target.currentColor = CGrgba(0, 1, 0, 0.5);
  target = source;
  expectColour(target.specular, {0.2f, 0.2f, 0.9f, 1});
  EXPECT_EQ(target.shininess, 100);
  EXPECT_EQ(target.tissue, 3);
  EXPECT_EQ(target.face, static_cast<GLenum>(GL_FRONT));
  expectColour(target.currentColor, {0, 1, 0, 0.5f});
  EXPECT_EQ(target.blending, 0);
  EXPECT_EQ(target.colorMaterialOn, 1);
  EXPECT_EQ(target.colorMaterialMode, static_cast<GLenum>(GL_AMBIENT));

  // A copy takes everything.
  const CGLmaterialqv1Face copy(source);
  expectColour(copy.currentColor, {1, 0, 0, 1});
  EXPECT_EQ(copy.blending, 1);
  EXPECT_EQ(copy.colorMaterialOn, 0);
  EXPECT_EQ(copy.colorMaterialMode, static_cast<GLenum>(GL_DIFFUSE));
}

TEST(GLmaterialqv, BlendingOnlyWhileTheSwitchIsSet) {
  GLREC_COMPAT_OR_SKIP(context);
  // Blending on, depth writes on, blend source and destination.
  using BlendState = std::array<GLint, 4>;
  auto blendState = [] {
    GLboolean mask = GL_FALSE;
    GLint src = 0, dst = 0;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    return BlendState{glIsEnabled(GL_BLEND), mask, src, dst};
  };
  CGLmaterialqv m;
  // A known starting state that differs from what enabling sets in all four values, so each change
  // can be seen.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBlendFunc(GL_ONE, GL_ZERO);
  EXPECT_EQ(m.enable3DBlending(), 0);
  EXPECT_EQ(m.disable3DBlending(), 0);
  EXPECT_EQ(blendState(), (BlendState{GL_FALSE, GL_TRUE, GL_ONE, GL_ZERO}));

  m.blending = 1;
  EXPECT_EQ(m.enable3DBlending(), 1);
  // Depth writes go off while blending is on, and the blend adds the source, scaled by its alpha,
  // to what is already there.
  EXPECT_EQ(blendState(), (BlendState{GL_TRUE, GL_FALSE, GL_SRC_ALPHA, GL_ONE}));
  EXPECT_EQ(m.disable3DBlending(), 1);
  // Disabling restores the depth writes but not the blend function, which stays at GL_SRC_ALPHA,
  // GL_ONE. Code that enables blending afterwards has to set its own function.
  EXPECT_EQ(blendState(), (BlendState{GL_FALSE, GL_TRUE, GL_SRC_ALPHA, GL_ONE}));
}

TEST(GLmaterialqv0ColorMtl, ColourMaterialTracking) {
  GLREC_COMPAT_OR_SKIP(context);
  CGLmaterialqv0ColorMtl m;
  m.face = GL_BACK;
  m.colorMaterialMode = GL_DIFFUSE;
  m.currentColor = CGrgba(0.25, 0.5, 0.75, 1);
  EXPECT_EQ(m.enableColorMaterial(1), 1);
  GLint face = 0, mode = 0;
  glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &mode);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_EQ(face, GL_BACK);
  EXPECT_EQ(mode, GL_DIFFUSE);
  // The material went first: the tracked diffuse is the current colour.
  EXPECT_EQ(materialFloats(GL_BACK, GL_DIFFUSE), (F4{0.25f, 0.5f, 0.75f, 1}));

  // The result reports that the call succeeded, not whether tracking is on; isColorMaterialEnable
  // answers that.
  EXPECT_EQ(m.enableColorMaterial(0), 1);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_EQ(m.isColorMaterialEnable(), 0);
  {
    testsupport::MessageBoxRecorder boxes;
    // Alpha 0.5 makes a refused call visible, because the colour material setters send alpha 1.
    glColor4f(0, 0, 0, 0.5f);
    EXPECT_EQ(m.setColorMaterialColor(0x0000FF), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Please enable color material first"));
    EXPECT_EQ(currentColour(), (F4{0, 0, 0, 0.5f}));
  }
  // Tracking is still off here, yet this setter succeeds: unlike setColorMaterialColor it does not
  // require colour material to be enabled. The bytes 128 and 64 become 0.5 and 0.25.
  EXPECT_EQ(m.setColorMaterialcolor255(128, 64, 255), 1);
  EXPECT_EQ(currentColour(), (F4{0.5f, 0.25f, 0.99609375f, 1}));

  // The face and mode were GL_BACK and GL_DIFFUSE, so this call resets the members as well as the
  // OpenGL state.
  EXPECT_EQ(m.enableColorMaterialDefault(), 1);
  EXPECT_EQ(m.isColorMaterialEnable(), 1);
  EXPECT_EQ(m.face, static_cast<GLenum>(GL_FRONT_AND_BACK));
  EXPECT_EQ(m.colorMaterialMode, static_cast<GLenum>(GL_AMBIENT));
  glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &mode);
  EXPECT_EQ(face, GL_FRONT_AND_BACK);
  EXPECT_EQ(mode, GL_AMBIENT);
  EXPECT_EQ(m.setColorMaterialColor(0x00FF0080), 1);
  EXPECT_EQ(currentColour(), (F4{0.5f, 0, 0.99609375f, 1}));
  // If tracking stayed on, a later glColor4f in this context would also change the ambient of both
  // faces.
  glDisable(GL_COLOR_MATERIAL);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
