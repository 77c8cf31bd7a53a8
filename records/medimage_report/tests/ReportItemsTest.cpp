// The report's vocabulary: the built-in templates and sample, the window's first template and
// sample, carry-over of values between templates, the information records' setters and the
// import of a 2D image record.
#include "records/medimage_report/ReportBuiltins.h"

#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "records/medimage_report/DlgMedicalReportSetup.h"
#include "records/medimage_report/MedicalReportFace.h"
#include "records/medimage_report/ReportDefines.h"
#include "records/patient_record/PatientRecordFace.h"
#include "afx/ProfileSettings.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

using Labels = std::vector<CString>;
using Ids = std::vector<UINT32>;

// Expected lists are written as plain literals and converted here, so they can be compared whole
// with the lists' CString vectors. One such check covers count, order and wording.
std::vector<CString> strings(std::initializer_list<const char*> texts) {
  std::vector<CString> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

// The placeholder texts are compared character for character, so these literals have to change
// together with the built-in templates.
const char* const kNotes =
    "This section is designed for describing the test results. It should including the characteristics of the test "
    "and the features could be identified in the results";
const char* const kConclusion =
    "This section is designed for describing the diagnosis or conclusion. It should including the characteristics of "
    "the clinical and features could be identified in the functional test";
const char* const kClinical =
    "This section is designed for describing clinical findings. For example, the chief compain and physical findings";
// This is the beginning of kConclusion, up to "characteristics of". A mix-up between the findings
// and conclusion sections therefore shows up only because whole strings are compared.
const char* const kFindings =
    "This section is designed for describing the diagnosis or conclusion. It should including the characteristics of";
// The three sample texts end up in the sections with identifiers 90 (notes), 86 (findings) and 109
// (conclusion).
const char* const kEpiNote = "MEG notes: 15 trials of MEG data were recorded. Each trial was 120 ms. Sampling rate 625 Hz";
const char* const kEpiFindings =
    "MEG findings:120 MEG spikes were captured. 100 spikes were localized in left frontal, 20 spikes were localized "
    "around the right frontal cortex";
const char* const kEpiConclusion =
    "MEG conclusion:MEG results suggest the patient with epilepsy. 90% of spikes point to left frontal as the "
    "epileptic zone.";

CString textOf(const CListBoxTextqv& list, UINT32 id) {
  for (size_t i = 0; i < list.m_ids.size(); ++i)
    if (list.m_ids[i] == id) return list.m_texts[i];
  return CString("<none>");
}

// Compares each built-in template with a row of expected values. Names and identifiers are checked
// as separate vectors, so an item that moves, or swaps its identifier with a neighbour, fails even
// when the set of items is unchanged.
TEST(ReportTemplates, TheThreeBuiltInTemplatesHoldTheirItemsInOrder) {
  struct Case {
    CString name, title, footnote;
    INT32 kind;
    Labels info;
    Ids infoIds;
    Labels sections;
    Ids sectionIds;
    Labels signatures;
  };
  // Identifiers run parallel to the names of the English row: "Hospital ID" is fourth and has 5,
  // "Image ID" is fifth and has 38. The Chinese row uses the same thirteen identifiers in another
  // order, with 33 moved to fourth place.
  const Ids englishInfo{1, 2, 3, 5, 38, 33, 34, 43, 35, 31, 22, 21, 30};
  // Rows stand in the order builtinTemplates returns them, because the loop below pairs row k with
  // template k.
  const Case cases[] = {
      {"English Report",
       "Corvelis Magnetic Source Imaging Report",
       "This report is for reference only",
       2,
       strings({"Patient Name", "Patient Sex", "Patient Age", "Hospital ID", "Image ID", "Scan Date", "Scan Modality",
                "Scan Type", "Scan Protocol", "Scanner", "Apply Department", "Apply Doctor", "Others"}),
       englishInfo,
       strings({"Clinical Data", "Test Notes", "Test Findings", "Conclusions"}),
       {26, 90, 86, 109},
       strings({"Reporter", "Report Date"})},
      {"中文报告",
       "Medical Imaging Report",
       "Page",
       1,
       strings({"Patient Name", "Patient Sex", "Patient Age", "Scan Date", "Hospital ID", "Image ID", "Image Modality",
                "Scan Type", "Scan Protocol", "Scan Technologist", "Applying Department", "Applying Doctor", "Others"}),
       {1, 2, 3, 33, 5, 38, 34, 43, 35, 31, 22, 21, 30},
       strings({"Clinical Data", "Test  Recording", "Test Findings", "Test Conclusion"}),
       {26, 90, 86, 109},
       strings({"Report Doctor", "报告日期"})},
      {"Harnaby报告",
       "Harnaby脑磁图中心磁源成像报告",
       "注:本报告谨供临床医师参考, 报告医生签字后有效",
       3,
       strings({"病人姓名", "病人性别", "病人年龄", "住院号码", "申请科室", "申请医生", "影像设备", "影像号码", "功能设备",
                "功能号码", "功能规程", "检查技师", "检查日期"}),
       {1, 2, 3, 5, 22, 21, 34, 38, 54, 58, 56, 88, 89},
       strings({"临床诊断", "检查记录", "检查发现", "检查结论"}),
       {28, 90, 86, 109},
       strings({"报告医生", "报告日期"})},
  };
  // The date is handed in, so the expected signature text does not depend on the day the test
  // runs.
  const auto templates = medreport::builtinTemplates(CString("2024-3-7"));
  // The loop and the checks after it index templates 0 to 2, so a wrong count has to stop the test
  // here.
  ASSERT_EQ(templates.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    const Case& c = cases[k];
    const CReportTemplate& t = *templates[k];
    // Names the template in each failure message, which would otherwise give the same line for all
    // three rows.
    SCOPED_TRACE(c.name.toUtf8());
    EXPECT_EQ(t.m_strName, c.name);
    EXPECT_EQ(t.m_strTitle, c.title);
    EXPECT_EQ(t.m_strFootnote, c.footnote);
    EXPECT_EQ(t.m_nKind, c.kind);
    EXPECT_EQ(t.m_infoItems.m_names, c.info);
    EXPECT_EQ(t.m_infoItems.m_ids, c.infoIds);
    EXPECT_EQ(t.m_sectionItems.m_names, c.sections);
    EXPECT_EQ(t.m_sectionItems.m_ids, c.sectionIds);
    EXPECT_EQ(t.m_signatureItems.m_names, c.signatures);
    // All three templates share the signature identifiers: 101 for the reporter and 103 for the
    // date.
    EXPECT_EQ(t.m_signatureItems.m_ids, (Ids{101, 103}));
    // A blank value is one space, not an empty string. Later tests rely on this when they expect "
    // " for items that nobody has filled.
    EXPECT_EQ(t.m_infoItems.m_texts, std::vector<CString>(13, CString(" ")));
    // The date handed to builtinTemplates lands in the second signature item, and the reporter
    // stays blank.
    EXPECT_EQ(t.m_signatureItems.m_texts, (std::vector<CString>{CString(" "), CString("2024-3-7")}));
    for (const CReportItemList* l : {&t.m_infoItems, &t.m_sectionItems, &t.m_signatureItems}) {
      // The expected vectors take their length from the names, so this also proves that kinds and
      // show flags are as long as the names.
      EXPECT_EQ(l->m_kinds, std::vector<INT32>(l->m_names.size(), 1));
      EXPECT_EQ(l->m_shows, std::vector<BYTE>(l->m_names.size(), 1));
    }
    // Everything else keeps the record's defaults.
    EXPECT_EQ(t.m_fPaperWidth, 8.5f);
    EXPECT_EQ(t.m_fLeftMargin, 0.6f);
    EXPECT_EQ(t.m_fTopMargin, 0.5f);
    EXPECT_EQ(t.m_labelFont.lfHeight, 16);
  }
  // The texts follow the section identifiers 26, 90, 86, 109: clinical data, notes, findings,
  // conclusion. The first two templates share them, while the third starts with four blank
  // sections.
  const std::vector<CString> samples = strings({kClinical, kNotes, kFindings, kConclusion});
  EXPECT_EQ(templates[0]->m_sectionItems.m_texts, samples);
  EXPECT_EQ(templates[1]->m_sectionItems.m_texts, samples);
  EXPECT_EQ(templates[2]->m_sectionItems.m_texts, std::vector<CString>(4, CString(" ")));

  // The sample has a note, findings and a conclusion but no clinical text, so applying it leaves
  // the clinical section to the template.
  const auto sample = medreport::builtinSample();
  EXPECT_EQ(sample->m_strName, CString("Epi MEG"));
  EXPECT_EQ(sample->m_strNote, CString(kEpiNote));
  EXPECT_EQ(sample->m_strFindings, CString(kEpiFindings));
  EXPECT_EQ(sample->m_strConclusion, CString(kEpiConclusion));
}

TEST(ReportTemplates, TheDateIsTodayInUtcWithoutLeadingZeros) {
  // The clock is read on both sides of the call, so a run that crosses midnight UTC can match
  // either day.
  const std::time_t before = std::time(nullptr);
  const CString date = medreport::reportDate();
  const std::time_t after = std::time(nullptr);
  std::vector<CString> expected;
  for (std::time_t t : {before, after}) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions. std::to_string does not
    // pad, so 7 March 2024 becomes "2024-3-7".
    expected.push_back(CString((std::to_string(utc.tm_year + 1900) + "-" + std::to_string(utc.tm_mon + 1) + "-" +
                                std::to_string(utc.tm_mday))
                                   .c_str()));
  }
  EXPECT_TRUE(date == expected[0] || date == expected[1]) << date.toUtf8();
  // A dialog that no facade has set up already holds the templates, with the current date in the
  // second signature item.
  CDlgMedicalReportSetup d;
  EXPECT_EQ(d.m_templates[0]->m_signatureItems.m_texts[1], date);
}

