// The multimodal utility: brings anatomical volumes, MEG sensors, source images and network
// images of a document into the head frame that three fiducials define (origin midway between
// the ears, x towards the nasion, y towards the left ear made perpendicular to x, z = x × y, in
// CTF axes). Each kind has a read-out of its offset from the head frame, a head-centre transform
// (the frame of the last object fitted), a manual transform (the last translation and rotation
// typed) and a raw switch. The 01 layers hold read-outs and frames, the 02 layers the moves.
#pragma once

#include "core/geometry/CoordinateProcess.h"
#include "core/geometry/Point3Du.h"
#include "dsp/math/model_3d/M3DMath.h"
#include "outside/matrix/Vector03Meg.h"

class CAnaDataqv;
class CDialog;
class CDlgRotateTranslateAI;
class CDlgRotateTranslateFI;
class CDlgRotateTranslateNet;
class CDlgRotateTranslateSI;
class CFaceVolumSourceCoherenceImageqv;
class CFaceVolumSourceImageqv;
class CFiducialqv;
class CMDTrialqv;
class CMEGDataqv;
class CVolumSourcCoherencImagqv;
class CVolumSourcImagqv;
class CWnd;

class CMultiModalUtility : public CCoordinateProcessqv {
 public:
  CMultiModalUtility();
  ~CMultiModalUtility() = default;

  int roundOff = 0;  // round every resampled position to whole mm
  CM3DMathqv mriManual;
  CM3DMathqv mriHeadCnt;
  int mriRaw = 0;
  CM3DMathqv megManual;
  CM3DMathqv megHeadCnt;
  int megRaw = 0;
  CM3DMathqv samManual;
  CM3DMathqv samHeadCnt;
  int samRaw = 0;
  CM3DMathqv netManual;
  CM3DMathqv netHeadCnt;
  int netRaw = 0;
};

// Head-frame matrices, all in CTF axes.
class CMultiModalUtility00Basic : public CMultiModalUtility {
 public:
  // Variant A: the frame as three turns (about z by -phi, about y by theta - pi/2, about x by
  // psi) after the translation by minus the ear midpoint; translation holds only the shift,
  // rotation only the turns, combined both (shift first).
  static int getHeadCntMtrxA4Fid_ctf02(const CPoint3Du& nasion, const CPoint3Du& left, const CPoint3Du& right,
                                       MATRIX4X4d* translation, MATRIX4X4d* rotation, MATRIX4X4d* combined);
  static int getHeadCntMtrxA4Fid_ctf01(const CPoint3Du* nasion, const CPoint3Du* left, const CPoint3Du* right,
                                       MATRIX4X4d* translation, MATRIX4X4d* rotation, MATRIX4X4d* combined);
  // Variant B: rotation's columns are the head axes; combined has the same 3x3 block and the
  // ear midpoint as its translation column (translation: identity with that column), so that
  // the inverse of combined maps data coordinates into the head frame.
  static int getHeadCntMtrxB4Fid_ctf01(const CPoint3Du& nasion, const CPoint3Du& left, const CPoint3Du& right,
                                       MATRIX4X4d* translation, MATRIX4X4d* rotation, MATRIX4X4d* combined);
  static int getHeadCntMtrxB4Fid_ctf02(const Fid3Points& fids, MATRIX4X4d* translation, MATRIX4X4d* rotation,
                                       MATRIX4X4d* combined);
  // The transform by variant B from nasion, left and right ear of the set (display axes).
  static int getHeadCntMtrxC4Fid_Xmm(CFiducialqv& fids, CM3DMathqv& out);
  // 1 when nasion, left and right ear are in use and not collinear, so that a head frame exists.
  static bool hasHeadFrame(CFiducialqv& fids);
};

// Head centre and read-out.
class CMultiModalUtility00FidCnt : public CMultiModalUtility00Basic {
 public:
  static int getHeadCntPt4Fid_Dqv(CFiducialqv* fids, double& x, double& y, double& z);
  static int getHeadCntPt4Fid_ctf01(const Fid3Points& fids, CPoint3Du& centre);
  // translation: the negated ear midpoint (display axes); rotation: the frame's angles in
  // radians, display order.
  static int getTranRotat2HeadCnt4Fids_Dqv(CFiducialqv* fids, double translation[3], double rotation[3]);

 protected:
  // The read-out in mm and degrees; 0 (outputs unchanged) for a null set.
  static int readOut(CFiducialqv* fids, double& tx, double& ty, double& tz, double& rx, double& ry, double& rz);
  // Variant A from nasion, left and right ear of the set into out; 0 for a null set.
  static int makeHeadCntMtrxA(CFiducialqv* fids, CM3DMathqv* out);
};

class CMultiModalUtility01Mri01 : public CMultiModalUtility00FidCnt {
 public:
  int getMriTranRotat4HdCnt(CAnaDataqv* volume, double& tx, double& ty, double& tz, double& rx, double& ry,
                            double& rz);
  int makeMriHeadCntMtrx4Fids(CAnaDataqv* volume, CM3DMathqv* out);
};

