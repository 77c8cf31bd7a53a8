// The network image set a trial holds: up to 99 owned network images with a current one, the
// display cuts, thresholds, origin, rotation and selection box all its images share, and the 2D
// viewers that show it; its processing and drawing over the images, its archive
// "MESRCDATAFACE" (the .vsnt file, also nested in the trial archive), and the complete set with
// the windows that work on it.
#pragma once

#include "core/geometry/Sphere.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/SourceImageSlots.h"
#include "ui/3DSelect.h"

#include "afx/Geometry.h"
#include "afx/String.h"

#include <cstdint>

class C3DSelectqv;
class CArchive;
class CDC;
class CDialog;
class CFiducialqv;
class CVolumSourcCoherencImagqv;
class CVolumSourcImagqv;
class CWnd;
struct SAM_PEAK;

extern template class CSourceImageSlots<CVolumSourcCoherencImagqv>;

class CFaceVolumSourceCoherenceImage : public CSourceImageSlots<CVolumSourcCoherencImagqv> {
 public:
  using Image = CVolumSourcCoherencImagqv;

  CFaceVolumSourceCoherenceImage();

  // Adds image as the new current image; the new count. With copy set a full copy, network data
  // included, is stored and image stays with the caller; with copy clear the set takes image.
  // 0 when the set is full ("This is no space ..."), when the copy cannot be made ("Preparing
  // Source Imaging for copying error: ..."), for a null image, or (copy clear) for an image the
  // set already holds.
  int addSam3Dqv(Image* image, bool copy);
  // A new image with the parameters of source (when given) and zero-filled data of slices time
  // slices over an nx x ny x nz grid, slice 0 current; the caller owns it. Null for a size that
  // is not positive, or with a message when it cannot be made.
  static Image* makeNewSam(int64_t slices, int64_t nx, int64_t ny, int64_t nz, Image* source);
  // The first image whose first latency window, or else its second, holds from .. to.
  Image* getLatencySelectedSam3D(double from, double to) const;
  // The value at point (millimetres) of image index (-1: the current one, as getSam3Dqv).
  int getSamPtVoxelD(double point[3], double& value, int index);

  // Queries on the current image; null, 0 or "NON" when there is none.
  CFiducialqv* getMriFiducialVoxel();
  CString getMriName();
  int getSamPeaks(int peak, double& x, double& y, double& z);
  int getSamPeaksTotal();
  // The current image's current peak steps back (from the first to the last) or on (past the
  // last to the first); its entry, null without peaks.
  SAM_PEAK* getPreviousSamPeak();
  SAM_PEAK* getNexSamPeak();

  // Value component c (0 .. 2); 0 for another c.
  // The least minimum and greatest maximum over the images, kept as the set's range.
  int getAllSamRange(int c, double& vmin, double& vmax);
  // The current image's cuts of component c, kept as the set's cuts of component 0.
  int getCurrentCutEdge(int c, double& suppress, double& active);
  // The set's cuts of component 0, and the current image's held within its range.
  int setCurrentCutEdge(double suppress, double active);
  int getAllSamCutEdge(double& suppress, double& active);
  // The set's cuts of component c, and the cut limits of every image; returns 0.
  int setAllSamCutEdge(int c, double suppress, double active);

  // Registered 2D analysis viewers; not owned.
  int viewerAnalyz2DAdd(CWnd* w) { return viewersAnalyz2D.add(w); }
  int viewerAnalyz2DRemove(CWnd* w, bool all) { return viewersAnalyz2D.remove(w, all); }
  int viewerAnalyz2DInvalidate(int erase, CWnd* w, bool all) { return viewersAnalyz2D.invalidate(erase, w, all); }

  // The image of slot i when i is inside the list, else null.
  Image* imageInList(int i) const;

  CSphereqv originSphere;    // centre: the common origin
  CSphereqv rotationSphere;  // centre: the common rotation angles
  int samColorOutputAvrg = 1;  // 1 mixed colours averaged, 0 added
  int showSamMode = 1;         // mixed colour from 0 the current image, 1 the shown images, 2 all
  double allCutActive[3] = {0, 0, 0};
  double allCutSuppress[3] = {0, 0, 0};
  double allSamMax[3] = {0, 0, 0};
  double allSamMin[3] = {0, 0, 0};
  double absolutThreshodT[3] = {0.5, 0, 0};
  double minSeparatT = 1.0;
  int normalizeSam = 0;
  int displayOption = 2;
  int showSamFace3D = 1;
  int samPeaksAll = 0;
  int (*cbfUpdateViewers)(bool) = nullptr;
  C3DSelectqv faceSelect3D;  // the set's own selection box
  CSrcImageWindowList viewersAnalyz2D;
  CString faceName = CString("FaceVlmSrcNtwk");
};

