// CDlgVolumScanTrialLists: the layout of the channel-by-channel front ends on top of the
// time-domain controls: the windows, the region, "Real-time"/"Accumulation" with "Source Slice"
// and "Voxels", and the frame's trial and trigger lists; 1172 and 1173 are the members' own
// controls, not the slice edits. Each member adds its own controls in exchangeMember, which
// runs while change messages are ignored.
#pragma once

#include "source/volumetric_localize_frame/DlgVolumScanTimeFrame.h"

class CDlgVolumScanTrialLists : public CDlgVolumScanTimeFrame {
 public:
  explicit CDlgVolumScanTrialLists(UINT templateId, CWnd* parent = nullptr);
  ~CDlgVolumScanTrialLists() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) final;
  // The member's own controls.
  virtual void exchangeMember(CDataExchange*) {}
  BOOL OnInitDialog() override;

  afx_msg void OnNoAction();
  DECLARE_MESSAGE_MAP()
};
