/*
 * Checks the report facade, which owns the report window and makes it only when something needs
 * it. The first test follows that change: calls made without a window return 0 or a fixed answer,
 * and the first setter makes a hidden window that takes the later values. The other tests then
 * read the window's lists directly to see where added items land and how a patient record is
 * spread over them.
 */
#include "records/medimage_report/MedicalReportFace.h"

#include "records/medimage_report/DlgMedicalReportSetup.h"
#include "records/patient_record/PatientRecordFace.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

TEST(MedicalReportFace, OperationsThatNeedAWindowDoNothingWithoutOne) {
  CMedicalReportFaceqv face;
  EXPECT_EQ(face.removeClinicalItems(), 0);
  EXPECT_EQ(face.removeConclusionItems(), 0);
  EXPECT_EQ(face.updateListItems(), 0);
  int view = 0;
  EXPECT_EQ(face.setMriViewerDlg(&view), 0);
  // Even without a window the count is 2, the least a report takes.
  EXPECT_EQ(face.getTotalPage(), 2);
  EXPECT_EQ(face.setupDlg(), nullptr);
  // The setters make the (hidden) window and fill it.
  EXPECT_EQ(face.setReportHeadnote("Head"), 1);
  ASSERT_NE(face.setupDlg(), nullptr);
  EXPECT_EQ(face.setupDlg()->m_strTitle, CString("Head"));
  EXPECT_EQ(face.setMriViewerDlg(&view), 0);  // the window is not visible
  EXPECT_EQ(face.setReportFootnote("Foot"), 1);
  EXPECT_EQ(face.setupDlg()->m_strFootnote, CString("Foot"));
  EXPECT_EQ(face.setAppendix("App"), 1);
  EXPECT_EQ(face.setupDlg()->m_viewer.m_strAppendix, CString("App"));
  // At 96 pixels per inch this is 8.5 by 11 inches.
  EXPECT_EQ(face.getPaperSize(), CSize(816, 1056));
}

TEST(MedicalReportFace, ItemsAddedGoToTheSectionsAndRemovalEmptiesAList) {
  CMedicalReportFaceqv face;
  EXPECT_EQ(face.addInfoItem("Conclusions", "Normal", 1, true, 109), 1);
  EXPECT_EQ(face.addInfoItem("Note", "hidden", 1, false, 90), 1);
  CDlgMedicalReportSetup& d = *face.setupDlg();
  EXPECT_EQ(d.m_sectionList.m_names, (std::vector<CString>{CString("Conclusions"), CString("Note")}));
  EXPECT_EQ(d.m_sectionList.m_shows, (std::vector<BYTE>{1, 0}));
  // The item added last becomes the current one, even when it is not shown.
  EXPECT_EQ(d.m_sectionList.m_nCurrent, 1);
  d.m_infoList.addItem("Name", "x", 1, true, 1);
  EXPECT_EQ(face.removeClinicalItems(), 1);
  EXPECT_EQ(d.m_infoList.m_nCount, 0);
  EXPECT_EQ(d.m_infoList.m_nCurrent, -1);
  EXPECT_EQ(d.m_sectionList.m_nCount, 2);
  // This empties the section list that addInfoItem filled, while removeClinicalItems above touched
  // only the information list.
  EXPECT_EQ(face.removeConclusionItems(), 1);
  EXPECT_EQ(d.m_sectionList.m_nCount, 0);
  EXPECT_EQ(face.updateListItems(), 1);
}

TEST(MedicalReportFace, PatientRecordFillsTheItemsByIdentifier) {
  CMedicalReportFaceqv face;
  EXPECT_EQ(face.setPatientRecordFace2Report(nullptr), 0);
  // The call with a null record has already made the window, so this reference is valid.
  CListBoxTextqv& info = face.setupDlg()->m_infoList;
  for (UINT32 id : {1u, 2u, 3u, 5u, 21u, 22u, 31u}) info.addItem("item", "", 1, true, id);
  CPatientRecordFaceqv patient;
  patient.m_patientData.m_strName = "王";
  patient.m_patientData.m_strName2 = "小明";
  patient.m_patientData.m_strSex = "Male";
  patient.m_patientData.m_nAgeYears = 45;
  patient.m_patientData.m_uPatientID = 4711;
  patient.m_hospitalRecord.m_strScanner = "MEG-306";
  patient.m_hospitalRecord.m_strApplyPhysician = "Dr. Zhao";
  patient.m_hospitalRecord.m_strApplyDepartment = "Neurology";
  // The result is 0 here too, so only the texts show that the record was copied.
  EXPECT_EQ(face.setPatientRecordFace2Report(&patient), 0);
  EXPECT_EQ(info.m_texts, (std::vector<CString>{CString("王小明"), CString("Male"), CString("45 Y"), CString("4711"),
                                                CString("Dr. Zhao"), CString("Neurology"), CString("MEG-306")}));
}
