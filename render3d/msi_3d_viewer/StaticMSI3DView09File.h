// The archive layer of the MSI 3D view control, CStaticMSI3DView09File: the view's display
// state as the "StaticMSI3DVIEW" record. Not written yet: storing and loading both answer 0.
#pragma once

#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"

class CArchive;

class CStaticMSI3DView09File : public CStaticMSI3DView08NeuronetVw {
 public:
  // Stores or loads the record; 1 on success.
  int serializeStaticMsi3Dview(CArchive& ar);

 private:
  int serialize20130327(CArchive& ar);
  int serialize20170605(CArchive& ar);
};
