// The OpenGL view base: its defaults and lights, world motion, picking, the settings record, and
// a frame drawn on the shared compatibility context and painted into a window.
#include "render3d/gl/GL4d.h"

#include "render3d/gl/DlgLightPosition.h"

#include "afxui/afxui.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/QtContextProvider.h"
#include "render3d/gl/tests/GlRecordTest.h"
#include "render3d/gl/tests/GlViewTest.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;

namespace {

// Reaches the protected world transform.
class TestView : public CGL4dqv {
 public:
  using CGL4d3Operator::worldRotation;
};

using glviewtest::matrix;
using glviewtest::ViewWindow;
using GL4dOnContext = glviewtest::OnSharedContext;

// A red triangle about the origin in immediate mode.
void redTriangle() {
  glColor3d(1, 0, 0);
  glBegin(GL_TRIANGLES);
  glVertex3d(-100, -100, 0);
  glVertex3d(100, -100, 0);
  glVertex3d(0, 100, 0);
  glEnd();
}

std::vector<BYTE> recordOf(CGL4dqv& view) {
  return testsupport::storeWith([&](CArchive& ar) { return view.serialize(ar); });
}

TEST(GL4d, ANewViewHasOneLightAndTheDefaultSettings) {
  CGL4dqv view;
  EXPECT_EQ(view.getTotalLight(), 1u);
  EXPECT_EQ(view.currentLight, 0);
  ASSERT_NE(view.lights[0], nullptr);
  EXPECT_EQ(view.lights[0]->lightId, GLenum(GL_LIGHT0));
  for (int i = 1; i < 8; ++i) EXPECT_EQ(view.lights[i], nullptr);
  EXPECT_EQ(view.getViewDistance(), -512.0f);
  EXPECT_EQ(view.translation.x, 0);
  EXPECT_EQ(view.isAllLightOn(), 1);
  EXPECT_EQ(view.material, nullptr);
  EXPECT_EQ(view.depthFunction, GLenum(GL_LEQUAL));
  EXPECT_EQ(view.depthTest, 1);
  EXPECT_FALSE(view.isInitialized());
  EXPECT_EQ(view.savedRenderMode, GL_RENDER);
  EXPECT_EQ(view.fieldOfView, 45.0);
  EXPECT_EQ(view.nearPlane, 1.0);
  EXPECT_EQ(view.farPlane, 1024.0);
  EXPECT_EQ(view.clearColor.alpha, 0.0);
  EXPECT_EQ(view.lightModel.ambient[0], 0.2);
  EXPECT_EQ(view.colorMaterialColor.red, 0.5);
  EXPECT_EQ(view.renderContext, nullptr);
}

TEST(GL4d, EightLightsAtMostAndDialogsOnlyForLightsThatExist) {
  testsupport::MessageBoxRecorder boxes;
  CGL4dqv view;
  for (int i = 1; i < 8; ++i) ASSERT_EQ(view.newLight(), 1);
  EXPECT_EQ(view.getTotalLight(), 8u);
  EXPECT_EQ(view.currentLight, 7);
  EXPECT_EQ(view.lights[7]->lightId, GLenum(GL_LIGHT7));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(view.newLight(), 0);
  EXPECT_EQ(boxes.last(), CString("No more light available"));
  EXPECT_EQ(view.getTotalLight(), 8u);
  EXPECT_EQ(view.currentLight, 7);

  CGL4dqv two;
  two.newLight();
  boxes.clear();
  CWnd* window = reinterpret_cast<CWnd*>(&two);  // any pointer: the light only keeps it
  EXPECT_EQ(two.setLight3(window), 0);
  EXPECT_EQ(boxes.last(), CString("Please make new light1 first"));
  EXPECT_EQ(two.setLight2(window), 1);
  EXPECT_EQ(two.lights[1]->viewWindow, window);
  EXPECT_EQ(two.lights[0]->viewWindow, nullptr);
}

TEST(GL4d, KeysTurnTheWorldInStepsOfTen) {
  CGL4dqv view;
  view.setRotateBoolean(0, 1, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view.keyRotate(40), 0);
  EXPECT_EQ(view.rotation.x, 30);
  EXPECT_EQ((std::array{view.useRotX, view.useRotY, view.useRotZ}), (std::array{1, 1, 1}));
  struct Case {
    unsigned key;
    double x, y, z;
  } cases[] = {{33, 30, 10, 0}, {34, 30, 0, 0}, {37, 30, 0, 10}, {38, 20, 0, 10}, {39, 20, 0, 0}, {65, 20, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(view.keyRotate(c.key), 0);
    EXPECT_EQ(view.rotation.x, c.x);
    EXPECT_EQ(view.rotation.y, c.y);
    EXPECT_EQ(view.rotation.z, c.z);
  }
  EXPECT_EQ(view.keyRotate(27), 0);
  EXPECT_EQ(view.rotation.x, 0);
  EXPECT_EQ((std::array{view.useRotX, view.useRotY, view.useRotZ}), (std::array{0, 0, 0}));
}

TEST(GL4d, TheViewDistanceChangesByATenth) {
  CGL4dqv view;
  EXPECT_EQ(view.doubleViewDistance(1), 1);
  EXPECT_NEAR(view.getViewDistance(), -563.2, 1e-4);
  CGL4dqv other;
  other.doubleViewDistance(0);
  EXPECT_NEAR(other.getViewDistance(), -460.8, 1e-4);
  other.setViewDistanceZ(-10);
  other.addViewDistanceZ(-5);
  EXPECT_EQ(other.getViewDistance(), -15.0f);
}

TEST(GL4d, ThePickBufferIsKeptForTheSameSize) {
  testsupport::MessageBoxRecorder boxes;
  CGL4dqv view;
  EXPECT_EQ(view.getPickBuffer(0), nullptr);
  EXPECT_EQ(view.getPickBuffer(-3), nullptr);
  GLuint* first = view.getPickBuffer(6400);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(view.getPickBuffer(6400), first);
  EXPECT_EQ(view.pickBufferSize, 6400);
  GLuint* second = view.getPickBuffer(12800);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(view.pickBufferSize, 12800);
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(view.getPickBuffer(100), nullptr);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
  EXPECT_EQ(view.pickBuffer, nullptr);
  EXPECT_EQ(view.pickBufferSize, 0);
  EXPECT_EQ(view.cleanPickingBuffer(), 1);
}

TEST_F(GL4dOnContext, ClearColoursFromBytesAndFromTheChooser) {
  CGL4dqv view;
  EXPECT_EQ(view.setClearColor255(300, -5, 127.5f, 0.5f), 1);
  EXPECT_EQ(view.clearColor.red, 1.0);
  EXPECT_EQ(view.clearColor.green, 0.0);
  EXPECT_EQ(view.clearColor.blue, 0.5);
  EXPECT_EQ(view.clearColor.alpha, 0.5);
  std::array<float, 4> gl{};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, gl.data());
  EXPECT_EQ(gl, (std::array<float, 4>{1, 0, 0.5f, 0.5f}));

  testsupport::ColorDialogScript chooser;
  chooser.choose(RGB(255, 128, 0));
  chooser.cancel();
  EXPECT_EQ(view.setClearColor(), 1);
  EXPECT_EQ(view.clearColor.red, 0.99609375);
  EXPECT_EQ(view.clearColor.green, 0.5);
  EXPECT_EQ(view.clearColor.blue, 0.0);
  EXPECT_EQ(view.clearColor.alpha, 1.0);
  EXPECT_EQ(view.setClearColor(), 0);
  EXPECT_EQ(view.clearColor.red, 0.99609375);
}

TEST_F(GL4dOnContext, WorldRotationReducesAnglesAboveAFullTurnOnly) {
  TestView view;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  view.setRotateValue(365, -20, 0);
  EXPECT_EQ(view.worldRotation(), 1);
  const auto turned = matrix(GL_MODELVIEW_MATRIX);
  EXPECT_EQ(view.rotation.x, 5);
  EXPECT_EQ(view.rotation.y, -20);
  glLoadIdentity();
  glRotated(365, 1, 0, 0);
  glRotated(-20, 0, 1, 0);
  const auto expected = matrix(GL_MODELVIEW_MATRIX);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(turned[i], expected[i], 1e-12) << i;
}

// Picking in a 64 x 64 viewport: a pick window narrower than a pixel counts as one pixel, a
// point under the cursor is hit by name, the projection comes back afterwards, and a buffer too
// small for the hit records reports -1.
TEST_F(GL4dOnContext, SelectionPickingFindsTheNamedPointUnderTheCursor) {
  CGL4dqv view;
  ASSERT_EQ(view.setViewGLContextCurrent(nullptr), 1);
  view.reshape(64, 64);
  const auto projection = matrix(GL_PROJECTION_MATRIX);
  auto pickProjection = [&](double w, double h) {
    view.glqvPickBegin(64, 32, 32, w, h);
    const auto m = matrix(GL_PROJECTION_MATRIX);
    view.glqvPickEnd();
    return m;
  };
  EXPECT_EQ(pickProjection(0.25, 0.5), pickProjection(1, 1));
  EXPECT_NE(pickProjection(4, 4), pickProjection(1, 1));

  auto pick = [&](int size, double x, double y) {
    GLuint* buffer = view.glqvPickBegin(size, x, y, 4, 4);
    EXPECT_NE(buffer, nullptr);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushName(7);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 0);  // the world's origin, in the middle of the view
    glEnd();
    glPopName();
    return view.glqvPickEnd();
  };
  EXPECT_EQ(pick(6400, 32, 32), 1);
  EXPECT_EQ(view.pickBuffer[0], 1u) << "one name in the hit record";
  EXPECT_EQ(view.pickBuffer[3], 7u);
  EXPECT_EQ(pick(6400, 4, 4), 0);
  EXPECT_EQ(pick(2, 32, 32), -1);
  GLint mode = 0;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  EXPECT_EQ(mode, GL_RENDER);
  EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(view.glqvPickBegin(0, 32, 32, 4, 4), nullptr);
}

