// Material values: construction, tissue presets and names, the initialisers from colours, the
// vertex-colour mapping, the red/green/blue presets, and what copies share and what they do not.
#include "render3d/d3d_11/MMaterial.h"

#include "afxui/Wnd.h"
#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/tests/CountedBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using DirectX::XMFLOAT4;

namespace {

// A record with every field set to a value no operation writes, so that untouched fields show.
MeMaterial4CB poisoned() {
  // No initialiser is needed because all eight members are assigned below. A member added to the
  // struct would need a value here too, or it would be read uninitialised.
  MeMaterial4CB m;
  m.Emissive = m.Ambient = m.Diffuse = m.Specular = {7, 7, 7, 7};
  m.SpecularPower = 7;
  // The two integers differ from each other and from 7, so the "5, 3, 7" at the end of an expected
  // record shows a swapped or overwritten switch as well as a kept one.
  m.nColorEnhance = 5;
  m.bUseTexture = 3;
  m.Padding = 7;
  return m;
}

// std::to_string prints six decimals, so two colours that differ by less than that look alike in
// the message although the comparison failed.
std::string show(const XMFLOAT4& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " +
         std::to_string(v.w) + ")";
}

// The comparison is exact, without tolerance, so expected values must be written as the same float
// the code computes. Minus zero equals zero here, and a NaN component fails.
void expectColour(const XMFLOAT4& got, const XMFLOAT4& want, const char* what) {
  EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w)
      << what << ": " << show(got) << " want " << show(want);
}

// Fields are compared one by one instead of with memcmp, so that a failure names the field.
// Padding is part of it, which shows a write that runs over the whole block.
void expectRecord(const MeMaterial4CB& got, const MeMaterial4CB& want) {
  expectColour(got.Emissive, want.Emissive, "Emissive");
  expectColour(got.Ambient, want.Ambient, "Ambient");
  expectColour(got.Diffuse, want.Diffuse, "Diffuse");
  expectColour(got.Specular, want.Specular, "Specular");
  EXPECT_EQ(got.SpecularPower, want.SpecularPower);
  EXPECT_EQ(got.nColorEnhance, want.nColorEnhance);
  EXPECT_EQ(got.bUseTexture, want.bUseTexture);
  EXPECT_EQ(got.Padding, want.Padding);
}

// The order is that of the struct: emissive first, then ambient, diffuse and specular. The tissue
// table below lists emissive last, so its call reorders the colours. All four have one type, and
// the compiler would not notice a mix-up.
MeMaterial4CB record(XMFLOAT4 e, XMFLOAT4 a, XMFLOAT4 d, XMFLOAT4 s, float power, int enhance, int texture,
                     float padding) {
  return {e, a, d, s, power, enhance, texture, padding};
}

// A dialog stand-in that counts its destruction.
class CountedWnd : public CWnd {
 public:
  // The counter belongs to the test and is written from the destructor, so it must outlive the
  // window.
  explicit CountedWnd(int* destroyed) : m_destroyed(destroyed) {}
  // The override holds because the base destructor is virtual, so deleting through a CWnd pointer,
  // as the material's dialog members do, is counted too.
  ~CountedWnd() override { ++*m_destroyed; }

 private:
  int* m_destroyed;
};

}  // namespace