// A report window as the facade makes it.
struct OpenReport {
  CMedicalReportFaceqv face;
  // Borrowed from the facade and set once _initSetupDlg has run, so it must not be used after face
  // is gone.
  CDlgMedicalReportSetup* d = nullptr;
  testsupport::TempDir dir;
  OpenReport() {
    // The profile is pointed at the temporary folder before the dialog is set up, so that settings
    // used during set-up come from there and not from the user's own file.
    afx::profile::setFile(dir.path() + "/settings.ini");
    face._initSetupDlg();
    d = face.setupDlg();
  }
  // The destructor body runs before the members are destroyed, so the profile path is dropped
  // while the temporary folder's object still exists.
  ~OpenReport() { afx::profile::setFile(std::string()); }
};

// Checks the state straight after set-up, before any user action: the window exists but is hidden,
// and its controls already show template 0 with sample 0 laid over it.
TEST(ReportTemplates, TheWindowStartsWithTheEnglishTemplateAndTheEpiMegSample) {
  OpenReport r;
  CDlgMedicalReportSetup& d = *r.d;
  ASSERT_NE(d.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(d.m_nCurrentTemplate, 0);
  EXPECT_EQ(d.m_nCurrentSample, 0);
  EXPECT_EQ(testsupport::itemsOf(d, IDC_REPORT_TEMPLATES), strings({"English Report", "中文报告", "Harnaby报告"}));
  EXPECT_EQ(testsupport::selectionOf(d, IDC_REPORT_TEMPLATES), 0);
  EXPECT_EQ(testsupport::itemsOf(d, IDC_REPORT_SAMPLES), strings({"Epi MEG"}));
  EXPECT_EQ(testsupport::textOf(d, IDC_REPORT_TITLE), CString("Corvelis Magnetic Source Imaging Report"));
  EXPECT_EQ(testsupport::textOf(d, IDC_REPORT_FOOTNOTE), CString("This report is for reference only"));
  EXPECT_EQ(testsupport::itemsOf(d, IDC_REPORT_SECTION_LIST),
            strings({"Clinical Data", "Test Notes", "Test Findings", "Conclusions"}));
  // Template and sample are combined here. The clinical section keeps the template's placeholder,
  // and the other three sections hold the sample's texts in place of theirs.
  EXPECT_EQ(d.m_sectionList.m_texts, strings({kClinical, kEpiNote, kEpiFindings, kEpiConclusion}));
  EXPECT_EQ(testsupport::itemsOf(d, IDC_REPORT_SIGNATURE_LIST), strings({"Reporter", "Report Date"}));
  // Page sizes are the template's inches times 96: a width of 8.5 gives 816 and a top margin of
  // 0.5 gives 48. The left margin of 0.6 gives 57.6, which is cut to 57 and not rounded up.
  EXPECT_EQ(d.m_viewer.m_nPaperWidth, 816);
  EXPECT_EQ(d.m_viewer.m_nPaperHeight, 1056);
  EXPECT_EQ(d.m_viewer.m_nLeftMargin, 57);
  EXPECT_EQ(d.m_viewer.m_nTopMargin, 48);
  EXPECT_EQ(d.m_viewer.logFontOf(d.m_viewer.m_titleFont).lfHeight, 18);
  // 700 is the Windows weight for bold.
  EXPECT_EQ(d.m_viewer.logFontOf(d.m_viewer.m_titleFont).lfWeight, 700);
}

TEST(ReportTemplates, ValuesCarryOverBetweenTemplatesByIdentifier) {
  OpenReport r;
  CDlgMedicalReportSetup& d = *r.d;
  // The patient name has identifier 1 in each built-in template, so it should survive every switch
  // below.
  d.m_infoList.setItemText(1, "Li Lei");
  // Picks the entry through the window's control, so the path from the selection to applyTemplate
  // is tested as well.
  testsupport::chooseItem(d, IDC_REPORT_TEMPLATES, 2);
  EXPECT_EQ(d.m_nCurrentTemplate, 2);
  EXPECT_EQ(d.m_strTitle, CString("Harnaby脑磁图中心磁源成像报告"));
  EXPECT_EQ(testsupport::textOf(d, IDC_REPORT_TITLE), CString("Harnaby脑磁图中心磁源成像报告"));
  EXPECT_EQ(testsupport::itemsOf(d, IDC_REPORT_SECTION_LIST), strings({"临床诊断", "检查记录", "检查发现", "检查结论"}));
  EXPECT_EQ(textOf(d.m_infoList, 1), CString("Li Lei"));
  // The sections have Chinese names now but keep identifiers 90, 86 and 109, so the sample texts
  // follow them.
  EXPECT_EQ(textOf(d.m_sectionList, 90), CString(kEpiNote));
  EXPECT_EQ(textOf(d.m_sectionList, 86), CString(kEpiFindings));
  EXPECT_EQ(textOf(d.m_sectionList, 109), CString(kEpiConclusion));
  // The clinical section of this template has identifier 28 where the English one has 26. The
  // English text does not carry over, and the item shows its own blank.
  EXPECT_EQ(textOf(d.m_sectionList, 28), CString(" "));
  // None of these identifiers occurs in the English template, so there is no value to carry and
  // the template's blank stays.
  for (UINT32 id : {54u, 56u, 58u, 88u, 89u}) EXPECT_EQ(textOf(d.m_infoList, id), CString(" ")) << id;
  // The English clinical text waits in the store and comes back.
  testsupport::chooseItem(d, IDC_REPORT_TEMPLATES, 0);
  EXPECT_EQ(textOf(d.m_sectionList, 26), CString(kClinical));
  EXPECT_EQ(textOf(d.m_infoList, 1), CString("Li Lei"));
  // Indices out of range are brought into it.
  d.applyTemplate(7);
  // With three templates 7 is brought down to the last index, 2, and below -3 is brought up to 0.
  EXPECT_EQ(d.m_nCurrentTemplate, 2);
  d.applyTemplate(-3);
  EXPECT_EQ(d.m_nCurrentTemplate, 0);
  // Overwrites the findings first, so the next check can tell that the sample really was applied
  // again. Index 5 is brought to 0, the one sample there is.
  d.m_sectionList.setItemText(86, "mine");
  d.applySample(5);
  EXPECT_EQ(d.m_nCurrentSample, 0);
  EXPECT_EQ(textOf(d.m_sectionList, 86), CString(kEpiFindings));
}

// Fills each record with texts that carry their own index, such as "p2" or "a7", so that the item
// where a text arrives reveals which entry the setter read. A second pass with cleared flags shows
// that the valid flag alone decides whether an entry is written.
TEST(ReportItems, SettersWriteEachValidEntryIntoTheItemOfItsIdentifier) {
  OpenReport r;
  CDlgMedicalReportSetup& d = *r.d;
  CReportDefines defines;
  // Every identifier the setters write, so that each entry shows where it went.
  d.m_infoList.clear();
  // The built-in templates lack some of these identifiers, 11 and 27 for example, and a setter has
  // no visible effect for an item that is not in the list. Both lists are therefore rebuilt by
  // hand.
  d.m_sectionList.clear();
  for (UINT32 id : {1u, 2u, 3u, 5u, 11u, 21u, 22u, 31u, 34u, 35u, 36u, 37u, 38u, 42u, 43u, 51u, 54u, 55u, 56u, 57u, 58u})
    d.m_infoList.addItem("i", "", 1, true, id);
  for (UINT32 id : {27u, 28u, 40u, 41u, 86u, 101u, 109u}) d.m_sectionList.addItem("s", "", 1, true, id);

  PATIENT_INF patient;
  for (size_t i = 0; i < 11; ++i) {
    patient[i].text.Format("p%d", static_cast<int>(i));
    patient[i].valid = true;
  }
  // This is -(2^53 + 1), a value a double cannot hold. The exact digits further down prove that
  // the number is printed as a 64-bit integer.
  patient[4].number = -9007199254740993LL;
  EXPECT_EQ(r.face.setPatientInfo(patient), 1);
  EXPECT_EQ(textOf(d.m_infoList, 1), CString("p0"));
  EXPECT_EQ(textOf(d.m_infoList, 3), CString("p2"));
  // Entry 4 is written from its number, so its text "p4" does not appear.
  EXPECT_EQ(textOf(d.m_infoList, 5), CString("-9007199254740993"));
  EXPECT_EQ(textOf(d.m_infoList, 11), CString("p10"));

  APPLY_INF apply;
  for (size_t i = 0; i < 10; ++i) apply[i] = {CString("a") + CString(std::to_string(i).c_str()), 0, true};
  EXPECT_EQ(r.face.setApplyInfo(apply), 1);
  EXPECT_EQ(textOf(d.m_infoList, 21), CString("a0"));
  EXPECT_EQ(textOf(d.m_infoList, 22), CString("a1"));
  // Entries 7 and 4 go to the section list, while entries 0 and 1 go to the information list. One
  // record thus feeds both lists.
  EXPECT_EQ(textOf(d.m_sectionList, 27), CString("a7"));
  EXPECT_EQ(textOf(d.m_sectionList, 28), CString("a4"));

  TEST_INF_STRUCT test;
  for (size_t i = 0; i < 13; ++i) test[i] = {CString("t") + CString(std::to_string(i).c_str()), 0, true};
  // Too large for 32 bits, so a narrowed image identifier would show up as different digits.
  test[8].number = 2202348065195776LL;
  EXPECT_EQ(r.face.setTestInfo(test), 1);
  // Pairs of item identifier and expected text. Entry 8 is again shown by its number, and the
  // others by their text.
  const std::pair<UINT32, const char*> structural[] = {{34, "t3"}, {43, "t4"}, {35, "t5"}, {36, "t6"}, {37, "t7"},
                                                       {38, "2202348065195776"}, {31, "t0"}, {42, "t12"}};
  for (const auto& [id, text] : structural) EXPECT_EQ(textOf(d.m_infoList, id), CString(text)) << id;
  EXPECT_EQ(textOf(d.m_sectionList, 41), CString("t11"));
  EXPECT_EQ(textOf(d.m_sectionList, 40), CString("t10"));

  TEST_INF_FUNCT funct;
  for (size_t i = 0; i < 13; ++i) funct[i] = {CString("f") + CString(std::to_string(i).c_str()), 0, true};
  // As in the structural record, entry 8 is taken from the number, so item 58 shows "58" and not
  // "f8".
  funct[8].number = 58;
  EXPECT_EQ(r.face.setTestInfoFunct(funct), 1);
  const std::pair<UINT32, const char*> functional[] = {{54, "f3"}, {55, "f4"}, {56, "f5"}, {57, "f7"}, {58, "58"}, {51, "f0"}};
  for (const auto& [id, text] : functional) EXPECT_EQ(textOf(d.m_infoList, id), CString(text)) << id;

  TEST_FIND find;
  find.findings() = {CString("spikes"), 0, true};
  // This entry is valid too, yet item 86 has to show the text from findings().
  find.texts[0] = {CString("not read"), 0, true};
  EXPECT_EQ(r.face.setTestFindings(find), 1);
  EXPECT_EQ(textOf(d.m_sectionList, 86), CString("spikes"));

  REPORT_INF report;
  for (size_t i = 0; i < 10; ++i) report[i] = {CString("r") + CString(std::to_string(i).c_str()), 0, true};
  EXPECT_EQ(r.face.setTestReport(report), 1);
  // Several entries share this item and each write replaces the one before, so their order decides
  // the result.
  EXPECT_EQ(textOf(d.m_sectionList, 109), CString("r4"));  // 7, then 3, then 4
  EXPECT_EQ(textOf(d.m_sectionList, 101), CString("r0"));

  // With every flag cleared nothing changes; texts and numbers stay in the records.
  const std::vector<CString> info = d.m_infoList.m_texts, sections = d.m_sectionList.m_texts;
  // New texts are put in while the flags are still set. If one entry kept its flag, the second
  // pass would write "changed" and the comparison with the saved lists would fail.
  for (size_t i = 0; i < 11; ++i) patient[i].text = "changed";
  for (size_t i = 0; i < 10; ++i) apply[i].text = report[i].text = "changed";
  for (size_t i = 0; i < 13; ++i) test[i].text = funct[i].text = "changed";
  find.findings().text = "changed";
  // The init functions clear the valid flags only. The two checks after them confirm that a number
  // and a text survive.
  EXPECT_EQ(defines.initPatientInfo(patient), 1);
  EXPECT_EQ(defines.initApplyInfo(apply), 1);
  EXPECT_EQ(defines.initTestInfo(test), 1);
  EXPECT_EQ(defines.initTestInfoFunct(funct), 1);
  EXPECT_EQ(defines.initTestFind(find), 1);
  EXPECT_EQ(defines.initReportInfo(report), 1);
  EXPECT_EQ(patient[4].number, -9007199254740993LL);
  EXPECT_EQ(patient[0].text, CString("changed"));
  r.face.setPatientInfo(patient);
  r.face.setApplyInfo(apply);
  r.face.setTestInfo(test);
  r.face.setTestInfoFunct(funct);
  r.face.setTestFindings(find);
  r.face.setTestReport(report);
  EXPECT_EQ(d.m_infoList.m_texts, info);
  EXPECT_EQ(d.m_sectionList.m_texts, sections);
}

// The built-in templates keep identifier 101 among the signatures, not in the section list where
// the previous test put it. The setter still returns 1, but all three lists stay as they were.
TEST(ReportItems, TheReporterAloneChangesNothingInTheBuiltInTemplates) {
  OpenReport r;
  CDlgMedicalReportSetup& d = *r.d;
  const std::vector<CString> info = d.m_infoList.m_texts, sections = d.m_sectionList.m_texts,
                             signatures = d.m_signatureList.m_texts;
  REPORT_INF report;
  // The remaining entries stay as constructed. Were one of them valid, its text would replace a
  // section and the comparison would fail.
  report[0] = {CString("Dr. Wu"), 0, true};
  EXPECT_EQ(r.face.setTestReport(report), 1);
  EXPECT_EQ(d.m_infoList.m_texts, info);
  EXPECT_EQ(d.m_sectionList.m_texts, sections);
  EXPECT_EQ(d.m_signatureList.m_texts, signatures);
}

// Goes through the import in stages: no facade, a facade without a record, a record that is kept
// but not imported, and at last an import. The list is compared with its first state until the
// import is due.
TEST(ReportItems, AnImageRecordFillsTheItemsOfItsColumns) {
  OpenReport r;
  CDlgMedicalReportSetup& d = *r.d;
  // Without a facade, and with a facade without a record, nothing happens.
  const std::vector<CString> before = d.m_infoList.m_texts;
  EXPECT_EQ(d.importImageRecord(), 0);
  CDavAredar2DFaceqv images;
  // The facade is accepted and 1 returned although there is no record to import.
  EXPECT_EQ(r.face.setMedimageRecordFace(&images, true), 1);
  EXPECT_EQ(d.m_infoList.m_texts, before);

  images.m_pRecord = new CDavAredar2DRecordqv;
  // A reference to the facade's own record, so the change of age at the end is seen by the next
  // import without handing the facade over again.
  CDavAredar2DRecordqv& rec = *images.m_pRecord;
  rec.cMedImagePtntName = "张伟";
  rec.cMedImagePtntSex = "M";
  rec.fMedImagePtntAge = 7.5f;
  rec.uMedImagePtntHlthID = 4711;
  rec.cMedImageApplicant = "Dr. Zhao";
  rec.cMedImageApplyDepartment = "Neurology";
  rec.sMedImageApplyClinicalInfo = "seizures";
  rec.cMedImageApplyDiagnosis = "epilepsy?";
  rec.cMedImageScanModality = "MEG";
  rec.cMedImageScanProtocol = "resting";
  rec.cMedImageScanContrastAgent = "none";
  rec.uMedImageID = 2202348065195776LL;
  rec.cMedImageScanner = "MEG-306";
  rec.sMedImageScanInfo = "10 min";
  rec.cMedImageInfo = "left temporal spikes";
  rec.sMedImageReportInfo = "info";
  rec.cMedImageReportDiagnos01 = "diagnosis one";
  rec.cMedImageReportDiagnos02 = "diagnosis two";
  rec.cMedImageReporter = "Dr. Wu";
  // Keeping the facade without the import flag reads nothing.
  EXPECT_EQ(r.face.setMedimageRecordFace(&images, false), 1);
  EXPECT_EQ(d.m_infoList.m_texts, before);
  EXPECT_EQ(r.face.setMedimageRecordFace(&images, true), 1);
  // The age is printed with three decimals, so 7.5 becomes "7.500". Items 33 and 43 are listed to
  // show that the import leaves them blank.
  const std::pair<UINT32, const char*> info[] = {{1, "张伟"},   {2, "M"},          {3, "7.500"},
                                                 {5, "4711"},   {21, "Dr. Zhao"},  {22, "Neurology"},
                                                 {34, "MEG"},   {35, "resting"},   {38, "2202348065195776"},
                                                 {31, "MEG-306"}, {33, " "},       {43, " "}};
  for (const auto& [id, text] : info) EXPECT_EQ(textOf(d.m_infoList, id), CString(text)) << id;
  EXPECT_EQ(textOf(d.m_sectionList, 86), CString("left temporal spikes"));
  // Both diagnoses are filled in, and the conclusion ends up with the second.
  EXPECT_EQ(textOf(d.m_sectionList, 109), CString("diagnosis two"));
  // The record has clinical information and a reporter as well, but the import leaves the clinical
  // section and the signature as they were.
  EXPECT_EQ(textOf(d.m_sectionList, 26), CString(kClinical));
  EXPECT_EQ(textOf(d.m_signatureList, 101), CString(" "));
  // The import fills existing items and adds none, so the English template still has its thirteen
  // rows.
  EXPECT_EQ(testsupport::itemsOf(d, IDC_REPORT_INFO_LIST).size(), 13u);

  rec.fMedImagePtntAge = 45.0f;
  // The window kept the facade from the last call, so it can import again by itself and replaces
  // the earlier age.
  d.importImageRecord();
  EXPECT_EQ(textOf(d.m_infoList, 3), CString("45.000"));
}

// Compares the whole grid at once, so a value written into the wrong row fails as surely as a
// missing one.
TEST(ReportItems, APatientRecordFillsTheEnglishGrid) {
  OpenReport r;
  CDlgMedicalReportSetup& d = *r.d;
  CPatientRecordFaceqv patient;
  patient.m_patientData.m_strName = "Li";
  // The two name parts are joined as they are. The space in "Li Lei" comes from this leading
  // blank.
  patient.m_patientData.m_strName2 = " Lei";
  patient.m_patientData.m_strSex = "Female";
  patient.m_patientData.m_nAgeYears = 45;
  patient.m_patientData.m_uPatientID = 12;
  patient.m_hospitalRecord.m_strScanner = "MEG-306";
  patient.m_hospitalRecord.m_strApplyPhysician = "Dr. Zhao";
  patient.m_hospitalRecord.m_strApplyDepartment = "Neurology";
  // This setter returns 0 here, unlike the record setters above, which return 1.
  EXPECT_EQ(r.face.setPatientRecordFace2Report(&patient), 0);
  // Values stand in the English template's order. The five blanks after "12" are image ID, scan
  // date, modality, type and protocol, and the last one is "Others". The age in years gets the
  // suffix " Y".
  EXPECT_EQ(d.m_infoList.m_texts, strings({"Li Lei", "Female", "45 Y", "12", " ", " ", " ", " ", " ", "MEG-306",
                                           "Neurology", "Dr. Zhao", " "}));
}

}  // namespace
