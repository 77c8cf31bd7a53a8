// The record dialog driven as a user would: its texts, what reaches the record and the table,
// the missing row, the Ensurance ID box and the facade's own checks.
#include "records/medimage_2d_recording/DlgMedImage2DRecord.h"

#include "MedImage2DTestSupport.h"
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"

#include <gtest/gtest.h>

namespace {

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

// Runs the modal call twice, first while the facade has a record but no dialog, then after the
// dialog exists. The scripted step stands in for the user and compares the boxes with the values
// put into the record here.
TEST(DlgMedImage2DRecordTest, ShowsItsCaptionLabelsAndTheRecordsColumns) {
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  face.m_pRecord = new CDavAredar2DRecordqv;
  face.m_pRecord->uMedImagePtntHlthID = 2202348065195776LL;
  face.m_pRecord->cMedImagePtntName = "张三";
  // 42.25 has an exact binary form, so the float gives back precisely the text "42.25" in the age
  // box.
  face.m_pRecord->fMedImagePtntAge = 42.25f;
  face.m_pRecord->sMedImageReportInfo = "report";
  face.m_pRecord->cMedImageReportDiagnos02 = "d2";
  EXPECT_EQ(face.showMedimageRecordDlgModal(), 0);  // a record but no dialog yet
  EXPECT_EQ(boxes.last(), CString("Please setup medical image recording first!"));
  // Passing true makes the dialog, which is what lets the second modal call get past the setup
  // message.
  ASSERT_NE(face.getMedImage2DRecordDlg(true), nullptr);
  DialogScript script;
  // The step has to be queued before the modal call, since that call does not return until
  // something closes the dialog.
  script.then([](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, IDC_EDIT_MI2D_HEALTH_ID), CString("2202348065195776"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_MI2D_PATIENT_NAME), CString("张三"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_MI2D_AGE), CString("42.25"));
    EXPECT_EQ(textOf(dlg, IDC_RICHEDIT_MI2D_REPORT), CString("report"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_MI2D_DIAGNOSIS_2), CString("d2"));
    EXPECT_EQ(textOf(dlg, IDC_BUTTON_MI2D_IMPORT), CString("Import..."));
    EXPECT_EQ(textOf(dlg, IDC_BUTTON_MI2D_UPDATE), CString("Update"));
    // Cancel ends the modal loop, so the second call also returns 0, this time without a message
    // of its own.
    clickButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(face.showMedimageRecordDlgModal(), 0);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Image Recording")});
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(IDD_DLG_MEDIMAGE_2D_RECORD);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->cx, 435);
  EXPECT_EQ(t->cy, 445);
  std::vector<std::string> labels;
  // Static labels are the controls with id 0; boxes and buttons have ids of their own and are
  // skipped. The comparison below also checks the order of the labels and the trailing space in
  // "Patient Name ".
  for (const auto& c : t->controls)
    if (c.id == 0) labels.emplace_back(c.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"Health ID", "Ensurance ID", "Patient Name ", "Age", "Sex", "Telephone",
                                              "E-mail", "Address", "Title", "Keywords", "Medical Images", "Applicant",
                                              "Department", "Diagnosis (C)", "Scanner", "Protocol", "Contrast",
                                              "Reporter", "Diagnosis I", "Diagnosis II"}));
}

