// The workspace's electrode, sensor and structural-image commands.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/MessageMap.h"

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan02EEG, CDlgMEGSourceScan01)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMEGSourceScan02MEG, CDlgMEGSourceScan02EEG)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMEGSourceScan03MRI, CDlgMEGSourceScan02MEG)
END_MESSAGE_MAP()

std::vector<afxui::MenuItem> megsrcscn::sensorLayerMenu(std::string_view) { return {}; }
