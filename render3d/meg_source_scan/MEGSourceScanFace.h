// CMEGSourceScanFace to CMEGSourceScanFaceqv: the facade of the source-scan workspace
// ("Pelmira"): it owns the workspace window object and the 2D slice renderer its three slice
// views share, hands the document's other facades to the window, and stores the workspace in
// the document ("MEGSSCF" with the window's block "DlgPelmira").
//
// The window object is made by the first setter, the first showDlgSrcScan or the first record
// that holds a window block; only showDlgSrcScan creates its window. Closing the window hides
// it; it lives until the facade goes. None of the services handed over is owned.
#pragma once

class C3DSurfaceMakerqv;
class CAnaDatProcessqv;
class CArchive;
class CArrayMEDataSetqv;
class CAtmDta2DRndqv;
class CDialog;
class CFaceAnaDataqv;
class CFaceMsi2DViewerqv;
class CFaceVlmSrcImgPrcsqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CMEGVolumetricLocalizeFaceqv;
class CMEGVolumetricLocalizeSpctmFaceqv;
class CMEGVolumetricLocalizeSrcWaveFaceqv;
class CMSI3DViewFaceqv;
class CMultiModalUtilityqv;
class CSpctmCCDataPrcsFaceqv;
class CDlgMEGSourceScanqv;
class CWnd;

class CMEGSourceScanFace {
 public:
  CMEGSourceScanFace() = default;
  CMEGSourceScanFace(const CMEGSourceScanFace&) = delete;
  CMEGSourceScanFace& operator=(const CMEGSourceScanFace&) = delete;
  virtual ~CMEGSourceScanFace();

  int setMultiModalUtilityqv(CMultiModalUtilityqv* utility);
  int setFaceAnaData(CFaceAnaDataqv* anatomy);
  int setMSI3DViewFaceqv(CMSI3DViewFaceqv* viewer, C3DSurfaceMakerqv* tools);
  int setMEGTimeFreqAnalyzFace(CMEGTimeFreqAnalyzFaceqv* timeFrequency);
  int setMEGDataPrcsFace(CMEGDataProcFaceqv* processing);
  int setMEGSpctmPrcsFaceqv(CSpctmCCDataPrcsFaceqv* spectral);
  int setMSI2DViewFaceqv(CFaceMsi2DViewerqv* viewer, C3DSurfaceMakerqv* tools);
  int setFaceVlmSrcImgPrcsqv(CFaceVlmSrcImgPrcsqv* images);

  // The window object, constructed (its window not created) when missing; null when it
  // cannot be allocated.
  CDlgMEGSourceScanqv* ensureWindowObject();

  CDlgMEGSourceScanqv* window = nullptr;  // owned, null until first needed
  CAtmDta2DRndqv* renderer = nullptr;     // owned; the slice views' renderer
};

class CMEGSourceScanFace02SrcLocaliz : public CMEGSourceScanFace {
 public:
  CMEGSourceScanFace02SrcLocaliz() = default;
  ~CMEGSourceScanFace02SrcLocaliz() override = default;

  int setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv* localize);
  int setMEGVolumeLocalSpctmFace(CMEGVolumetricLocalizeSpctmFaceqv* localize);
  // The source-wave front end that "Professional Source Imaging..." opens (window only).
  int setMEGVolumetricLocalizeSrcWaveFaceqv(CMEGVolumetricLocalizeSrcWaveFaceqv* localize);
};

class CMEGSourceScanFace9File : public CMEGSourceScanFace02SrcLocaliz {
 public:
  static constexpr int kVersion = 20130328;

  CMEGSourceScanFace9File() = default;
  ~CMEGSourceScanFace9File() override = default;

  // Storing: tag, 20130328, the renderer flag with the renderer's record, the window flag
  // (written twice) with the window's block, then a flush; 0 when a block cannot be written.
  // Loading reads versions 20101003 (renderer only) and 20130328. The record is read into
  // copies: the renderer and the window change (and a missing one is made) only when the whole
  // record was read. Another tag or version, a block that cannot be read or a record cut short
  // fails with "CMEGSourceScanFace9File File format error".
  int serialize(CArchive& ar);

 private:
  struct Loaded;
  int serializeSSF20101003(CArchive& ar, Loaded& loaded);
  int serializeSSF20130328(CArchive& ar, Loaded& loaded);
  int loadRenderer(CArchive& ar, Loaded& loaded);
  // The window flag repeated and the window's block.
  int _01serializeDlgPelmira(CArchive& ar, Loaded& loaded);
  int store(CArchive& ar);
};

class CMEGSourceScanFaceqv : public CMEGSourceScanFace9File {
 public:
  CMEGSourceScanFaceqv() = default;

  ~CMEGSourceScanFaceqv() override;

  // Opens (or raises) the workspace bound to the document's lists, the renderer made when
  // missing (with the autofit-size option off and a three-plane zoom of 1); null when the window
  // or the renderer cannot be made. Without a dataset list the views show what they have.
  CDialog* showDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                          CMultiModalUtilityqv* utility);
  // Rebinds a shown workspace, fits the sensor colours and redraws the four views; 0 (nothing
  // changed) when the window is missing or hidden. The window argument is not used.
  int updateDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing, CWnd* unused);

  // Destroys the workspace window: it reads the datasets and volumes, so the document closes it
  // before it frees those.
  void closeWindow();
};
