// The archive layer of the MSI 3D view control, CStaticMSI3DView09File: the view's display
// state as the "StaticMSI3DVIEW" record, nesting the surface renderers' record, the
// segmentation tool's and the volumetric network renderer's.
#pragma once

#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"

class CArchive;

class CStaticMSI3DView09File : public CStaticMSI3DView08NeuronetVw {
 public:
  static constexpr INT32 kVersion = 20170605;
  static constexpr INT32 kVersionOld = 20130327;

  // Stores version 20170605 or loads 20130327 and 20170605; 1 on success. A load reads the
  // whole record before the view changes: a wrong tag ("Static MSI3DVIEW File format error"),
  // another version (no message), a refused nested record or a presence flag other than 0 and
  // 1 (the message), or a cut record (CArchiveException) leave the view as it was. Ownership of
  // the segmentation tool is the view's own: a tool the view holds stays the one it holds (its
  // content replaced), a tool it builds for the record is owned, and the stored switch is
  // read without effect.
  int serializeStaticMsi3Dview(CArchive& ar);

 private:
  int serialize20130327(CArchive& ar);
  int serialize20170605(CArchive& ar);
};
