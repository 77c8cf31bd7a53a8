// The workspace's network, integration and viewer commands.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/MessageMap.h"

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan06Netwk, CDlgMEGSourceScan04Src)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMEGSourceScan06Swnt, CDlgMEGSourceScan06Netwk)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMEGSourceScan07Integrat, CDlgMEGSourceScan06Swnt)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CDlgMEGSourceScan08Show, CDlgMEGSourceScan07Integrat)
END_MESSAGE_MAP()

std::vector<afxui::MenuItem> megsrcscn::networkLayerMenu(std::string_view) { return {}; }
