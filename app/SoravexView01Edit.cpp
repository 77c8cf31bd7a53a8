// The view's edit commands: marks, good and bad trials and channels, cut selections.
#include "app/SoravexView01Edit.h"

#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/pattern_detect/FaceWavePatternDetect.h"
#include "app/DlgMEGDataImporter.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

// Carries out the edit commands on marks, on good and shown trials and channels, and on cut
// segments. The mark commands share openMarks, which sets the dataset's mark line type and perhaps
// the document's mouse work mode, opens a list window of the editing facade and hands that facade
// the go-to-sample callback. The commands that change flags or segments write to the dataset or
// trial first and then call invalidateData, because the cached waveforms no longer match. Commands
// 359 and 289 belong to the document and are sent to it by number.
IMPLEMENT_DYNAMIC(CSoravexView01Edit, CSoravexView00Basic)

BEGIN_MESSAGE_MAP(CSoravexView01Edit, CSoravexView00Basic)
  ON_COMMAND(287, &CSoravexView01Edit::onTriggerMark)
  ON_COMMAND(161, &CSoravexView01Edit::onVisualSelectMark)
  ON_COMMAND(288, &CSoravexView01Edit::onSegmentMark)
  ON_COMMAND(286, &CSoravexView01Edit::onTrialClassifyMark)
  ON_COMMAND(383, &CSoravexView01Edit::onThresholdMarks)
  ON_COMMAND(382, &CSoravexView01Edit::onPatternTemplateMarks)
  ON_COMMAND(381, &CSoravexView01Edit::onSelectCutMarks)
  ON_COMMAND(379, &CSoravexView01Edit::onThresholdDetectSettings)
  ON_COMMAND(380, &CSoravexView01Edit::onPatternTemplateMatchSettings)
  ON_COMMAND(305, &CSoravexView01Edit::onGoodTrial)
  ON_UPDATE_COMMAND_UI(305, &CSoravexView01Edit::onUpdateHasDataset)
  ON_COMMAND(304, &CSoravexView01Edit::onGoodChannel)
  ON_UPDATE_COMMAND_UI(304, &CSoravexView01Edit::onUpdateHasDataset)
  ON_COMMAND(306, &CSoravexView01Edit::onHideChannel)
  ON_UPDATE_COMMAND_UI(306, &CSoravexView01Edit::onUpdateHasDataset)
  ON_COMMAND(307, &CSoravexView01Edit::onHideBadChannels)
  ON_UPDATE_COMMAND_UI(307, &CSoravexView01Edit::onUpdateHideBadChannels)
  ON_COMMAND(303, &CSoravexView01Edit::onGoodChannelRedraw)
  ON_UPDATE_COMMAND_UI(303, &CSoravexView01Edit::onUpdateHasDataset)
  ON_COMMAND(361, &CSoravexView01Edit::onAddSelectToCut)
  ON_UPDATE_COMMAND_UI(361, &CSoravexView01Edit::onUpdateHasDataset)
  ON_COMMAND(360, &CSoravexView01Edit::onSelectCutSettings)
  ON_UPDATE_COMMAND_UI(360, &CSoravexView01Edit::onUpdateSelectCutSettings)
  ON_COMMAND(33048, &CSoravexView01Edit::onSeegProbe)
  ON_UPDATE_COMMAND_UI(33048, &CSoravexView01Edit::onUpdateSeegProbe)
  ON_COMMAND(290, &CSoravexView01Edit::onMeasureAutoRecord)
  ON_COMMAND(33039, &CSoravexView01Edit::onMeasureChannelValue)
END_MESSAGE_MAP()

CSoravexView01Edit::CSoravexView01Edit() = default;
CSoravexView01Edit::~CSoravexView01Edit() = default;

// Without a dataset list or a current dataset it returns false and changes nothing. Otherwise the
// line type and work mode are set before the window opens, and the callback is handed over after
// it.
bool CSoravexView01Edit::openMarks(int markLineType, int workMode,
                                   int (CMEGDataEditFace::*show)(CArrayMEDataSetqv*, CWnd*)) {
  CArrayMEDataSetqv* list = datasetList();
  CMEGDataqv* data = currentData();
  if (!list || !data) return false;
  CSoravexDocqv* doc = GetDocument();
  wave2d::setMarkLineType(data, markLineType);
  // A negative workMode keeps the mouse as it is: onTriggerMark passes 4 and switches it,
  // onThresholdMarks passes -1 and does not.
  if (workMode >= 0) doc->m_nWorkMode = workMode;
  (doc->getDataEditFace()->*show)(list, this);
  handEditFaceCallbacks();
  return true;
}