TEST_F(GL4dOnContext, WithoutASharedContextOrADeviceContextTheViewSaysSo) {
  testsupport::MessageBoxRecorder boxes;
  CGL4dqv view;
  EXPECT_EQ(view.setWindowPixelFormat(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("OpenGL: set pixel format error"));
  EXPECT_EQ(view.pixelFormat, 0);
  d3d11gl::setCurrentProvider(nullptr);
  EXPECT_EQ(view.setViewGLContextCurrent(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Create context error"));
  EXPECT_EQ(view.renderContext, nullptr);
  EXPECT_EQ(view.glSwapBuffers(nullptr), 0);
}

TEST_F(GL4dOnContext, TheInformationBoxesNameTheRendererAndItsBits) {
  testsupport::MessageBoxRecorder boxes;
  CGL4dqv view;
  ASSERT_EQ(view.showGLImplementInfo(nullptr), 1);
  const std::string info = boxes.last().toUtf8();
  EXPECT_EQ(info.rfind("GL implementation \nVendor: ", 0), 0u) << info;
  EXPECT_NE(info.find("\nRenderer: "), std::string::npos);
  EXPECT_NE(info.find("\nVersion:"), std::string::npos);
  EXPECT_NE(info.find("GL Extension:\n"), std::string::npos);
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer.find("llvmpipe") != std::string::npos) {
    EXPECT_NE(info.find("Not Accelerated (Software) \n"), std::string::npos);
  }
  ASSERT_EQ(view.showBitplaneInfo(nullptr), 1);
  const std::string bits = boxes.last().toUtf8();
  EXPECT_EQ(bits.rfind("Red bits:8 \nGreen bits:8 \nBlue bits:8 \nAlpha bits:8 \n", 0), 0u) << bits;
  EXPECT_NE(bits.find("Point size:"), std::string::npos);
}

// A cleared blue frame with a red triangle, apex up, drawn between beginGLqv and endGLqv on the
// view's framebuffer and painted into the window by the buffer swap; then a bigger window.
void expectFramesPaintedTheRightWayUp() {
  ViewWindow window(64, 48);
  CGL4dqv view;
  view.viewWindow = &window;
  {
    CClientDC dc(&window);
    ASSERT_EQ(view.setWindowPixelFormat(dc), 1);
    EXPECT_EQ(view.pixelFormat, 1);
    ASSERT_EQ(view.setViewGLContextCurrent(dc), 1);
    view.glqvInit();
    EXPECT_TRUE(view.isInitialized());
    view.reshape(64, 48);
    EXPECT_NEAR(view.aspectRatio, 64.0 / 48.0, 1e-6);
    view.setClearColor255(0, 0, 255, 1);
    view.setAllLightOn(0);
    view.beginGLqv();
    redTriangle();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "immediate mode needs a compatibility context";
    view.endGLqv();
    EXPECT_EQ(view.glSwapBuffers(dc), 1);
  }
  CBitmap seen;
  ASSERT_TRUE(afxui::renderWindow(&window, seen));
  EXPECT_EQ(seen.GetBitmapDimension(), CSize(64, 48));
  EXPECT_EQ(seen.pixel(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(seen.pixel(32, 24), RGB(255, 0, 0));
  // Narrow near the top, wide near the bottom.
  EXPECT_EQ(seen.pixel(24, 14), RGB(0, 0, 255));
  EXPECT_EQ(seen.pixel(24, 33), RGB(255, 0, 0));

  // A bigger window: the framebuffer follows the DC's size.
  testsupport::resizeClient(window, 80, 60);
  CClientDC dc(&window);
  ASSERT_EQ(view.setViewGLContextCurrent(dc), 1);
  view.reshape(80, 60);
  view.beginGLqv();
  view.endGLqv();
  EXPECT_EQ(view.glSwapBuffers(nullptr), 1) << "without a DC the view's window is painted";
  ASSERT_TRUE(afxui::renderWindow(&window, seen));
  EXPECT_EQ(seen.GetBitmapDimension(), CSize(80, 60));
  EXPECT_EQ(seen.pixel(79, 59), RGB(0, 0, 255));
}

TEST_F(GL4dOnContext, AFrameIsPaintedIntoTheWindowTheRightWayUp) { expectFramesPaintedTheRightWayUp(); }

// The program's own context: Qt's offscreen compatibility context (none on Qt's offscreen
// platform; under a display server, e.g. Xvfb, there is one).
TEST(GL4dOnQt, AFrameIsPaintedIntoTheWindowTheRightWayUp) {
  std::string reason;
  auto qt = d3d11gl::QtContextProvider::createOffscreen(d3d11gl::GLProfile::Compatibility, &reason);
  if (!qt) GTEST_SKIP() << reason;
  d3d11gl::setCurrentProvider(qt.get());
  expectFramesPaintedTheRightWayUp();
  d3d11gl::setCurrentProvider(nullptr);
}

// The presenter the program gives the Direct3D layer paints a bottom-up frame into the window.
TEST(GL4d, TheWindowPresenterPaintsBottomRowLast) {
  ViewWindow window(2, 2);
  // BGRA, the bottom row (green, white) first, then the top row (red, blue).
  const uint8_t frame[16] = {0, 255, 0, 255, 255, 255, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255};
  glview::presentToWindow(window.GetSafeHwnd(), frame, 2, 2);
  CBitmap seen;
  ASSERT_TRUE(afxui::renderWindow(&window, seen));
  EXPECT_EQ(seen.pixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(seen.pixel(1, 0), RGB(0, 0, 255));
  EXPECT_EQ(seen.pixel(0, 1), RGB(0, 255, 0));
  EXPECT_EQ(seen.pixel(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(glview::paintFrame(nullptr, nullptr, frame, 2, 2), 0);
}

// A Direct3D swap chain on the offscreen context shows its frames in its output window through
// the presenter the program installs.
// A Direct3D draw on the shared context leaves its program, vertex array, zero-to-one depth,
// clockwise front faces and back-face culling behind; the next GL view frame still draws its
// fixed-function, counter-clockwise triangle in its own colour.
TEST_F(GL4dOnContext, AViewFrameAfterADirect3DDrawIsFixedFunctionAgain) {
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                              device.GetAddressOf(), nullptr, context.GetAddressOf()),
            S_OK);
  const std::string vs =
      "#version 330 core\nlayout(location = 0) in vec4 inPos;\nvoid main() { gl_Position = inPos; }\n";
  const std::string ps = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.0, 1.0, 0.0, 1.0); }\n";
  ComPtr<ID3D11VertexShader> v;
  ComPtr<ID3D11PixelShader> p;
  ASSERT_EQ(device->CreateVertexShader(vs.data(), vs.size(), nullptr, v.GetAddressOf()), S_OK);
  ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, p.GetAddressOf()), S_OK);
  const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0,
                                         D3D11_INPUT_PER_VERTEX_DATA, 0};
  ComPtr<ID3D11InputLayout> layout;
  ASSERT_EQ(device->CreateInputLayout(&element, 1, vs.data(), vs.size(), layout.GetAddressOf()), S_OK);
  const float tri[3][4] = {{-1, -1, 0.5f, 1}, {0, 1, 0.5f, 1}, {1, -1, 0.5f, 1}};
  const D3D11_BUFFER_DESC bd{sizeof tri, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  const D3D11_SUBRESOURCE_DATA data{tri, 0, 0};
  ComPtr<ID3D11Buffer> vb;
  ASSERT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
  const D3D11_TEXTURE2D_DESC td{8, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                D3D11_BIND_RENDER_TARGET, 0, 0};
  ComPtr<ID3D11Texture2D> tex;
  ComPtr<ID3D11RenderTargetView> rtv;
  ASSERT_EQ(device->CreateTexture2D(&td, nullptr, tex.GetAddressOf()), S_OK);
  ASSERT_EQ(device->CreateRenderTargetView(tex.Get(), nullptr, rtv.GetAddressOf()), S_OK);
  context->OMSetRenderTargets(1, rtv.GetAddressOf(), nullptr);
  const D3D11_VIEWPORT vp{0, 0, 8, 8, 0, 1};
  context->RSSetViewports(1, &vp);
  context->IASetInputLayout(layout.Get());
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  const UINT stride = 16, offset = 0;
  context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
  context->VSSetShader(v.Get(), nullptr, 0);
  context->PSSetShader(p.Get(), nullptr, 0);
  context->Draw(3, 0);  // default states: clockwise front faces, back faces culled
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  ASSERT_NE(program, 0) << "the Direct3D layer leaves its program bound";

  ViewWindow window(64, 48);
  CGL4dqv view;
  view.viewWindow = &window;
  {
    CClientDC dc(&window);  // the window shows what was painted once the DC is let go
    ASSERT_EQ(view.setWindowPixelFormat(dc), 1);
    ASSERT_EQ(view.setViewGLContextCurrent(dc), 1);
    view.glqvInit();
    view.reshape(64, 48);
    view.setClearColor255(0, 0, 255, 1);
    view.setAllLightOn(0);
    view.beginGLqv();
    redTriangle();
    view.endGLqv();
    ASSERT_EQ(view.glSwapBuffers(dc), 1);
  }
  CBitmap seen;
  ASSERT_TRUE(afxui::renderWindow(&window, seen));
  EXPECT_EQ(seen.pixel(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(seen.pixel(32, 24), RGB(255, 0, 0));
}

TEST_F(GL4dOnContext, ADirect3DFrameReachesItsWindowThroughThePresenter) {
  ViewWindow window(40, 30);
  DXGI_SWAP_CHAIN_DESC desc{};
  desc.BufferDesc = {40, 30, {0, 0}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                     DXGI_MODE_SCALING_UNSPECIFIED};
  desc.SampleDesc = {1, 0};
  desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  desc.BufferCount = 2;
  desc.OutputWindow = window.GetSafeHwnd();
  desc.Windowed = TRUE;
  desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  ComPtr<IDXGISwapChain> chain;
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                          &desc, chain.GetAddressOf(), device.GetAddressOf(), nullptr,
                                          context.GetAddressOf()),
            S_OK);
  ComPtr<ID3D11Texture2D> back;
  ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
  ComPtr<ID3D11RenderTargetView> target;
  ASSERT_EQ(device->CreateRenderTargetView(back.Get(), nullptr, target.GetAddressOf()), S_OK);
  const float green[4] = {0, 1, 0, 1};
  context->ClearRenderTargetView(target.Get(), green);
  d3d11gl::setWindowPresenter(&glview::presentToWindow);
  const HRESULT presented = chain->Present(0, 0);
  d3d11gl::setWindowPresenter(nullptr);
  EXPECT_EQ(presented, S_OK);
  CBitmap seen;
  ASSERT_TRUE(afxui::renderWindow(&window, seen));
  EXPECT_EQ(seen.pixel(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(seen.pixel(39, 29), RGB(0, 255, 0));
}

// The record of a view with one light and no material, field by field.
Bytes oneLightRecord(CGL4dqv& view) {
  const std::vector<BYTE> light = testsupport::storeWith([&](CArchive& ar) { return view.lights[0]->serialize(ar); });
  return Bytes()
      .i32(0)  // allLightOn
      .i32(3)  // reservedFlag
      .i32(4)  // fitViewRange
      .i32(1)
      .i32(0)
      .i32(1)
      .f64(2.5)  // reservedValue
      .i32(GL_FRONT)
      .i32(1)                           // pixelFormat
      .f64s({1.0, 0.75, 0.5, 0.25})     // clear colour: alpha, blue, green, red
      .f64s({1.0, 0.3, 0.2, 0.1}).i32(1).i32(0)  // light model
      .f64s({1, 2, -300})               // translation
      .f64s({10, 20, 30})               // rotation
      .i32(0)                           // no material
      .i32(0)                           // currentLight
      .i32(1)                           // lightCount
      .i32(1)
      .append(light);
}

CGL4dqv& fillOneLightView(CGL4dqv& view) {
  view.allLightOn = 0;
  view.reservedFlag = 3;
  view.fitViewRange = 4;
  view.setRotateBoolean(1, 0, 1);
  view.reservedValue = 2.5;
  view.colorMaterialFace = GL_FRONT;
  view.pixelFormat = 1;
  view.clearColor = CGrgba(0.25, 0.5, 0.75, 1.0);
  view.lightModel.ambient[0] = 0.1, view.lightModel.ambient[1] = 0.2, view.lightModel.ambient[2] = 0.3;
  view.lightModel.localViewer = 1;
  view.setTranslate(1, 2, -300);
  view.setRotateValue(10, 20, 30);
  view.lights[0]->diffuse = CGrgba(0.5, 0.25, 0.125, 1);
  return view;
}

TEST(GL4dRecord, TheRecordIsTheFieldsInTheirOrder) {
  CGL4dqv view;
  fillOneLightView(view);
  const Bytes expected = oneLightRecord(view);
  EXPECT_EQ(recordOf(view), expected.b);

  CGL4dqv read;
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(expected.b, [&](CArchive& ar) { return read.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(recordOf(read), expected.b);
  EXPECT_EQ(read.useRotY, 0);
  EXPECT_EQ(read.translation.z, -300);
  EXPECT_EQ(read.lights[0]->diffuse.blue, 0.125);
}

// Three lights and a material: every field, light and the material come back, into a view that
// had neither the lights nor the material.
TEST(GL4dRecord, AViewWithThreeLightsAndAMaterialRoundTrips) {
  CGL4dqv view;
  fillOneLightView(view);
  view.newLight();
  view.newLight();
  view.lights[2]->position = CGxyz(7, 8, 9);
  view.lights[1]->spotCutoff = 20;
  view.currentLight = 1;
  view.material = new CGLmaterialqv1Face;
  view.material->shininess = 42;
  view.material->tissue = 3;
  const std::vector<BYTE> bytes = recordOf(view);

  CGL4dqv read;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return read.serialize(ar); }), 1);
  EXPECT_EQ(read.getTotalLight(), 3u);
  EXPECT_EQ(read.currentLight, 1);
  ASSERT_NE(read.lights[2], nullptr);
  EXPECT_EQ(read.lights[2]->lightId, GLenum(GL_LIGHT2));
  EXPECT_EQ(read.lights[2]->position.z, 9);
  EXPECT_EQ(read.lights[1]->spotCutoff, 20);
  ASSERT_NE(read.material, nullptr);
  EXPECT_EQ(read.material->shininess, 42);
  EXPECT_EQ(read.material->tissue, 3);
  EXPECT_EQ(recordOf(read), bytes);
  // A light count that fits lets newLight go on after the loaded lights.
  EXPECT_EQ(read.newLight(), 1);
  EXPECT_EQ(read.lights[3]->lightId, GLenum(GL_LIGHT3));
}

// A record with fewer lights than the view holds and no material reads into what it names: the
// other lights and the view's material stay as they are (the light dialog keeps its light), and
// a new light after the count is made afresh in place of the kept one.
TEST(GL4dRecord, ARecordReadsIntoTheLightsAndMaterialItHolds) {
  CGL4dqv one;
  const std::vector<BYTE> bytes = recordOf(one);

  CGL4dqv view;
  view.newLight();
  view.newLight();
  view.lights[2]->spotCutoff = 33;
  view.material = new CGLmaterialqv1Face;
  view.material->shininess = 42;
  CGLmaterialqv1Face* material = view.material;
  CGLightqvx* third = view.lights[2];
  CWnd* window = reinterpret_cast<CWnd*>(&view);  // any pointer: the light only keeps it
  ASSERT_EQ(view.setLight3(window), 1);
  ASSERT_EQ(view.lightDialog->light, third);
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return view.serialize(ar); }), 1);
  EXPECT_EQ(view.getTotalLight(), 1u);
  EXPECT_EQ(view.material, material);
  EXPECT_EQ(view.material->shininess, 42);
  EXPECT_EQ(view.lights[2], third);
  EXPECT_EQ(view.lights[2]->spotCutoff, 33);
  EXPECT_EQ(view.lightDialog->light, third);
  // The next new lights take the places after the count, made as new lights.
  EXPECT_EQ(view.newLight(), 1);
  EXPECT_EQ(view.newLight(), 1);
  EXPECT_EQ(view.lights[2], third);
  EXPECT_EQ(view.lights[2]->lightId, GLenum(GL_LIGHT2));
  EXPECT_EQ(view.lights[2]->spotCutoff, CGLightqvx().spotCutoff);
}

