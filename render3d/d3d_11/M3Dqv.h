// The top of the engine object: one frame (rendB ... rendE, show), the built-in objects, the core
// initialisation of a window, and the complete engine CM3Dqv that every Direct3D view owns.
//
// A view's paint: rendB; setLight, setMaterial, setVPCamera, setWorldTRS (null keeps the
// engine's own); its drawing; rendE; show.
#pragma once

#include "render3d/d3d_11/M3D02Rsc07bSurfaceCDC.h"
#include "render3d/d3d_11/MBasicShape.h"

#include <memory>

class CDlgM3DRenderStateSettings;
class CWnd;

class CM3D02Rsc08Render : public CM3D02Rsc07bSurfaceCDC {
 public:
  CM3D02Rsc08Render() = default;
  CM3D02Rsc08Render(const CM3D02Rsc08Render&) = default;
  CM3D02Rsc08Render& operator=(const CM3D02Rsc08Render&) = default;
  // The shape drawer's shapes let go of the device first.
  ~CM3D02Rsc08Render() override;

  // Makes the window a Direct3D surface: window check, processor check, adapters, device, swap
  // chain, targets, viewport and states. 0, or 1 at the first failing step.
  int rend00Init3DCore(bool, CWnd* renderWnd, CWnd* presentWnd);
  // Begins a frame: new depth-stencil and rasterizer states, viewport and targets bound and
  // cleared, the arc ball's world and the camera's view and projection taken, a new light
  // buffer, the built-in objects made. E_FAIL without a device, else 0.
  int rendB();
  // The built-in objects drawn. 1.
  int rendC();
  // Ends a frame: the eye follows the camera when switched on, and the light block is uploaded
  // and bound to slot 2. 0.
  int rendE();
  // Presents the frame with the sync interval (at most 4) when vertical sync is on, else at
  // once; the result of presenting is not kept. 0.
  int show(int, CWnd*);
  int basicObjMake();
  int basicObjShow();
  int releaseTargetSCB(int) { return 0; }

  // The engine's basic-shape drawer, bound to this engine.
  PerEngine<CMBasicShapeqv> m_basicShape;
};

class CM3D02Rsc09File : public CM3D02Rsc08Render {
 public:
  CM3D02Rsc09File() = default;
  CM3D02Rsc09File(const CM3D02Rsc09File&) = default;
  CM3D02Rsc09File& operator=(const CM3D02Rsc09File&) = default;
  ~CM3D02Rsc09File() override = default;
};

// Owns its render-state panel: a copy or an assigned engine keeps its own (or none).
class CM3Dqv : public CM3D02Rsc09File {
 public:
  CM3Dqv();
  CM3Dqv(const CM3Dqv& other);
  CM3Dqv& operator=(const CM3Dqv& other);
  ~CM3Dqv() override;

  // The modeless render-state panel (made on first use, owned by `window`) on this engine and
  // the window, shown with the controls reloaded, in the foreground. 1.
  int showDlgM3DRendStates(CWnd* window);
  CDlgM3DRenderStateSettings* renderStatesDialog() const { return m_pDlgRendStates.get(); }

 private:
  std::unique_ptr<CDlgM3DRenderStateSettings> m_pDlgRendStates;
};