TEST(MMaterial, ConstructionGivesBoneWithEmissiveMapping) {
  const CMMaterialqv m;
  // These are the same values as the row of tissue 2 in the preset table below. The three zeros at
  // the end are the colour-enhance value, the texture switch and the padding, which no preset
  // sets.
  expectRecord(m.m_mat, record({0.6f, 0.3f, 0.1f, 1}, {0.5f, 0.3f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1},
                               {0.5f, 0.5f, 0.5f, 1}, 110, 0, 0, 0));
  EXPECT_EQ(m.m_nTissueType, 2);
  // The constructor's name is a fixed text and not the name of the tissue: type 2 would give
  // "Bone".
  EXPECT_EQ(m.m_strName, CString("Tissue"));
  EXPECT_EQ(m.m_nSpecular, 1);
  EXPECT_EQ(m.m_nReserved, 0);
  const MCOLOR2MATERIAL& c = m.m_mapColor;
  EXPECT_EQ(c.fDiffuse, 0.0f);
  EXPECT_EQ(c.fAmbient, 0.0f);
  EXPECT_EQ(c.fSpecular, 0.0f);
  // With the emissive factor 1 and only the emissive switch on, a vertex colour reaches Emissive
  // unchanged and leaves the other three colours alone.
  EXPECT_EQ(c.fEmissive, 1.0f);
  EXPECT_EQ(c.bMap2Diffuse, 0);
  EXPECT_EQ(c.bMap2Ambient, 0);
  EXPECT_EQ(c.bMap2Specular, 0);
  EXPECT_EQ(c.bMap2Emissive, 1);
  EXPECT_EQ(c.nReserved, 1);
  EXPECT_EQ(m.m_pConstBuf, nullptr);
  EXPECT_EQ(m.m_pEngine, nullptr);
  EXPECT_EQ(m.m_pParentWnd, nullptr);
  EXPECT_EQ(m.m_hr, 0);
  EXPECT_EQ(m.m_pDlgMaterialSetup, nullptr);
}

