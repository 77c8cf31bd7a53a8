// The disease and symptom dialogs, driven without a screen: what the list shows and what each
// command does to the disease.
#include "analysis/ai_disease/DlgSetupDisease.h"

#include "analysis/ai_disease/Disease.h"
#include "analysis/ai_disease/DlgSetupSymptom.h"

#include "afxui/RichEditFormat.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using D = CDlgSetupDisease;
using S = CDlgSetupSymptom;
using namespace testsupport;

// A dialog that registers with a disease and counts the change messages it is sent.
class CallerDialog : public CDialogEx {
 public:
  enum { IDD = 29990 };
  CallerDialog() : CDialogEx(IDD) {}
  // Goes up by one for each change message received, so a double registration would show as 2.
  int changes = 0;

 protected:
  afx_msg LRESULT OnDiseaseChanged(WPARAM w, LPARAM l) {
    // A message with other parameters is not counted, which makes the tests check the parameters
    // as well as the number of messages.
    if (w == 0 && l == 0) ++changes;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// The number must match the message that the disease dialog sends on OK, or changes would stay 0.
BEGIN_MESSAGE_MAP(CallerDialog, CDialogEx)
  ON_MESSAGE(WM_APP + 100, &CallerDialog::OnDiseaseChanged)
END_MESSAGE_MAP()

const afxui::DialogTemplateRegistration registerCaller(
    {.id = CallerDialog::IDD, .caption = "Caller", .cx = 60, .cy = 30, .style = WS_POPUP, .controls = {}});

// Gives each test a disease with known texts and no symptoms. The clock is not replaced here, so a
// test that looks at a uid sets it itself.
class DiseaseDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disease.resetData();
    disease.className = CString("Epilepsy");
    disease.diagnosis = CString("Seizure");
    disease.typeName = CString("Motor");
  }
  SYMPTOM_WT* add(const char* name, int aware) {
    disease.addSymptom(CString(name), CString(name) + CString(" text"));
    // The symptom just added is the current one, so -1 fetches it. The pointer belongs to the
    // disease's list and is good until that symptom is deleted.
    SYMPTOM_WT* s = disease.getSymptom(-1);
    s->aware = aware;
    return s;
  }
  MessageBoxRecorder boxes;
  // Declared after boxes and therefore destroyed before it, so the recorder outlives the disease
  // and its dialogs.
  CDiseaseqvEpilepsyqv disease;
};

// The two rows cover both sides of each choice: aware 0 against 1, and a layer against the active
// symptom.
TEST_F(DiseaseDialogTest, ListShowsOneRowPerSymptomWithItsColumns) {
  SYMPTOM_WT* a = add("Clonic", 0);
  a->uid = 2017061209040500LL;
  a->oddsRatio = 2.5;
  add("Tonic", 1);
  disease.curSymptom = 1;
  ASSERT_EQ(disease.showDlgDisease(nullptr, CString("name"), nullptr), 1);
  // showDlgDisease keeps the dialog in the disease, and the tests reach it from there.
  D& dlg = *disease.dlgSetupDisease;
  EXPECT_TRUE(dlg.IsWindowVisible());
  ASSERT_EQ(rowsOf(dlg, D::IDC_SYMPTOMS), 2);
  struct Cell {
    int row, column;
    const char* text;
  };
  const Cell cells[] = {{0, 0, "Clonic"},       {0, 1, "Layer"},           {0, 2, "Clonic text"},
                        {0, 3, "Not Aware (<=0)"}, {0, 4, " 2.500000"},    {0, 5, "100.000000"},
                        {0, 6, "0.000000"},     {0, 7, "2017061209040500"}, {1, 0, "Tonic"},
                        {1, 1, "Active"},       {1, 3, "1 (1-10)"}};
  for (const Cell& c : cells)
    EXPECT_EQ(cellOf(dlg, D::IDC_SYMPTOMS, c.row, c.column), CString(c.text)) << c.row << "," << c.column;
  EXPECT_EQ(textOf(dlg, D::IDC_CLASS), CString("Epilepsy"));
  EXPECT_EQ(textOf(dlg, D::IDC_DIAGNOSIS), CString("Seizure"));
  EXPECT_EQ(textOf(dlg, D::IDC_TYPE), CString("Motor"));
  // Filling the list also writes each row number back into its symptom.
  EXPECT_EQ(static_cast<SYMPTOM_WT*>(disease.symptoms[1])->listItem, 1);
}

