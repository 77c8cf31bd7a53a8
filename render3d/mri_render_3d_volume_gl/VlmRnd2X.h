// The X variant of the volume renderer: every voxel in the grey window as a lit OpenGL point
// whose normal comes from a gradient field built once and kept with the volume.
// CVlmRnd2XBasic builds the field, CVlmRnd2XMkMk draws all voxels, by mark or with dipole or
// source-image colours, CVlmRnd3XSelect the same with the selection box cut out. Each drawing
// is one GL_POINTS batch over the voxels 1 .. N - 2 of every axis (the ones with a normal).
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"

class CVlmRnd2XBasic : public CVlmRnd1Rnd {
 public:
  CVlmRnd2XBasic() = default;
  CVlmRnd2XBasic(const CVlmRnd2XBasic&) = default;
  CVlmRnd2XBasic& operator=(const CVlmRnd2XBasic&) = default;
  ~CVlmRnd2XBasic() override = default;

  // Fills the volume's normal field with the fast normal of every voxel 1 .. N - 2 on each
  // axis, marks it initialised and keeps it; 0 when the volume is null or gives no field.
  int initNormal4AnaData(CAnaDataqv* volume);
};

class CVlmRnd2XMkMk : public CVlmRnd2XBasic {
 public:
  CVlmRnd2XMkMk() = default;
  CVlmRnd2XMkMk(const CVlmRnd2XMkMk&) = default;
  CVlmRnd2XMkMk& operator=(const CVlmRnd2XMkMk&) = default;
  ~CVlmRnd2XMkMk() override = default;

  // The filter mark that stands for every mark at once: with it the mark procedures draw the
  // marked voxels (in) or the unmarked ones.
  static constexpr unsigned short kAnyMark = 0xF000;

 protected:
  // 1 drawn (also when nothing lies in the window), 0 not drawn with no batch open.
  int drawXAll();
  int drawXAllLightMks();
  // The voxels of `mark` (in) or of every other mark value, in the colour of the mark.
  int drawXMkMk(unsigned short mark, unsigned short in);
  // The marked (flag 1) or the unmarked voxels, basic colour.
  int drawXMksAll(int flag);
  // "There is no dipole!" without a dipole model.
  int drawXDipoleColorAll(bool unused);
  int drawXDipoleColorMkMk(unsigned short mark, int in, bool unused);
  // "No SAM data available" without a source image.
  int drawXSamColorAll();
  int drawXSamColorMkMk(unsigned short mark, bool in, bool unused);
  int drawXSamColorMksAll(bool flag);

  enum class Emit { Plain, ByMark, Dipole, Sam };
  // Point style, material and `colour`, then one batch of the voxels keep(word, x, y, z)
  // accepts, drawn as `emit` says; 0 without voxels, coordinates or normal field.
  template <class Keep>
  int cloud(COLORREF colour, Emit emit, Keep&& keep);

 private:
  // The voxels of mark 4, basic colour.
  int drawXLowFillReverse();
};

class CVlmRnd3XSelect : public CVlmRnd2XMkMk {
 public:
  CVlmRnd3XSelect() = default;
  CVlmRnd3XSelect(const CVlmRnd3XSelect&) = default;
  CVlmRnd3XSelect& operator=(const CVlmRnd3XSelect&) = default;
  ~CVlmRnd3XSelect() override = default;

 protected:
  // The voxels outside the selection box. Without a selection "Virtual Endoscope is not
  // initialized \n" ("Selection is not initialized \n" for the source-image merge) and
  // `displayMode` 100; 0 also when the box cannot be read.
  int drawXCubeHide(bool lightMarks);
  int drawXCubeHideMergeDipole();
  int drawXCubeHideMergeSAM();

 private:
  int hide(Emit emit, COLORREF colour, const char* missing);
};