// Settings applied to one image or to all, and the summary images of the whole list.
class CFaceVolumSourceCoherenceImage02Process : public CFaceVolumSourceCoherenceImage {
 public:
  CFaceVolumSourceCoherenceImage02Process();
  virtual ~CFaceVolumSourceCoherenceImage02Process() = default;

  // Refreshes the complete set's settings window.
  virtual int upDateSAMSettings() = 0;

  // The set's threshold of component c; with recompute each image's threshold is first
  // recomputed from its range by its peak mode and the set's becomes their mean. 0 when empty.
  double getAbsolutThreshodT(int c, bool recompute);
  // The set's peak separation; with recompute the mean of the images'. 0 when empty.
  double getMinSeparatT(bool recompute);
  int setSamPeaks(double threshold, double separation, int all);
  int cut3DSelect(C3DSelectqv* box, int mode, int all);
  // Every image's selection becomes box, or the set's own box for null.
  int set3DSelect(C3DSelectqv* box);
  int setShowActive(int index, bool force);
  int normalizeAllSAM_Rng100();
  int normalizeAllSAM_MidMinus();
  int rawAllSAMValue();
  // Appends "Accumulation" (mean), "Minimum", "Absolute Mean" and "Maximum" over the images that
  // hold data. They must share one grid (else a message and 0); their slice counts may differ:
  // the summaries have the most slices, and a slice an image lacks counts as zeros, so the mean
  // divides by the number of images everywhere. 0 for fewer than two such images or when the
  // summaries cannot be made; else 1 (a full list reports each summary it cannot keep).
  int computAcmMinMeanMax();
  // 1 when both exist with the same grid (and slice count); nothing is subtracted.
  int substract2SameSAM(Image* a, Image* b);
  int substract1SAMframe(Image* a, Image* b);
  int averageTimeSlices2Sam(Image*) { return 0; }

 protected:
  int listCount() const;
};

// Display settings for one or all images and the colour of a point mixed from several images.
class CFaceVolumSourceCoherenceImage03Draw : public CFaceVolumSourceCoherenceImage02Process {
 public:
  CFaceVolumSourceCoherenceImage03Draw();

  int setShowSamFace3D(int show);
  int getShowSamFace3D() const { return showSamFace3D; }
  int getTotalSamFilesShowed() const;
  int setShowAllSam(int shown);
  int setSamColorOutput(int average);
  int getSamColorRange(double out[3]);
  double getSamDimensionRange();
  int getShowFiducialPt();
  // all: every image (result 0); else the current image (1, 0 without one).
  int setShowFiducialPt(int show, bool all);
  // The common origin and rotation (all), or those of one image; with exactly one image the
  // common ones follow that image first. The rotation operations return 0.
  int getSamOrigin(double& x, double& y, double& z, int index, bool all);
  int setSamOrigin(double x, double y, double z, int index, bool all);
  int getSamRotation(double& x, double& y, double& z, int index, bool all);
  int setSamRotation(double x, double y, double z, int index, bool all);
  // limitActive within cutActive .. samMax and limitSuppress within samMin .. cutSuppress.
  int setShowMaxLimits(double active, double suppress, int all);
  int setSelectRegionHide(bool hide, bool all);
  // The box takes the current image's grid, centred at the point (millimetres from the grid's
  // middle); every image hides its selected region. 0 without box, image or positive steps.
  int cutSamShow(double x, double y, double z, C3DSelectqv* box);
  int showSamColorScale(CDC* dc, CRect rect, int steps);
  // The colour at a point from the current image (show mode 0), the shown images (1) or all
  // images (2), averaged or added; each channel within 0 .. 255. 0 when nothing contributes.
  int getSamPtColorDW(double point[3], uint32_t out[3]);
  int getSamPtColorF(double point[3], float out[3]);
  int getSamPtColorFX(double point[3], float& r, float& g, float& b);
  int autofocusAllImgAllSlices();
  int autofocusAllImgCrntSlice();

 private:
  int getSamPtColorUC(double point[3], unsigned char out[]);
  // The sums of the contributors' float colours; their number, -1 for an unknown show mode.
  int sumPointColors(double point[3], double sum[3]);
};

class CFaceVolumSourceCoherenceImage09File : public CFaceVolumSourceCoherenceImage03Draw {
 public:
  static constexpr int kVersion = 20100928;