TEST_F(DiseaseDialogTest, OkCopiesTheTextsAndTellsEachRegisteredCallerOnce) {
  CallerDialog caller;
  // The caller needs a real window, because it is told of the change by a window message.
  ASSERT_TRUE(caller.Create(CallerDialog::IDD, nullptr));
  disease.showDlgDisease(nullptr, CString(), &caller);
  // Showing the dialog twice for the same caller must register it once, which is why one click on
  // OK gives exactly one change.
  disease.showDlgDisease(nullptr, CString(), &caller);
  EXPECT_EQ(disease.dialogs.GetSize(), 1);
  D& dlg = *disease.dlgSetupDisease;
  typeInto(dlg, D::IDC_CLASS, CString("Neuro"));
  typeInto(dlg, D::IDC_DIAGNOSIS, CString("Absence"));
  typeInto(dlg, D::IDC_TYPE, CString("Typical"));
  clickButton(dlg, IDOK);
  EXPECT_EQ(disease.className, CString("Neuro"));
  EXPECT_EQ(disease.diagnosis, CString("Absence"));
  EXPECT_EQ(disease.typeName, CString("Typical"));
  EXPECT_EQ(caller.changes, 1);
  // OK hides the window without destroying it, so the reference dlg stays usable for the second
  // showing below.
  EXPECT_FALSE(dlg.IsWindowVisible());
  // Shown again with the disease's present values, the same window.
  disease.diagnosis = CString("Later");
  disease.showDlgDisease(nullptr, CString(), nullptr);
  EXPECT_EQ(disease.dlgSetupDisease, &dlg);
  EXPECT_EQ(textOf(dlg, D::IDC_DIAGNOSIS), CString("Later"));
  // The caller is a local and dies before the fixture's disease, so it has to be taken off the
  // list or the disease would keep a dangling pointer.
  disease.dlgRemove(&caller, false);
}

TEST_F(DiseaseDialogTest, AddNamesTheSymptomByTheDiagnosisAndOpensItsEditor) {
  disease.showDlgDisease(nullptr, CString(), nullptr);
  D& dlg = *disease.dlgSetupDisease;
  // A diagnosis typed but not confirmed is not read: the dialog's own text names the symptom.
  typeInto(dlg, D::IDC_DIAGNOSIS, CString("Absence"));
  clickButton(dlg, D::IDC_ADD);
  ASSERT_EQ(disease.symptoms.GetSize(), 1);
  const SYMPTOM_WT* s = disease.getSymptom(-1);
  EXPECT_EQ(disease.curSymptom, 0);
  // The name is the diagnosis with "Symptoms" added, here "Seizure" from the fixture and not the
  // typed "Absence".
  EXPECT_EQ(s->name, CString("SeizureSymptoms"));
  EXPECT_EQ(s->description, CString("SeizureSymptomsDescription"));
  ASSERT_NE(disease.dlgSetupSymptom, nullptr);
  S& sym = *disease.dlgSetupSymptom;
  EXPECT_TRUE(sym.IsWindowVisible());
  CString title;
  sym.GetWindowText(title);
  EXPECT_EQ(title, CString("Setup Symptom-Seizure"));
  EXPECT_EQ(textOf(sym, S::IDC_NAME), CString("SeizureSymptoms"));
  EXPECT_EQ(textOf(dlg, D::IDC_DIAGNOSIS), CString("Absence"));
  // The disease dialog's list is refilled by the symptom editor it was handed to, not by Add.
  EXPECT_EQ(rowsOf(dlg, D::IDC_SYMPTOMS), 0);
}

