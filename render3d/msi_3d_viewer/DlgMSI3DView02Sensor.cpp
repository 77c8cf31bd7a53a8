// The MSI 3D viewer window's electrode, sensor and structural-image commands.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afxui/MessageMap.h"

BEGIN_MESSAGE_MAP(CDlgMSI3DView02EEG, CDlgMSI3DView01Basic)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMSI3DView02MEG, CDlgMSI3DView02EEG)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMSI3DView03MRI, CDlgMSI3DView02MEG)
END_MESSAGE_MAP()