// More than eight light records: the first eight are kept and the rest read past, so the
// archive stays in step for whatever follows.
TEST(GL4dRecord, LightsPastTheEighthAreReadAndDropped) {
  CGL4dqv view;
  fillOneLightView(view);
  const std::vector<BYTE> light = testsupport::storeWith([&](CArchive& ar) { return view.lights[0]->serialize(ar); });
  Bytes bytes(recordOf(view));
  bytes = bytes.cut(bytes.b.size() - light.size() - 12);  // up to currentLight
  bytes.i32(9).i32(10);
  for (int i = 0; i < 10; ++i) bytes.i32(1).append(light);
  bytes.i32(12345);  // the next record
  CGL4dqv read;
  int after = 0;
  EXPECT_EQ(testsupport::loadWith(bytes.b,
                                  [&](CArchive& ar) {
                                    const int r = read.serialize(ar);
                                    ar >> after;
                                    return r;
                                  }),
            1);
  EXPECT_EQ(after, 12345);
  EXPECT_EQ(read.getTotalLight(), 8u);
  EXPECT_EQ(read.currentLight, 7) << "a current light past the kept ones becomes the newest";
  for (int i = 0; i < 8; ++i) EXPECT_NE(read.lights[i], nullptr) << i;
}

// A record cut short throws and a failing file gives 0 with the file message; either way the
// view keeps all it had.
TEST(GL4dRecord, AFailedLoadLeavesTheViewAsItWas) {
  testsupport::MessageBoxRecorder boxes;
  CGL4dqv source;
  fillOneLightView(source);
  source.newLight();
  source.material = new CGLmaterialqv1Face;
  const std::vector<BYTE> bytes = recordOf(source);
  CGL4dqv view;
  view.setTranslate(5, 6, 7);
  const std::vector<BYTE> before = recordOf(view);
  for (size_t n = 0; n < bytes.size(); n += 7) {
    SCOPED_TRACE(n);
    EXPECT_THROW(testsupport::loadWith(Bytes(bytes).cut(n).b, [&](CArchive& ar) { return view.serialize(ar); }),
                 CArchiveException);
    EXPECT_EQ(recordOf(view), before);
    boxes.clear();
    EXPECT_EQ(glrectest::loadFailingAfter(bytes, n, [&](CArchive& ar) { return view.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("3VOzE file could not be opened "));
    EXPECT_EQ(recordOf(view), before);
  }
  EXPECT_EQ(view.getTotalLight(), 1u);
  EXPECT_EQ(view.material, nullptr);
}

}  // namespace
