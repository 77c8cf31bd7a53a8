// The three built-in report templates with every item, and the built-in sample.
#include "records/medimage_report/ReportBuiltins.h"

#include <ctime>
#include <initializer_list>
#include <utility>

namespace medreport {

namespace {

// One space, not an empty string, so an item still waiting for its value does not test as empty;
// code that looks for unfilled items has to allow for the space.
const char* const kBlank = " ";

// The four sample texts are shared by the English and the Chinese-language template, so a change
// here shows in both; the hospital template starts its sections with kBlank instead.
const char* const kClinicalSample =
    "This section is designed for describing clinical findings. For example, the chief compain and physical findings";
// Adjacent literals are joined by the compiler with nothing between them, so the space before the
// closing quote is what keeps "test" and "and" apart.
const char* const kNotesSample =
    "This section is designed for describing the test results. It should including the characteristics of the test "
    "and the features could be identified in the results";
const char* const kFindingsSample =
    "This section is designed for describing the diagnosis or conclusion. It should including the characteristics of";
const char* const kConclusionSample =
    "This section is designed for describing the diagnosis or conclusion. It should including the characteristics of "
    "the clinical and features could be identified in the functional test";

// The string table of the Chinese-language template's labels (resource id, text).
CString resourceString(UINT id) {
  // The ids have gaps (3005, for one), so the table is searched by key and cannot be indexed by id
  // - 3000.
  static const std::pair<UINT, const char*> table[] = {
      {3000, "Image ID"},       {3001, "Patient Name"},        {3002, "Patient Sex"},
      {3003, "Patient Age"},    {3004, "Scan Date"},           {3006, "Scan Technologist"},
      {3007, "Hospital ID"},    {3008, "Report Doctor"},       {3009, "Image Modality"},
      {3012, "Clinical Data"},  {3019, "Scan Type"},           {3020, "Scan Protocol"},
      {3024, "Applying Department"}, {3026, "Applying Doctor"}, {3030, "Test  Recording"},
      {3032, "Test Findings"},  {3034, "Test Conclusion"},     {3085, "Medical Imaging Report"},
      {3087, "Others"},         {3099, "Page"},
  };
  for (const auto& [key, text] : table)
    if (key == id) return CString(text);
  // An id that is not in the table gives an empty string and no error, so a mistyped id in a
  // template shows up only as a missing label.
  return CString();
}

// One row of a template, filled by position from the brace lists below: label, identifier,
// starting value. Reordering the fields would mean rewriting each list.
struct Item {
  CString label;
  UINT32 id;
  CString value;
};

void fill(CReportItemList& list, std::initializer_list<Item> items) {
  // Rows are appended in list order. The value goes before the identifier here, unlike in Item,
  // and the same two 1s are passed for each row, so a template cannot vary them without a new
  // field in Item.
  for (const Item& i : items) list.append(i.label, i.value, 1, 1, i.id);
}

std::unique_ptr<CReportTemplate> english(const CString& date) {
  auto t = std::make_unique<CReportTemplate>();
  t->m_strName = "English Report";
  // The kind is not the position in builtinTemplates: this template comes first there with kind 2,
  // the Chinese-language one second with kind 1.
  t->m_nKind = 2;
  t->m_strTitle = "Corvelis Magnetic Source Imaging Report";
  t->m_strFootnote = "This report is for reference only";
  // Records reach the items through these identifiers, not through the labels. A label can be
  // reworded freely, but its number has to stay the same.
  fill(t->m_infoItems, {{"Patient Name", 1, kBlank},
                        {"Patient Sex", 2, kBlank},
                        {"Patient Age", 3, kBlank},
                        {"Hospital ID", 5, kBlank},
                        {"Image ID", 38, kBlank},
                        {"Scan Date", 33, kBlank},
                        {"Scan Modality", 34, kBlank},
                        {"Scan Type", 43, kBlank},
                        {"Scan Protocol", 35, kBlank},
                        {"Scanner", 31, kBlank},
                        {"Apply Department", 22, kBlank},
                        {"Apply Doctor", 21, kBlank},
                        {"Others", 30, kBlank}});
  fill(t->m_sectionItems, {{"Clinical Data", 26, kClinicalSample},
                           {"Test Notes", 90, kNotesSample},
                           {"Test Findings", 86, kFindingsSample},
                           {"Conclusions", 109, kConclusionSample}});
  fill(t->m_signatureItems, {{"Reporter", 101, kBlank}, {"Report Date", 103, date}});
  return t;
}

std::unique_ptr<CReportTemplate> chinese(const CString& date) {
  auto t = std::make_unique<CReportTemplate>();
  t->m_strName = "中文报告";
  t->m_nKind = 1;
  t->m_strTitle = resourceString(3085);
  t->m_strFootnote = resourceString(3099);
  auto r = resourceString;
  // The same thirteen identifiers as in the English template under other labels, with the date
  // (33) moved up to follow the age.
  fill(t->m_infoItems, {{r(3001), 1, kBlank},
                        {r(3002), 2, kBlank},
                        {r(3003), 3, kBlank},
                        {r(3004), 33, kBlank},
                        {r(3007), 5, kBlank},
                        {r(3000), 38, kBlank},
                        {r(3009), 34, kBlank},
                        {r(3019), 43, kBlank},
                        {r(3020), 35, kBlank},
                        {r(3006), 31, kBlank},
                        {r(3024), 22, kBlank},
                        {r(3026), 21, kBlank},
                        {r(3087), 30, kBlank}});
  fill(t->m_sectionItems, {{r(3012), 26, kClinicalSample},
                           {r(3030), 90, kNotesSample},
                           {r(3032), 86, kFindingsSample},
                           {r(3034), 109, kConclusionSample}});
  // The date label is written out because the string table has no entry for it.
  fill(t->m_signatureItems, {{r(3008), 101, kBlank}, {"报告日期", 103, date}});
  return t;
}

std::unique_ptr<CReportTemplate> hospital(const CString& date) {
  auto t = std::make_unique<CReportTemplate>();
  t->m_strName = "Harnaby报告";
  t->m_nKind = 3;
  t->m_strTitle = "Harnaby脑磁图中心磁源成像报告";
  t->m_strFootnote = "注:本报告谨供临床医师参考, 报告医生签字后有效";
  // Only 1, 2, 3, 5, 21, 22, 34 and 38 are shared with the other two templates. The date here is
  // item 89 rather than 33, so a value sent to 33 finds no item in this list.
  fill(t->m_infoItems, {{"病人姓名", 1, kBlank},
                        {"病人性别", 2, kBlank},
                        {"病人年龄", 3, kBlank},
                        {"住院号码", 5, kBlank},
                        {"申请科室", 22, kBlank},
                        {"申请医生", 21, kBlank},
                        {"影像设备", 34, kBlank},
                        {"影像号码", 38, kBlank},
                        {"功能设备", 54, kBlank},
                        {"功能号码", 58, kBlank},
                        {"功能规程", 56, kBlank},
                        {"检查技师", 88, kBlank},
                        {"检查日期", 89, kBlank}});
  // The first section is item 28, where the other templates have 26; the remaining three
  // identifiers agree.
  fill(t->m_sectionItems, {{"临床诊断", 28, kBlank}, {"检查记录", 90, kBlank}, {"检查发现", 86, kBlank}, {"检查结论", 109, kBlank}});
  fill(t->m_signatureItems, {{"报告医生", 101, kBlank}, {"报告日期", 103, date}});
  return t;
}

}  // namespace

CString reportDate() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  CString date;
  // tm_year counts from 1900 and tm_mon from 0, so 125, 10 and 5 become "2025-11-5". Without
  // padding, such dates do not sort as text: "2025-11-5" comes before "2025-2-1".
  date.Format("%d-%d-%d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  return date;
}

// Each call builds new templates that the caller owns, so editing one leaves later calls
// unaffected. The date is copied in as text and does not follow the clock afterwards.
std::vector<std::unique_ptr<CReportTemplate>> builtinTemplates(const CString& date) {
  std::vector<std::unique_ptr<CReportTemplate>> templates;
  templates.push_back(english(date));
  templates.push_back(chinese(date));
  templates.push_back(hospital(date));
  return templates;
}

// Sets the name and the texts for notes, findings and conclusion; there is no clinical text among
// them.
std::unique_ptr<CReportSample> builtinSample() {
  auto s = std::make_unique<CReportSample>();
  s->m_strName = "Epi MEG";
  s->m_strNote = "MEG notes: 15 trials of MEG data were recorded. Each trial was 120 ms. Sampling rate 625 Hz";
  s->m_strFindings =
      "MEG findings:120 MEG spikes were captured. 100 spikes were localized in left frontal, 20 spikes were localized "
      "around the right frontal cortex";
  s->m_strConclusion =
      "MEG conclusion:MEG results suggest the patient with epilepsy. 90% of spikes point to left frontal as the "
      "epileptic zone.";
  return s;
}

}  // namespace medreport
