// The show layers of the volume renderers and the complete classes the volume view holds by
// value. A show takes the current settings from the volume and runs the one drawing procedure
// that the display mode and the merge mode choose; the picking class runs the pick procedure of
// the display mode. The settings live in the volume, so the file layers store nothing.
//
// Display modes: 21 the selection box's faces, 100 all voxels, 101 the marked ones, 102 all
// coloured by mark, 103-106 the voxels of mark 1-4, 107-109 all but mark 1-3, 111 the unmarked
// ones; 31 (marks and the box's centre cross) belongs to the renderer that computes normals
// while drawing and picks only here. Any other mode (110 too) draws nothing and gives 0.
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd2MKMk.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Picking.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Raw.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2X.h"

// The renderer with the normal field kept by the volume.
class CVlmRnd4XShow : public CVlmRnd3XSelect {
 public:
  CVlmRnd4XShow() = default;
  CVlmRnd4XShow(const CVlmRnd4XShow&) = default;
  CVlmRnd4XShow& operator=(const CVlmRnd4XShow&) = default;
  ~CVlmRnd4XShow() override = default;

  // 1 when a drawing procedure ran. The normal field is built at the first show and kept by
  // the volume; it is built again only after it was released or the volume's dimensions
  // changed. 0 for a null volume, or when the field or the coordinate lists cannot be had.
  int showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles);

 protected:
  int showBasic();
  // 0 unless the merge mode is 2; without a dipole model "No dipole data?" and merge mode 0.
  int showMergeDipole();
  // 0 unless the merge mode is 1; without a source image "No SAM data?" and merge mode 0.
  int showMergeSAM();
};

class CVlmRnd6XFile : public CVlmRnd4XShow {
 public:
  CVlmRnd6XFile() = default;
  CVlmRnd6XFile(const CVlmRnd6XFile&) = default;
  CVlmRnd6XFile& operator=(const CVlmRnd6XFile&) = default;
  ~CVlmRnd6XFile() override = default;
};

class CVlmRndXqv : public CVlmRnd6XFile {
 public:
  CVlmRndXqv() = default;
  CVlmRndXqv(const CVlmRndXqv&) = default;
  CVlmRndXqv& operator=(const CVlmRndXqv&) = default;
  ~CVlmRndXqv() override = default;

  // Deletes the volume's normal object (normal field and coordinate lists with it) so that the
  // next show builds it again, and forgets the pointers into it. Always 1.
  int releaseAllResource();
};

// The plain point renderer: normals are the point positions.
class CVlmRnd4Show : public CVlmRnd3Select {
 public:
  CVlmRnd4Show() = default;
  CVlmRnd4Show(const CVlmRnd4Show&) = default;
  CVlmRnd4Show& operator=(const CVlmRnd4Show&) = default;
  ~CVlmRnd4Show() override = default;

  // 1 when a drawing procedure ran; 0 for a null volume or one without coordinate lists.
  int showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles);

 private:
  int showAllVR_fast_basic();
  int showAllVR_fast_Dipole();
  // Without a source image "No SAM data?" and merge mode 0.
  int showAllVR_fast_SAM();
};

class CVlmRnd6File : public CVlmRnd4Show {
 public:
  CVlmRnd6File() = default;
  CVlmRnd6File(const CVlmRnd6File&) = default;
  CVlmRnd6File& operator=(const CVlmRnd6File&) = default;
  ~CVlmRnd6File() override = default;
};

class CVlmRndqv : public CVlmRnd6File {
 public:
  CVlmRndqv() = default;
  CVlmRndqv(const CVlmRndqv&) = default;
  CVlmRndqv& operator=(const CVlmRndqv&) = default;
  ~CVlmRndqv() override = default;
};

// The raw grey-colour renderer.
class CVlmRnd4RShow : public CVlmRnd3RSelect {
 public:
  CVlmRnd4RShow() = default;
  CVlmRnd4RShow(const CVlmRnd4RShow&) = default;
  CVlmRnd4RShow& operator=(const CVlmRnd4RShow&) = default;
  ~CVlmRnd4RShow() override = default;

  // As CVlmRnd4Show::showAllVR.
  int showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, CDipoleFaceqv* dipoles);

 protected:
  int showRawBasic();
  int showRawMergeDipole();
  int showRawMergeSAM();
};

class CVlmRnd6RFile : public CVlmRnd4RShow {
 public:
  CVlmRnd6RFile() = default;
  CVlmRnd6RFile(const CVlmRnd6RFile&) = default;
  CVlmRnd6RFile& operator=(const CVlmRnd6RFile&) = default;
  ~CVlmRnd6RFile() override = default;
};

class CVlmRndRqv : public CVlmRnd6RFile {
 public:
  CVlmRndRqv() = default;
  CVlmRndRqv(const CVlmRndRqv&) = default;
  CVlmRndRqv& operator=(const CVlmRndRqv&) = default;
  ~CVlmRndRqv() override = default;
};

class CVlmRndqvPicking : public CVlmRnd2Picking {
 public:
  CVlmRndqvPicking() = default;
  CVlmRndqvPicking(const CVlmRndqvPicking&) = default;
  CVlmRndqvPicking& operator=(const CVlmRndqvPicking&) = default;
  ~CVlmRndqvPicking() override = default;

  // Takes the settings from the volume (no source image, no dipoles) and walks the ray set
  // before (setPickRay, setPickRayWindow) among the voxels the display mode shows: 1 when a
  // pick procedure ran (see `picked`), 0 otherwise. In selection mode the ray runs through the
  // centre of the pick region instead, and a voxel found is drawn as one point under the names
  // x, y and z, so the caller's hit record names it.
  int picking(CAnaDataqv* volume);
};