TEST(DlgMedImage2DRecordTest, WithoutAConnectionOkChangesTheRecordInMemoryAndTheEnsuranceIdIsNotKept) {
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  // With no record, edit and delete both return 0 quietly: no box is shown and no scripted step is
  // used up, so both steps below remain for the real dialogs.
  EXPECT_EQ(face.editMedImage2DRecord(nullptr, nullptr), 0);  // no record
  EXPECT_EQ(face.deleteMedImage2DRecord(nullptr, nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
  DialogScript script;
  // This step answers the dialog opened by the add call, the next one the dialog opened by the
  // edit call, in the order they were queued.
  script.then([](CDialog& dlg) {
    typeInto(dlg, IDC_EDIT_MI2D_TITLE, CString("Axial T1"));
    typeInto(dlg, IDC_EDIT_MI2D_AGE, CString("35.5"));
    typeInto(dlg, IDC_EDIT_MI2D_ENSURANCE_ID, CString("E-123"));
    typeInto(dlg, IDC_RICHEDIT_MI2D_CLINICAL_INFO, CString("line 1; line 2"));
    clickButton(dlg, IDOK);
  });
  script.then([](CDialog& dlg) {
    // The add dialog was given "E-123" here, yet the edit dialog opens with the box empty, while
    // the title typed beside it comes back.
    EXPECT_EQ(textOf(dlg, IDC_EDIT_MI2D_ENSURANCE_ID), CString());
    EXPECT_EQ(textOf(dlg, IDC_EDIT_MI2D_TITLE), CString("Axial T1"));
    typeInto(dlg, IDC_EDIT_MI2D_AGE, CString("old"));
    clickButton(dlg, IDOK);  // does not parse: the dialog stays open
    // After the refused OK the focus is in the age box, so the user lands on the value that has to
    // be corrected.
    EXPECT_EQ(testsupport::focusOf(dlg), IDC_EDIT_MI2D_AGE);
    clickButton(dlg, IDCANCEL);
  });
  // The add is confirmed with OK and returns 1 although both the database and the parent are null;
  // the typed values then sit in the facade's record.
  ASSERT_EQ(face.addMedImage2DRecord(nullptr, nullptr), 1);
  EXPECT_EQ(face.m_pRecord->cMedImageTitle, CString("Axial T1"));
  EXPECT_EQ(face.m_pRecord->fMedImagePtntAge, 35.5f);
  EXPECT_EQ(face.m_pRecord->sMedImageApplyClinicalInfo, CString("line 1; line 2"));
  EXPECT_EQ(face.editMedImage2DRecord(nullptr, nullptr), 0);
  // The text "old" never reached the record: the failed OK and the Cancel after it leave the age
  // at 35.5 from the add.
  EXPECT_EQ(face.m_pRecord->fMedImagePtntAge, 35.5f);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
}

TEST(DlgMedImage2DRecordTest, UpdateOnAMissingRowSaysSoAndKeepsTheEdits) {
  // False selects the SQLite file in a temporary folder; its tables are new and empty, so whatever
  // ID the record keeps will miss.
  mi2dtest::TestDatabase data(false);
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  face.m_pRecord = new CDavAredar2DRecordqv(&data.db);
  face.m_pRecord->m_uKeptMedImageID = 12345;  // no such row
  DialogScript script;
  script.then([](CDialog& dlg) {
    typeInto(dlg, IDC_EDIT_MI2D_REPORTER, CString("Dr R"));
    clickButton(dlg, IDC_BUTTON_MI2D_UPDATE);
    EXPECT_EQ(textOf(dlg, IDC_EDIT_MI2D_REPORTER), CString("Dr R"));
    clickButton(dlg, IDOK);  // says it again, and still closes with OK
  });
  EXPECT_EQ(face.editMedImage2DRecord(&data.db, nullptr), 1);
  // One message comes from the Update button and one from OK. OK still returns 1, so a missing row
  // does not trap the user in the dialog.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("No data record!"), CString("No data record!")}));
  // A second recordset on the same connection looks at the table itself: an update that finds no
  // row must not insert one.
  CDavAredar2DRecord set(&data.db);
  set.Open();
  EXPECT_EQ(set.GetRecordCount(), 0);
}

TEST(DlgMedImage2DRecordTest, ImportLinksTheImageToTheRecordsRow) {
  mi2dtest::TestDatabase data(false);
  MessageBoxRecorder boxes;
  CDavAredar2DFaceqv face;
  DialogScript script;
  script.then([](CDialog& dlg) {
    typeInto(dlg, IDC_EDIT_MI2D_KEYWORDS, CString("brain"));
    // Import runs while the new record is still being edited, before OK, and the test expects the
    // image's ID to reach the stored row all the same.
    clickButton(dlg, IDC_BUTTON_MI2D_IMPORT);
    clickButton(dlg, IDOK);
  });
  ASSERT_EQ(face.addMedImage2DRecord(&data.db, nullptr), 1);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
  ASSERT_NE(face.m_pRecord->m_pImage, nullptr);
  const long long dataID = face.m_pRecord->uMedImage2DDataxID;
  EXPECT_GT(dataID, 0);
  // Reading through a separate recordset shows what was written to the table, not what the
  // facade's record holds in memory.
  CDavAredar2DRecord set(&data.db);
  set.Open();
  ASSERT_EQ(set.GetRecordCount(), 1);
  // The row must carry the same data ID as the record in memory; that number is the link between
  // the record and its image.
  EXPECT_EQ(set.uMedImage2DDataxID, dataID);
  EXPECT_EQ(set.cMedImageKeyWord, CString("brain"));
}

}  // namespace
