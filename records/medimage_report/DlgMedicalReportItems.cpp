// The setup window's templates and samples, and data reaching its items: the information
// records of the facade's setters and the import of a 2D image record.
#include "records/medimage_report/DlgMedicalReportSetup.h"

#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"

#include <algorithm>

namespace {

// Outside data reaches the report's text lists along one path: small rule tables send the entries
// of an information record to item identifiers in the information or section list. The image
// import packs a record's fields into such records, passes them through the same writers and then
// refills both lists. Entries not marked valid are skipped, so a partly filled record touches only
// the items it has data for. Applying a template replaces the design and loads the lists, whereas
// applying a sample writes three sections only.
CString entryText(const REPORT_INF_ENTRY& e, bool number) {
  if (!number) return e.text;
  CString digits;
  digits.Format("%I64d", static_cast<long long>(e.number));
  return digits;
}

// One rule of a record: the entry, whether it holds a number, and the target item.
struct Target {
  size_t entry;
  bool number;
  int list;  // 1 information, 2 sections
  UINT32 id;
};

// The rules run in the order listed. The entry index is used unchecked, so each rule must name an
// entry the record type has; a list value other than 1 means the sections.
template <class Record>
void writeRecord(CListBoxTextqv& info, CListBoxTextqv& sections, const Record& r, std::initializer_list<Target> rules) {
  for (const Target& t : rules) {
    const REPORT_INF_ENTRY& e = r[t.entry];
    if (!e.valid) continue;
    (t.list == 1 ? info : sections).setItemText(t.id, entryText(e, t.number));
  }
}

}  // namespace

// Here the item identifier is the entry index plus one, for example entry 4 to item 5. Entry 4 is
// the one read as a number.
void CDlgMedicalReportSetup::writePatientInfo(const PATIENT_INF& r) {
  writeRecord(m_infoList, m_sectionList, r,
              {{0, false, 1, 1}, {1, false, 1, 2}, {2, false, 1, 3}, {4, true, 1, 5}, {10, false, 1, 11}});
}

// Entries 7 and 4 go to the section list, the other two to the information list.
void CDlgMedicalReportSetup::writeApplyInfo(const APPLY_INF& r) {
  writeRecord(m_infoList, m_sectionList, r, {{0, false, 1, 21}, {1, false, 1, 22}, {7, false, 2, 27}, {4, false, 2, 28}});
}

// Identifiers do not simply follow the entry order: entry 3 goes to 34 and entry 5 to 35, while
// entry 4 goes to 43.
void CDlgMedicalReportSetup::writeTestInfo(const TEST_INF_STRUCT& r) {
  writeRecord(m_infoList, m_sectionList, r,
              {{3, false, 1, 34},
               {4, false, 1, 43},
               {5, false, 1, 35},
               {6, false, 1, 36},
               {7, false, 1, 37},
               {8, true, 1, 38},
               {0, false, 1, 31},
               {12, false, 1, 42},
               {11, false, 2, 41},
               {10, false, 2, 40}});
}

void CDlgMedicalReportSetup::writeTestInfoFunct(const TEST_INF_FUNCT& r) {
  writeRecord(m_infoList, m_sectionList, r,
              {{3, false, 1, 54}, {4, false, 1, 55}, {5, false, 1, 56}, {7, false, 1, 57}, {8, true, 1, 58}, {0, false, 1, 51}});
}

// With a single entry no rule table is needed. Section 86 is also written by samples and by the
// image import.
void CDlgMedicalReportSetup::writeTestFindings(const TEST_FIND& r) {
  if (r.findings().valid) m_sectionList.setItemText(86, r.findings().text);
}

void CDlgMedicalReportSetup::writeTestReport(const REPORT_INF& r) {
  // The reporter goes to the sections, where the built-in templates have no item 101.
  writeRecord(m_infoList, m_sectionList, r, {{7, false, 2, 109}, {3, false, 2, 109}, {4, false, 2, 109}, {0, false, 2, 101}});
}

