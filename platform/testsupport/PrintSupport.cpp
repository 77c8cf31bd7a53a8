// Print dialog and preview scripts, and counting the pages of a PDF file.
#include "testsupport/PrintSupport.h"

#include "testsupport/TestSupport.h"

#include <string>

namespace testsupport {

// Stands in for the print dialog and the print preview by installing handlers on construction and
// putting the previous ones back on destruction, and counts the page objects of a PDF. Queued
// answers are used up in order, one per dialog. The handlers hold a pointer to their script, so
// nested scripts must end in reverse order of creation.
PrintDialogScript::PrintDialogScript() {
  m_previous = afxui::setPrintDialogHandler([this](PrintDialogRequest& r) {
    m_requests.push_back(r);
    if (m_answers.empty()) return static_cast<int>(IDCANCEL);
    Answer a = m_answers.front();
    m_answers.pop_front();
    if (!a.ok) return static_cast<int>(IDCANCEL);
    r.printerName = a.printer;
    r.outputFile = a.file;
    r.pageRange = a.from > 0 && a.to > 0;
    if (r.pageRange) {
      r.fromPage = a.from;
      r.toPage = a.to;
    }
    return static_cast<int>(IDOK);
  });
}

PrintDialogScript::~PrintDialogScript() { afxui::setPrintDialogHandler(m_previous); }

void PrintDialogScript::printToFile(const CString& pdfPath, int fromPage, int toPage) {
  m_answers.push_back({true, CString(), pdfPath, fromPage, toPage});
}

void PrintDialogScript::choosePrinter(const CString& printerName) { m_answers.push_back({true, printerName, CString()}); }

// Queues a default Answer, whose ok is false; unlike an empty queue, it keeps its turn ahead of
// answers added later.
void PrintDialogScript::cancel() { m_answers.push_back({}); }

PrintPreviewScript::PrintPreviewScript(Step step) : m_step(std::move(step)) {
  m_previous = afxui::setPrintPreviewHandler([this](PrintPreviewJob& job) {
    ++m_previews;
    m_pageCounts.push_back(job.pageCount());
    if (m_step) m_step(job);
  });
}

PrintPreviewScript::~PrintPreviewScript() { afxui::setPrintPreviewHandler(m_previous); }

int pdfPageCount(const std::string& path) {
  const std::vector<unsigned char> bytes = readFileBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  // readFileBytes gives no bytes for a file that cannot be opened, so a missing file ends here
  // with -1 too.
  if (text.compare(0, 5, "%PDF-") != 0) return -1;
  // Page objects say "/Type /Page"; the page tree says "/Type /Pages".
  int pages = 0;
  const std::string key = "/Type /Page";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
    const size_t next = at + key.size();
    if (next >= text.size() || text[next] != 's') ++pages;
  }
  return pages;
}

}  // namespace testsupport
