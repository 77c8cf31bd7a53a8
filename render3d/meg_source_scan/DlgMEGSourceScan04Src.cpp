// The workspace's source-image commands and time-slice playback.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/MessageMap.h"

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan04Src, CDlgMEGSourceScan03MRI)
END_MESSAGE_MAP()

std::vector<afxui::MenuItem> megsrcscn::sourceLayerMenu(std::string_view) { return {}; }