// Every tissue type with its name and preset; types outside 1..10 take the neutral preset and
// keep the tissue type they had.
TEST(MMaterial, TissuePresetsAndNames) {
  const XMFLOAT4 red9{0.9f, 0.2f, 0.2f, 1};
  const XMFLOAT4 skinA{0.6f, 0.2f, 0.4f, 1}, skinD{0.8f, 0.2f, 0.8f, 1}, dark{0.4f, 0, 0, 1};
  const XMFLOAT4 gA{0.2f, 0.2f, 0.2f, 1}, gD{0.8f, 0.8f, 0.8f, 1}, black{0, 0, 0, 1};
  struct Case {
    int type;
    const char* name;
    XMFLOAT4 ambient, diffuse, specular, emissive;
    float power;
    bool setsType;
  };
  // Types 0 and 11 have names of their own but still take the neutral colours and do not set the
  // type. 12, -1 and 1000 try the values just past each end and one far outside.
  const Case cases[] = {
      {0, "Raw", gA, gD, black, black, 20, false},
      {1, "Skin", skinA, skinD, dark, dark, 30, true},
      {2, "Bone", {0.5f, 0.3f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.6f, 0.3f, 0.1f, 1}, 110, true},
      {3, "Vessel", red9, red9, red9, {0.9f, 0, 0, 1}, 100, true},
      {4, "Muscle", {0.6f, 0, 0, 1}, {0.6f, 0, 0, 1}, dark, dark, 40, true},
      {5, "Brain", skinA, skinD, dark, dark, 40, true},
      {6, "Tumor", {0.2f, 0.6f, 0.4f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.2f, 0.6f, 0.3f, 1}, 40, true},
      {7, "Heart", red9, red9, red9, red9, 60, true},
      {8, "Lung", red9, red9, red9, red9, 20, true},
      {9, "Liver", red9, red9, red9, red9, 20, true},
      {10, "Blood", red9, red9, red9, red9, 20, true},
      {11, "User Defined", gA, gD, black, black, 20, false},
      {12, "Unknown", gA, gD, black, black, 20, false},
      {-1, "Unknown", gA, gD, black, black, 20, false},
      {1000, "Unknown", gA, gD, black, black, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(CMMaterial::getBioMedTisName(c.type), CString(c.name));
    CMMaterialqv m;
    m.m_mat = poisoned();
    // 99 is no type of the table, so finding it afterwards proves that the type was not written.
    // The constructor's 2 could not show that for the row of type 2.
    m.m_nTissueType = 99;
    // The result is 1 for unknown types as well, so a caller cannot tell from it whether the type
    // was taken.
    EXPECT_EQ(m.setMaterial2Tissue(c.type), 1);
    expectRecord(m.m_mat, record(c.emissive, c.ambient, c.diffuse, c.specular, c.power, 5, 3, 7));
    EXPECT_EQ(m.m_nTissueType, c.setsType ? c.type : 99);
  }
}

// Each initialiser from a record whose every field is poisoned: the fields it sets get the
// expected values, the others keep theirs.
TEST(MMaterial, InitialisersFromColours) {
  // The alpha tells two kinds of dark apart: a cleared colour has alpha 0, the default black has
  // alpha 1.
  const XMFLOAT4 p{7, 7, 7, 7}, none{0, 0, 0, 0}, black{0, 0, 0, 1};
  const XMFLOAT4 gA{0.2f, 0.2f, 0.2f, 1}, gD{0.8f, 0.8f, 0.8f, 1};
  // 0x33, 0x66, 0x99 / 256 are exact in float.
  const XMFLOAT4 c369{0.19921875f, 0.3984375f, 0.59765625f, 1};
  const XMFLOAT4 rgb{0.1f, 0.2f, 0.3f, 1};
  // The alpha 0.9 is there to be ignored: both initialisers that take this vector are expected to
  // give alpha 1.
  const DirectX::XMVECTORF32 vrgb = {{{0.1f, 0.2f, 0.3f, 0.9f}}};
  const float dasv[3] = {0.1f, 0.2f, 0.3f};
  struct Case {
    const char* what;
    // Some of the lambdas hold references to vrgb and dasv, so they may be called only while this
    // test's locals live.
    std::function<int(CMMaterialqv&)> apply;
    int result;
    MeMaterial4CB want;
  };
  // The wanted records fall into two groups. Those ending in "0, 0, 0" belong to initialisers that
  // clear the whole block before setting colours, while those ending in "5, 3, 7" leave the
  // switches and the padding alone. initMaterialDASv is of the second kind and keeps Emissive and
  // the power too.
  const Case cases[] = {
      {"initMaterialDefault", [](CMMaterialqv& m) { return m.initMaterialDefault(); }, 1,
       record(black, gA, gD, black, 20, 5, 3, 7)},
      {"setDefaultAmbient", [](CMMaterialqv& m) { return m.setDefaultAmbient(); }, 1, record(p, gA, p, p, 7, 5, 3, 7)},
      {"setDefaultDiffuse", [](CMMaterialqv& m) { return m.setDefaultDiffuse(); }, 1, record(p, p, gD, p, 7, 5, 3, 7)},
      {"setDefaultSpecular", [](CMMaterialqv& m) { return m.setDefaultSpecular(); }, 1,
       record(p, p, p, black, 7, 5, 3, 7)},
      {"setDefaultEmission", [](CMMaterialqv& m) { return m.setDefaultEmission(); }, 1,
       record(black, p, p, p, 7, 5, 3, 7)},
      {"setDefaultShininess", [](CMMaterialqv& m) { return m.setDefaultShininess(); }, 1,
       record(p, p, p, p, 20, 5, 3, 7)},
      {"zeroMaterial", [](CMMaterialqv& m) { return m.zeroMaterial(); }, 1, record(none, none, none, none, 0, 0, 0, 0)},
      {"initMaterialDAS", [](CMMaterialqv& m) { return m.initMaterialDAS(0.1f, 0.2f, 0.3f); }, 1,
       record(none, rgb, rgb, rgb, 20, 0, 0, 0)},
      {"initMaterialDA", [](CMMaterialqv& m) { return m.initMaterialDA(0.1f, 0.2f, 0.3f); }, 1,
       record(none, rgb, rgb, none, 20, 0, 0, 0)},
      {"initMaterialColorDAS white",
       [](CMMaterialqv& m) {
         // Bytes are divided by 256, so full white gives 255 / 256 = 0.99609375 and not 1.
         const COLORREF white = 0x00FFFFFF;
         return m.initMaterialColorDAS(white);
       },
       1, record(none, {0.99609375f, 0.99609375f, 0.99609375f, 1}, {0.99609375f, 0.99609375f, 0.99609375f, 1},
                 {0.99609375f, 0.99609375f, 0.99609375f, 1}, 20, 0, 0, 0)},
      {"initMaterialColorDAS RGB(0x33, 0x66, 0x99)",
       [](CMMaterialqv& m) {
         // A COLORREF has red in its lowest byte, so this value is 0x00996633. The packed ARGB in
         // the next case has red in bits 16 to 23, and both must arrive as the same colour.
         const COLORREF c = RGB(0x33, 0x66, 0x99);
         return m.initMaterialColorDAS(c);
       },
       1, record(none, c369, c369, c369, 20, 0, 0, 0)},
      {"initMaterialD3DColorDAS",
       [](CMMaterialqv& m) {
         const DWORD argb = 0xFF336699;
         return m.initMaterialD3DColorDAS(argb);
       },
       1, record(none, c369, c369, c369, 20, 0, 0, 0)},
      {"initMaterialVrgbDAS", [&](CMMaterialqv& m) { return m.initMaterialVrgbDAS(vrgb); }, 1,
       record(none, rgb, rgb, rgb, 20, 0, 0, 0)},
      {"initMaterialD3DColorAmb",
       [](CMMaterialqv& m) {
         // The alpha byte is 0 here and 0xFF in the case before, yet both expect alpha 1: the
         // packed alpha is not used by these initialisers.
         const DWORD argb = 0x00336699;
         return m.initMaterialD3DColorAmb(argb);
       },
       1, record(black, c369, gD, black, 40, 5, 3, 7)},
      {"initMaterialVrgbAmb", [&](CMMaterialqv& m) { return m.initMaterialVrgbAmb(vrgb); }, 1,
       record(black, rgb, gD, black, 40, 5, 3, 7)},
      {"initMaterialDASv", [&](CMMaterialqv& m) { return m.initMaterialDASv(dasv); }, 1,
       record(p, rgb, rgb, rgb, 7, 5, 3, 7)},
      {"initMaterialX",
       [](CMMaterialqv& m) {
         // XMCOLOR is packed ARGB: 0xAARRGGBB.
         return m.initMaterialX(0xFF000000, 0x80FF0000, 0x0000FF00, 0x33000066, 64);
       },
       0, record({0, 0, 0x66 / 255.0f, 0x33 / 255.0f}, {0, 0, 0, 1}, {1, 0, 0, 0x80 / 255.0f}, {0, 1, 0, 0}, 64, 5, 3, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMMaterialqv m;
    m.m_mat = poisoned();
    EXPECT_EQ(c.apply(m), c.result);
    // The initMaterialX row follows another scale and order. Its packed colours are divided by
    // 255, so 0x66 gives 0.4 where the rows above get 0.3984375, and their alpha is kept. Its
    // arguments are ambient, diffuse, specular, emissive, then the power.
    expectRecord(m.m_mat, c.want);
    EXPECT_EQ(m.m_nTissueType, 2);  // no initialiser touches the tissue
  }
}

// Each switched-on field follows the colour times its own factor; the alpha is not scaled.
TEST(MMaterial, VertexColourMapsOntoTheSwitchedFields) {
  const XMFLOAT4 p{7, 7, 7, 7};
  struct Case {
    const char* what;
    // The braces of a map hold the factors for diffuse, ambient, specular and emissive, then the
    // four switches in that same order, then the reserved value. The expected colours beside it
    // start with emissive instead.
    MCOLOR2MATERIAL map;
    XMFLOAT4 emissive, ambient, diffuse, specular;
  };
  // The colour (0.5, 0.25, 1, 0.75) with factors diffuse 2, ambient 0.5, specular 0.25, emissive 1.
  const Case cases[] = {
      {"no switch", {2, 0.5f, 0.25f, 1, 0, 0, 0, 0, 1}, p, p, p, p},
      {"construction defaults", {0, 0, 0, 1, 0, 0, 0, 1, 1}, {0.5f, 0.25f, 1, 0.75f}, p, p, p},
      {"diffuse and specular", {2, 0.5f, 0.25f, 1, 1, 0, 1, 0, 1}, p, p, {1, 0.5f, 2, 0.75f}, {0.125f, 0.0625f, 0.25f, 0.75f}},
      {"all four",
       {2, 0.5f, 0.25f, 1, 1, 1, 1, 1, 0},
       {0.5f, 0.25f, 1, 0.75f},
       {0.25f, 0.125f, 0.5f, 0.75f},
       {1, 0.5f, 2, 0.75f},
       {0.125f, 0.0625f, 0.25f, 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMMaterialqv m;
    m.m_mat = poisoned();
    m.m_mapColor = c.map;
    // In the third row the diffuse factor 2 turns (0.5, 0.25, 1) into (1, 0.5, 2): the result may
    // exceed 1 and is not clamped. The ambient factor 0.5 is set as well but has no effect while
    // its switch is off.
    EXPECT_EQ(m.mapFrgba2Material(0.5f, 0.25f, 1, 0.75f), 1);
    expectRecord(m.m_mat, record(c.emissive, c.ambient, c.diffuse, c.specular, 7, 5, 3, 7));

    // The vector form is checked against the result of the four-float form, which was compared
    // with the table just above.
    CMMaterialqv x;
    x.m_mat = poisoned();
    x.m_mapColor = c.map;
    EXPECT_EQ(x.mapD3DColor2MaterialXmv(DirectX::XMVectorSet(0.5f, 0.25f, 1, 0.75f)), 1);
    expectRecord(x.m_mat, m.m_mat);
  }
  // Packed ARGB 0xC0804000: bytes / 256 give (0.5, 0.25, 0, 0.75).
  CMMaterialqv m;
  // This material has the constructor's mapping, so the colour goes to Emissive and Ambient keeps
  // the bone preset. Unlike in the initialisers, the packed alpha counts: 0xC0 / 256 = 0.75.
  EXPECT_EQ(m.mapD3DColor2Material(0xC0804000), 1);
  expectColour(m.m_mat.Emissive, {0.5f, 0.25f, 0, 0.75f}, "Emissive");
  expectColour(m.m_mat.Ambient, {0.5f, 0.3f, 0.5f, 1}, "Ambient");
}

TEST(MMaterial, RedGreenBluePresets) {
  struct Case {
    const char* what;
    int (CMMaterial02Set::*set)(float);
    XMFLOAT4 colour, emissive;
  };
  const Case cases[] = {
      {"red", &CMMaterial02Set::setRed, {1, 0, 0, 1}, {0.1f, 0, 0, 1}},
      {"green", &CMMaterial02Set::setGreen, {0, 1, 0, 1}, {0, 0.1f, 0, 1}},
      {"blue", &CMMaterial02Set::setBlue, {0, 0, 1, 1}, {0, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMMaterialqv m;
    m.m_mat = poisoned();
    // These presets return 0 where the tissue preset returns 1, so the two results cannot be
    // tested alike.
    EXPECT_EQ((m.*c.set)(20), 0);
    // The argument becomes the specular power, and the texture switch goes from 3 to 0, while the
    // colour-enhance value stays 5.
    expectRecord(m.m_mat, record(c.emissive, c.colour, c.colour, c.colour, 20, 5, 0, 7));
  }
}

// A copy shares the GPU buffer and copies every value, the engine and parent window included,
// but starts without dialogs. An assignment takes the values only: the assigned material keeps
// its own buffer, engine, parent window, last result and dialogs. The buffer is released once,
// by its last holder.
TEST(MMaterial, CopiesShareTheBufferButNotTheDialogs) {
  static int token = 0;
  int released = 0;
  CountedBuffer buffer(&released);
  int dialogsDestroyed = 0;
  {
    CMMaterialqv a;
    a.m_pConstBuf = MaterialConstBuf(&buffer);
    a.setMaterial2Tissue(6);
    a.m_mat.nColorEnhance = 4;
    a.m_mat.bUseTexture = 1;
    // The four factors differ, so that a copy which mixes them up shows.
    a.m_mapColor = {1, 2, 3, 4, 1, 0, 1, 0, 9};
    a.m_nSpecular = 0;
    a.m_nReserved = 17;
    a.m_strName = "Left hippocampus";
    a.m_pEngine = reinterpret_cast<CM3Dqv*>(&token);
    a.m_pParentWnd = reinterpret_cast<CWnd*>(&token);
    a.m_hr = -5;
    a.m_pDlgDiffuse = std::make_unique<CountedWnd>(&dialogsDestroyed);

    // This part is what a copy and an assignment both carry over. The next lambda adds the members
    // that only a copy takes from its source.
    auto expectSameRecord = [&](const CMMaterialqv& b) {
      EXPECT_EQ(std::memcmp(&b.m_mat, &a.m_mat, sizeof a.m_mat), 0);
      EXPECT_EQ(std::memcmp(&b.m_mapColor, &a.m_mapColor, sizeof a.m_mapColor), 0);
      EXPECT_EQ(b.m_nSpecular, 0);
      EXPECT_EQ(b.m_nReserved, 17);
      EXPECT_EQ(b.m_nTissueType, 6);
      EXPECT_EQ(b.m_strName, CString("Left hippocampus"));
    };
    auto expectSameValues = [&](const CMMaterialqv& b) {
      expectSameRecord(b);
      EXPECT_EQ(b.m_pEngine, a.m_pEngine);
      EXPECT_EQ(b.m_pParentWnd, a.m_pParentWnd);
      EXPECT_EQ(b.m_hr, -5);
      EXPECT_EQ(b.m_pConstBuf.Get(), a.m_pConstBuf.Get());
    };

    const CMMaterialqv copy(a);
    expectSameValues(copy);
    EXPECT_EQ(copy.m_pDlgDiffuse, nullptr);
    // One reference is held by a and one by the copy; the local buffer object itself does not
    // count as a holder.
    EXPECT_EQ(buffer.m_refs, 2u);

    int ownDestroyed = 0, ownReleased = 0;
    static int ownToken = 0;
    CountedBuffer ownBuffer(&ownReleased);
    {
      CMMaterialqv assigned;
      auto* own = new CountedWnd(&ownDestroyed);
      assigned.m_pDlgMaterialSetup.reset(own);
      assigned.m_pConstBuf = MaterialConstBuf(&ownBuffer);
      assigned.m_pEngine = reinterpret_cast<CM3Dqv*>(&ownToken);
      assigned.m_pParentWnd = reinterpret_cast<CWnd*>(&ownToken);
      assigned.m_hr = 3;
      assigned = a;
      expectSameRecord(assigned);
      EXPECT_EQ(assigned.m_pConstBuf.Get(), &ownBuffer);
      EXPECT_EQ(assigned.m_pEngine, reinterpret_cast<CM3Dqv*>(&ownToken));
      EXPECT_EQ(assigned.m_pParentWnd, reinterpret_cast<CWnd*>(&ownToken));
      EXPECT_EQ(assigned.m_hr, 3);
      EXPECT_EQ(assigned.m_pDlgMaterialSetup.get(), own);
      EXPECT_EQ(assigned.m_pDlgDiffuse, nullptr);
      EXPECT_EQ(ownDestroyed, 0);
      // Still a and the copy: the assignment took no reference to the source's buffer.
      EXPECT_EQ(buffer.m_refs, 2u);
      EXPECT_EQ(ownBuffer.m_refs, 1u);

      // Assigning a material without a buffer keeps the own one too.
      assigned = CMMaterialqv();
      EXPECT_EQ(assigned.m_pConstBuf.Get(), &ownBuffer);
      // Tissue 2 instead of 6 shows that the values of the fresh material did arrive.
      EXPECT_EQ(assigned.m_nTissueType, 2);
      EXPECT_EQ(ownReleased, 0);
    }
    // Leaving the inner block destroyed the assigned material, and with it the one reference to
    // its buffer and its dialog.
    EXPECT_EQ(ownReleased, 1);
    EXPECT_EQ(ownDestroyed, 1);
    EXPECT_EQ(buffer.m_refs, 2u);
    EXPECT_EQ(released, 0);
  }
  EXPECT_EQ(released, 1);
  // The count is one because the copy had no dialog to destroy.
  EXPECT_EQ(dialogsDestroyed, 1);
}

// Without a device the buffer layer makes nothing and binds nothing.
TEST(MMaterialShade, WithoutADeviceNothingIsMade) {
  CMMaterialqv m;
  EXPECT_EQ(m.ConstBufPxlShadMake(), E_POINTER);
  EXPECT_EQ(m.m_hr, E_POINTER);
  EXPECT_EQ(m.m_pConstBuf, nullptr);
  // The result is 0 although nothing was uploaded, and the texture switch is still stored in the
  // material. A caller cannot read from the 0 that a buffer was written.
  EXPECT_EQ(m.constBufPxlShadUpdate(1, 1), 0);
  EXPECT_EQ(m.m_mat.bUseTexture, 1);
  EXPECT_EQ(m.constBufPxlShadRenderSet(), 0);
}

class MaterialShadeTest : public d3d11gltest::GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // check the lines below would go on without a usable device.
    if (IsSkipped() || HasFatalFailure()) return;
    mat.m_d3d = {device.Get(), context.Get()};
    mat.setMaterial2Tissue(3);
    mat.m_mat.nColorEnhance = 2;
  }

  // The 80 bytes the GPU holds in `buffer`, through a staging copy.
  MeMaterial4CB gpuCopy(ID3D11Buffer* buffer) {
    // The material's buffer has no CPU access and cannot be mapped, so its contents are copied
    // into a staging buffer of the same size, as CopyResource requires.
    D3D11_BUFFER_DESC sd{sizeof(MeMaterial4CB), D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    ComPtr<ID3D11Buffer> staging;
    EXPECT_EQ(device->CreateBuffer(&sd, nullptr, staging.GetAddressOf()), S_OK);
    context->CopyResource(staging.Get(), buffer);
    D3D11_MAPPED_SUBRESOURCE m{};
    MeMaterial4CB out{};
    EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
    // If mapping failed the pointer is still null and the zeroed record is returned, so the
    // caller's comparison fails instead of reading through null.
    if (m.pData) std::memcpy(&out, m.pData, sizeof out);
    context->Unmap(staging.Get(), 0);
    return out;
  }

  static ULONG refsOf(IUnknown* p) {
    // COM has no call that reads the count, so it is raised and lowered again; Release returns
    // what remains, which includes the caller's own reference.
    p->AddRef();
    return p->Release();
  }

  CMMaterialqv mat;
};

// The buffer is 80 bytes, DEFAULT, constant-buffer bound, without CPU access, and starts as the
// colour block; making it again lets go of the first one.
TEST_P(MaterialShadeTest, MakeCopiesTheBlockAndReplacesTheOldBuffer) {
  ASSERT_EQ(mat.ConstBufPxlShadMake(), S_OK);
  ASSERT_NE(mat.m_pConstBuf, nullptr);
  D3D11_BUFFER_DESC desc{};
  mat.m_pConstBuf->GetDesc(&desc);
  // Four colours of 16 bytes and four 4-byte values make 80, a multiple of 16 as a constant
  // buffer's size must be.
  EXPECT_EQ(desc.ByteWidth, 80u);
  EXPECT_EQ(desc.Usage, static_cast<UINT>(D3D11_USAGE_DEFAULT));
  EXPECT_EQ(desc.BindFlags, static_cast<UINT>(D3D11_BIND_CONSTANT_BUFFER));
  EXPECT_EQ(desc.CPUAccessFlags, 0u);
  const MeMaterial4CB first = gpuCopy(mat.m_pConstBuf.Get());
  EXPECT_EQ(std::memcmp(&first, &mat.m_mat, sizeof first), 0);

  // This second reference keeps the first buffer alive past its replacement. It can then still be
  // read, and its address cannot be reused by the new one, which the pointer comparison below
  // relies on.
  ComPtr<ID3D11Buffer> old = mat.m_pConstBuf;
  EXPECT_EQ(refsOf(old.Get()), 2u);
  mat.m_mat.SpecularPower = 77;
  ASSERT_EQ(mat.ConstBufPxlShadMake(), S_OK);
  EXPECT_NE(mat.m_pConstBuf.Get(), old.Get());
  EXPECT_EQ(refsOf(old.Get()), 1u);
  EXPECT_EQ(gpuCopy(mat.m_pConstBuf.Get()).SpecularPower, 77.0f);
  EXPECT_EQ(gpuCopy(old.Get()).SpecularPower, first.SpecularPower);
}

// Updating writes the whole block with the texture switch given, also when not binding; a copy updates
// the same GPU buffer until it makes its own.
TEST_P(MaterialShadeTest, UpdateWritesTheBlockIntoTheSharedBuffer) {
  ASSERT_EQ(mat.ConstBufPxlShadMake(), S_OK);
  EXPECT_EQ(mat.constBufPxlShadUpdate(1, 0), 0);
  // The switch given is stored in the material before the upload, so the block in memory and the
  // one on the GPU agree.
  EXPECT_EQ(mat.m_mat.bUseTexture, 1);
  MeMaterial4CB gpu = gpuCopy(mat.m_pConstBuf.Get());
  EXPECT_EQ(gpu.bUseTexture, 1);
  EXPECT_EQ(std::memcmp(&gpu, &mat.m_mat, sizeof gpu), 0);

  CMMaterialqv copy(mat);
  ASSERT_EQ(copy.m_pConstBuf.Get(), mat.m_pConstBuf.Get());
  copy.setRed(5);
  EXPECT_EQ(copy.constBufPxlShadUpdate(0, 1), 0);
  // Read through the original's pointer, the buffer now holds the copy's red block, although the
  // original's own values did not change.
  gpu = gpuCopy(mat.m_pConstBuf.Get());
  EXPECT_EQ(std::memcmp(&gpu, &copy.m_mat, sizeof gpu), 0);
  EXPECT_EQ(gpu.Diffuse.x, 1.0f);
  EXPECT_EQ(gpu.bUseTexture, 0);

  ASSERT_EQ(copy.ConstBufPxlShadMake(), S_OK);
  copy.setGreen(9);
  copy.constBufPxlShadUpdate(0, 0);
  // Red has Diffuse.x 1 and green has 0, so a 1 here means the copy's green upload went elsewhere.
  EXPECT_EQ(gpuCopy(mat.m_pConstBuf.Get()).Diffuse.x, 1.0f);
  EXPECT_EQ(gpuCopy(copy.m_pConstBuf.Get()).Diffuse.y, 1.0f);
}

// A shape's material assigned from a view's keeps its own buffer: uploading it leaves the view
// material's buffer as it was.
TEST_P(MaterialShadeTest, AnAssignedMaterialUploadsIntoItsOwnBuffer) {
  ASSERT_EQ(mat.ConstBufPxlShadMake(), S_OK);
  CMMaterialqv shape(mat);
  // The copy constructor shared the buffer, so the shape needs this call to get one of its own
  // before the assignment is tried.
  ASSERT_EQ(shape.ConstBufPxlShadMake(), S_OK);
  ID3D11Buffer* own = shape.m_pConstBuf.Get();
  ASSERT_NE(own, mat.m_pConstBuf.Get());
  const MeMaterial4CB before = gpuCopy(mat.m_pConstBuf.Get());

  // This changes the values in memory without uploading them, so the view's GPU buffer must still
  // equal the block read before.
  mat.setGreen(9);
  shape = mat;
  EXPECT_EQ(shape.m_pConstBuf.Get(), own);
  EXPECT_EQ(shape.constBufPxlShadUpdate(0, 1), 0);
  EXPECT_EQ(gpuCopy(own).Diffuse.y, 1.0f);
  EXPECT_EQ(gpuCopy(own).SpecularPower, 9.0f);
  const MeMaterial4CB after = gpuCopy(mat.m_pConstBuf.Get());
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);

  // A material that was never bound gives its values and nothing else.
  shape = CMMaterialqv();
  EXPECT_EQ(shape.m_pConstBuf.Get(), own);
  EXPECT_EQ(shape.constBufPxlShadUpdate(0, 0), 0);
  // 110 is the power a fresh material has. That it arrived shows that the shape kept its device as
  // well as its buffer, since the assigned material had neither.
  EXPECT_EQ(gpuCopy(own).SpecularPower, 110.0f);
}

INSTANTIATE_TEST_SUITE_P(Egl, MaterialShadeTest, ::testing::Values(d3d11gl::GLProfile::Core), d3d11gltest::profileName);
