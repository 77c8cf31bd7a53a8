// The multi-volume operator dialog: lists and volumes filled from the processor's lists, the
// entries mapped to the volumes' slots, the suggested names, the weights, and "Process..."
// adding the new volume to list A (or releasing one the list refuses).
#include "anatomy/analysis_data_process/DlgAnaVlmOperator.h"

#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data_process/tests/ProcessDialogFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using procdlgtest::volume;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::MessageBoxRecorder;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

using O = CDlgAnaVlmOperator;

// Builds the expected side of the list and message checks, so one comparison covers count, order
// and wording together.
std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* s : list) out.emplace_back(s);
  return out;
}

CString captionOf(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

// A list named `name` holding constant volumes "<name>0", "<name>1", ... of 4 x 3 x 2 voxels.
void fill(CFaceAnaDataqv& list, const char* name, std::initializer_list<WORD> greys) {
  list.name = CString(name);
  int k = 0;
  for (WORD g : greys) {
    CString volumeName;
    volumeName.Format("%s%d", name, k++);
    // The volume goes in unnamed at index -1 and is reached again through -1 on the next line.
    // That works because the volume just added is the list's current one, so after `fill` the last
    // volume is current and tests that need another one select it themselves.
    list.addAnaData(-1, volume("", 4, 3, 2, g));
    list.getAnaData(-1)->setNewName(volumeName);
  }
}

// One word can stand for a whole volume here because every input volume is constant, so the
// combined volume is expected to be uniform too.
WORD firstWord(const CAnaDataqv* v) { return v->voxels[0]; }

TEST(CDlgAnaVlmOperator, OneListOpenedTwiceStartsOnItsCurrentVolumeAndAnother) {
  CFaceAnaDataqv list;
  fill(list, "Head", {800, 400, 200});
  // With slot 1 of three current, A is expected on slot 1 and B on the first other slot, 0.
  // Leaving the current volume at 2 or 0 would not separate "the current one" from "the last" or
  // "the first" for A.
  list.setCurrentVolumeItem(1);
  CAnaDatProcessqv processor;
  procdlgtest::CCountingWnd parent;
  // The same list is passed twice, so both sides compete for its volumes and B has to avoid the
  // one A holds.
  ASSERT_EQ(processor.showMultiVolumeOperator(&list, &list, &parent), 1);
  O* d = processor.dlgVlmOperator;
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(captionOf(*d), CString("Multiple Anatomical Data (MRI)  Opertor"));
  EXPECT_EQ(itemsOf(*d, O::IDC_LIST_A), texts({"Head"}));
  EXPECT_EQ(itemsOf(*d, O::IDC_LIST_B), texts({"Head"}));
  EXPECT_EQ(itemsOf(*d, O::IDC_LIST_RESULT), texts({"Head"}));
  EXPECT_EQ(itemsOf(*d, O::IDC_VOLUME_A), texts({"Head0", "Head1", "Head2"}));
  EXPECT_EQ(itemsOf(*d, O::IDC_OPERATION), texts({"Subtract", "Add", "Time"}));
  // The entry's position is also the operation code: 0 subtracts, 1 adds, 2 multiplies. A
  // processor whose code was not touched opens on 1, which is why the suggested name contains
  // "add".
  EXPECT_EQ(selectionOf(*d, O::IDC_OPERATION), 1);
  EXPECT_EQ(selectionOf(*d, O::IDC_VOLUME_A), 1);
  EXPECT_EQ(selectionOf(*d, O::IDC_VOLUME_B), 0);
  EXPECT_EQ(d->volumeA, 1);
  EXPECT_EQ(d->volumeB, 0);
  EXPECT_EQ(textOf(*d, O::IDC_RESULT_NAME), CString("Head_add_Head"));
  EXPECT_EQ(textOf(*d, O::IDC_WEIGHT_A), CString("100"));
  EXPECT_EQ(textOf(*d, O::IDC_WEIGHT_B), CString("100"));
  EXPECT_EQ(checkOf(*d, O::IDC_CUT_LOW), 1);
  EXPECT_EQ(checkOf(*d, O::IDC_CUT_HIGH), 0);

  // The operation chosen becomes the processor's and renames the result.
  chooseItem(*d, O::IDC_OPERATION, 0);
  EXPECT_EQ(processor.operationCode, 0);
  EXPECT_EQ(textOf(*d, O::IDC_RESULT_NAME), CString("Head_sub_Head"));
  // Choosing volume A makes it the list's current volume.
  chooseItem(*d, O::IDC_VOLUME_A, 2);
  EXPECT_EQ(d->volumeA, 2);
  EXPECT_EQ(list.getCurrentAnaDataID(), 2);

  // Exit hides the dialog; it stays with the processor and comes back with its settings.
  typeInto(*d, O::IDC_WEIGHT_A, "150");
  clickButton(*d, IDOK);
  EXPECT_FALSE(d->IsWindowVisible());
  ASSERT_EQ(processor.showMultiVolumeOperator(&list, &list, &parent), 1);
  // The same pointer shows that the second call reuses the dialog instead of building another,
  // which is what lets the weights and the chosen operation persist.
  EXPECT_EQ(processor.dlgVlmOperator, d);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(textOf(*d, O::IDC_WEIGHT_A), CString("150"));
  EXPECT_EQ(textOf(*d, O::IDC_WEIGHT_B), CString("50"));
  EXPECT_EQ(selectionOf(*d, O::IDC_OPERATION), 0);
  EXPECT_EQ(d->volumeA, 2);
  EXPECT_EQ(d->volumeB, 0);
}

TEST(CDlgAnaVlmOperator, OneVolumeIsBothAAndBAndProcessAsksFirst) {
  CFaceAnaDataqv list;
  fill(list, "Single", {600});
  CAnaDatProcessqv processor;
  ASSERT_EQ(processor.showMultiVolumeOperator(&list, &list, nullptr), 1);
  O* d = processor.dlgVlmOperator;
  EXPECT_EQ(d->volumeA, 0);
  EXPECT_EQ(d->volumeB, 0);
  EXPECT_EQ(selectionOf(*d, O::IDC_VOLUME_B), 0);
  {
    // Each recorder lives in its own block so that it counts only the boxes of one action. Picking
    // the sole volume for B gives a notice here; the question to continue comes only from the
    // process button.
    MessageBoxRecorder boxes;
    chooseItem(*d, O::IDC_VOLUME_B, 0);
    EXPECT_EQ(boxes.texts(), texts({"Same anatomical volume has been selected !"}));
  }
  {  // No: nothing is made, the buttons work again, the title stays as the operation set it.
    MessageBoxRecorder boxes(IDNO);
    clickButton(*d, O::IDC_PROCESS);
    EXPECT_EQ(boxes.texts(), texts({"Same data, continue operation?!"}));
    EXPECT_EQ(list.getTotalVolumeItem(), 1);
    EXPECT_TRUE(d->GetDlgItem(O::IDC_PROCESS)->IsWindowEnabled());
    EXPECT_TRUE(d->GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_EQ(captionOf(*d), CString("Preparing for trial-operation..."));
  }
  {  // Yes: add at weight 100 is a*0.5 + b*0.5 of one volume, the volume itself.
    MessageBoxRecorder boxes(IDYES);
    // The low cut is on by default and would count greys below the display window as 0. Switching
    // it off makes the result depend on the weights alone: 600 * 0.5 + 600 * 0.5 = 600.
    setChecked(*d, O::IDC_CUT_LOW, 0);
    clickButton(*d, O::IDC_PROCESS);
    EXPECT_EQ(boxes.count(), 1u);
    ASSERT_EQ(list.getTotalVolumeItem(), 2);
    // The new volume is appended at slot 1 and also becomes the list's current volume.
    EXPECT_EQ(list.getCurrentAnaDataID(), 1);
    EXPECT_EQ(list.getAnaData(1)->name, CString("Single_add_Single"));
    EXPECT_EQ(firstWord(list.getAnaData(1)), 600);
    EXPECT_EQ(captionOf(*d), CString("Multi-volume operation has been done!"));
    EXPECT_TRUE(d->GetDlgItem(O::IDC_PROCESS)->IsWindowEnabled());
  }
}

// The volume lists skip empty slots, so an entry's position is not its volume's slot.
TEST(CDlgAnaVlmOperator, EntriesNameTheSlotsOfTheirVolumesAcrossEmptySlots) {
  CFaceAnaDataqv list;
  list.name = CString("Gaps");
  // The slots are written directly to leave slot 1 empty, so `totalItem` is set by hand to 4: it
  // spans the gap and is one more than the number of volumes.
  list.items[0] = volume("Zero", 4, 3, 2, 1000);
  list.items[2] = volume("Two", 4, 3, 2, 200);
  list.items[3] = volume("Three", 4, 3, 2, 50);
  list.totalItem = 4;
  list.currentItem = 2;
  CAnaDatProcessqv processor;
  ASSERT_EQ(processor.showMultiVolumeOperator(&list, &list, nullptr), 1);
  O* d = processor.dlgVlmOperator;
  EXPECT_EQ(itemsOf(*d, O::IDC_VOLUME_A), texts({"Zero", "Two", "Three"}));
  // `volumeA` holds the slot while the control holds the entry. Slot 2 is entry 1 because the
  // empty slot 1 gets no entry; code that mixes the two picks the wrong volume.
  EXPECT_EQ(d->volumeA, 2);
  EXPECT_EQ(selectionOf(*d, O::IDC_VOLUME_A), 1);
  EXPECT_EQ(d->volumeB, 0);
  EXPECT_EQ(selectionOf(*d, O::IDC_VOLUME_B), 0);

  chooseItem(*d, O::IDC_VOLUME_A, 0);  // "Zero", slot 0
  chooseItem(*d, O::IDC_VOLUME_B, 2);  // "Three", slot 3
  EXPECT_EQ(d->volumeA, 0);
  EXPECT_EQ(d->volumeB, 3);
  EXPECT_EQ(list.getCurrentAnaDataID(), 0);
  setChecked(*d, O::IDC_CUT_LOW, 0);
  MessageBoxRecorder boxes;
  clickButton(*d, O::IDC_PROCESS);
  EXPECT_EQ(boxes.count(), 0u);
  // The result goes behind the last slot, to slot 4, and does not fill the gap at slot 1.
  ASSERT_EQ(list.getTotalVolumeItem(), 5);
  // The greys are chosen so that a mix-up shows: reading entry 2 as slot 2 would combine 1000 with
  // 200 and give 600 instead of 525.
  EXPECT_EQ(firstWord(list.getAnaData(4)), 525) << "1000 * 0.5 + 50 * 0.5";
}

TEST(CDlgAnaVlmOperator, DefaultNames) {
  CFaceAnaDataqv blank, named;
  // A list name of spaces counts as no name. The dialog then uses "AnaVolumeA" and also writes it
  // back into the list.
  fill(blank, "   ", {10});
  fill(named, "B", {20});
  struct Case {
    CFaceAnaDataqv* a;
    CFaceAnaDataqv* b;
    int operation;
    const char* name;
  } cases[] = {
      {&blank, &blank, 2, "AnaVolumeA_tim_AnaVolumeA"},
      {&blank, &named, 0, "AnaVolumeA_sub_B"},
      {&named, &named, 1, "B_add_B"},
      {&named, &named, 7, "Operator error"},
      {nullptr, &named, 1, "No volume A"},
      {nullptr, nullptr, 1, "No Volume A and B"},
  };
  for (const Case& c : cases) {
    // An earlier pass may have replaced the blank name in the list, so it is blanked again;
    // otherwise the write-back would be tested only once.
    blank.name = CString("   ");
    CAnaDatProcessqv processor;
    // The code is set before the dialog opens because the first suggested name is built from it.
    // The value 7 matches no operation and yields an error text as the name, while the dialog
    // still opens.
    processor.operationCode = c.operation;
    ASSERT_EQ(processor.showMultiVolumeOperator(c.a, c.b, nullptr), 1);
    EXPECT_EQ(textOf(*processor.dlgVlmOperator, O::IDC_RESULT_NAME), CString(c.name)) << c.name;
    if (c.a == &blank) {
      EXPECT_EQ(blank.name, CString("AnaVolumeA"));
    }
  }
  // This dialog has neither a processor nor a window, so the name must come from a check made
  // before either is used.
  O unbound;
  EXPECT_EQ(unbound.makeDefaultName(), CString("Operator has not been initialized"));
}

TEST(CDlgAnaVlmOperator, WeightBFollowsWeightAInItsRange) {
  CFaceAnaDataqv list;
  fill(list, "W", {10, 20});
  CAnaDatProcessqv processor;
  ASSERT_EQ(processor.showMultiVolumeOperator(&list, &list, nullptr), 1);
  O& d = *processor.dlgVlmOperator;
  // A is held between 1 and 200 and B shows 200 - A as a whole number. Typing 250 gives 200 and 0,
  // 0.5 gives 1 and 199, and 120.1 leaves 79.9, shown as 80, while A keeps its decimals.
  struct Case {
    const char* typed;
    const char* a;
    const char* b;
  } cases[] = {
      {"250", "200", "0"},  {"100", "100", "100"}, {"100.05", "100.05", "100"},
      {"0.5", "1", "199"},  {"120", "120", "80"},  {"120.1", "120.1", "80"},
  };
  for (const Case& c : cases) {
    typeInto(d, O::IDC_WEIGHT_A, c.typed);
    EXPECT_EQ(textOf(d, O::IDC_WEIGHT_A), CString(c.a)) << c.typed;
    EXPECT_EQ(textOf(d, O::IDC_WEIGHT_B), CString(c.b)) << c.typed;
  }
}

TEST(CDlgAnaVlmOperator, ProcessCombinesTwoListsByWeightIntoListA) {
  // A weight of 200 would be a factor of 1, so 150 gives A 0.75 and B, at 50, 0.25. The third case
  // swaps them: 800 * 0.25 - 400 * 0.75 = -100, which is stored as 0 because a word cannot be
  // negative.
  struct Case {
    int operation;
    const char* weight;
    int cutLow;
    WORD expected;
    const char* name;
  } cases[] = {
      {1, "150", 0, 700, "A_add_B"},  // 800 * 0.75 + 400 * 0.25
      {0, "150", 0, 500, "A_sub_B"},  // 800 * 0.75 - 400 * 0.25
      {0, "50", 0, 0, "A_sub_B"},     // 200 - 300 is below 0
      {1, "150", 1, 600, "A_add_B"},  // B's grey lies below its display window and counts 0
  };
  for (const Case& c : cases) {
    CFaceAnaDataqv listA, listB;
    fill(listA, "A", {800});
    // The 100 in slot 0 is a decoy. If B were taken from there instead of from the current slot 1,
    // the first case would give 600 + 25 = 625, not 700.
    fill(listB, "B", {100, 400});
    listB.setCurrentVolumeItem(1);
    CAnaDataqv* b = listB.getAnaData(1);
    // B's 400 lies below 500 and is dropped by the low cut, whereas A's window starts at 0 and
    // keeps its 800. With the cut on, only 800 * 0.75 = 600 remains.
    b->showMin2D = 500;
    b->showMax2D = 4000;
    listA.getAnaData(0)->showMin2D = 0;
    listA.getAnaData(0)->showMax2D = 4000;
    CAnaDatProcessqv processor;
    processor.operationCode = c.operation;
    ASSERT_EQ(processor.showMultiVolumeOperator(&listA, &listB, nullptr), 1);
    O& d = *processor.dlgVlmOperator;
    // With two different lists B starts on its own list's current volume; it has no need to avoid
    // A's slot.
    EXPECT_EQ(d.volumeB, 1);
    typeInto(d, O::IDC_WEIGHT_A, c.weight);
    setChecked(d, O::IDC_CUT_LOW, c.cutLow);
    MessageBoxRecorder boxes;
    clickButton(d, O::IDC_PROCESS);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(listA.getTotalVolumeItem(), 2) << c.name;
    // Only list A grows; B is read and stays at two volumes.
    EXPECT_EQ(listB.getTotalVolumeItem(), 2);
    const CAnaDataqv* made = listA.getAnaData(1);
    EXPECT_EQ(made->name, CString(c.name));
    EXPECT_EQ(made->dimX * made->dimY * made->dimZ, 24);
    EXPECT_EQ(firstWord(made), c.expected) << c.name << " weight " << c.weight << " cut " << c.cutLow;
  }
}

TEST(CDlgAnaVlmOperator, AResultTheFullListRefusesIsReleased) {
  CFaceAnaDataqv list;
  list.name = CString("Full");
  for (int k = 0; k < CFaceAnaData::kMaxItems; ++k) ASSERT_EQ(list.addAnaData(-1, volume("v", 2, 2, 2, 100)), 1);
  // With slot 0 current, B falls on another slot, so the question about equal data does not appear
  // and the only box recorded is the full list's own.
  list.setCurrentVolumeItem(0);
  // The pointer is kept to prove afterwards that the very same volume still sits in the last slot,
  // not an equal one.
  CAnaDataqv* last = list.getAnaData(CFaceAnaData::kMaxItems - 1);
  CAnaDatProcessqv processor;
  ASSERT_EQ(processor.showMultiVolumeOperator(&list, &list, nullptr), 1);
  O& d = *processor.dlgVlmOperator;
  const CString caption = captionOf(d);
  MessageBoxRecorder boxes(IDNO);  // keep the last volume
  clickButton(d, O::IDC_PROCESS);
  EXPECT_EQ(boxes.texts(), texts({"Delete the existing structural data?"}));
  EXPECT_EQ(list.getTotalVolumeItem(), CFaceAnaData::kMaxItems);
  EXPECT_EQ(list.getAnaData(CFaceAnaData::kMaxItems - 1), last);
  // A refused result must not announce success, so the title is back to what it was before the
  // click.
  EXPECT_EQ(captionOf(d), caption);
  EXPECT_TRUE(d.GetDlgItem(O::IDC_PROCESS)->IsWindowEnabled());
}

TEST(CDlgAnaVlmOperator, WithoutAProcessorNothingHappens) {
  O d;
  ASSERT_TRUE(d.Create(O::IDD, nullptr));
  d.ShowWindow(SW_SHOW);
  // Filling without lists still reports 1 and leaves the volume controls empty.
  EXPECT_EQ(d.fillVolumeLists(), 1);
  EXPECT_TRUE(itemsOf(d, O::IDC_VOLUME_A).empty());
  EXPECT_EQ(selectionOf(d, O::IDC_OPERATION), 0);
  MessageBoxRecorder boxes;
  // Both actions run through the dialog's handlers with no processor behind them; they must return
  // without a box and leave the process button enabled.
  clickButton(d, O::IDC_PROCESS);
  chooseItem(d, O::IDC_OPERATION, 2);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(d.GetDlgItem(O::IDC_PROCESS)->IsWindowEnabled());
  d.DestroyWindow();
}

}  // namespace
