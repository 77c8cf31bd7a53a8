/*
 * Supplies the constructor of the utility base and constant results for the head-frame builders,
 * the read-outs and the MEG move steps defined here. The integer methods return 0 and hasHeadFrame
 * returns false. None of them reads its arguments, writes through them or changes a member, so a
 * caller's matrices, angles and offsets keep the values they had before the call. Callers
 * therefore have to initialise their outputs and look at the result before using them.
 */
#include "render3d/multi_modal_integration/MultiModalUtility.h"

// The members take their initial values from the class definition: roundOff and the four raw
// switches start at 0.
CMultiModalUtility::CMultiModalUtility() = default;

// The three matrix pointers are not dereferenced, so null may be passed for any of them.
int CMultiModalUtility00Basic::getHeadCntMtrxA4Fid_ctf02(const CPoint3Du&, const CPoint3Du&, const CPoint3Du&,
                                                         MATRIX4X4d*, MATRIX4X4d*, MATRIX4X4d*) { return 0; }
int CMultiModalUtility00Basic::getHeadCntMtrxA4Fid_ctf01(const CPoint3Du*, const CPoint3Du*, const CPoint3Du*,
                                                         MATRIX4X4d*, MATRIX4X4d*, MATRIX4X4d*) { return 0; }
int CMultiModalUtility00Basic::getHeadCntMtrxB4Fid_ctf01(const CPoint3Du&, const CPoint3Du&, const CPoint3Du&,
                                                         MATRIX4X4d*, MATRIX4X4d*, MATRIX4X4d*) { return 0; }
int CMultiModalUtility00Basic::getHeadCntMtrxB4Fid_ctf02(const Fid3Points&, MATRIX4X4d*, MATRIX4X4d*, MATRIX4X4d*) {
  return 0;
}
int CMultiModalUtility00Basic::getHeadCntMtrxC4Fid_Xmm(CFiducialqv&, CM3DMathqv&) { return 0; }
// A false result sends _meg00TranRotatFidSns2HdCnt in the MEG layer into its message branch, which
// returns 0 before any frame is built or any coil is moved.
bool CMultiModalUtility00Basic::hasHeadFrame(CFiducialqv&) { return false; }
// The centre comes back through references, so x, y and z hold whatever the caller put there; the
// 0 returned is the only signal.
int CMultiModalUtility00FidCnt::getHeadCntPt4Fid_Dqv(CFiducialqv*, double&, double&, double&) { return 0; }
int CMultiModalUtility00FidCnt::getHeadCntPt4Fid_ctf01(const Fid3Points&, CPoint3Du&) { return 0; }
int CMultiModalUtility00FidCnt::getTranRotat2HeadCnt4Fids_Dqv(CFiducialqv*, double[3], double[3]) { return 0; }
int CMultiModalUtility00FidCnt::readOut(CFiducialqv*, double&, double&, double&, double&, double&, double&) {
  return 0;
}
int CMultiModalUtility00FidCnt::makeHeadCntMtrxA(CFiducialqv*, CM3DMathqv*) { return 0; }
int CMultiModalUtility01Mri01::getMriTranRotat4HdCnt(CAnaDataqv*, double&, double&, double&, double&, double&,
                                                     double&) { return 0; }
int CMultiModalUtility01Mri01::makeMriHeadCntMtrx4Fids(CAnaDataqv*, CM3DMathqv*) { return 0; }
int CMultiModalUtility02Meg01::getMegTranRotat4HdCnt(CMEGDataqv*, double&, double&, double&, double&, double&,
                                                     double&) { return 0; }
int CMultiModalUtility02Meg01::makeMegHeadCntMtrx4Fids(CMEGDataqv*) { return 0; }
int CMultiModalUtility03Src01::getSamTranRotat4HdCnt(CVolumSourcImagqv*, double&, double&, double&, double&,
                                                     double&, double&) { return 0; }
int CMultiModalUtility03Src01::makeSamHeadCntMtrx4Fids(CVolumSourcImagqv*, CM3DMathqv*) { return 0; }
int CMultiModalUtility04NeuronetGtSw01::getNeuronetTranRotat4HdCnt(CVolumSourcCoherencImagqv*, double&, double&,
                                                                   double&, double&, double&, double&) { return 0; }
int CMultiModalUtility04NeuronetGtSw01::makeNetHeadCntMtrx4Fids(CVolumSourcCoherencImagqv*, CM3DMathqv*) { return 0; }
int CMultiModalUtility02Meg02::_meg00TranRotatFidSns2HdCnt(CMEGDataqv*) { return 0; }
int CMultiModalUtility02Meg02::_meg00TranRotatFidSns2TRxyz(CMEGDataqv*, double, double, double, double, double,
                                                           double) { return 0; }
int CMultiModalUtility02Meg02::_meg01TransFidSns2Txyz(CMEGDataqv*, double, double, double) { return 0; }
int CMultiModalUtility02Meg02::_megqv02RotatFidSnsTrlCHL(CMDTrialqv*, double, double, double) { return 0; }
int CMultiModalUtility02Meg02::_megqv02TranFidSnsTrlCHL(CMDTrialqv*, double, double, double) { return 0; }
