// Moves of the MEG coils of every trial together with the dataset's working MEG fiducials.
#include "render3d/multi_modal_integration/MultiModalUtility.h"

#include "afx/MessageBox.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <functional>

namespace {

// Calls f on every coil of every MEG sensor of every trial; missing pieces are skipped.
void forEachCoil(CMEGDataqv& data, const std::function<void(CBscMagSnsqv&)>& f) {
  // Null trials, channel arrays, channels, sensors and coils are passed over, so a dataset with
  // gaps still has its remaining coils visited.
  for (int t = 0; t < data.getTotalTrial(); ++t) {
    CMDTrialqv* trial = data.getTrialqv(t);
    if (!trial) continue;
    CMDChannelqv** channels = trial->getAllChannelPt();
    if (!channels) continue;
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMEGSensorqv* sensor = channels[c] ? channels[c]->getMEGSensorqv() : nullptr;
      if (!sensor) continue;
      for (int k = 0; k < sensor->getTotalCoils(); ++k)
        if (CBscMagSnsqv* coil = sensor->getCoil(k)) f(*coil);
    }
  }
}

// Maps every coil (position by place, orientation by turn) and every fiducial in use
// (position by place, direction by turn), then derives the coils' and points' direction data.
template <class Place, class Turn>
void moveAll(CMEGDataqv& data, CFiducialqv& fids, Place place, Turn turn) {
  // Source and destination are the same array, so place and turn must work in place. Positions
  // take the full transform, but orientations only the rotation, because a direction has no
  // location to shift.
  forEachCoil(data, [&](CBscMagSnsqv& coil) {
    place(coil.getPosP4(), coil.getPosP4());
    turn(coil.getOriP4(), coil.getOriP4());
    // Has to follow the turn, since it derives its data from the new orientation.
    coil.orient2DirXYZW_VctXYRD();
  });
  for (CFiduciaryPtqv& p : fids.fidPt) {
    // Points not in use are left exactly as they were.
    if (!p.isSet) continue;
    place(p.posXYZ, p.posXYZ);
    turn(p.dirXYZ, p.dirXYZ);
  }
  fids.setFidVctXYRD4DirXYZ();
}

}  // namespace

// Builds the head frame from the working fiducials, then expresses all coils and the fiducials
// themselves in it. Returns 1 after a move and 0 when it stops early.
int CMultiModalUtility02Meg02::_meg00TranRotatFidSns2HdCnt(CMEGDataqv* data) {
  if (!data) return 0;
  // Runs before the fiducials are used, so the frame is built from the coordinates the reset
  // leaves. A later return of 0 does not undo it.
  if (megRaw) data->resetSnsFidCoordinate2work(-1, true);
  CFiducialqv* fids = data->getFidWorkMeg();
  if (!fids) return 0;
  // Nasion and both ears must be in use and span a plane, or there is no head frame.
  if (fids->getTotalFiduciaryPts(true) < 3 || !hasHeadFrame(*fids)) {
    AfxMessageBox("Please set the fiducial points first!", MB_OK);
    return 0;
  }
  // The frame must be complete before moveAll starts, because moveAll overwrites the fiducials it
  // is built from.
  getHeadCntMtrxC4Fid_Xmm(*fids, megHeadCnt);
  // The inverse is used because the frame matrix holds the head axes and the ear midpoint in data
  // coordinates. Its inverse takes data to head coordinates, so the ear midpoint goes to the
  // origin.
  moveAll(
      *data, *fids, [this](double* p, double* o) { megHeadCnt.doInverseTransRotat_DQv(p, o); },
      [this](double* p, double* o) { megHeadCnt.doInverseRotat_DQv(p, o); });
  // In raw mode the records restart at zero here, whereas a typed move stores its own values in
  // them.
  if (megRaw) {
    data->translationRecord.setSphere(0, 0, 0, 1);
    data->rotationRecord.setSphere(0, 0, 0, 1);
  }
  return 1;
}

