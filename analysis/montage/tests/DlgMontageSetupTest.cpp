// Tests of the montage dialogs: the entry point, the lists, the channel operator dialog and the
// commands.
#include "analysis/montage/DlgMontageSetup.h"

#include "analysis/montage/DlgChnlOperatorSetup.h"
#include "analysis/montage/FaceMontage.h"
#include "analysis/montage/MtgCommonRef.h"
#include "analysis/montage/MtgIndividualRef.h"
#include "analysis/montage/tests/MontageFixtures.h"
#include "afxui/Document.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "display/wave2d/DatasetSwitches.h"

#include "afxui/MouseInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using D = CDlgMontageSetup;
using O = CDlgChnlOperatorSetup;
using namespace testsupport;

// A document with one dataset of two trials on a 10-20 cap (32 channels: the 19 names and 13
// others), trial 0 current.
struct Frame {
  // Members are destroyed in reverse order of declaration, so the folder outlives the document and
  // the list whose files lie in it.
  TempDir dir;
  CDocument document;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  // Static because the facade receives plain function pointers, which carry no frame with them.
  // Two frames alive at once would share these two members.
  static inline CDocument* doc = nullptr;
  static inline std::vector<CMEGDataqv*> handed;

  Frame() {
    // The vector outlives each test, and the previous frame's destructor has already deleted what
    // its pointers refer to.
    handed.clear();
    doc = &document;
    document.SetPathName(dir.file("study.sdoc"), false);
    std::vector<std::string> names = {"Fp1", "Fp2", "F7", "F3", "Fz", "F4", "F8", "T3", "C3", "Cz",
                                      "C4", "T4", "T5", "P3", "Pz", "P4", "T6", "O1", "O2"};
    // Appends X0 to X12, which name no electrode of the montages. The indices of the real names
    // stay fixed, Cz being 9.
    for (int i = 0; names.size() < 32; ++i) names.push_back("X" + std::to_string(i));
    data->setTrialSlots(2, true);
    // The trial objects last for one pass of the loop; the dataset is given just the paths and
    // reads the trials back from their files.
    for (int t = 0; t < 2; ++t) {
      auto trial = mtgfix::trial(mtgfix::ramps(names));
      trial->setTrialName(CString(("T" + std::to_string(t)).c_str()));
      CString path = dir.file("T" + std::to_string(t) + ".trl");
      EXPECT_EQ(trial->saveTrialData(path, nullptr, CString(), true), 1);
      datasettest::addTrialPath(*data, path);
    }
    datasettest::changeFiles(*data, [&](CDatasetFiles& f) { f.trialFolder = CString(dir.path().c_str()) + "/"; });
    data->setCurrentTrialIndx(0);
    // Opens the trial now, so that doMontage finds a current trial with its channels loaded.
    EXPECT_NE(data->getTrialqv(0), nullptr);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  ~Frame() {
    // Datasets accepted by a host function belong to the test and are freed here. `data` is not
    // among them; it was added to the list.
    for (CMEGDataqv* d : handed) delete d;
  }
  static CDocument* getDocument() { return doc; }
  // Leaves the array filled and answers 1, whereas takeAndAnswerZero empties it and answers 0. The
  // pair separates the two signs by which a host could show that it took the datasets.
  static int take(CPtrArray* datasets, CDocument*) {
    for (void* p : *datasets) handed.push_back(static_cast<CMEGDataqv*>(p));
    return 1;
  }
  // As the program's document does: takes every dataset out of the list and answers 0.
  static int takeAndAnswerZero(CPtrArray* datasets, CDocument*) {
    for (void* p : *datasets) handed.push_back(static_cast<CMEGDataqv*>(p));
    datasets->RemoveAll();
    return 0;
  }
  // Takes nothing.
  static int refuse(CPtrArray*, CDocument*) { return 0; }
};

TEST(DlgMontageSetup, EntryOffersStandardMontagesOncePerTrialAndShowsTheLists) {
  Frame f;
  MessageBoxRecorder boxes;
  // Answers are queued ahead, since the question appears inside doMontage and the call does not
  // return before it is answered.
  boxes.answer(IDYES);
  CFaceMontageqv face;
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  ASSERT_NE(face.dialog, nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Would you like to initialize standard montage for this trial!");
  EXPECT_EQ(face.getMtgCount(), 10);
  EXPECT_EQ(afxui::iconResourceId(face.dialog->GetIcon(TRUE)), 2002u) << "the window's icon, large";
  EXPECT_EQ(afxui::iconResourceId(face.dialog->GetIcon(FALSE)), 2002u) << "and small";
  EXPECT_EQ(rowsOf(*face.dialog, D::IDC_MONTAGES), 10);
  EXPECT_EQ(cellOf(*face.dialog, D::IDC_MONTAGES, 7, 1), CString("Std8:Longitudinal"));
  EXPECT_EQ(cellOf(*face.dialog, D::IDC_MONTAGES, 7, 2), CString("Individual Reference"));
  EXPECT_EQ(cellOf(*face.dialog, D::IDC_MONTAGES, 5, 3), CString("Average"));
  // Selecting a montage shows its units.
  clickListRow(*face.dialog, D::IDC_MONTAGES, 7);
  EXPECT_EQ(face.currentIndex, 7);
  // One row for each pair of the longitudinal chain; row 1 is its second pair, F7 against T3.
  ASSERT_EQ(rowsOf(*face.dialog, D::IDC_CHANNELS), 19);
  EXPECT_EQ(cellOf(*face.dialog, D::IDC_CHANNELS, 1, 1), CString("F7"));
  EXPECT_EQ(cellOf(*face.dialog, D::IDC_CHANNELS, 1, 2), CString("T3"));
  CString caption;
  face.dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Montage-Std8:Longitudinal"));
  // The same trial again: no question, the same window.
  CDlgMontageSetup* first = face.dialog;
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(face.dialog, first);
  // Another trial: asked again; the old list is removed on request.
  ASSERT_NE(f.data->getTrialqv(1), nullptr);
  // Two answers for two questions: whether to initialize for this trial, then whether to remove
  // the old list. The count of 10 below shows the removal, as keeping the old list would have
  // given 20.
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  EXPECT_EQ(boxes.last(), "Remove the exist montage!?");
  EXPECT_EQ(face.getMtgCount(), 10);
  // The same trial read again after another one was opened is still the same trial: no question.
  const size_t asked = boxes.count();
  ASSERT_NE(f.data->getTrialqv(0), nullptr);
  ASSERT_NE(f.data->getTrialqv(1), nullptr);
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  EXPECT_EQ(boxes.count(), asked);
}

TEST(DlgMontageSetup, AddMontageAndAddLead) {
  Frame f;
  MessageBoxRecorder boxes;
  // Declining leaves the list empty, so the montage added below is entry 0.
  boxes.answer(IDNO);  // no standard montages
  CFaceMontageqv face;
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  // A common reference: its name, then its operators (one term on channel 9), then Add Lead
  // takes every channel of the trial as input.
  boxes.answer(IDYES);
  DialogScript script;
  // Both steps are queued before the click because the dialogs are modal: the click returns only
  // after they have closed. The steps run in the order in which the dialogs open.
  script.then([](CDialog& d) {
    typeInto(d, CDlgMtgDatabaseSet::IDC_MTG_NAME, "Mine");
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    typeInto(d, O::IDC_TERM_ID, "9");
    clickButton(d, O::IDC_ADD);
    clickButton(d, IDOK);
  });
  clickButton(*face.dialog, D::IDC_ADD_MONTAGE);
  EXPECT_EQ(script.runs(), 2);
  ASSERT_EQ(face.getMtgCount(), 1);
  auto* m = static_cast<CMtgCommonRefqv*>(face.getMtgAt(0));
  EXPECT_EQ(m->name, CString("Mine"));
  ASSERT_EQ(m->refOperators.GetSize(), 1);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(m->refOperators.GetAt(0))->chnlId, 9);
  // The text is built from the terms and the divisor: channel 9 with weight 1, the sum divided by
  // 1.
  EXPECT_EQ(m->refText, CString("(Channel(9) x 1.000000)/1.000000"));
  EXPECT_EQ(face.dialog->channelList.montage, m);
  clickButton(*face.dialog, D::IDC_ADD_LEAD);
  // All 32 channels become inputs, channel 9 included, although it is the reference. The standard
  // ear montage differs here, as it leaves its references out.
  EXPECT_EQ(m->inputChnls.GetSize(), 32);
  EXPECT_EQ(rowsOf(*face.dialog, D::IDC_CHANNELS), 32);
}

TEST(DlgMontageSetup, ApplyMontageHandsANewDatasetToTheDocument) {
  Frame f;
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  CFaceMontageqv face;
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  // The row number is the position in the list, and the Laplacian is the last of the ten standard
  // montages.
  clickListRow(*face.dialog, D::IDC_MONTAGES, 9);  // Laplacian
  face.dialog->SendMessage(WM_COMMAND, D::IDM_ALL_TRIALS);
  // GetMenuState returns a set of flags, so the check mark is masked out rather than compared with
  // the whole value.
  EXPECT_NE(face.dialog->GetMenu()->GetMenuState(D::IDM_ALL_TRIALS, MF_BYCOMMAND) & MF_CHECKED, 0u);
  clickButton(*face.dialog, D::IDC_APPLY_MONTAGE);
  ASSERT_EQ(Frame::handed.size(), 1u);
  EXPECT_EQ(Frame::handed[0]->getTotalTrial(), 2);
  CMDTrialqv* t = Frame::handed[0]->getTrialqv(1);
  ASSERT_NE(t, nullptr);
  // The new trial has one channel for each Laplacian unit, 19, and not the 32 of its source.
  EXPECT_EQ(t->getTotalChannel(), 19);
  // The source trial's name T1 followed by the suffix for the montage.
  EXPECT_EQ(t->getTrialName(), CString("T1Mtg1"));
  // Every new channel is shown, so the display has something to draw.
  EXPECT_EQ(Frame::handed[0]->getTotalChnl_Visible(true), 19);
  CString caption;
  face.dialog->GetWindowText(caption);
  EXPECT_EQ(caption, CString("New montage dataset has been created successfully!"));
  // The source's waveforms are drawn again after an apply.
  EXPECT_EQ(wave2d::mainRedrawRequested(f.data), 1);
}

TEST(DlgMontageSetup, ApplyMontageAsksForARedrawOfTheSourceWhateverTheOutcome) {
  Frame f;
  MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  CFaceMontageqv face;
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  // No montage is shown: nothing is made, yet the source is marked for drawing.
  ASSERT_EQ(face.dialog->channelList.montage, nullptr);
  // Clears whatever opening the dialog may have requested, so that the 1 read below can come from
  // the click alone.
  wave2d::clearMainRedraw(f.data);
  clickButton(*face.dialog, D::IDC_APPLY_MONTAGE);
  EXPECT_TRUE(Frame::handed.empty());
  EXPECT_EQ(wave2d::mainRedrawRequested(f.data), 1);
}

TEST(DlgMontageSetup, ADatasetTheHostTookStaysItsOwnWhateverTheHostAnswers) {
  // Each host gets its own frame and facade, so the first round's datasets and list cannot
  // influence the second.
  for (auto* host : {&Frame::takeAndAnswerZero, &Frame::refuse}) {
    Frame f;
    MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    CFaceMontageqv face;
    ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, host), 1);
    clickListRow(*face.dialog, D::IDC_MONTAGES, 9);
    clickButton(*face.dialog, D::IDC_APPLY_MONTAGE);
    if (host == &Frame::refuse) {
      // A refused dataset never enters `handed`, so the frame's destructor has no part in freeing
      // it.
      EXPECT_TRUE(Frame::handed.empty());
      continue;
    }
    // Still a whole dataset: the library did not delete what the host took.
    ASSERT_EQ(Frame::handed.size(), 1u);
    // A single trial, since the command for all trials was not sent in this test.
    EXPECT_EQ(Frame::handed[0]->getTotalTrial(), 1);
    // Reading the trial is the real check: had the library deleted the dataset after the answer 0,
    // this would touch freed memory.
    ASSERT_NE(Frame::handed[0]->getTrialqv(0), nullptr);
    EXPECT_EQ(Frame::handed[0]->getTrialqv(0)->getTotalChannel(), 19);
  }
}

