// The volume source image facade a trial holds: up to 99 owned images with a current one, the
// display and peak settings shared by all of them, and its archive "MESRCDATAFACE" (the
// volume source image file .vsi, also nested in the trial archive). The manager dialogs are not
// built yet: opening the manager answers null.
#pragma once

#include "core/geometry/Sphere.h"
#include "source/volume_source_image/SourceImageSlots.h"
#include "ui/3DSelect.h"

#include "afx/Geometry.h"
#include "afx/String.h"

#include <cstdint>

class CArchive;
class CDC;
class CDialog;
class CVolumSourcImag;
class CVolumSourcImagqv;
class CWnd;

extern template class CSourceImageSlots<CVolumSourcImagqv>;

class CFaceVolumSourceImage : public CSourceImageSlots<CVolumSourcImagqv> {
 public:
  CFaceVolumSourceImage();

  CSphereqv commonOrigin;
  CSphereqv commonRotation;
  int averageColors = 1;  // 1 colours of several images averaged, 0 added
  int colorSource = 1;    // 0 current image, 1 shown images, 2 all images
  double cutEdgePos[3] = {0, 0, 0};
  double cutEdgeNeg[3] = {0, 0, 0};
  double rangeMax[3] = {0, 0, 0};
  double rangeMin[3] = {0, 0, 0};
  double absThreshold[3] = {0.5, 0, 0};
  int normalised = 0;
  int showIn3D = 1;
  double minSeparation = 1.0;
  int peakType = 2;
  int peaksOnAllImages = 0;
  C3DSelectqv selectBox;  // the facade's own selection region
  CString faceName = CString("Volumetric Source Image");
  int storedValueA = 1;
  int storedValueB = 1;

  // Every setting above from other (the images stay).
  void copySettingsFrom(const CFaceVolumSourceImage& other);
};

// Processing over the images of the facade.
class CFaceVolumSourceImage02Process : public CFaceVolumSourceImage {
 public:
};

// Display settings applied to the images and the colours of several images at one point.
class CFaceVolumSourceImage03Draw : public CFaceVolumSourceImage02Process {
 public:
  CFaceVolumSourceImage03Draw();

  int setShowSamFace3D(int show);
  int getShowSamFace3D() const { return showIn3D; }
  double getSamDimensionRange();
  int getShowFiducialPt();
  // all: every image (result 0); else the current image (1, 0 without one).
  int setShowFiducialPt(int value, bool all);
  // Origin and rotation of all images (the common ones), or with index -1 of the current image;
  // with exactly one image the common ones follow that image first.
  int getSamOrigin(double& x, double& y, double& z, int index, bool all);
  int setSamOrigin(double x, double y, double z, int index, bool all);
  int getSamRotation(double& x, double& y, double& z, int index, bool all);
  int setSamRotation(double x, double y, double z, int index, bool all);
  int getTotalSamFilesShowed() const;
  int setSamColorOutput(int average);
  // showHigh within cutPos .. compMax and showLow within compMin .. cutNeg of each component.
  int setShowMaxLimits(double upper, double lower, int all);
  int setShowAllSam(int shown);
  // The current image's bar, vertical when the rectangle is narrower than high.
  int showSamColorScale(CDC* dc, CRect rect, int steps);
  // Name and colour of every shown image; -1 without device context or for a rectangle of 4
  // pixels or less, 0 when nothing is shown.
  int showSamColorScaleMltVlm(CDC* dc, CRect rect);
  int setSelectRegionHide(bool hide, bool all);
  // The box takes the current image's grid, centred at (x, y, z) mm from the grid's middle;
  // every image hides its selected region.
  int cutSamShow(double x, double y, double z, C3DSelectqv* box);
  // Colour at a point from the current image (colour source 0), the shown images (1) or all
  // images (2), averaged or added by average colours; channels 0 to 255.
  int getSamPtColorDW(const double* point, uint32_t* rgb);
  int getSamPtColorF(const double* point, float* rgb);
  int getSamPtColorFX(const double* point, float& red, float& green, float& blue);
  int getSamColorRange(double* range);
  int autofocusAllImgAllSlices();
  int autofocusAllImgCrntSlice();