void CSoravexView01Edit::handEditFaceCallbacks() {
  // The mark lists move the views through this document's go-to-sample callback.
  CSoravexDocqv* doc = GetDocument();
  // Runs before m_cbShowTrialSample is read below; openDetection keeps the same order.
  doc->setDisplayCallbacks();
  doc->getDataEditFace()->setCbfDatasetTrialSample(doc->m_cbShowTrialSample);
}

// The first number is the mark line type, the second the work mode. Types 0 to 3 go with modes 4
// to 7 in step; types 4 to 6 leave the mode alone. A new mark kind needs a type of its own, and
// openDetection and onAddSelectToCut use 4, 5 and 6 as well.
void CSoravexView01Edit::onTriggerMark() { openMarks(0, 4, &CMEGDataEditFace::showDlgAcqTriggers); }
void CSoravexView01Edit::onVisualSelectMark() { openMarks(1, 5, &CMEGDataEditFace::showDlgUserMarkers); }
void CSoravexView01Edit::onSegmentMark() { openMarks(2, 6, &CMEGDataEditFace::showDlgUserSegments); }
void CSoravexView01Edit::onTrialClassifyMark() {
  openMarks(3, 7, &CMEGDataEditFace::showDlgMEGDataTrialClassification);
}
void CSoravexView01Edit::onThresholdMarks() { openMarks(4, -1, &CMEGDataEditFace::showDlgThresholdMk); }
void CSoravexView01Edit::onPatternTemplateMarks() { openMarks(5, -1, &CMEGDataEditFace::showDlgPatternMatchMk); }
void CSoravexView01Edit::onSelectCutMarks() { openMarks(6, -1, &CMEGDataEditFace::showDlgSelect4MoveMk); }

// The detection settings windows: with a dataset in the list they open on the document's
// detection facade with the editing facade and the dataset filter, and jump the views to the
// marks they find through the document's go-to-sample callback.
void CSoravexView01Edit::openDetection(bool pattern) {
  CArrayMEDataSetqv* list = datasetList();
  if (!list || list->getTotalDataset() < 1) return;
  CSoravexDocqv* doc = GetDocument();
  CFaceWavePatternDetectqv* face = doc->getWavePatternDetectFace();
  if (!face) return;
  doc->setDisplayCallbacks();
  CMEGFilterqv* filter = doc->getDataProcFace()->_01checkInitMEGFilter();
  if (pattern)
    face->showDlgPatternTemplateMatch(list, doc->getDataEditFace(), filter, this);
  else
    face->showDlgThresholdDetect(list, doc->getDataEditFace(), filter, this);
  face->setCbfDatasetTrialSample(doc->m_cbShowTrialSample);
  // The same types as onPatternTemplateMarks (5) and onThresholdMarks (4) set, so the view is
  // switched to the kind of mark being searched for. The list can hold datasets while none is
  // current, hence the test.
  if (CMEGDataqv* data = currentData()) wave2d::setMarkLineType(data, pattern ? 5 : 4);
}

void CSoravexView01Edit::onThresholdDetectSettings() { openDetection(false); }
void CSoravexView01Edit::onPatternTemplateMatchSettings() { openDetection(true); }

void CSoravexView01Edit::onGoodTrial() {
  CMDTrialqv* trial = currentTrial();
  if (!trial) return;
  // Flips the flag of the current trial only; the channel commands below act on all trials of the
  // dataset.
  trial->setTrialGood(!trial->isGoodTrial());
  invalidateData();
}

void CSoravexView01Edit::onGoodChannel() {
  CWaitCursor wait;
  CMEGDataqv* data = currentData();
  CMDTrialqv* trial = currentTrial();
  if (!data || !trial || trial->getTotalChannel() < 1) return;
  const int c = trial->getCurntChnlIndx();
  // A negative index means no channel is current, and nothing is changed.
  if (c < 0) return;
  const int good = data->isGoodChnl4Alltrials(c) ? 0 : 1;
  data->setGoodChnl4Alltrials(c, good);
  // The shown flag follows the good flag, so marking a channel bad also hides it and marking it
  // good shows it. A good channel hidden earlier through onHideChannel therefore comes back into
  // view after two calls: first bad and hidden, then good and shown.
  data->setShowChnl4Alltrials(c, good);
  invalidateData();
}

void CSoravexView01Edit::onHideChannel() {
  CWaitCursor wait;
  CMEGDataqv* data = currentData();
  CMDTrialqv* trial = currentTrial();
  if (!data || !trial || trial->getTotalChannel() < 1) return;
  const int c = trial->getCurntChnlIndx();
  if (c < 0) return;
  // Only the shown flag flips and the good flag stays, so a bad channel can be brought back into
  // view without being called good.
  data->setShowChnl4Alltrials(c, data->isShowChnl4Alltrials(c) ? 0 : 1);
  invalidateData();
}