int CDlgMedicalReportSetup::importImageRecord() {
  // The result is 0 here as well as after a full import, so a caller cannot tell the two apart.
  if (!m_pMedimageRecordFace || !m_pMedimageRecordFace->m_pRecord) return 0;
  const CDavAredar2DRecordqv& rec = *m_pMedimageRecordFace->m_pRecord;
  // The entry is marked valid even when the value is empty, so an empty field is still passed on
  // to its item.
  auto text = [](REPORT_INF_ENTRY& e, const CString& value) {
    e.text = value;
    e.valid = true;
  };
  auto number = [](REPORT_INF_ENTRY& e, long long value) {
    e.number = value;
    e.valid = true;
  };
  CReportDefines defines;
  PATIENT_INF patient;
  defines.initPatientInfo(patient);
  text(patient[0], rec.cMedImagePtntName);
  text(patient[1], rec.cMedImagePtntSex);
  CString age;
  // The age travels as text because the rule for entry 2 reads the text member: 45.5 becomes
  // "45.500".
  age.Format("%0.3f", static_cast<double>(rec.fMedImagePtntAge));
  text(patient[2], age);
  // The rule for entry 4 reads the number member, so the value must be stored there and not as
  // text.
  number(patient[4], rec.uMedImagePtntHlthID);
  writePatientInfo(patient);

  APPLY_INF apply;
  defines.initApplyInfo(apply);
  text(apply[0], rec.cMedImageApplicant);
  text(apply[1], rec.cMedImageApplyDepartment);
  text(apply[7], rec.sMedImageApplyClinicalInfo);
  text(apply[4], rec.cMedImageApplyDiagnosis);
  writeApplyInfo(apply);

  // Entries 4, 7, 10 and 12, which writeTestInfo also routes, get no value here and keep the state
  // initTestInfo gave them.
  TEST_INF_STRUCT test;
  defines.initTestInfo(test);
  text(test[3], rec.cMedImageScanModality);
  text(test[5], rec.cMedImageScanProtocol);
  text(test[6], rec.cMedImageScanContrastAgent);
  number(test[8], rec.uMedImageID);
  text(test[0], rec.cMedImageScanner);
  text(test[11], rec.sMedImageScanInfo);
  writeTestInfo(test);

  m_sectionList.setItemText(86, rec.cMedImageInfo);

  REPORT_INF report;
  defines.initReportInfo(report);
  text(report[7], rec.sMedImageReportInfo);
  text(report[3], rec.cMedImageReportDiagnos01);
  text(report[4], rec.cMedImageReportDiagnos02);
  text(report[0], rec.cMedImageReporter);
  writeTestReport(report);

  // The lists are refilled once, after all the records have been written.
  m_infoList.refill();
  m_sectionList.refill();
  return 0;
}

void CDlgMedicalReportSetup::applyTemplate(int index) {
  if (m_templates.empty()) return;
  // std::clamp needs a non-empty range, which the check above provides. With three templates, 7
  // becomes 2 and -1 becomes 0.
  index = std::clamp(index, 0, static_cast<int>(m_templates.size()) - 1);
  const CReportTemplate* t = m_templates[static_cast<size_t>(index)].get();
  // A null entry leaves both the report and the current index unchanged.
  if (!t) return;
  m_nCurrentTemplate = index;
  m_strFootnote = t->m_strFootnote;
  m_strTitle = t->m_strTitle;
  m_viewer.m_titleColor = t->m_titleColor;
  m_viewer.m_labelColor = t->m_labelColor;
  m_viewer.m_valueColor = t->m_valueColor;
  m_viewer.m_footnoteColor = t->m_footnoteColor;
  m_viewer.m_backgroundColor = t->m_backgroundColor;
  m_viewer.setFont(m_viewer.m_titleFont, t->m_titleFont);
  m_viewer.setFont(m_viewer.m_labelFont, t->m_labelFont);
  m_viewer.setFont(m_viewer.m_valueFont, t->m_valueFont);
  m_viewer.setFont(m_viewer.m_noteFont, t->m_noteFont);
  m_infoList.loadFrom(&t->m_infoItems);
  m_sectionList.loadFrom(&t->m_sectionItems);
  m_signatureList.loadFrom(&t->m_signatureItems);
  // Only the layouts come from the template; the images in the list are not replaced here.
  m_imageList.m_layouts = t->m_layouts;
  applyPageGeometry(*t);
  fillBoxes();
}

void CDlgMedicalReportSetup::applySample(int index) {
  if (m_samples.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(m_samples.size()) - 1);
  const CReportSample* s = m_samples[static_cast<size_t>(index)].get();
  if (!s) return;
  m_nCurrentSample = index;
  // This is the counterpart of OnKeepSample, which reads the same three sections. Each is given
  // the sample's text, even an empty one.
  m_sectionList.setItemText(109, s->m_strConclusion);
  m_sectionList.setItemText(86, s->m_strFindings);
  m_sectionList.setItemText(90, s->m_strNote);
}