 protected:
  // The current image, its index first brought into 0 .. count - 1; null when there is none.
  CVolumSourcImagqv* currentImage();

 private:
  void followSingleImage(CSphereqv& common, CSphereqv CVolumSourcImag::*sphere);
  CVolumSourcImagqv* imageAt(int index, bool anyIndex);
  void setAllCentres(CSphereqv& common, CSphereqv CVolumSourcImag::*sphere, double x, double y, double z);
  int getSamPtColorUC(const double* point, unsigned char* rgb);
  // Sums of the float colours of the contributing images; n of them, -1 for an unknown source.
  int sumPointColors(const double* point, double* sum);
};

// The viewers that show the images and their refresh callbacks.
class CFaceVolumSourceImage08Show : public CFaceVolumSourceImage03Draw {
 public:
};

// Several images overlaid on the same slices, each in its own colour.
class CFaceVolumSourceImage08ShowMltVlmItm : public CFaceVolumSourceImage08Show {
 public:
  // Colour of a voxel from all shown images: method 1 weighted by strength, 2 averaged, any
  // other the strongest image; 0 when no image contributes.
  unsigned int getRGB4VoxelMltVlmItm(int64_t ix, int64_t iy, int64_t iz, int method);
  // The shown images take the common colours 0, 1, 2, ... as their colorOne; the count.
  int setColor4MltVlmShow();

 protected:
  unsigned int getRGB4VoxelMltVlmItmVxMx(int64_t ix, int64_t iy, int64_t iz);
  unsigned int getRGB4VoxelMltVlmItmVxWt(int64_t ix, int64_t iy, int64_t iz);
  unsigned int getRGB4VoxelMltVlmItmAvrg(int64_t ix, int64_t iy, int64_t iz);
};

class CFaceVolumSourceImage09File : public CFaceVolumSourceImage08ShowMltVlmItm {
 public:
  static constexpr int kVersion = 20130328;

  virtual ~CFaceVolumSourceImage09File() = default;

  // The facade record, written as version 20130328 and read in versions 20070213, 20100926,
  // 20100928 and 20130328. A facade without images has nothing to keep: storing it writes
  // nothing and returns 0, so an enclosing archive records it as absent (saving a .vsi file
  // writes the record all the same). Reading goes into a separate facade that replaces this
  // one's images and settings only when the whole record was read: a refused tag, version,
  // image count or image record gives 0 with a message and leaves the facade as it was. A
  // stream cut short raises CArchiveException, also with the facade unchanged.
  int serializeSAMFace(CArchive& ar);
  // Asks for a .vsi file and reads it; 0 on Cancel, when the file cannot be opened or read.
  int openFaceVolumeSrcImgStd();
  // Reads the file at path; 0 when it cannot be opened or read (with a message for the latter).
  int openFaceValumeSrcImg(const CString& path);
  // Asks for a file name (".vsi" appended when the name holds none) and writes the facade
  // beside it first, replacing the file only when the whole write worked; 0 on Cancel or
  // failure (failures with a message).
  int saveFaceVolumeSrcImgStd();
  // Writes the facade to path as saveFaceVolumeSrcImgStd does after its dialog.
  int saveFaceVolumeSrcImg(const CString& path);
  virtual int updateSameFileManager() { return 1; }

 private:
  int storeFace(CArchive& ar);
  int loadFace(CArchive& ar);
};

class CFaceVolumSourceImageqv : public CFaceVolumSourceImage09File {
 public:
  // Moves other's images into this facade (at most 99 in all); 0 when other is null.
  int addFaceVolumeSourceImageqv(CFaceVolumSourceImageqv* other) { return takeImagesOf(other); }
  CDialog* showSamManagerDlg(CWnd* viewer, C3DSelectqv* box, int (*updateViewers)(bool), int (*refresh3D)(int));
};
