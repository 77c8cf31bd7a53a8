// CMEGSourceScanFace to CMEGSourceScanFaceqv: the facade of the source-scan workspace
// ("Pelmira"): it owns the workspace's 2D slice renderer and stores the workspace in the
// document ("MEGSSCF"). Opening makes the workspace window once (it is kept, hidden on close,
// until the facade goes); the window's own record is not kept yet, so the facade stores a window
// flag of 0. The service setters answer 0.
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

  CAtmDta2DRndqv* renderer = nullptr;  // owned; the slice views' renderer
};

class CMEGSourceScanFace02SrcLocaliz : public CMEGSourceScanFace {
 public:
  CMEGSourceScanFace02SrcLocaliz() = default;
  ~CMEGSourceScanFace02SrcLocaliz() override = default;

  int setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv* localize);
  int setMEGVolumeLocalSpctmFace(CMEGVolumetricLocalizeSpctmFaceqv* localize);
};

class CMEGSourceScanFace9File : public CMEGSourceScanFace02SrcLocaliz {
 public:
  static constexpr int kVersion = 20130328;

  CMEGSourceScanFace9File() = default;
  ~CMEGSourceScanFace9File() override = default;

  // Storing: tag, 20130328, the renderer flag with the renderer's record, and the window flag
  // 0; 0 when the renderer's record cannot be written. Loading reads versions 20101003 and
  // 20130328; a renderer or window block that cannot be read (their readers come with the
  // renderer and the window) fails with "CMEGSourceScanFace9File File format error", as
  // another tag or version does.
  int serialize(CArchive& ar);

 private:
  int serializeSSF20101003(CArchive& ar);
  int serializeSSF20130328(CArchive& ar);
  int serializeRenderer(CArchive& ar);
};

class CMEGSourceScanFaceqv : public CMEGSourceScanFace9File {
 public:
  CMEGSourceScanFaceqv() = default;

  ~CMEGSourceScanFaceqv() override;

  // Opens (or raises) the workspace bound to the document's lists, the renderer made when
  // missing; null without a dataset list or when the window cannot be made.
  CDialog* showDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing,
                          CMultiModalUtilityqv* utility);
  // Rebinds an open workspace and refreshes it; 0 without one.
  int updateDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv* processing, CWnd* unused);

  // Destroys the workspace window: it reads the datasets and volumes, so the document closes it
  // before it frees those.
  void closeWindow();

  CDlgMEGSourceScanqv* window = nullptr;  // owned, null until first opened
};
