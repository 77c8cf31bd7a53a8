// The MSI 3D view on an EGL engine for pixel tests: a visible 256 x 256 view in the fixture's
// window, unlit frames, the projection of scene points into its frame and the centroid of the lit pixels.
#pragma once

#include "afxui/Wnd.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace msi3dtest {

constexpr int kSize = 256;

class ViewOnEgl : public enginetest::EngineOnProvider {
 protected:
  // The view made visible in the window, which owns it; no engine yet (the first paint makes
  // it).
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.MoveWindow(0, 0, kSize, kSize, FALSE);
    window.ShowWindow(SW_SHOW);
    view = std::make_unique<CStaticMSI3DViewqv>();
    ASSERT_TRUE(
        view->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, kSize), &window, 1000));
    view->m_pWndOwner = &window;
  }
  void TearDown() override {
    view.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  // Paints one frame with every light off and the given global ambient (the first paint makes
  // the scene); its pixels, rows from the bottom; empty when the scene cannot be made.
  std::vector<std::uint32_t> paint(float ambient = 0) {
    if (!view->m_pM3D) {
      EXPECT_EQ(view->paintMSI(), 1) << (messages.count() ? messages.last().toUtf8() : "");
      if (!view->m_pM3D) return {};
    }
    CM3Dqv& e = *view->m_pM3D;
    e.setClearColor255(0, 0, 0);
    e.m_bShowXYZ = 0;
    for (MeLIGHT11& l : e.m_light.m_light.meLit) l.bOnOff = 0;
    e.m_light.m_light.globalAmbient = {ambient, ambient, ambient, 1};
    EXPECT_EQ(view->paintMSI(), 1);
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  // Where the point projects with the frame's world, view and projection (row from the bottom).
  void project(double x, double y, double z, double& col, double& row) const {
    const DirectX::XMVECTOR clip = clipOf(x, y, z);
    col = (DirectX::XMVectorGetX(clip) / DirectX::XMVectorGetW(clip) + 1) / 2 * kSize;
    row = (DirectX::XMVectorGetY(clip) / DirectX::XMVectorGetW(clip) + 1) / 2 * kSize;
  }
  // The distance of the point from the eye along the view direction.
  double depth(double x, double y, double z) const { return DirectX::XMVectorGetW(clipOf(x, y, z)); }
  // The centroid (column, row from the bottom) of the lit pixels; false when none is lit.
  static bool centroid(const std::vector<std::uint32_t>& frame, double& col, double& row) {
    double sx = 0, sy = 0, n = 0;
    for (int r = 0; r < kSize; ++r)
      for (int c = 0; c < kSize; ++c)
        if (frame[size_t(r) * kSize + size_t(c)] & 0xFFFFFFu) sx += c + 0.5, sy += r + 0.5, n += 1;
    if (n == 0) return false;
    col = sx / n;
    row = sy / n;
    return true;
  }

  std::unique_ptr<CStaticMSI3DViewqv> view;

 private:
  DirectX::XMVECTOR clipOf(double x, double y, double z) const {
    const CM3Dqv& e = *view->m_pM3D;
    return DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), float(z), 1),
                                       e.m_World * e.m_View * e.m_Projection);
  }
};

}  // namespace msi3dtest