void CSoravexView01Edit::onHideBadChannels() {
  CWaitCursor wait;
  CMEGDataqv* data = currentData();
  if (!data) return;
  data->showAllBadChannels(false);
  // The settings are taken as a copy, so the flip takes effect only through setDisplaySettings,
  // which also writes the other settings back as they were.
  CDatasetDisplay display = data->getDisplaySettings();
  display.waves.goodChannelsOnly = display.waves.goodChannelsOnly ? 0 : 1;
  data->setDisplaySettings(display);
  invalidateData();
}

void CSoravexView01Edit::onUpdateHideBadChannels(CCmdUI* ui) {
  CMEGDataqv* data = currentData();
  ui->Enable(data != nullptr);
  // The check mark is read from the dataset each time, so it also follows changes made elsewhere.
  ui->SetCheck(data && data->getUseGoodChnlOnly() ? 1 : 0);
}

void CSoravexView01Edit::onGoodChannelRedraw() {
  CWaitCursor wait;
  CMDTrialqv* trial = currentTrial();
  // Changes no flag; it asks for a redraw only if the trial yields a channel for index -1.
  if (trial && trial->getChannel(-1)) invalidateData();
}

void CSoravexView01Edit::onAddSelectToCut() {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = currentData();
  if (!data) return;
  // The segment is added before the list window opens and before the redraw is requested, so both
  // come after the change.
  data->addSegment4Cut(-1, -1);
  wave2d::setMarkLineType(data, 6);
  // Unlike onSelectCutMarks, which shows the same window and line type but keeps the work mode,
  // this command puts the mouse back to mode 0. That is why it does not go through openMarks with
  // -1.
  doc->m_nWorkMode = 0;
  doc->getDataEditFace()->showDlgSelect4MoveMk(doc->getDatasetList(), this);
  handEditFaceCallbacks();
  invalidateData();
}

namespace {

// What the update handlers of a command leave, without touching a menu.
struct CommandState : CCmdUI {
  // Starts as TRUE because an update handler that never calls Enable leaves the command available.
  BOOL enabled = TRUE;
  void Enable(BOOL on) override {
    enabled = on;
    // Tells DoUpdate that a handler has decided; otherwise it would go on to set the state by
    // whether a command handler exists.
    m_bEnableChanged = TRUE;
  }
};

}  // namespace

// The document's select-cut settings (the datasets they make go to documents through the
// document's callbacks); the item is on only while the document offers that command.
void CSoravexView01Edit::onSelectCutSettings() {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  // Runs the document's handler for 359 directly and returns when it is done, with no message
  // posted.
  if (doc && currentData()) doc->OnCmdMsg(359, CN_COMMAND, nullptr, nullptr);
}

void CSoravexView01Edit::onUpdateSelectCutSettings(CCmdUI* ui) {
  CSoravexDocqv* doc = GetDocument();
  CommandState state;
  state.m_nID = 359;
  // Asks the document's own update handler for 359, so this item stays in step with that command.
  // TRUE makes DoUpdate disable it when the document has no handler.
  if (doc) state.DoUpdate(doc, TRUE);
  // The document is tested again because without one DoUpdate never ran and enabled is still TRUE.
  ui->Enable(doc && currentData() && state.enabled);
}

void CSoravexView01Edit::onSeegProbe() {
  if (CMEGDataqv* data = currentData()) data->showDlgSeegProbeManager(nullptr, -1);
}

void CSoravexView01Edit::onUpdateSeegProbe(CCmdUI* ui) { ui->Enable(currentData() != nullptr); }

// The mouse measures from here on (work mode 11: each finished selection is appended to the
// results); the results window opens at once.
void CSoravexView01Edit::onMeasureAutoRecord() {
  // A dataset in the list is enough here, even if none is current; onMeasureChannelValue needs a
  // current one.
  if (!datasetList()) return;
  CSoravexDocqv* doc = GetDocument();
  // Set before the results window is asked for, so the mouse measures whether or not that window
  // opens.
  doc->m_nWorkMode = 11;
  doc->OnCmdMsg(289, CN_COMMAND, nullptr, nullptr);
}

// The current channel's values over the selection, appended to the results window.
void CSoravexView01Edit::onMeasureChannelValue() {
  CMEGDataqv* data = currentData();
  if (!data) return;
  const CString text = data->getMeasurementResults1ChnlSD();
  // Command 289 comes before instance() is read, so that a window can be there to take the text.
  // If there is still none, the text is dropped.
  GetDocument()->OnCmdMsg(289, CN_COMMAND, nullptr, nullptr);
  if (CDlgMEGMeasureResults* results = CDlgMEGMeasureResults::instance()) results->appendText(text);
}
