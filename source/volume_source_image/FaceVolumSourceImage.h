// The volume source image facade a trial holds: up to 99 owned images with a current one, the
// display and peak settings shared by all of them, and its archive "MESRCDATAFACE" (the
// volume source image file .vsi, also nested in the trial archive), with its processing over
// images, the registry of the windows that show them, and the complete facade with the dialogs
// that work on its images.
#pragma once

#include "core/geometry/Sphere.h"
#include "source/volume_source_image/SourceImageSlots.h"
#include "ui/3DSelect.h"

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <memory>
#include <vector>

#include <cstdint>

class CArchive;
class CDC;
class CDialog;
class CFiducialqv;
class CVolumSourcImag;
class CVolumSourcImagqv;
class CWnd;
struct SAM_PEAK;
struct HWND__;
typedef HWND__* HWND;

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

  // The first image, in slot order, whose control or active window holds t0 .. t1
  // (milliseconds); null if none.
  CVolumSourcImagqv* getLatencySelectedSam3D(double t0, double t1) const;
  // A new image of slices x nx x ny x nz x pointsPerVoxel zeros, modelled on model when given
  // (names, grid, colours and settings; the samples are its own), its current slice 0; the
  // caller owns it. Null for a size that is not positive or does not fit in memory, with a
  // message for the latter.
  static CVolumSourcImagqv* makeNewSam(__int64 slices, __int64 nx, __int64 ny, __int64 nz, __int64 pointsPerVoxel,
                                       CVolumSourcImagqv* model);

  // Queries on the current image; null, 0 or "NON" when there is none.
  CFiducialqv* getMriFiducialVoxel();
  CString getMriName();
  // The value at a point (millimetres) of image i (-1: the current one, as getSam3Dqv).
  int getSamPtVoxelD(double* const point, double& value, int i);
  int getSamPeaks(__int64 a, __int64 b, double& x, double& y, double& z);
  int getSamPeaksTotal();
  // Step through the peaks of the current image's current component: back (staying on the
  // first) or forward (wrapping to the first).
  SAM_PEAK* getPreviousSamPeak();
  SAM_PEAK* getNexSamPeak();

  // Component c (0 .. 2) of the displayed values; 0 for another c.
  // The smallest minimum and largest maximum over the images, kept as the facade's range.
  int getAllSamRange(int c, double& vmin, double& vmax);
  // The current image's cuts of component c, kept as the facade's cuts of component 0.
  int getCurrentCutEdge(int c, double& neg, double& pos);
  // The facade's cuts of component 0, and the current image's held within its range.
  int setCurrentCutEdge(double neg, double pos);
  int getAllSamCutEdge(double& neg, double& pos);
  // The facade's cuts of component c, and the cuts of every image; returns 0.
  int setAllSamCutEdge(int c, double neg, double pos);

 protected:
  SAM_PEAK* stepSamPeak(int step);
};

// Processing over the images of the facade. Built images (group images, differences) are
// appended as the new current image.
class CFaceVolumSourceImage02Process : public CFaceVolumSourceImage {
 public:
  CFaceVolumSourceImage02Process();

  // Refreshes the settings dialog of the complete facade.
  virtual int upDateSAMSettings() = 0;

  // The facade's threshold of component c; with recompute, each image's threshold is
  // recomputed from its range first and the facade's becomes their mean. 0.0 without images.
  double getAbsolutThreshodT(int c, bool recompute);
  // The facade's minimum peak separation; with recompute the mean of the images' separations.
  double getMinSeparatT(bool recompute);
  // Peak search with shared thresholds on every image (allImages) or on the current one. 1 when
  // every search that ran found its peaks; 0 without images or when a search was refused.
  int setSamPeaks(double* thresholds, double minSeparation, __int64 n, int a, int b, int allImages);
  // Every image's selection becomes box; then the samples inside (mode 1) or outside (mode 0)
  // of it are zeroed on every image (all) or on the current one.
  int cut3DSelect(C3DSelectqv* box, int mode, int all);
  // Every image's selection becomes box, or the facade's own box for null.
  int set3DSelect(C3DSelectqv* box);
  // With force image i (-1: the current one) becomes current; without, the first shown image
  // becomes current unless the current one is shown. 1 when the current image was set.
  int setShowActive(int i, bool force);
  int normalizeAllSAM_Rng100();
  int normalizeAllSAM_MidMinus();
  // Back to the raw values (as the images hold them): only the normalised flag is cleared.
  int rawAllSAMValue();
  // Appends "Accumulation" (mean), "Minimum", "Absolute Mean" and "Maximum" over all images on
  // the largest grid. 1 when all four were built and kept; 0 for fewer than two images, no
  // memory, or when the facade was too full to keep them all.
  int computAcmMinMeanMax();
  // Appends a - b (same sizes), or a minus the first slice of b (same grid). 1 when built and
  // kept; 0 otherwise.
  int substract2SameSAM(CVolumSourcImagqv* a, CVolumSourcImagqv* b);
  int substract1SAMframe(CVolumSourcImagqv* a, CVolumSourcImagqv* b);
  int averageTimeSlices2Sam(CVolumSourcImagqv*) { return 0; }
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
  // The current image, its index first brought into 0 .. count - 1 (written back); null when
  // there is none.
  CVolumSourcImagqv* currentImage();

