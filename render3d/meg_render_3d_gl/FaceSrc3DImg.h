// The OpenGL source-image facade, CFaceSrc3DImg ... CFaceSrc3DImgqv: one renderer drawing one
// image, the next image or every image of a volume-source-image facade.
#pragma once

#include "render3d/meg_render_3d_gl/Src3DImg.h"

class CFaceVolumSourceImageqv;

class CFaceSrc3DImg {
 public:
  CFaceVolumSourceImageqv* m_pFaceSam = nullptr;  // not owned
  CSrc3DImgqv m_rend;
};

class CFaceSrc3DImg3Rend : public CFaceSrc3DImg {
 public:
  int showSam(CVolumSourcImagqv* image) { return m_rend.drawSam3D(image); }
  // Stores the facade and draws its next image; 0 for a null facade or no next image.
  int showNextSam(CFaceVolumSourceImageqv* faces);
  // Stores the facade and draws every slot holding an image (the drawing skips images not
  // shown). 0 for a null facade, one not shown in 3D or one without images; else 1.
  int showSamFace(CFaceVolumSourceImageqv* faces);
};

class CFaceSrc3DImg9File : public CFaceSrc3DImg3Rend {};

class CFaceSrc3DImgqv : public CFaceSrc3DImg9File {
 public:
  CFaceSrc3DImgqv() = default;
  CFaceSrc3DImgqv(const CFaceSrc3DImgqv&) = default;
  // The image facade pointer and the renderer's settings.
  CFaceSrc3DImgqv& operator=(const CFaceSrc3DImgqv& other) {
    if (this != &other) {
      m_pFaceSam = other.m_pFaceSam;
      m_rend = other.m_rend;
    }
    return *this;
  }
};