// Moves of anatomical volumes (resampling into the head frame or by a typed transform).
class CMultiModalUtility01Mri02 : public CMultiModalUtility01Mri01 {
 public:
  int mriTranRotatFidImg2HdCnt(CAnaDataqv* volume);
  int mriTranRotatFidImg2TRxyz(CAnaDataqv* volume, double tx, double ty, double tz, double rx, double ry,
                               double rz);
};

class CMultiModalUtility02Meg01 : public CMultiModalUtility01Mri02 {
 public:
  int getMegTranRotat4HdCnt(CMEGDataqv* data, double& tx, double& ty, double& tz, double& rx, double& ry,
                            double& rz);
  // Fills the MEG manual transform.
  int makeMegHeadCntMtrx4Fids(CMEGDataqv* data);
};

// Moves of the MEG coils of every trial together with the working MEG fiducials.
class CMultiModalUtility02Meg02 : public CMultiModalUtility02Meg01 {
 public:
  // Into the head frame of the working fiducials; 0 for a null dataset or set, or when the set
  // has no head frame (with a message).
  int _meg00TranRotatFidSns2HdCnt(CMEGDataqv* data);
  // By translation (sensor units, display axes) then rotation (degrees about display axes).
  int _meg00TranRotatFidSns2TRxyz(CMEGDataqv* data, double tx, double ty, double tz, double rx, double ry,
                                  double rz);

 private:
  int _meg01TransFidSns2Txyz(CMEGDataqv* data, double tx, double ty, double tz);
  int _megqv02RotatFidSnsTrlCHL(CMDTrialqv* trial, double, double, double);
  int _megqv02TranFidSnsTrlCHL(CMDTrialqv* trial, double tx, double ty, double tz);
};

class CMultiModalUtility03Src01 : public CMultiModalUtility02Meg02 {
 public:
  int getSamTranRotat4HdCnt(CVolumSourcImagqv* image, double& tx, double& ty, double& tz, double& rx, double& ry,
                            double& rz);
  int makeSamHeadCntMtrx4Fids(CVolumSourcImagqv* image, CM3DMathqv* out);
};

// Moves of source images.
class CMultiModalUtility03Src02 : public CMultiModalUtility03Src01 {
 public:
  int samTranRotatFidImg2HdCnt(CVolumSourcImagqv* image);
  int samTranRotatFidImg2TRxyz(CVolumSourcImagqv* image, double tx, double ty, double tz, double rx, double ry,
                               double rz);
};

class CMultiModalUtility04NeuronetGtSw01 : public CMultiModalUtility03Src02 {
 public:
  int getNeuronetTranRotat4HdCnt(CVolumSourcCoherencImagqv* image, double& tx, double& ty, double& tz, double& rx,
                                 double& ry, double& rz);
  int makeNetHeadCntMtrx4Fids(CVolumSourcCoherencImagqv* image, CM3DMathqv* out);
};

// Moves of network images.
class CMultiModalUtility04NeuronetGtSw02 : public CMultiModalUtility04NeuronetGtSw01 {
 public:
  int netTranRotatFidImg2HdCnt(CVolumSourcCoherencImagqv* image);
  int netTranRotatFidImg2TRxyz(CVolumSourcCoherencImagqv* image, double tx, double ty, double tz, double rx,
                               double ry, double rz);
};

class CMultiModalUtility06All : public CMultiModalUtility04NeuronetGtSw02 {
 protected:
  int transRotateMeg2Mri() { return 0; }
};

// The utility with its four coordinate dialogs: each is made modeless on first use and kept,
// handed the object, the utility, the window and the redraw callback on every call, refreshed,
// shown and raised. The utility destroys its dialogs before itself.
class CMultiModalUtilityqv : public CMultiModalUtility06All {
 public:
  CMultiModalUtilityqv() = default;
  ~CMultiModalUtilityqv();
  CMultiModalUtilityqv(const CMultiModalUtilityqv&) = delete;
  CMultiModalUtilityqv& operator=(const CMultiModalUtilityqv&) = delete;

  int showDlgRotateTranslateAI(CAnaDataqv* volume, CWnd* wnd, int (*redraw)(bool));
  int showDlgRotateTranslateFI(CMEGDataqv* data, CWnd* wnd, int (*redraw)(bool));
  int showDlgRotateTranslateSI(CFaceVolumSourceImageqv* face, CWnd* wnd, int (*redraw)(bool));
  int showDlgRotateTranslateNet(CFaceVolumSourceCoherenceImageqv* face, CWnd* wnd, int (*redraw)(bool));

  // Owned; null until first use. Kept as dialogs so that the utility can destroy them.
  CDialog* dlgFI = nullptr;   // CDlgRotateTranslateFI
  CDialog* dlgAI = nullptr;   // CDlgRotateTranslateAI
  CDialog* dlgSI = nullptr;   // CDlgRotateTranslateSI
  CDialog* dlgNet = nullptr;  // CDlgRotateTranslateNet
};
