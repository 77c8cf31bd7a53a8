// The complete engine: its camera-and-arc-ball b0 record, the frame (rendB, rendE, show), the
// render-state switches and the light and material layers.
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/WorldViewProject4CameraArcBall.h"

#include "afxui/Slider.h"
#include "render3d/d3d_11/DlgColorSet256.h"
#include "render3d/d3d_11/DlgLightSetup.h"

#include "render3d/d3d_11/tests/EngineMatrixTest.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace DirectX;
using enginetest::sameMatrix;

namespace {

const CString kCantScale("Can't scale, rotate and translate object!");

XMFLOAT4X4 transposeOf(const XMFLOAT4X4& m) {
  XMFLOAT4X4 t;
  XMStoreFloat4x4(&t, XMMatrixTranspose(XMLoadFloat4x4(&m)));
  return t;
}

XMFLOAT4X4 stored(const XMMATRIX& m) {
  XMFLOAT4X4 f;
  XMStoreFloat4x4(&f, m);
  return f;
}

// Without an engine, or with one that has no immediate context, nothing is prepared.
TEST(WorldViewProject4CameraArcBall, NeedsAnEngineWithAContext) {
  testsupport::MessageBoxRecorder messages;
  CWorldViewProject4CameraArcBallqv wvp;
  EXPECT_EQ(wvp.m_hr, 1);
  EXPECT_EQ(wvp.makeCnstBuf4Wvp(0, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_EQ(wvp.updateCnstBuf4Wvp(1, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_EQ(wvp.setVPCamera(nullptr), E_FAIL);
  EXPECT_FALSE(wvp.m_pCBWorldViewProj);

  CM3Dqv engine;  // no device yet
  EXPECT_EQ(engine.m_worldViewProj.m_pEngine, &engine);
  EXPECT_EQ(engine.m_worldViewProj.checkSetWvpObjSRT(0, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(engine.m_worldViewProj.makeCnstBuf4Wvp(0, nullptr, nullptr, nullptr, 1), 1);
  EXPECT_EQ(messages.count(), 0u);
  // The camera transfer needs no device.
  EXPECT_EQ(engine.setVPCamera(nullptr), 0);
  EXPECT_TRUE(sameMatrix(stored(engine.m_View), engine.camera().viewMatrix()));
}

// A copy links its members to itself, not to the engine it came from.
TEST(CM3Dqv, ACopyIsItsOwnEngine) {
  CM3Dqv a;
  CM3Dqv b(a);
  EXPECT_EQ(b.m_worldViewProj.m_pEngine, &b);
  EXPECT_EQ(b.m_light.m_pEngine, &b);
  EXPECT_EQ(b.m_material.m_pEngine, &b);
  EXPECT_EQ(b.m_outputMerg.m_pEngine, &b);
  EXPECT_EQ(b.m_texture.m_pM3D, &b);
  EXPECT_EQ(b.m_light.m_pCamera, &b.m_worldViewProj.m_camera);
  CM3Dqv c;
  c = a;
  EXPECT_EQ(c.m_worldViewProj.m_pEngine, &c);
  EXPECT_EQ(a.m_worldViewProj.m_pEngine, &a);
}

TEST(CM3Dqv, RenderStateSwitchesCycle) {
  CM3Dqv e;
  ASSERT_EQ(e.m_iCullMode, D3D11_CULL_NONE);
  const int cull[] = {D3D11_CULL_FRONT, D3D11_CULL_BACK, D3D11_CULL_NONE};
  for (int expected : cull) {
    e.toggleCullMode();
    EXPECT_EQ(e.m_iCullMode, expected);
  }
  ASSERT_EQ(e.m_iFillMode, D3D11_FILL_SOLID);
  e.toggleFillMode();
  EXPECT_EQ(e.m_iFillMode, D3D11_FILL_WIREFRAME);
  e.toggleFillMode();
  EXPECT_EQ(e.m_iFillMode, D3D11_FILL_SOLID);
  e.m_iFillMode = 7;
  e.toggleFillMode();
  EXPECT_EQ(e.m_iFillMode, D3D11_FILL_SOLID);
  EXPECT_EQ(e.rendB(), E_FAIL);  // before initialisation

  EXPECT_EQ(e.m_iSpecular, 1);
  e.m_light.m_nLighting = 0;
  e.switchRSspecular2LightMaterial();
  EXPECT_EQ(e.m_iSpecular, 0);
  EXPECT_EQ(e.m_light.m_nLighting, 0);
  e.switchRSspecular2LightMaterial();
  EXPECT_EQ(e.m_light.m_nLighting, 1);
  e.switchRS_Lighting();
  EXPECT_EQ(e.m_light.m_nLighting, 0);
  EXPECT_EQ(e.m_iNormalize, 1);
  e.switchRSnormalize();
  EXPECT_EQ(e.m_iNormalize, 0);
}

TEST(CM3Dqv, LightSlotAmbientAndSpecularColours) {
  CM3Dqv e;
  MeLIGHT11 light{};
  light.Diffuse = XMFLOAT4(0.1f, 0.2f, 0.3f, 1.0f);
  light.Type = 2;
  struct Case {
    int index, slot;
  };
  for (Case c : {Case{9, 7}, Case{-3, 0}, Case{4, 4}}) {
    e.m_light.m_nLightEdit = c.index;
    EXPECT_EQ(e.setLight(&light), 0);
    EXPECT_EQ(std::memcmp(&e.m_light.m_light.meLit[c.slot], &light, sizeof light), 0) << c.index;
  }
  const MeLIGHT before = e.m_light.m_light;
  EXPECT_EQ(e.setLight(nullptr), 0);
  EXPECT_EQ(std::memcmp(&before, &e.m_light.m_light, sizeof before), 0);

  // Red in bits 16..23, green 8..15, blue 0..7, alpha 24..31.
  e.setRS_GAmbientLight(0x80FF3300ul);
  const XMFLOAT4 g = e.m_light.m_light.globalAmbient;
  EXPECT_FLOAT_EQ(g.x, 1.0f);
  EXPECT_FLOAT_EQ(g.y, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(g.z, 0.0f);
  EXPECT_FLOAT_EQ(g.w, 0x80 / 255.0f);
  const unsigned long grey = 0xFF808080ul;
  e.setRS_GAmbientLightP(&grey);
  EXPECT_FLOAT_EQ(e.m_light.m_light.globalAmbient.x, 128 / 255.0f);
  e.setRS_GAmbientLightP(nullptr);
  e.initRS_GAmbientLight(PackedVector::XMCOLOR(0xFF0000FFu));
  EXPECT_FLOAT_EQ(e.m_light.m_light.globalAmbient.z, 1.0f);
  EXPECT_FLOAT_EQ(e.m_light.m_light.globalAmbient.x, 0.0f);

  e.m_light.m_nLighting = 0;
  e.m_material.m_nSpecular = 0;
  EXPECT_EQ(e.setRSspecularColor1LightMaterial(PackedVector::XMCOLOR(0xFF00FF00u)), 1);
  EXPECT_EQ(e.m_light.m_nLighting, 1);
  EXPECT_EQ(e.m_material.m_nSpecular, 1);
  EXPECT_FLOAT_EQ(e.m_light.m_light.meLit[0].Specular.y, 1.0f);
  EXPECT_FLOAT_EQ(e.m_material.m_mat.Specular.y, 1.0f);
  EXPECT_FLOAT_EQ(e.m_material.m_mat.Specular.x, 0.0f);
}

TEST(CM3Dqv, SetMaterialCopiesTheValuesOnly) {
  CM3Dqv e;
  CMMaterialqv view;
  view.setMaterial2Tissue(5);
  view.m_strName = "cortex";
  view.m_nSpecular = 0;
  view.m_pEngine = reinterpret_cast<CM3Dqv*>(&view);  // any other engine
  EXPECT_EQ(e.setMaterial(&view), 0);
  EXPECT_EQ(std::memcmp(&e.m_material.m_mat, &view.m_mat, sizeof view.m_mat), 0);
  EXPECT_EQ(e.m_material.m_nTissueType, view.m_nTissueType);
  EXPECT_EQ(e.m_material.m_strName, CString("cortex"));
  EXPECT_EQ(e.m_material.m_nSpecular, 0);
  EXPECT_EQ(e.m_material.m_pEngine, &e);
  EXPECT_EQ(e.setMaterial(nullptr), 0);
}

// The engine's light dialogs: "Setup lights" on the whole block, restored unless it ends with OK;
// the colour dialog on the global ambient, restored on Cancel.
TEST(CM3Dqv, LightDialogsRestoreUnlessOk) {
  CM3Dqv e;
  e.m_light.m_nLightEdit = 3;
  const MeLIGHT before = e.m_light.m_light;
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    testsupport::typeInto(d, IDC_LIGHT_RANGE, "5");
    testsupport::clickButton(d, IDC_LIGHT_APPLY);
    EXPECT_EQ(e.m_light.m_light.meLit[3].Range, 5.0f);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(e.setupLightParam(nullptr), 0);
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Setup lights"}));
  EXPECT_EQ(std::memcmp(&e.m_light.m_light, &before, sizeof before), 0);
  script.then([&](CDialog& d) {
    testsupport::typeInto(d, IDC_LIGHT_RANGE, "6");
    testsupport::clickButton(d, IDOK);
  });
  e.setupLightParam(nullptr);
  EXPECT_EQ(e.m_light.m_light.meLit[3].Range, 6.0f);

  const XMFLOAT4 ambient = e.m_light.m_light.globalAmbient;
  script.then([](CDialog& d) {
    ASSERT_TRUE(afxui::input::sliderDrag(d, IDC_COLOR256_RED, {255}));
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(e.setupRS_GAmbientLightW(nullptr), 0);
  EXPECT_EQ(std::memcmp(&e.m_light.m_light.globalAmbient, &ambient, sizeof ambient), 0);
  script.then([](CDialog& d) {
    ASSERT_TRUE(afxui::input::sliderDrag(d, IDC_COLOR256_RED, {255}));
    testsupport::clickButton(d, IDOK);
  });
  e.setupRS_GAmbientLightW(nullptr);
  EXPECT_EQ(e.m_light.m_light.globalAmbient.x, 1.0f);
}

class EngineFrame : public enginetest::EngineOnProvider {};

TEST_P(EngineFrame, RecordTakesTheArcBallWorldTransposedAndTheObjectTransform) {
  init();
  CM3Dqv& e = *engine;
  CWorldViewProject4CameraArcBallqv& wvp = e.m_worldViewProj;
  wvp.m_arcBall.setRotateWorld(30.0f, 20.0f, 10.0f);
  wvp.m_arcBall.setTransltWorld(5.0f, -4.0f, 3.0f);
  ASSERT_EQ(wvp.makeCnstBuf4Wvp(0, nullptr, nullptr, nullptr, 1), 0);
  ASSERT_TRUE(wvp.m_pCBWorldViewProj);
  const XMFLOAT4X4 world = *wvp.m_arcBall.getWorldMtxRT();
  EXPECT_TRUE(sameMatrix(stored(e.m_World), world));
  EXPECT_TRUE(sameMatrix(wvp.m_wvp.mWorld, transposeOf(world)));
  EXPECT_TRUE(sameMatrix(wvp.m_wvp.mView, transposeOf(wvp.m_camera.viewMatrix())));
  EXPECT_TRUE(sameMatrix(wvp.m_wvp.mProject, transposeOf(wvp.m_camera.projMatrix())));
  EXPECT_EQ(wvp.m_wvp.bObjScale, 0);

  // apply without any vector: the message, and nothing copied.
  e.m_World = XMMatrixTranslation(1, 2, 3);
  EXPECT_EQ(wvp.updateCnstBuf4Wvp(1, nullptr, nullptr, nullptr, 1), 1);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), kCantScale);
  EXPECT_TRUE(sameMatrix(stored(e.m_World), stored(XMMatrixTranslation(1, 2, 3))));

  // apply with a scale only: all three switches on, rotation and translation at their initial values.
  const float scale[3] = {2.0f, 3.0f, 4.0f};
  EXPECT_EQ(wvp.updateCnstBuf4Wvp(1, scale, nullptr, nullptr, 1), 0);
  const MeWorldViewProj4CB& r = wvp.m_wvp;
  EXPECT_EQ(r.bObjScale, 1);
  EXPECT_EQ(r.bObjRotate, 1);
  EXPECT_EQ(r.bObjTrnslt, 1);
  EXPECT_EQ(r.fObjScale.x, 2.0f);
  EXPECT_EQ(r.fObjScale.z, 4.0f);
  EXPECT_EQ(r.fObjScale.w, 1.0f);
  EXPECT_EQ(r.fObjRotate.x, 0.0f);
  EXPECT_EQ(r.fObjTrnslt.w, 1.0f);
  EXPECT_EQ(r.bRotatValuDeg, 1);

  // Back from the engine.
  e.m_World = XMMatrixRotationZ(0.5f);
  EXPECT_EQ(wvp.getWorldViewProjMtx4Devic(), 0);
  EXPECT_TRUE(sameMatrix(*wvp.m_arcBall.getWorldMtxRT(), stored(XMMatrixRotationZ(0.5f))));
}

TEST_P(EngineFrame, AFrameClearsBuildsTheLightBufferAndPresents) {
  init();
  CM3Dqv& e = *engine;
  e.setClearColor255(64, 128, 191);
  e.m_light.m_bEyeFollowCamera = 1;
  e.addViewDistanceZ(112.0f);  // eye at z -400
  ASSERT_EQ(e.rendB(), 0);
  ASSERT_TRUE(e.m_light.m_pConstBuf);
  const auto p = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  ASSERT_FALSE(p.empty());
  const uint32_t expected = 0xFF000000u | (191u << 16) | (128u << 8) | 64u;  // RGBA8 bytes as a little-endian word
  EXPECT_EQ(p[0], expected);
  EXPECT_EQ(p[p.size() / 2], expected);
  EXPECT_TRUE(sameMatrix(stored(e.m_View), e.camera().viewMatrix()));

  EXPECT_EQ(e.rendE(), 0);
  EXPECT_FLOAT_EQ(e.m_light.m_light.eyePosition.z, -400.0f);
  EXPECT_FLOAT_EQ(e.m_light.m_light.eyePosition.w, 1.0f);

  // The sync interval is kept to 4 when vertical sync is on.
  e.m_iVerticalSync = 1;
  e.m_iSyncInterval = 7;
  EXPECT_EQ(e.show(0, nullptr), 0);
  EXPECT_EQ(e.m_iSyncInterval, 4);
  e.m_iVerticalSync = 0;
  EXPECT_EQ(e.show(0, nullptr), 0);

  // The material buffer at b1 from the engine's material, without texture.
  e.m_material.m_mat.bUseTexture = 1;
  EXPECT_EQ(e.materialShadeMake(1), 0);
  EXPECT_EQ(e.m_material.m_mat.bUseTexture, 0);
  EXPECT_TRUE(e.m_material.m_pConstBuf);
  EXPECT_EQ(messages.count(), 0u);
}

// The built-in test mesh: off, the frame shows the clear colour only; on, rendC draws the cube of
// edge 60 at the centre of the view, made once for the device.
TEST_P(EngineFrame, TheBuiltInMeshDrawsWhenSwitchedOn) {
  init();
  CM3Dqv& e = *engine;
  e.m_bShowXYZ = 0;
  auto centre = [&] {
    const auto p = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
    return p.empty() ? 0u : p[(48 / 2) * 64 + 64 / 2];
  };
  ASSERT_EQ(e.rendB(), 0);
  EXPECT_EQ(e.rendC(), 1);
  const uint32_t clear = 0xFF000000u;
  EXPECT_EQ(centre(), clear);
  EXPECT_FALSE(e.m_mesh.m_pM3D);

  e.m_bShowMesh = 1;
  ASSERT_EQ(e.rendB(), 0);
  ASSERT_EQ(e.m_mesh.m_pM3D, &e);
  e.rendC();
  EXPECT_NE(centre(), clear);
  EXPECT_EQ(e.m_mesh.m_indices.size(), 36u);
  ID3D11Buffer* made = e.m_mesh.m_pVertexBuffer.Get();
  ASSERT_EQ(e.rendB(), 0);  // not made again
  EXPECT_EQ(e.m_mesh.m_pVertexBuffer.Get(), made);
  e.rendE();
  EXPECT_EQ(messages.count(), 0u);
}

// A new engine draws its coordinate axes; with the tori on, a red one at +x and a green one at -x,
// seen edge-on from the camera at z -512 (45 degrees, aspect 1 without a window: x = 100 lands
// 15 pixels off the centre).
TEST_P(EngineFrame, AxesByDefaultAndToriWhenSwitchedOn) {
  init();
  CM3Dqv& e = *engine;
  EXPECT_EQ(e.m_bShowXYZ, 1);
  EXPECT_EQ(e.m_bShowTorus, 0);
  EXPECT_EQ(e.m_bShowMesh, 0);
  EXPECT_EQ(e.m_torus->fTorusDiameter, 12.0f);
  auto frame = [&] {
    EXPECT_EQ(e.rendB(), 0);
    e.rendC();
    e.rendE();
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  };
  auto lit = [](uint32_t p) { return (p & 0xFFFFFFu) != 0; };
  auto at = [](const std::vector<uint32_t>& p, int x, int y) { return p[size_t(y) * 64 + x]; };
  std::vector<uint32_t> p = frame();
  ASSERT_EQ(p.size(), 64u * 48u);
  EXPECT_EQ(e.m_axes->engine, &e);
  int axisPixels = 0;
  for (uint32_t v : p) axisPixels += lit(v);
  EXPECT_GT(axisPixels, 20);
  EXPECT_FALSE(lit(at(p, 47, 24 + 8)));  // off the axes: below the +x axis

  e.m_bShowXYZ = 0;
  e.m_bShowTorus = 1;
  p = frame();
  EXPECT_EQ(e.m_torus->fTorusDiameter, 40.0f);
  EXPECT_EQ(e.m_torus->fTorusThickness, 20.0f);
  const uint32_t right = at(p, 47, 24), left = at(p, 16, 24);
  EXPECT_GT(right & 0xFFu, 40u) << std::hex << right;  // red at +x
  EXPECT_LT((right >> 8) & 0xFFu, 10u) << std::hex << right;
  EXPECT_GT((left >> 8) & 0xFFu, 40u) << std::hex << left;  // green at -x
  EXPECT_LT(left & 0xFFu, 10u) << std::hex << left;
  EXPECT_FALSE(lit(at(p, 32, 24)));
  EXPECT_EQ(messages.count(), 0u);

  // A copy of the engine starts with shapes of its own, not yet made.
  CM3Dqv copy(e);
  EXPECT_EQ(copy.m_torus->engine, nullptr);
  EXPECT_EQ(copy.m_axes->engine, nullptr);
}

// The light markers: light 0 (on, at the origin) gets a red marker at the centre of the view, and
// nothing is drawn with every light off. The engine's basic-shape drawer draws a sphere where it
// is told to.
TEST_P(EngineFrame, LightMarkersAndTheShapeDrawer) {
  init();
  CM3Dqv& e = *engine;
  e.m_bShowXYZ = 0;
  auto centre = [&] {
    const auto p = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
    return p.empty() ? 0u : p[(48 / 2) * 64 + 64 / 2];
  };
  ASSERT_EQ(e.m_light.m_light.meLit[0].bOnOff, 1);
  ASSERT_EQ(e.rendB(), 0);
  e.makeLightObjects();
  const uint32_t marker = centre();
  EXPECT_GT(marker & 0xFFu, 100u) << std::hex << marker;  // red emission
  EXPECT_EQ(e.m_lighters->engine, &e);

  for (MeLIGHT11& l : e.m_light.m_light.meLit) l.bOnOff = 0;
  ASSERT_EQ(e.rendB(), 0);
  e.makeLightObjects();
  EXPECT_EQ(centre() & 0xFFFFFFu, 0u);

  ASSERT_EQ(e.m_basicShape->m_pEngine, &e);
  ASSERT_EQ(e.rendB(), 0);
  EXPECT_EQ(e.m_basicShape->bs02Sphere(0.0f, 0.0f, 0.0f, 40.0f), 0);
  EXPECT_NE(centre() & 0xFFFFFFu, 0u);
  EXPECT_EQ(messages.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, EngineFrame,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
