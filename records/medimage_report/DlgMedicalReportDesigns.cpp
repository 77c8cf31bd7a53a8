// The report setup window's printer, page design, and the commands that keep and delete report
// designs (templates) and report samples.
#include "records/medimage_report/DlgMedicalReportSetup.h"

#include "afxui/Print.h"
#include "records/medimage_report/DlgReportSettings.h"

#include <algorithm>

namespace {

// Page sizes cross here between the viewer's whole pixels and the settings form's inches, and the
// keep and delete commands grow and shrink the template and sample lists. A keep command builds an
// object from the current report, gives it an unused name, appends it and makes it current. A
// delete command erases the current entry, pulls the index back into range and refills the combo
// box. The code relies on an entry having the same position in its vector and its box. Only the
// sample commands call writeRegistry.
double inches(INT32 pixels) { return static_cast<double>(pixels) / kReportScreenDpi; }
// The cast drops the fraction: 0.79 inch at 96 pixels per inch is 75.84 and becomes 75.
INT32 pixels(double inches) { return static_cast<INT32>(inches * kReportScreenDpi); }

// The text of the item of `id` in the list; empty when it has none.
CString itemText(const CListBoxTextqv& list, UINT32 id) {
  // Both lengths bound the loop because identifiers and texts are separate vectors that may differ
  // in length. The first match wins.
  for (size_t i = 0; i < list.m_ids.size() && i < list.m_texts.size(); ++i)
    if (list.m_ids[i] == id) return list.m_texts[i];
  return CString();
}

// A name not yet in the box: "MUser", then "MUser 2", "MUser 3" ...
template <class List>
CString freshName(const List& list) {
  // The loop ends because the list is finite. Null entries are skipped and gaps are reused: with
  // "MUser" and "MUser 3" present the result is "MUser 2".
  for (int k = 1;; ++k) {
    CString name("MUser");
    if (k > 1) name.Format("MUser %d", k);
    const bool taken =
        std::any_of(list.begin(), list.end(), [&](const auto& e) { return e && e->m_strName == name; });
    if (!taken) return name;
  }
}

}  // namespace

void CDlgMedicalReportSetup::OnPrintSetup() {
  CPrintDialog dialog(TRUE);
  if (dialog.DoModal() == IDOK) afxui::choosePrinter(dialog.m_printerName, dialog.m_outputFile);
}

void CDlgMedicalReportSetup::OnPageDesign() {
  CDlgReportSettings dlg(this);
  dlg.m_fTop = inches(m_viewer.m_nTopMargin);
  dlg.m_fBottom = inches(m_viewer.m_nBottomMargin);
  dlg.m_fLeft = inches(m_viewer.m_nLeftMargin);
  dlg.m_fRight = inches(m_viewer.m_nRightMargin);
  dlg.m_fHeight = inches(m_viewer.m_nPaperHeight);
  dlg.m_fWidth = inches(m_viewer.m_nPaperWidth);
  // The form works on copies in inches, so cancelling leaves the viewer as it was.
  if (dlg.DoModal() != IDOK) return;
  m_viewer.m_nTopMargin = pixels(dlg.m_fTop);
  m_viewer.m_nBottomMargin = pixels(dlg.m_fBottom);
  m_viewer.m_nLeftMargin = pixels(dlg.m_fLeft);
  m_viewer.m_nRightMargin = pixels(dlg.m_fRight);
  m_viewer.m_nPaperHeight = pixels(dlg.m_fHeight);
  m_viewer.m_nPaperWidth = pixels(dlg.m_fWidth);
  redrawPage();
}

void CDlgMedicalReportSetup::OnKeepDesign() {
  std::unique_ptr<CReportTemplate> kept = makeUserTemplate();
  if (!kept) return;
  // The name is chosen before the new template joins the list, so it is not compared with itself.
  kept->m_strName = freshName(m_templates);
  kept->m_nBoxIndex = static_cast<INT32>(m_templates.size());
  // The box is filled before the push_back below, which empties the pointer.
  if (m_templateBox.GetSafeHwnd()) m_templateBox.AddString(kept->m_strName);
  m_templates.push_back(std::move(kept));
  m_nCurrentTemplate = static_cast<int>(m_templates.size()) - 1;
  if (m_templateBox.GetSafeHwnd()) m_templateBox.SetCurSel(m_nCurrentTemplate);
}

void CDlgMedicalReportSetup::OnDeleteDesign() {
  const int n = static_cast<int>(m_templates.size());
  if (n < 2 || m_nCurrentTemplate < 0 || m_nCurrentTemplate >= n) return;
  m_templates.erase(m_templates.begin() + m_nCurrentTemplate);
  for (size_t i = 0; i < m_templates.size(); ++i) m_templates[i]->m_nBoxIndex = static_cast<INT32>(i);
  // n is the size before the erase, so n - 2 is the last valid index: of three templates, deleting
  // index 2 selects 1, while deleting 0 keeps 0, now the next template.
  m_nCurrentTemplate = std::min(m_nCurrentTemplate, n - 2);
  if (m_templateBox.GetSafeHwnd()) {
    m_templateBox.ResetContent();
    for (const auto& t : m_templates) m_templateBox.AddString(t ? t->m_strName : CString());
    m_templateBox.SetCurSel(m_nCurrentTemplate);
  }
}

void CDlgMedicalReportSetup::OnKeepSample() {
  auto kept = std::make_unique<CReportSample>();
  kept->m_strNote = itemText(m_sectionList, 90);
  kept->m_strFindings = itemText(m_sectionList, 86);
  kept->m_strConclusion = itemText(m_sectionList, 109);
  kept->m_strName = freshName(m_samples);
  if (m_sampleBox.GetSafeHwnd()) m_sampleBox.AddString(kept->m_strName);
  m_samples.push_back(std::move(kept));
  m_nCurrentSample = static_cast<int>(m_samples.size()) - 1;
  if (m_sampleBox.GetSafeHwnd()) m_sampleBox.SetCurSel(m_nCurrentSample);
  writeRegistry();
}

void CDlgMedicalReportSetup::OnDeleteSample() {
  const int n = static_cast<int>(m_samples.size());
  // The built-in sample (the first) stays.
  if (m_nCurrentSample < 1 || m_nCurrentSample >= n) return;
  m_samples.erase(m_samples.begin() + m_nCurrentSample);
  // The check above ensures n is at least 2, so this cannot go negative; with two samples it falls
  // back to 0, the built-in one.
  m_nCurrentSample = std::min(m_nCurrentSample, n - 2);
  if (m_sampleBox.GetSafeHwnd()) {
    m_sampleBox.ResetContent();
    // A null entry still adds an empty line, which keeps box positions and vector indexes equal.
    for (const auto& s : m_samples) m_sampleBox.AddString(s ? s->m_strName : CString());
    m_sampleBox.SetCurSel(m_nCurrentSample);
  }
  writeRegistry();
}