TEST(DlgChnlOperatorSetup, AddClampsTheChannelAndCleanEmptiesTheTerms) {
  Frame f;
  CPtrArray terms;
  struct Case {
    const char* id;
    int stored;
  };
  DialogScript script;
  script.then([&](CDialog& d) {
    // The trial has 32 channels, so valid ids run from 0 to 31: 99 is stored as 31, -5 as 0, and 4
    // stays. Each Add appends, hence the look at the last term.
    for (const Case& c : {Case{"99", 31}, Case{"-5", 0}, Case{"4", 4}}) {
      typeInto(d, O::IDC_TERM_ID, c.id);
      clickButton(d, O::IDC_ADD);
      ASSERT_GT(terms.GetSize(), 0);
      EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(terms.GetAt(terms.GetSize() - 1))->chnlId, c.stored) << c.id;
    }
    EXPECT_EQ(textOf(d, O::IDC_REF_TEXT).Left(1), CString("("));
    clickButton(d, O::IDC_CLEAN);
    // Refreshing twice shows that the text is rebuilt from the terms each time and not appended
    // to. With no terms the parentheses are empty and the divisor still follows.
    clickButton(d, O::IDC_REFRESH);
    clickButton(d, O::IDC_REFRESH);
    EXPECT_EQ(textOf(d, O::IDC_REF_TEXT), CString("()/1.000000"));
    typeInto(d, O::IDC_TERM_ID, "2");
    clickButton(d, O::IDC_ADD);
    d.EndDialog(IDCANCEL);  // closed without Exit
  });
  CDlgChnlOperatorSetup dialog;
  dialog.dataSet = f.data;
  // The dialog works directly on this array through the pointer, so cancelling has no copy to
  // discard. This is what the check after DoModal relies on.
  dialog.terms = &terms;
  dialog.DoModal();
  EXPECT_EQ(script.unfinished(), 0);
  ASSERT_EQ(terms.GetSize(), 1) << "a term added before Cancel stays";
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(terms.GetAt(0))->chnlId, 2);
  // The array holds raw pointers and would not free the term objects by itself.
  mtg::freeTerms(terms);
}