int CMultiModalUtility02Meg02::_meg00TranRotatFidSns2TRxyz(CMEGDataqv* data, double tx, double ty, double tz,
                                                           double rx, double ry, double rz) {
  if (!data) return 0;
  if (megRaw) data->resetSnsFidCoordinate2work(-1, true);
  // Set before the questions below, so megManual holds the typed values even when the user
  // declines and nothing is moved.
  megManual.setTransRotatDeg_DQv06(tx, ty, tz, rx, ry, rz);
  CFiducialqv* fids = data->getFidWorkMeg();
  if (!fids) return 0;
  // The question appears only with fewer than three points in use; any answer but yes ends the
  // call before a coil moves.
  if (fids->getTotalFiduciaryPts(true) < 3 &&
      AfxMessageBox("The Sensor fiducial points has not been setup, Continue?!", MB_YESNO) != IDYES)
    return 0;
  // If the user goes on without trials, moveAll finds no coils and moves just the fiducials.
  if (data->getTotalTrial() <= 0 && AfxMessageBox("Trial number <= 0?!, Continue?!", MB_YESNO) != IDYES) return 0;
  moveAll(
      *data, *fids, [this](double* p, double* o) { megManual.doTransRotat_DQv(p, o); },
      [this](double* p, double* o) { megManual.doRotat_DQv(p, o); });
  if (megRaw) {
    data->translationRecord.setSphere(tx, ty, tz, 1);
    data->rotationRecord.setSphere(rx, ry, rz, 1);
  }
  return 1;
}

// Pure shift: fiducials first, then the trials in order. A result of 0 does not mean nothing
// moved, since the fiducials and earlier trials are already shifted when a trial without channels
// ends the loop.
int CMultiModalUtility02Meg02::_meg01TransFidSns2Txyz(CMEGDataqv* data, double tx, double ty, double tz) {
  if (!data) return 0;
  if (megRaw) data->resetSnsFidCoordinate2work(-1, true);
  CFiducialqv* fids = data->getFidWorkMeg();
  if (!fids) return 0;
  const int used = fids->getTotalFiduciaryPts(true);
  for (int i = 0; i < used && i < CFiducial::kPoints; ++i) fids->fidPt[i].shiftFidPtPosition(tx, ty, tz);
  if (data->getTotalTrial() <= 0) return 0;
  for (int t = 0; t < data->getTotalTrial(); ++t) {
    CMDTrialqv* trial = data->getTrialqv(t);
    if (!trial || trial->getTotalChannel() <= 0 || !trial->getAllChannelPt()) return 0;
    shiftTrialCoils(trial, tx, ty, tz);
  }
  return 1;
}

int CMultiModalUtility02Meg02::_megqv02RotatFidSnsTrlCHL(CMDTrialqv* trial, double, double, double) {
  return trial && trial->getTrialHeadLocat()->getCurntFiducailPts() ? 1 : 0;
}

int CMultiModalUtility02Meg02::_megqv02TranFidSnsTrlCHL(CMDTrialqv* trial, double tx, double ty, double tz) {
  if (!trial) return 0;
  CFiducialqv* fids = trial->getTrialHeadLocat()->getCurntFiducailPts();
  if (!fids) return 0;
  // Comes before the channel check, so the trial's own head points are shifted even when the
  // result is 0 for lack of channels.
  fids->addXYZ2FidPts(tx, ty, tz);
  if (trial->getTotalChannel() <= 0 || !trial->getAllChannelPt()) return 0;
  shiftTrialCoils(trial, tx, ty, tz);
  return 1;
}

// The trial and its channel array must not be null; both callers check this first. Orientations
// stay as they are, because a shift does not turn them. A coil at (10, 20, 30) shifted by (1, -2,
// 0) ends at (11, 18, 30).
void CMultiModalUtility02Meg02::shiftTrialCoils(CMDTrialqv* trial, double tx, double ty, double tz) {
  CMDChannelqv** channels = trial->getAllChannelPt();
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMEGSensorqv* sensor = channels[c] ? channels[c]->getMEGSensorqv() : nullptr;
    if (!sensor) continue;
    for (int k = 0; k < sensor->getTotalCoils(); ++k) {
      CBscMagSnsqv* coil = sensor->getCoil(k);
      if (!coil) continue;
      double* p = coil->getPosP4();
      p[0] += tx;
      p[1] += ty;
      p[2] += tz;
    }
  }
}
