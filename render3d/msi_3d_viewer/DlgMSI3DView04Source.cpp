// The MSI 3D viewer window's source-image, network and integration commands.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afxui/MessageMap.h"

BEGIN_MESSAGE_MAP(CDlgMSI3DView04SrcImg, CDlgMSI3DView03MRI)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMSI3DView06Neuronet, CDlgMSI3DView04SrcImg)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMSI3DView06VirtWavNet, CDlgMSI3DView06Neuronet)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMSI3DView07Integration, CDlgMSI3DView06VirtWavNet)
END_MESSAGE_MAP()
