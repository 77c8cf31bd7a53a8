// The volume source image facade a trial holds: up to 99 owned images with a current one, the
// display and peak settings shared by all of them, and its archive "MESRCDATAFACE" (the
// volume source image file .vsi, also nested in the trial archive), and the complete facade
// with the dialogs that work on its images.
#pragma once

#include "core/geometry/Sphere.h"
#include "source/volume_source_image/SourceImageSlots.h"
#include "ui/3DSelect.h"

#include "afx/String.h"

class CArchive;
class CDialog;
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
};

// The viewers that show the images and their refresh callbacks.
class CFaceVolumSourceImage08Show : public CFaceVolumSourceImage03Draw {
 public:
};

// Several images overlaid on the same slices, each in its own colour.
class CFaceVolumSourceImage08ShowMltVlmItm : public CFaceVolumSourceImage08Show {
 public:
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

class CDlgSrcImg6DSelect;
class CDlgSrcImagAnalysis;
class CDlgSrcImagManager;
class CDlgSrcImagPeakAnalyze;
class CDlgSrcImagPeakSettings;
class CDlgSrcImagSettings;
class CDlgSrcImagTransform;

// The complete facade: the layers above and the modeless dialogs that work on its images, each
// created on its first request and kept (hidden between requests) until the facade ends.
class CFaceVolumSourceImageqv : public CFaceVolumSourceImage09File {
 public:
  CFaceVolumSourceImageqv();
  ~CFaceVolumSourceImageqv() override;

  // Refreshes the settings dialog while it is shown: 1, else 0.
  int upDateSAMSettings();
  // Shows, refreshes and raises the manager dialog when it exists: 1, else 0.
  int updateSameFileManager() override;

  // Entry points that need a current image show "No Source Imaging data" without one and
  // create nothing.
  CDialog* showSamSettingDlg(CWnd* viewer, int (*updateViewers)(bool));
  int showSamTransformDlg(CWnd* viewer);
  int showSamAnalyzeDlg(CWnd* viewer);
  CDialog* showPeakComputeDlg(CWnd* viewer, C3DSelectqv* box, int (*updateViewers)(bool), int (*refresh3D)(int));
  // Opens the peak merge dialog (also without images); null in every case.
  CDialog* showPeakAnalyzeDlg(CWnd* viewer, C3DSelectqv* box, int (*updateViewers)(bool), int (*refresh3D)(int));
  int show6DSelectorDlg(CWnd* viewer, C3DSelectqv* box);
  int showSrcImagColorBarDlg();
  int showSrcImagColorBarMltVlmDlg();
  CDialog* showSamManagerDlg(CWnd* viewer, C3DSelectqv* box, int (*updateViewers)(bool), int (*refresh3D)(int));

  int setCbfUpdateViewers(int (*updateViewers)(bool));
  CDialog* getSamManager() const;
  CDialog* getSam3DSelector() const;

  // Appends text to the program's analysis dialog (created when there is none), whose facade
  // and image a non-null facade and image replace; shows, refreshes and raises it. 1.
  static int sendAnalyzeResults(CString text, CFaceVolumSourceImageqv* facade, CVolumSourcImagqv* image);

  // Moves other's images into this facade, other's last one first, so that other's first image
  // ends as the current one (at most 99 in all, as takeImagesOf). 0 when other is null or this
  // facade, else 1.
  int addFaceVolumeSourceImageqv(CFaceVolumSourceImageqv* other);

  // The image at the current index brought into the list (written back); null without one.
  CVolumSourcImagqv* currentImageClamped();
  // 1 when image is one of the images this facade holds.
  int holdsImage(const CVolumSourcImagqv* image) const;

  CDlgSrcImg6DSelect* dlg6DSelect = nullptr;
  CDlgSrcImagManager* dlgManager = nullptr;
  CDlgSrcImagTransform* dlgTransform = nullptr;
  CDlgSrcImagSettings* dlgSettings = nullptr;
  CDialog* dlgColorBar = nullptr;        // the colour-bar window, where it is built
  CDialog* dlgColorBarMltVlm = nullptr;  // the multi-volume legend window, where it is built
  CDlgSrcImagPeakSettings* dlgPeakSettings = nullptr;
  CDlgSrcImagPeakAnalyze* dlgPeakAnalyze = nullptr;

  // The analysis dialog shared by every facade of the program; never deleted by a facade, but
  // a facade that ends makes it forget that facade and its images.
  static CDlgSrcImagAnalysis* m_pDlgSamAnalyzeqv;

 private:
  CDlgSrcImagAnalysis* sharedAnalysisDlg();
};
