// The workspace's import and export commands.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/MessageMap.h"

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan09File, CDlgMEGSourceScan08Show)
END_MESSAGE_MAP()

std::vector<afxui::MenuItem> megsrcscn::fileLayerMenu(std::string_view) { return {}; }