// The first click finds no symptom and must leave everything as it is, without a message box.
TEST_F(DiseaseDialogTest, DeleteRemovesTheCurrentSymptomAndDoesNothingOnAnEmptyList) {
  disease.showDlgDisease(nullptr, CString(), nullptr);
  D& dlg = *disease.dlgSetupDisease;
  clickButton(dlg, D::IDC_DELETE);
  EXPECT_EQ(disease.symptoms.GetSize(), 0);
  EXPECT_EQ(rowsOf(dlg, D::IDC_SYMPTOMS), 0);
  add("a", 1);
  add("b", 1);
  // The symptoms were added directly to the disease after the dialog was shown, so the rows are
  // brought up to date first. The current one is b, the last added, and Delete removes it; a then
  // becomes the active row.
  clickButton(dlg, D::IDC_REFRESH);
  clickButton(dlg, D::IDC_DELETE);
  ASSERT_EQ(rowsOf(dlg, D::IDC_SYMPTOMS), 1);
  EXPECT_EQ(cellOf(dlg, D::IDC_SYMPTOMS, 0, 0), CString("a"));
  EXPECT_EQ(cellOf(dlg, D::IDC_SYMPTOMS, 0, 1), CString("Active"));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(DiseaseDialogTest, HotRowBecomesTheCurrentSymptom) {
  add("a", 1);
  add("b", 1);
  disease.showDlgDisease(nullptr, CString(), nullptr);
  D& dlg = *disease.dlgSetupDisease;
  // Called directly, as no mouse is there to hover over the row. The current symptom moves from b
  // to a, and the "Active" mark moves with it.
  dlg.onHotRow(0);
  EXPECT_EQ(disease.curSymptom, 0);
  EXPECT_EQ(cellOf(dlg, D::IDC_SYMPTOMS, 0, 1), CString("Active"));
  EXPECT_EQ(cellOf(dlg, D::IDC_SYMPTOMS, 1, 1), CString("Layer"));
  // A row outside the list is ignored and not clamped to the nearest one.
  dlg.onHotRow(7);  // no such row
  EXPECT_EQ(disease.curSymptom, 0);
}

TEST_F(DiseaseDialogTest, SymptomDialogWritesTheCurrentSymptomOnOkOnly) {
  add("a", 1);
  add("b", 4);
  disease.showDlgDisease(nullptr, CString(), nullptr);
  D& dlg = *disease.dlgSetupDisease;
  doubleClickRow(dlg, D::IDC_SYMPTOMS, 1);
  ASSERT_NE(disease.dlgSetupSymptom, nullptr);
  S& sym = *disease.dlgSetupSymptom;
  EXPECT_EQ(textOf(sym, S::IDC_AWARE), CString("4"));
  EXPECT_EQ(textOf(sym, S::IDC_DESCRIPTION), CString("b text"));
  // Fills in each field of the editor and is used twice: once before Cancel, which must drop it
  // all, and once before OK, which must store it all.
  auto edit = [&] {
    typeInto(sym, S::IDC_NAME, CString("Changed"));
    typeInto(sym, S::IDC_AWARE, CString("0"));
    typeInto(sym, S::IDC_ODDS_RATIO, CString("3.5"));
    typeInto(sym, S::IDC_INCLUSIVE, CString("0.5"));
    typeInto(sym, S::IDC_EXCLUSIVE, CString("0.25"));
    // Too large for 32 bits, so a narrower conversion on the way would change the value.
    typeInto(sym, S::IDC_UID, CString("123456789012"));
    typeInto(sym, S::IDC_DESCRIPTION, CString("new text"));
    setChecked(sym, S::IDC_STANDARD, 0);
  };
  edit();
  clickButton(sym, IDCANCEL);
  EXPECT_EQ(disease.getSymptom(1)->name, CString("b"));
  EXPECT_FALSE(sym.IsWindowVisible());

  // Shows the same window again, now loaded afresh from the symptom, so the name is b and not the
  // cancelled text. The list passed here is the one refilled on OK.
  disease.showDlgSetupSymptom(nullptr, CString("X"), &dlg.symptomList, nullptr);
  EXPECT_EQ(textOf(sym, S::IDC_NAME), CString("b"));
  edit();
  clickButton(sym, IDOK);
  const SYMPTOM_WT* s = disease.getSymptom(1);
  EXPECT_EQ(s->name, CString("Changed"));
  EXPECT_EQ(s->aware, 0);
  EXPECT_EQ(s->oddsRatio, 3.5);
  EXPECT_EQ(s->inclusiveWeight, 0.5);
  EXPECT_EQ(s->exclusiveWeight, 0.25);
  EXPECT_EQ(s->uid, 123456789012LL);
  EXPECT_EQ(s->description, CString("new text"));
  EXPECT_EQ(s->standard, 0);
  // The neighbouring symptom is unchanged, so OK writes to the current one alone.
  EXPECT_EQ(disease.getSymptom(0)->name, CString("a"));
  EXPECT_EQ(cellOf(dlg, D::IDC_SYMPTOMS, 1, 0), CString("Changed"));
  EXPECT_EQ(cellOf(dlg, D::IDC_SYMPTOMS, 1, 3), CString("Not Aware (<=0)"));
}

TEST_F(DiseaseDialogTest, BoldAndBulletToggleTheDescriptionsSelection) {
  add("a", 1);
  disease.showDlgSetupSymptom(nullptr, CString("X"), nullptr, nullptr);
  ASSERT_NE(disease.dlgSetupSymptom, nullptr);
  S& sym = *disease.dlgSetupSymptom;
  typeInto(sym, S::IDC_DESCRIPTION, CString("first\nsecond"));
  // The text is read back from the control and not compared with the literal, because an edit
  // control may return line breaks in another form than they were typed.
  const CString typed = textOf(sym, S::IDC_DESCRIPTION);
  // Selects the whole text. Both buttons and both queries work on the selection, so it has to be
  // set before the first click.
  sym.descriptionEdit.SetSel(0, -1);
  // The first round turns both formats on and the second turns them off again.
  for (bool on : {true, false}) {
    clickButton(sym, S::IDC_BOLD);
    EXPECT_EQ(afxui::richEditSelectionBold(sym.descriptionEdit), on);
    clickButton(sym, S::IDC_BULLET);
    EXPECT_EQ(afxui::richEditSelectionBulleted(sym.descriptionEdit), on);
  }
  // The formatting is shown only: the text exchanged stays as typed.
  EXPECT_EQ(textOf(sym, S::IDC_DESCRIPTION), typed);
}

// The dialog is built but its window is not created, so updateDlg has to work on the fields alone.
// It returns 0 without a disease and 0 for a disease without symptoms, and it loads the fields
// once a current symptom exists.
TEST_F(DiseaseDialogTest, SymptomDialogLoadsNothingWithoutASymptom) {
  CDlgSetupSymptom sym;
  EXPECT_EQ(sym.updateDlg(), 0);
  sym.disease = &disease;
  EXPECT_EQ(sym.updateDlg(), 0);
  add("a", 2);
  EXPECT_EQ(sym.updateDlg(), 1);
  EXPECT_EQ(sym.aware, 2);
}

}  // namespace