 private:
  void followSingleImage(CSphereqv& common, CSphereqv CVolumSourcImag::*sphere);
  CVolumSourcImagqv* imageAt(int index, bool anyIndex);
  void setAllCentres(CSphereqv& common, CSphereqv CVolumSourcImag::*sphere, double x, double y, double z);
  int getSamPtColorUC(const double* point, unsigned char* rgb);
  // Sums of the float colours of the contributing images; n of them, -1 for an unknown source.
  int sumPointColors(const double* point, double* sum);
};

// The windows registered with a facade: plain pointers, owned by nobody. Each entry keeps the
// handle its window had when it was seen last, so that a window destroyed without removing
// itself is skipped instead of used.
class CSrcImageWindowList {
 public:
  // 0 when w is null or already registered; else the new number of entries.
  int add(CWnd* w);
  // With all: empty, 0. Else the new number of entries, or -1 when w is not registered.
  int remove(CWnd* w, bool all);
  // With all: every visible window that exists, the number of entries. Else w when
  // registered (visible or not), 1; 0 when it is not.
  int invalidate(int erase, CWnd* w, bool all);
  // msg (both parameters 0, synchronously) to every visible window that exists but except;
  // the number of entries.
  int sendMsg(UINT msg, CWnd* except);
  int size() const { return static_cast<int>(entries.size()); }
  CWnd* at(int i) const { return i >= 0 && i < size() ? entries[static_cast<size_t>(i)].window : nullptr; }

 private:
  struct Entry {
    CWnd* window;
    HWND handle;
  };
  // The entry's window when it still exists (its handle brought up to date), else null.
  static CWnd* live(Entry& e);
  std::vector<Entry> entries;
};

// The viewers that show the images and their refresh callbacks. The facade repaints and
// notifies them; it never creates or owns them.
class CFaceVolumSourceImage08Show : public CFaceVolumSourceImage03Draw {
 public:
  CFaceVolumSourceImage08Show();

  int viewerSgmnt2DAdd(CWnd* w) { return sgmnt2DViewers.add(w); }
  int viewerSgmnt2DRemove(CWnd* w, bool all) { return sgmnt2DViewers.remove(w, all); }
  int viewerSgmnt2DInvalidate(int erase, CWnd* w, bool all) { return sgmnt2DViewers.invalidate(erase, w, all); }
  int viewerAnalyz2DAdd(CWnd* w) { return analyz2DViewers.add(w); }
  int viewerAnalyz2DRemove(CWnd* w, bool all) { return analyz2DViewers.remove(w, all); }
  int viewerAnalyz2DInvalidate(int erase, CWnd* w, bool all) { return analyz2DViewers.invalidate(erase, w, all); }
  int viewer3DAdd(CWnd* w) { return viewers3D.add(w); }
  int viewer3DRemove(CWnd* w, bool all) { return viewers3D.remove(w, all); }
  int viewer3DInvalidate(int erase, CWnd* w, bool all) { return viewers3D.invalidate(erase, w, all); }
  int dlgImgSettingAdd(CDialog* d);
  int dlgImgSettingRemove(CDialog* d, bool all);
  // msg to every visible settings dialog but except (32799: the current image, a name or the
  // shown images changed); the number of entries.
  int dlgImgSettingSendMsg(UINT msg, CDialog* except);
  // The 3D, then the 2D analysis, then the 2D segment viewers; 1.
  int invalidateAllDataViewer(bool erase);
  // The 3D segment refresh callback with flag != 0, when set; 1.
  int cbfRefresh3DSgmntView(int flag);
  // The update-viewers callback with false: 1; 0 when there is none.
  int cbfRefreshViewers(int);

  CSrcImageWindowList sgmnt2DViewers;
  CSrcImageWindowList analyz2DViewers;
  CSrcImageWindowList viewers3D;
  CSrcImageWindowList imgSettingDlgs;  // CDialog windows
  int (*cbfUpdateViewers)(bool) = nullptr;
  int (*cbfRefresh3DSgmnt)(bool) = nullptr;

  // Expires when the facade ends: a window that keeps a pointer to the facade checks it
  // before each use, so a facade closed while the window is open is forgotten, not used.
  std::weak_ptr<const void> lifeNotice() const { return life; }

 private:
  std::shared_ptr<const int> life = std::make_shared<const int>(0);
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
  // 20100928 and 20130328. Storing writes the tag, the version and the record (with no image
  // records for a facade without images) and returns 1. Reading goes into a separate facade
  // that replaces this one's images and settings only when the whole record was read: a
  // refused tag, version, image count or image record gives 0 with a message and leaves the
  // facade as it was. A stream cut short raises CArchiveException, also with the facade unchanged.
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
  // Refreshes the manager dialog of the complete facade; here nothing to do.
  virtual int updateSameFileManager() { return 1; }

 private:
  int storeFace(CArchive& ar);
  int loadFace(CArchive& ar);
  // The record body after tag and version, of one version, into or out of face.
  static int serialize20070213(CArchive& ar, CFaceVolumSourceImage& face);
  static int serialize20100926(CArchive& ar, CFaceVolumSourceImage& face);
  static int serialize20100928(CArchive& ar, CFaceVolumSourceImage& face);
  static int serialize20130328(CArchive& ar, CFaceVolumSourceImage& face);
  static int serializeVersion(CArchive& ar, CFaceVolumSourceImage& face, int version);
  static int _00serializeSAM3Dqv(CArchive& ar, CFaceVolumSourceImage& face);
  static int _01serializeCtfSamFace(CArchive& ar, CFaceVolumSourceImage& face);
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
  // The peak search's dialog; a non-null updateViewers becomes the facade's update-viewers
  // callback, through which a search redraws the viewers that show its peaks.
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