TEST(DlgMontageSetup, LeadCommandsOnBothClasses) {
  Frame f;
  MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  CFaceMontageqv face;
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  // A Laplacian unit opened and left with Exit keeps its divisor 4.
  clickListRow(*face.dialog, D::IDC_MONTAGES, 9);
  {
    // The script lives in its own block, so it is gone before the later commands run.
    DialogScript script;
    script.then([](CDialog& d) { clickButton(d, IDOK); });
    clickButton(*face.dialog, D::IDC_EDIT_LEAD);
    EXPECT_EQ(script.runs(), 1);
  }
  auto* lap = static_cast<CMtgIndividualRefqv*>(face.getMtgAt(9));
  // The divisor of 4 averages the four references of a Laplacian unit. Leaving the dialog without
  // a change must not reset it to that of a single reference.
  EXPECT_EQ(static_cast<CMtgUnit4IndividualRefqv*>(lap->units.GetAt(0))->refDivisor, 4.0);
  // Delete Lead on a common reference only explains.
  clickListRow(*face.dialog, D::IDC_MONTAGES, 3);
  // The count is taken before the click so that the check afterwards compares with the montage's
  // own state, not with a fixed number.
  const INT_PTR inputs = static_cast<CMtgCommonRefqv*>(face.getMtgAt(3))->inputChnls.GetSize();
  clickButton(*face.dialog, D::IDC_DELETE_LEAD);
  EXPECT_EQ(boxes.last(), "To remove channel from common reference montage, change the EEG channel type!");
  EXPECT_EQ(static_cast<CMtgCommonRefqv*>(face.getMtgAt(3))->inputChnls.GetSize(), inputs);
  // Delete Montage: the channel list lets go of it.
  clickButton(*face.dialog, D::IDC_DELETE_MONTAGE);
  EXPECT_EQ(face.getMtgCount(), 9);
  // The list was showing the deleted montage, so its pointer has to move to a remaining one. The
  // loop then confirms that the right entry went, by its name.
  EXPECT_NE(face.dialog->channelList.montage, nullptr);
  for (int i = 0; i < face.getMtgCount(); ++i) EXPECT_NE(face.getMtgAt(i)->name, CString("Std4: CR CZ"));
}

}  // namespace

