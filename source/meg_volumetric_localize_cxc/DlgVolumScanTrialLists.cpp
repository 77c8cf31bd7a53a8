// The layout of the channel-by-channel front ends on the time-domain controls.
#include "source/meg_volumetric_localize_cxc/DlgVolumScanTrialLists.h"

#include "afxui/DataExchange.h"

CDlgVolumScanTrialLists::CDlgVolumScanTrialLists(UINT templateId, CWnd* parent)
    : CDlgVolumScanTimeFrame(templateId, parent) {}

CDlgVolumScanTrialLists::~CDlgVolumScanTrialLists() { cancelScan(); }

BEGIN_MESSAGE_MAP(CDlgVolumScanTrialLists, CDlgVolumScanTimeFrame)
  // The time-domain slice edits 1172 and 1173 are other controls in these members.
  ON_EN_CHANGE(1172, &CDlgVolumScanTrialLists::OnNoAction)
  ON_EN_CHANGE(1173, &CDlgVolumScanTrialLists::OnNoAction)
END_MESSAGE_MAP()

void CDlgVolumScanTrialLists::DoDataExchange(CDataExchange* pDX) {
  ShowingScope showing(*this, pDX);
  CDlgVolumScanFrame::DoDataExchange(pDX);
  exchangeTrialLists(pDX);
  exchangeWindows(pDX);
  exchangeRegion(pDX);
  DDX_Radio(pDX, 1160, m_slices.algorithm);
  DDX_Text(pDX, 1165, m_slices.sourceSlice);
  DDX_Text(pDX, 1169, m_slices.voxels);
  DDX_Check(pDX, 1167, m_bReferenceSensor);
  exchangeMember(pDX);
}

BOOL CDlgVolumScanTrialLists::OnInitDialog() {
  CDlgVolumScanTimeFrame::OnInitDialog();
  // The time-domain layer switched its slice edits; here 1172 and 1173 are other controls.
  enableControl(1172, true);
  enableControl(1173, true);
  enableControl(m_scanIds.stop, false);
  return TRUE;
}

void CDlgVolumScanTrialLists::OnNoAction() {}
