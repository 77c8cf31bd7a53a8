// CMEGDataqv: the complete dataset class, with the selection points that all datasets share.
#pragma once

#include "dataset/megdata/MEGData9FileRecord.h"

class CPtrArray;

class CMEGDataqv : public CMEGData9FileRecord {
 public:
  CMEGDataqv() = default;
  ~CMEGDataqv() override;

  // Copies the record information, the trigger and recorded-trigger markers, the head
  // localisation and both EEG fiducial sets of other; when both datasets have their first trial
  // loaded, this first trial also takes the other's trial information. 0 for a null other.
  int copyMegInfo(const CMEGDataqv* other);
  // Gives sensor i of the array (CMEGSensorqv*) to channel i of every trial that can be opened;
  // a null entry is reported and skipped. 1.
  int setRecordGeom2Trials(CPtrArray* sensors);

  // The selection points shared by every dataset of the process. All return 1.
  static int getMsiSelect3DPtrs(double*& x, double*& y, double*& z);
  static int getMsiSelect3DPts2Me(double& x, double& y, double& z);
  static int setMsiSelect3DPts2Me(double x, double y, double z);
  static int getSeegProbContact2Me(double& x, double& y, double& z);
  static int setSeegProbContact2Me(double x, double y, double z);

  // The 3D point selected in the source-imaging views.
  static double m_dMsiSelectX;
  static double m_dMsiSelectY;
  static double m_dMsiSelectZ;
  // The selected SEEG probe contact.
  static double m_dSelectSeegProbeContactX;
  static double m_dSelectSeegProbeContactY;
  static double m_dSelectSeegProbeContactZ;
  static int m_nSelectSeegProbeID;
  static int m_nSelectSeegProbeContactID;
};
