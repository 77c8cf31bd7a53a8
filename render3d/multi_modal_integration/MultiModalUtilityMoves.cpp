// The image moves of the utility: fit centre puts an image into the head frame of its own
// fiducials, translate and turn applies what the user typed. Both resample (ImageResample.h).
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/multi_modal_integration/ImageResample.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace {

// The head-centre transform of a set; 0 for a null set, and with a message when nasion and
// ears are not all in use or lie on one line (no head frame: the move would be undefined).
int headFrame(CFiducialqv* set, CM3DMathqv& out) {
  if (!set) return 0;
  if (!CMultiModalUtility00Basic::hasHeadFrame(*set)) {
    AfxMessageBox(_T("Please set the fiducial points first!"), MB_OK);
    return 0;
  }
  return CMultiModalUtility00Basic::getHeadCntMtrxC4Fid_Xmm(*set, out);
}

}  // namespace

int CMultiModalUtility01Mri02::mriTranRotatFidImg2HdCnt(CAnaDataqv* volume) {
  if (!volume) return 0;
  if (mriRaw) volume->resetDataFidCoordinate2work(true, true);
  if (!headFrame(volume->getFiducialPtsMm(), mriHeadCnt)) return 0;
  return coreg::moveVolume(volume, coreg::inverseTransRotatMap(mriHeadCnt), roundOff != 0);
}

int CMultiModalUtility01Mri02::mriTranRotatFidImg2TRxyz(CAnaDataqv* volume, double tx, double ty, double tz,
                                                        double rx, double ry, double rz) {
  if (!volume) return 0;
  if (mriRaw) volume->resetDataFidCoordinate2work(true, true);
  return coreg::moveVolumeTRxyz(volume, mriManual, tx, ty, tz, rx, ry, rz, roundOff != 0);
}

int CMultiModalUtility03Src02::samTranRotatFidImg2HdCnt(CVolumSourcImagqv* image) {
  if (!image) return 0;
  if (samRaw) image->resetSamPosFid2MegPosFid();
  if (!headFrame(image->getFiducialSamWk(), samHeadCnt)) return 0;
  return coreg::moveSource(image, coreg::inverseTransRotatMap(samHeadCnt), roundOff != 0);
}

int CMultiModalUtility03Src02::samTranRotatFidImg2TRxyz(CVolumSourcImagqv* image, double tx, double ty, double tz,
                                                        double rx, double ry, double rz) {
  if (!image) return 0;
  if (samRaw) image->resetSamPosFid2MegPosFid();
  return coreg::moveSourceTRxyz(image, samManual, tx, ty, tz, rx, ry, rz, roundOff != 0);
}

int CMultiModalUtility04NeuronetGtSw02::netTranRotatFidImg2HdCnt(CVolumSourcCoherencImagqv* image) {
  if (!image) return 0;
  if (netRaw) image->resetSamPosFid2MegPosFid();
  if (!headFrame(image->getFiducialSamWk(), netHeadCnt)) return 0;
  return coreg::moveNetwork(image, coreg::inverseTransRotatMap(netHeadCnt), roundOff != 0);
}

int CMultiModalUtility04NeuronetGtSw02::netTranRotatFidImg2TRxyz(CVolumSourcCoherencImagqv* image, double tx,
                                                                 double ty, double tz, double rx, double ry,
                                                                 double rz) {
  if (!image) return 0;
  if (netRaw) image->resetSamPosFid2MegPosFid();
  return coreg::moveNetworkTRxyz(image, netManual, tx, ty, tz, rx, ry, rz, roundOff != 0);
}
