// The coefficient and kernel viewer: template, options, listing and movie.
#include "analysis/data_process/DlgDesignFilters.h"

#include <algorithm>

namespace {

using afxui::Control;
using D = CDlgDesignFilters;

// Built during static initialisation, so the template is registered before a dialog with this IDD
// is created. IDC_PLOT is a text control only in the template: DoDataExchange attaches plot to it.
const afxui::DialogTemplateRegistration registerDesignFilters({
    .id = D::IDD,
    .caption = "Filter Coefficients and Frequency Responses",
    .cx = 430,
    .cy = 262,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_PLOT_BUTTON, Control::PushButton, "Plot", 7, 7, 40, 14},
        {D::IDC_FILTERS, Control::PushButton, "Filters", 51, 7, 40, 14},
        {IDC_STATIC, Control::Text, "FK ID", 98, 10, 22, 8},
        {D::IDC_INDEX, Control::Edit, "", 122, 7, 36, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Speed", 163, 10, 22, 8},
        {D::IDC_SPEED, Control::Edit, "", 187, 7, 36, 14, ES_AUTOHSCROLL},
        {D::IDC_REVERSE, Control::CheckBox, "Reverse", 229, 9, 42, 10},
        {D::IDC_DC_OFF, Control::CheckBox, "DC off", 274, 9, 36, 10},
        {D::IDC_PLAY, Control::PushButton, "Play", 314, 7, 34, 14},
        {D::IDC_APPLY, Control::PushButton, "Apply", 352, 7, 34, 14},
        {IDOK, Control::DefPushButton, "Exit", 390, 7, 34, 14},
        {D::IDC_LISTING, Control::RichEdit, "", 7, 26, 120, 229, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL},
        {D::IDC_PLOT, Control::Text, "", 132, 26, 291, 229, SS_SUNKEN},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDesignFilters, CDialog)

BEGIN_MESSAGE_MAP(CDlgDesignFilters, CDialog)
  ON_BN_CLICKED(CDlgDesignFilters::IDC_PLOT_BUTTON, &CDlgDesignFilters::OnPlot)
  ON_BN_CLICKED(CDlgDesignFilters::IDC_DC_OFF, &CDlgDesignFilters::OnDcOff)
  ON_BN_CLICKED(CDlgDesignFilters::IDC_REVERSE, &CDlgDesignFilters::OnReverse)
  ON_BN_CLICKED(CDlgDesignFilters::IDC_APPLY, &CDlgDesignFilters::OnApply)
  ON_BN_CLICKED(CDlgDesignFilters::IDC_FILTERS, &CDlgDesignFilters::OnFilters)
  ON_BN_CLICKED(CDlgDesignFilters::IDC_PLAY, &CDlgDesignFilters::OnPlay)
  ON_WM_TIMER()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgDesignFilters::CDlgDesignFilters(CWnd* parent) : CDialog(IDD, parent) {}

// Destroys the window while plot, richEdit and playButton still exist; the members are destroyed
// only after this body.
CDlgDesignFilters::~CDlgDesignFilters() { DestroyWindow(); }

void CDlgDesignFilters::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PLOT, plot);
  DDX_Control(pDX, IDC_LISTING, richEdit);
  DDX_Control(pDX, IDC_PLAY, playButton);
  DDX_Text(pDX, IDC_LISTING, text);
  DDX_Text(pDX, IDC_INDEX, index);
  DDX_Text(pDX, IDC_SPEED, speedMs);
  DDX_Check(pDX, IDC_REVERSE, reverse);
  DDX_Check(pDX, IDC_DC_OFF, dcOff);
}

int CDlgDesignFilters::showPlotSettings() {
  reverse = plot.columnMode;
  index = plot.viewIndex;
  dcOff = plot.minMaxMode;
  UpdateData(FALSE);
  return 1;
}

