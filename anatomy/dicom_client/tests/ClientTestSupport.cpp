/*
 * Builds the parent dialog and trace view that the client tests read, and hands back each line's
 * text and colour from the view's list box.
 */
#include "ClientTestSupport.h"

#include "afxui/DialogTemplate.h"

namespace clienttest {

namespace {
constexpr int IDD_TRACE_HOST = 9401;
const afxui::DialogTemplateRegistration registerHost({
    .id = IDD_TRACE_HOST,
    .caption = "Trace host",
    .cx = 300,
    .cy = 200,
    .controls = {},
});
}  // namespace

TraceHost::TraceHost() : m_dialog(IDD_TRACE_HOST) {
  m_dialog.Create(IDD_TRACE_HOST);
  m_dialog.ShowWindow(SW_SHOW);
  view = new CTraceView;
  view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 400, 300), &m_dialog, 1);
}

TraceHost::~TraceHost() {
  // The view must go first: destroying the dialog would take its child window along, leaving this
  // pointer to a deleted view.
  view->DestroyWindow();  // a view deletes itself with its window
  m_dialog.DestroyWindow();
}

int TraceHost::count() const { return view->traceList().GetCount(); }

CString TraceHost::line(int i) const {
  CString text;
  view->traceList().GetText(i, text);
  return text;
}

// The colour is kept as the list item's data, so it compares directly with an RGB value.
COLORREF TraceHost::colour(int i) const { return static_cast<COLORREF>(view->traceList().GetItemData(i)); }

std::vector<CString> TraceHost::lines() const {
  std::vector<CString> all;
  for (int i = 0; i < count(); ++i) all.push_back(line(i));
  return all;
}

}  // namespace clienttest
