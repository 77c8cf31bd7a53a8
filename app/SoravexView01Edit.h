// The edit layer of the view: marking commands that open the editing facade's mark lists and
// set the mouse's work mode, good and bad trials and channels, hidden channels and cut
// selections.
#pragma once

#include "app/SoravexView00Basic.h"

class CMEGDataEditFace;

class CSoravexView01Edit : public CSoravexView00Basic {
  DECLARE_DYNAMIC(CSoravexView01Edit)
 public:
  ~CSoravexView01Edit() override;

 protected:
  CSoravexView01Edit();
  // With a dataset in the list and a current dataset: the mark-line type, the work mode (-1
  // leaves it) and the mark list of that store; false when nothing was opened.
  bool openMarks(int markLineType, int workMode, int (CMEGDataEditFace::*show)(CArrayMEDataSetqv*, CWnd*));
  // Binds the document's callbacks and gives the editing facade its go-to-sample callback.
  void handEditFaceCallbacks();

  afx_msg void onTriggerMark();
  afx_msg void onVisualSelectMark();
  afx_msg void onSegmentMark();
  afx_msg void onTrialClassifyMark();
  afx_msg void onThresholdMarks();
  afx_msg void onPatternTemplateMarks();
  afx_msg void onSelectCutMarks();
  void openDetection(bool pattern);
  afx_msg void onThresholdDetectSettings();
  afx_msg void onPatternTemplateMatchSettings();
  afx_msg void onGoodTrial();
  afx_msg void onGoodChannel();
  afx_msg void onHideChannel();
  afx_msg void onHideBadChannels();
  afx_msg void onUpdateHideBadChannels(CCmdUI* ui);
  afx_msg void onGoodChannelRedraw();
  afx_msg void onAddSelectToCut();
  afx_msg void onSelectCutSettings();
  afx_msg void onUpdateSelectCutSettings(CCmdUI* ui);
  afx_msg void onSeegProbe();
  afx_msg void onUpdateSeegProbe(CCmdUI* ui);
  afx_msg void onMeasureAutoRecord();
  afx_msg void onMeasureChannelValue();
  DECLARE_MESSAGE_MAP()
};
