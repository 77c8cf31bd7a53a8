// Scripted answers for the print dialog and the print preview, for tests of printing.
#pragma once

#include "afxui/Print.h"

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

// Answers print dialogs while alive, in order: print into a PDF file, choose a printer, or
// cancel (also when no answer is left). Every request is kept.
class PrintDialogScript {
 public:
  PrintDialogScript();
  ~PrintDialogScript();
  PrintDialogScript(const PrintDialogScript&) = delete;
  PrintDialogScript& operator=(const PrintDialogScript&) = delete;
  // Pages from..to when both are given (0: all pages).
  void printToFile(const CString& pdfPath, int fromPage = 0, int toPage = 0);
  void choosePrinter(const CString& printerName);
  void cancel();
  const std::vector<PrintDialogRequest>& requests() const { return m_requests; }

 private:
  struct Answer {
    bool ok = false;
    CString printer, file;
    int from = 0, to = 0;
  };
  std::deque<Answer> m_answers;
  std::vector<PrintDialogRequest> m_requests;
  PrintDialogHandler m_previous;
};

// Takes print previews while alive: each one is handed to the step (or, without a step, its
// page count is kept and the preview closed).
class PrintPreviewScript {
 public:
  using Step = std::function<void(PrintPreviewJob& job)>;
  explicit PrintPreviewScript(Step step = Step());
  ~PrintPreviewScript();
  PrintPreviewScript(const PrintPreviewScript&) = delete;
  PrintPreviewScript& operator=(const PrintPreviewScript&) = delete;
  int previews() const { return m_previews; }
  const std::vector<int>& pageCounts() const { return m_pageCounts; }

 private:
  Step m_step;
  int m_previews = 0;
  std::vector<int> m_pageCounts;
  PrintPreviewHandler m_previous;
};

// The number of pages of a PDF file (its page objects), -1 when it is no PDF.
int pdfPageCount(const std::string& path);

}  // namespace testsupport