namespace {

// GetWindowRect answers in screen coordinates. Converting them to the dialog's client area makes
// them comparable with the mouse points that the test sends.
CRect clientRectOf(CWnd& dialog, int id) {
  CRect r;
  dialog.GetDlgItem(id)->GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  return r;
}

TEST(DlgMontageSetup, SplitterMovesBothListsAndKeepsThemThirtyPixelsWide) {
  Frame f;
  MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  CFaceMontageqv face;
  ASSERT_EQ(face.doMontage(&f.list, nullptr, &Frame::getDocument, &Frame::take), 1);
  CDlgMontageSetup& dlg = *face.dialog;
  const CRect bar = clientRectOf(dlg, D::IDC_SPLITTER);
  const CRect left0 = clientRectOf(dlg, D::IDC_MONTAGES), right0 = clientRectOf(dlg, D::IDC_CHANNELS);
  CPoint p(bar.CenterPoint());
  // Mouse messages carry the client position packed into one value, x in the low word and y in the
  // high word. MK_LBUTTON reports the button as held during the drag.
  auto send = [&](UINT message, CPoint at) { dlg.SendMessage(message, MK_LBUTTON, MAKELPARAM(at.x, at.y)); };
  send(WM_LBUTTONDOWN, p);
  EXPECT_EQ(dlg.splitterActive, 1);
  // Right by 20: the splitter, the montage list's right and the channel list's left follow.
  p.x += 20;
  send(WM_MOUSEMOVE, p);
  EXPECT_EQ(clientRectOf(dlg, D::IDC_MONTAGES).right, left0.right + 20);
  EXPECT_EQ(clientRectOf(dlg, D::IDC_CHANNELS).left, right0.left + 20);
  // The right edge stays, so the channel list gets narrower by the 20 pixels that the montage list
  // gains.
  EXPECT_EQ(clientRectOf(dlg, D::IDC_CHANNELS).right, right0.right);
  // Far to the left: the montage list would be narrower than 30 pixels, so nothing moves.
  const CRect before = clientRectOf(dlg, D::IDC_MONTAGES);
  // The distance would leave the montage list 10 pixels wide: at a width of 200 the pointer goes
  // 190 to the left. That is below the limit of 30.
  send(WM_MOUSEMOVE, CPoint(p.x - (before.Width() - 10), p.y));
  EXPECT_EQ(clientRectOf(dlg, D::IDC_MONTAGES), before);
  send(WM_LBUTTONUP, p);
  // Releasing the button must also give up the mouse capture; otherwise the dialog would go on
  // receiving the mouse input meant for other windows.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

}  // namespace