  // The set record, written as version 20100928 and read in versions 20070213, 20100926 and
  // 20100928. Reading goes into a separate set that starts with this set's settings (fields an
  // older version lacks keep them) and replaces this set's images and settings only when the
  // whole record was read: a refused tag, version, count or image record gives 0 (a message
  // for all but the version) and leaves the set as it was; a stream cut short raises
  // CArchiveException, also with the set unchanged.
  int serializeFaceVlmSrcNtwk(CArchive& ar);
  // Asks for a .vsnt file and reads it; 0 on Cancel or when it cannot be opened or read.
  int openFaceVlmSrcNetwkStd();
  // Reads the file at path; 0 when it cannot be opened or read (a message for the latter), the
  // set then as it was.
  int openFaceVlmSrcNetwk(const CString& path);
  // Asks for a file name (".vsnt" appended when the name holds none) and writes the set there.
  int saveFaceVlmSrcNetwkStd();
  // Writes the set beside path and puts it in place only when the whole write worked; 0 with a
  // message on failure, the file on disk then as it was.
  int saveFaceVlmSrcNetwk(const CString& path);
  virtual int updateSameFileManager() { return 1; }

 private:
  int storeFace(CArchive& ar);
  int loadFace(CArchive& ar);
  static int serialize20070213(CArchive& ar, CFaceVolumSourceCoherenceImage& face);
  static int serialize20100926(CArchive& ar, CFaceVolumSourceCoherenceImage& face);
  static int serialize20100928(CArchive& ar, CFaceVolumSourceCoherenceImage& face);
  static int serializeVersion(CArchive& ar, CFaceVolumSourceCoherenceImage& face, int version);
  static int _00serializeSAM3Dqv(CArchive& ar, CFaceVolumSourceCoherenceImage& face);
  static int _01serializeCtfSamFace(CArchive& ar, CFaceVolumSourceCoherenceImage& face);
};

class CDlgSrcCohImgManager;
class CDlgSrcCohImgShowSetPro;
class CDlgNetwkShowSettings;

// The complete set: the layers above and the windows that work on its images, each made on its
// first request and kept (hidden between requests) until the set ends.
class CFaceVolumSourceCoherenceImageqv : public CFaceVolumSourceCoherenceImage09File {
 public:
  CFaceVolumSourceCoherenceImageqv();
  ~CFaceVolumSourceCoherenceImageqv() override;

  int upDateSAMSettings() override { return 0; }
  int updateSameFileManager() override { return 1; }

  int setCbfUpdateViewers(int (*update)(bool));
  // Moves other's images into this set, other's last one first, so that other's first image ends
  // as the current one. Images that do not fit are discarded, with the no-space message for
  // each; other ends empty. 0 when other is null or this set, else 1.
  int addFaceVolumeSourceCoherenceImageqv(CFaceVolumSourceCoherenceImageqv* other);

  // Points the images at box (the set's own for null), makes the manager window on first use,
  // binds it to this set with the callbacks and shows it. Null in every case.
  CDialog* showSamManagerDlg(CWnd* parent, C3DSelectqv* box, int (*update)(bool), int (*second)(int));
  CDlgSrcCohImgManager* getSamManager() const { return dlgSamManager; }
  // The display settings window (made on first use, kept), bound to this set; null with "No
  // Source Imaging data" when there is no current image.
  CDialog* showSamSettingDlg(CWnd* parent, int (*update)(bool));
  // The network drawing settings window (made on first use, kept); viewer joins the set's
  // viewers. Null with "No Source Imaging data" when there is no current image.
  CDialog* showNetDrawSettingDlg(CWnd* viewer, int (*update)(bool));
  CDialog* getSam3DSelector() const { return dlg3DSelector; }

  static int sendAnalyzeResults(CString text, CFaceVolumSourceCoherenceImageqv* set, CVolumSourcImagqv* image);
  // With a current image 1; else "No Source Imaging data" and 0. No window is opened.
  int showSamAnalyzeDlg(CWnd* parent);
  int showSamMarkPeakDlg(CWnd* parent);
  int showSamTransformDlg(CWnd* parent);
  int show6DSelectorDlg(CWnd*, C3DSelectqv*) { return 1; }
  // The manager, as showSamManagerDlg opens it.
  CDialog* showPeakManagerDlg(CWnd* parent, C3DSelectqv* box, int (*update)(bool), int (*second)(int)) {
    return showSamManagerDlg(parent, box, update, second);
  }

  CDialog* dlg3DSelector = nullptr;  // never made here
  CDlgSrcCohImgManager* dlgSamManager = nullptr;
  CDialog* dlgUnusedA = nullptr;
  CDialog* dlgUnusedB = nullptr;
  CDlgSrcCohImgShowSetPro* dlgSamSetting = nullptr;
  CDlgNetwkShowSettings* dlgNetDrawSetting = nullptr;

 protected:
  static CDialog* m_pDlgSamAnalyzeqv;

 private:
  int needCurrentImage();
};