// Moves the plot on by one row or column and rebuilds the listing to match. The plot owns the
// position: index is copied from it, so a number typed into the field does not steer the movie.
// When the plot has no next index, the controls keep their last contents.
int CDlgDesignFilters::stepMovie() {
  text.Empty();
  if (!plot.nextViewIndex()) return 0;
  index = plot.viewIndex;
  CString line;
  line.Format("TF coefficients %s \n", plot.title);
  text += line;
  // A column of the table (column mode) or a row: its sizes, its index and its values.
  const bool cm = plot.columnMode;
  // across counts the curves to choose from, along the values in one curve. A table of 3 rows and
  // 512 columns gives 3 and 512 in row mode, 512 and 3 in column mode.
  const INT64 across = cm ? plot.columns : plot.rows, along = cm ? plot.rows : plot.columns;
  line.Format(cm ? "Kern[%I64d] Freq[%I64d] \n" : "Freq[%I64d] kern[%I64d] \n", across, along);
  text += line;
  line.Format(cm ? "Kernel (F):%I64d -> %I64d \n" : "Freq-:%I64d -> %I64d \n", across, index);
  text += line;
  for (INT64 k = 0; k < along; ++k) {
    line.Format("%0.32f \n", cm ? plot.table[k][index] : plot.table[index][k]);
    text += line;
  }
  UpdateData(FALSE);
  plot.Invalidate();
  return 1;
}

void CDlgDesignFilters::OnPlot() {
  if (plot.IsWindowVisible()) plot.Invalidate();
}

void CDlgDesignFilters::OnDcOff() {
  UpdateData(TRUE);
  plot.minMaxMode = dcOff;
  plot.Invalidate();
}

void CDlgDesignFilters::OnReverse() {
  UpdateData(TRUE);
  plot.columnMode = reverse;
  plot.Invalidate();
}

void CDlgDesignFilters::OnApply() {
  UpdateData(TRUE);
  plot.columnMode = reverse;
  const INT64 count = reverse ? plot.columns : plot.rows;
  // An index past the end shows the last curve: 9 with 5 rows becomes 4, and -1 becomes 0. An
  // empty table is skipped, since std::clamp needs a lower bound no greater than the upper one.
  if (count > 0) plot.viewIndex = std::clamp<INT64>(index, 0, count - 1);
  plot.minMaxMode = dcOff;
  plot.Invalidate();
}

void CDlgDesignFilters::OnFilters() { showPlotSettings(); }

void CDlgDesignFilters::OnPlay() {
  UpdateData(TRUE);
  if (playing) {
    KillTimer(kMovieTimer);
    playing = 0;
  } else {
    // The interval is taken when the movie starts, so a speed typed while it plays counts from the
    // next start. Zero or a negative speed becomes 1 ms.
    SetTimer(kMovieTimer, static_cast<UINT>(std::max(speedMs, 1)));
    playing = 1;
  }
  playButton.SetWindowText(playing ? "Stop Movie" : "Play Movie");
}

void CDlgDesignFilters::OnTimer(UINT_PTR id) {
  if (id != kMovieTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // Reads the fields before stepMovie writes them all back, so that an edit made between two ticks
  // is not overwritten by an old member value.
  UpdateData(TRUE);
  if (plot.table && plot.rows > 0 && plot.columns > 0) {
    stepMovie();
    playButton.SetWindowText(playing ? "Stop" : "Play");
  } else {
    // Without a table there is nothing to step through, so the movie ends itself and the button
    // offers a new start.
    KillTimer(kMovieTimer);
    playing = 0;
    playButton.SetWindowText("Play");
  }
}

void CDlgDesignFilters::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before DoDataExchange has attached the
  // two controls.
  if (!richEdit.GetSafeHwnd() || !plot.GetSafeHwnd()) return;
  CRect r;
  if (richEdit.IsWindowVisible()) {
    richEdit.GetWindowRect(&r);
    ScreenToClient(&r);
    // The top left corner stays and the bottom edge follows the dialog with a margin of 10 pixels:
    // a listing at top 40 in a client area 500 high becomes 450 high.
    richEdit.MoveWindow(r.left, r.top, r.right - r.left, cy - 10 - r.top);
  }
  if (plot.IsWindowVisible()) {
    plot.GetWindowRect(&r);
    ScreenToClient(&r);
    plot.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
    plot.Invalidate();
  }
}
