// CSurfaceFace: the entry of the OpenGL surface renderers. A 3D view that shows an anatomical
// volume as a surface holds one, binds the volume's 3D display settings to it whenever they
// change (checkRendModule), draws through it inside its GL frame (showAllSfRnds) and picks
// through it inside GL selection mode (pickMesh). It owns one mesh maker of each render module
// (0 gradient normals, 1 normal grid, 2 vertex normals, 3 grey colours) and routes every call to
// the one the volume's render module selects. Before the first draw it checks once that the
// grids fit in the free memory; when they do not and the user declines to go on, nothing is
// built or drawn until they fit (coarser steps, another module or more free memory).
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqv.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlNml.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlVtx.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvRawColor.h"
#include "ui/3DSelect.h"

class CAnaDataqv;
class CDipoleFaceqv;
class CFaceVolumSourceImageqv;
class CGL4dqv;
class CGxyz;
class CVolumRenderFaceqv;

class CSurfaceFace {
 public:
  // Takes the volume, its render module, mark-component setting, merge modality and render
  // steps, and a copy of its 3D selection (a default box when it has none). 0 for a null
  // volume, else 1.
  int set3DRendData(CAnaDataqv* volume);
  // Frees the grids when the volume's module changed, checks the memory the first time, then
  // set3DRendData. Call it before the first draw and whenever isRenderOld answers 1. 0 for a
  // null volume, else 1.
  int checkRendModule(CAnaDataqv* volume);
  // Asks whether to go on when the grids of the volume's settings need more than the free
  // memory; "No" keeps the facade from building and drawing until they fit. 1.
  int checkMemory(CAnaDataqv* volume);
  // Frees the grids of all four mesh makers. 0.
  int freeResource();
  // 0 when the drawn surface still fits the volume: same module, mark-component setting, merge
  // modality, selection location and size, and (for modules other than 0) render steps; else
  // 1. Only the volume is read.
  int isRenderOld(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                  CVolumRenderFaceqv* face);
  // Draws the surface with the bound module into the caller's GL frame; mark-component setting
  // 31 always with module 0. 0 for a null volume or while the memory is refused, else 1 (also
  // when the module number has no mesh maker).
  int showAllSfRnds(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                    CVolumRenderFaceqv* face);
  // The pick pass of the bound module inside GL selection mode; hit records carry the names of
  // the picked cube. 0 for a null volume, else 1.
  int pickMesh(CAnaDataqv* volume);
  // Rebuilds the normal-grid mesh maker from the volume; its result, 0 while the memory is
  // refused.
  int refreshRender(int flag, CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                    CVolumRenderFaceqv* face);
  // Nothing to do: the mesh makers follow the volume at every draw. 1.
  int updateRender(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles,
                   CVolumRenderFaceqv* face);

  // Bytes the grids of a volume need: the voxels at full resolution and at the render steps
  // (steps below 1 count as 1), the reduced grid seven times over for module 0; two bytes a
  // point. Saturates instead of overflowing; 0 for an empty volume.
  static ULONGLONG memoryNeeded(INT64 nX, INT64 nY, INT64 nZ, INT64 stepX, INT64 stepY, INT64 stepZ,
                                int module);
  static ULONGLONG memoryNeeded(const CAnaDataqv& volume);

  CMeshMakerqv m_meshPro;                // module 0
  CMeshMakerqvNmlNml m_meshNmlNml;       // module 1
  CMeshMakerqvRawColor m_meshRawColor;   // module 3
  CMeshMakerqvNmlVtx m_meshNmlVtx;       // module 2
  bool m_bMemChecked = false;            // the memory has been checked once
  bool m_bMemRefused = false;            // the user declined to go on with too little memory
  CAnaDataqv* m_pAnaData = nullptr;      // not owned: the volume of the last set3DRendData
  C3DSelectqv m_select;                  // the volume's selection at the last set3DRendData
  INT32 m_nRendModule = 0;               // 0 Pro, 1 NmlNml, 2 NmlVtx, 3 RawColor
  INT32 m_nMergeModality = 0;
  INT32 m_nMkComponents = 102;
  INT32 m_nStepX = 1, m_nStepY = 1, m_nStepZ = 1;

 private:
  // Whether the volume's grids fit in the free memory (also when it is unknown), with the figures.
  static bool fitsInMemory(const CAnaDataqv& volume, ULONGLONG& needed, ULONGLONG& available);
  // Whether the refusal still holds for the volume's settings; lifted once they fit.
  bool memoryRefused(const CAnaDataqv& volume);
};

// The facade as the OpenGL 3D views hold it: it also answers the calls they make of a 3D point
// layer, which draw nothing of their own here.
class CSurfaceFaceqv : public CSurfaceFace {
 public:
  // Pushes the matrix, moves by the bound volume's render move and pops it again. 0 without a
  // bound volume, else 1.
  int show3DPts_CntMoveRotate();
  // Pushes and pops the matrix. 1.
  int picking3DPts_CntMoveRotate();
  int picking3DPts() { return 1; }
  int draw3DPts_sr() { return 1; }
  int cut3DShow2DPt(CPoint, int, C3DSelectqv*, CGL4dqv*, bool) { return 1; }
  int refreshShow() { return 0; }
  CGxyz* show3DPts_TOFI(CGxyz*) { return nullptr; }
  // A smooth GLU sphere of 15 slices and 10 stacks at (x, y, z). 1.
  int drawSphere(double x, double y, double z, double radius);
};
