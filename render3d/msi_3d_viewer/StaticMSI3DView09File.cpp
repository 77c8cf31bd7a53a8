// The MSI 3D view's archive layer: not written yet.
#include "render3d/msi_3d_viewer/StaticMSI3DView09File.h"

int CStaticMSI3DView09File::serializeStaticMsi3Dview(CArchive&) { return 0; }

int CStaticMSI3DView09File::serialize20130327(CArchive&) { return 0; }

int CStaticMSI3DView09File::serialize20170605(CArchive&) { return 0; }
