// CMEGDataqv: the complete dataset class, with the selection points that all datasets share.
#pragma once

#include "dataset/megdata/MEGData9FileRecord.h"

class CMEGDataqv : public CMEGData9FileRecord {
 public:
  CMEGDataqv() = default;
  ~CMEGDataqv() override;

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
