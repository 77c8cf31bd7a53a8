// The engine layers of render-state switches (CM3D02Rsc05Operation), the light block and global
// ambient (CM3D02Rsc06Light), the current material (CM3D02Rsc06Materials) and the vertex-colour
// source (CM3D02Rsc07aOutputMerg).
#pragma once

#include "dxmath/DirectXPackedVector.h"
#include "render3d/d3d_11/M3D02Rsc03Coordinates.h"

using M3DLIGHT11 = MeLIGHT11;

class CM3D02Rsc05Operation : public CM3D02Rsc04WorldViewProjectTRS {
 public:
  CM3D02Rsc05Operation() = default;
  CM3D02Rsc05Operation(const CM3D02Rsc05Operation&) = default;
  CM3D02Rsc05Operation& operator=(const CM3D02Rsc05Operation&) = default;
  ~CM3D02Rsc05Operation() override = default;

  // The light block's eye follows the camera when switched on. 0.
  int setMRenderState();
  // Cull mode none -> front -> back -> none, then a new rasterizer state; its result.
  int toggleCullMode();
  // Solid -> wireframe, anything else -> solid, then a new rasterizer state; its result.
  int toggleFillMode();
  // The pipeline has no switchable depth buffer, shade mode or point size: no effect.
  int toggleZbuffer() { return 0; }
  int toggleShadeMode() { return 0; }
  float set3dPointSize(float, bool) { return -1.0f; }
};

class CM3D02Rsc06Light : public CM3D02Rsc05Operation {
 public:
  CM3D02Rsc06Light() = default;
  CM3D02Rsc06Light(const CM3D02Rsc06Light&) = default;
  CM3D02Rsc06Light& operator=(const CM3D02Rsc06Light&) = default;
  ~CM3D02Rsc06Light() override = default;

  // The eye follows the camera when switched on, then the light block goes into its buffer,
  // bound to slot 2 of the pixel and vertex stage. 0.
  int updateConstBufLight();
  // The 144-byte record into the light slot of the current light index (limited to 0..7); null
  // does nothing. 0.
  int setLight(const M3DLIGHT11* light);
  // Global ambient = the packed colour's (red, green, blue, alpha) / 255. 0.
  int initRS_GAmbientLight(DirectX::PackedVector::XMCOLOR colour);
  int setRS_GAmbientLight(unsigned long colour);
  int setRS_GAmbientLightP(const unsigned long* colour);
  // The colour dialog on the global ambient; Cancel restores it. 0.
  int setupRS_GAmbientLightW(CWnd* parent);
  // The light dialog "Setup lights" on the whole block; anything but OK restores all of it. 0.
  int setupLightParam(CWnd* parent);
  // Links the light set to this engine and toggles the lighting switch. 0.
  int switchRS_Lighting();
  // A new light buffer from the block (makeConstBufLight), or the buffer bound to slot 2 of the
  // pixel and vertex stage (setConstBufLight); the last result.
  int makeConstBufLight();
  int setConstBufLight();
  // The light markers of the built-in objects, made from the light set; the last result.
  int makeLightObjects();
};

class CM3D02Rsc06Materials : public CM3D02Rsc06Light {
 public:
  CM3D02Rsc06Materials() = default;
  CM3D02Rsc06Materials(const CM3D02Rsc06Materials&) = default;
  CM3D02Rsc06Materials& operator=(const CM3D02Rsc06Materials&) = default;
  ~CM3D02Rsc06Materials() override = default;

  // The material's colours, mapping, switches, tissue and name into the engine's; null does
  // nothing. 0.
  int setMaterial(const CMMaterialqv* material);
  // Lighting and the material's specular switch on; light 0's and the material's specular =
  // the colour / 255. 1.
  int setRSspecularColor1LightMaterial(DirectX::PackedVector::XMCOLOR colour);
  // The engine material's mapping of a colour; its result.
  int mapFrgba2Material(float r, float g, float b, float a);
  // Toggles the specular switch; switching it on turns lighting on. 0.
  int switchRSspecular2LightMaterial();
  // The engine material's dialog, owned by the render window. 0.
  int setupMaterial3DAxies();
  // Links the material, makes its 80-byte buffer, uploads it without texture and binds it to
  // slot 1 when `bind`. 0.
  int materialShadeMake(int bind);
  // Uploads it again without texture, bound when `bind`. 0.
  int materialShadeUpdate(int, int bind);
};

class CM3D02Rsc07aOutputMerg : public CM3D02Rsc06Materials {
 public:
  CM3D02Rsc07aOutputMerg() = default;
  CM3D02Rsc07aOutputMerg(const CM3D02Rsc07aOutputMerg&) = default;
  CM3D02Rsc07aOutputMerg& operator=(const CM3D02Rsc07aOutputMerg&) = default;
  ~CM3D02Rsc07aOutputMerg() override = default;

  // The output-merger object's vertex-colour-1 source mode; its result.
  int setOutmergVtxColor1(int mode, int make);
};
