// File and colour choosers on Qt, behind replaceable handlers.
#include "afxui/CommonDialogs.h"
#include "afxui/detail/WindowImpl.h"
#include "afxui/detail/IndexPositions.h"

#include "afxui/Cursor.h"
#include "afxui/Ui.h"
#include "afxui/detail/GdiImpl.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QStringList>

#include <cmath>
#include <mutex>

namespace {

// Runs the file, folder, colour and font choosers, each through a replaceable handler or, when
// none is set, a Qt dialog. A DoModal copies its members into a request or local values, runs the
// chooser and takes the results back on IDOK. The handlers share one mutex, which is released
// before a chooser runs. The custom colours travel beside the colour handler in a global pointer.
// The wait cursor at the end is separate from all this.
QString toQ(const CString& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }
CString fromQ(const QString& s) { return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size())); }

// "Text(*.txt)|*.txt|All(*.*)|*.*||" into Qt's "Text (*.txt);;All (*.*)".
QStringList qtFilters(const CString& filter) {
  // The example splits into six parts, the last two empty; the empty label at index 4 ends the
  // loop. A label without a pattern after it is dropped.
  QStringList parts = toQ(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    // Windows separates patterns with semicolons, Qt with spaces: "*.jpg;*.png" becomes "*.jpg
    // *.png".
    patterns.replace(';', ' ');
    out << parts[i] + " (" + patterns + ")";
  }
  return out;
}

// Qt's own dialog rather than the desktop's, so that filters behave as on Windows on every
// desktop: patterns match ignoring case, bare names ("config") and forms like "*c,*" work, and
// a save dialog adds the default extension before it asks whether to replace a file.
int qtFileDialog(FileDialogRequest& r, CString& chosen) {
  // Widgets need a QApplication; without one the chooser counts as cancelled.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return IDCANCEL;
  const QStringList filters = qtFilters(r.filter);
  QString folder = toQ(r.initialFolder);
  QString name = toQ(r.fileName);
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const int cut = name.lastIndexOf(QLatin1Char('/'));
  if (cut >= 0) {
    // "C:\data\a.txt" opens C:/data with a.txt selected. An initial folder given by the caller
    // wins, and the name loses its path either way.
    if (folder.isEmpty()) folder = name.left(cut);
    name = name.mid(cut + 1);
  }
  QFileDialog dialog(nullptr, toQ(r.title), folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (r.pickFolder) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (afxui::detail::execTakingKeyboard(dialog) != QDialog::Accepted) return IDCANCEL;
    const QStringList folders = dialog.selectedFiles();
    if (folders.isEmpty()) return IDCANCEL;
    chosen = fromQ(folders.front());
    return IDOK;
  }
  const bool multi = r.open && (r.flags & OFN_ALLOWMULTISELECT);
  dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(r.open ? (multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile) : QFileDialog::AnyFile);
  // Qt asks before replacing a file unless told not to, so the flag is turned round here.
  if (!r.open && !(r.flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!r.open && !r.defaultExtension.IsEmpty()) dialog.setDefaultSuffix(toQ(r.defaultExtension));
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The index counts from 1, as in OPENFILENAME; 0 or one past the end leaves Qt's own choice.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
  }
  if (!name.isEmpty()) dialog.selectFile(name);
  if (afxui::detail::execTakingKeyboard(dialog) != QDialog::Accepted) return IDCANCEL;
  const QStringList paths = dialog.selectedFiles();
  if (paths.isEmpty()) return IDCANCEL;
  const int idx = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  // The index goes back through the request, which DoModal copies to m_ofn. If the filter is not
  // in the list, the old index stays.
  if (idx >= 0) r.filterIndex = idx + 1;
  // A single choice leaves the list empty, and DoModal then makes a list of one from the chosen
  // path.
  if (multi)
    for (const QString& p : paths) r.paths.push_back(fromQ(p));
  chosen = fromQ(paths.front());
  return IDOK;
}

// The custom colours of the chooser being shown, as its caller gave them.
COLORREF* g_customColors = nullptr;

QColor qcolorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

int qtColorDialog(COLORREF initial, DWORD, COLORREF& chosen) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return IDCANCEL;
  // Qt keeps one set of custom colours for the process: the caller's set stands in it while its
  // chooser is shown, and what was there before comes back afterwards.
  COLORREF* custom = g_customColors;
  QColor previous[16];
  if (custom) {
    // Bounded by both the caller's array of 16 and the number of slots Qt has.
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
      previous[i] = QColorDialog::customColor(i);
      QColorDialog::setCustomColor(i, qcolorOf(custom[i]));
    }
  }
  QColor c = QColorDialog::getColor(qcolorOf(initial));
  if (custom) {
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i) {
      const QColor kept = QColorDialog::customColor(i);
      // Written back whether or not a colour was chosen, so custom colours defined before a cancel
      // are kept.
      custom[i] = RGB(kept.red(), kept.green(), kept.blue());
      QColorDialog::setCustomColor(i, previous[i]);
    }
  }
  // Qt reports a cancelled chooser as an invalid colour.
  if (!c.isValid()) return IDCANCEL;
  chosen = RGB(c.red(), c.green(), c.blue());
  return IDOK;
}

int qtFontDialog(const LOGFONT& initial, COLORREF, DWORD, LOGFONT& chosen, COLORREF&) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return IDCANCEL;
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, afxui::detail::qfontOf(initial));
  if (!ok) return IDCANCEL;
  chosen = afxui::detail::logFontOf(f);
  return IDOK;
}

// A static inside a function is made on first use, so a handler can be set even while other
// globals are being initialised.
std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}
FileDialogHandler& fileHandler() {
  static FileDialogHandler h;
  return h;
}
ColorDialogHandler& colorHandler() {
  static ColorDialogHandler h;
  return h;
}
FontDialogHandler& fontHandler() {
  static FontDialogHandler h;
  return h;
}

CString nameOf(const CString& path) {
  // Both searches give -1 when there is no separator, and Mid(0) is then the whole path.
  int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return path.Mid(cut + 1);
}

}  // namespace

namespace afxui {
// Returns the previous handler so that the caller can put it back; an empty handler brings Qt's
// dialog back.
FileDialogHandler setFileDialogHandler(FileDialogHandler handler) {
  std::lock_guard<std::mutex> lock(handlerMutex());
  FileDialogHandler old = fileHandler();
  fileHandler() = std::move(handler);
  return old;
}
// Points at the caller's array only while a colour dialog is running, so that a replacement
// handler can reach it.
COLORREF* colorDialogCustomColors() { return g_customColors; }
ColorDialogHandler setColorDialogHandler(ColorDialogHandler handler) {
  std::lock_guard<std::mutex> lock(handlerMutex());
  ColorDialogHandler old = colorHandler();
  colorHandler() = std::move(handler);
  return old;
}
FontDialogHandler setFontDialogHandler(FontDialogHandler handler) {
  std::lock_guard<std::mutex> lock(handlerMutex());
  FontDialogHandler old = fontHandler();
  fontHandler() = std::move(handler);
  return old;
}
}  // namespace afxui

CFileDialog::CFileDialog(BOOL openFileDialog, const CString& defaultExtension, const CString& fileName, DWORD flags,
                         const CString& filter, CWnd*)
    : m_open(openFileDialog != FALSE), m_defaultExtension(defaultExtension), m_fileName(fileName), m_filter(filter) {
  m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
  FileDialogRequest r;
  r.open = m_open;
  r.defaultExtension = m_defaultExtension;
  r.fileName = m_fileName;
  r.filter = m_filter;
  r.flags = m_ofn.Flags;
  r.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
  r.initialFolder = m_ofn.lpstrInitialDir;
  r.title = m_ofn.lpstrTitle;
  r.pickFolder = m_pickFolder;
  FileDialogHandler h;
  {
    std::lock_guard<std::mutex> lock(handlerMutex());
    // Copied under the lock and called outside it: a handler that opens another dialog or sets a
    // handler would otherwise deadlock on this mutex.
    h = fileHandler();
  }
  CString chosen;
  int result = h ? h(r, chosen) : qtFileDialog(r, chosen);
  // On a cancel the paths and the filter index keep their earlier values.
  if (result != IDOK) return result;
  // Like Windows, a save dialog adds the default extension to a name that has none.
  if (!m_open && !m_defaultExtension.IsEmpty() && nameOf(chosen).Find(u'.') < 0) {
    // Only the last path part is searched for a dot: "/tmp.d/report" with "txt" becomes
    // "/tmp.d/report.txt".
    chosen += CString(".") + m_defaultExtension;
  }
  m_path = chosen;
  // After IDOK the list has at least one path, and m_path is its first.
  m_paths = r.paths.empty() ? std::vector<CString>{chosen} : r.paths;
  if (!r.paths.empty()) m_path = r.paths.front();
  m_ofn.nFilterIndex = static_cast<DWORD>(r.filterIndex);
  return IDOK;
}

POSITION CFileDialog::GetStartPosition() const {
  return afxui::detail::firstIndexPosition(m_paths);
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
  const auto* p = afxui::detail::nextIndexItem(m_paths, position);
  // Gives an empty string when there is no item at the position.
  return p ? *p : CString();
}

CString CFileDialog::GetFileName() const { return nameOf(m_path); }

CString CFileDialog::GetFileTitle() const {
  CString n = GetFileName();
  int dot = n.ReverseFind(u'.');
  // A leading dot does not start an extension here: ".profile" keeps its whole name as title,
  // while "a.tar.gz" gives "a.tar".
  return dot > 0 ? n.Left(dot) : n;
}

CString CFileDialog::GetFileExt() const {
  CString n = GetFileName();
  int dot = n.ReverseFind(u'.');
  return dot >= 0 ? n.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFolderPath() const {
  int cut = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
  return cut >= 0 ? m_path.Left(cut) : CString();
}

CFolderPickerDialog::CFolderPickerDialog(const CString& folder, DWORD flags, CWnd* parent)
    : CFileDialog(TRUE, CString(), CString(), flags, CString(), parent) {
  // Set after the base constructor has run; DoModal passes it on, and the Qt dialog then skips
  // filters and file names.
  m_pickFolder = true;
  m_ofn.lpstrInitialDir = folder;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd*) {
  m_cc.rgbResult = initial;
  m_cc.Flags = flags;
}

INT_PTR CColorDialog::DoModal() {
  ColorDialogHandler h;
  {
    std::lock_guard<std::mutex> lock(handlerMutex());
    h = colorHandler();
  }
  COLORREF chosen = m_cc.rgbResult;
  // The outer pointer is kept because a handler may run a second colour dialog inside the first;
  // each sees its own colours.
  COLORREF* outer = g_customColors;
  g_customColors = m_cc.lpCustColors;
  int result = h ? h(m_cc.rgbResult, m_cc.Flags, chosen) : qtColorDialog(m_cc.rgbResult, m_cc.Flags, chosen);
  g_customColors = outer;
  if (result == IDOK) m_cc.rgbResult = chosen;
  return result;
}

CFontDialog::CFontDialog(LOGFONT* initial, DWORD flags, CDC*, CWnd*) {
  m_cf.Flags = flags;
  // The pointer is kept, not just the value: DoModal writes the chosen font through it, so the
  // caller's LOGFONT must live until then.
  m_cf.lpLogFont = initial;
  if (initial) m_font = *initial;
}

INT_PTR CFontDialog::DoModal() {
  FontDialogHandler h;
  {
    std::lock_guard<std::mutex> lock(handlerMutex());
    h = fontHandler();
  }
  LOGFONT chosen = m_font;
  // Starts as the current colour, so a chooser that leaves it alone changes nothing.
  COLORREF colour = m_cf.rgbColors;
  const int result = h ? h(m_font, m_cf.rgbColors, m_cf.Flags, chosen, colour)
                       : qtFontDialog(m_font, m_cf.rgbColors, m_cf.Flags, chosen, colour);
  if (result == IDOK) {
    m_font = chosen;
    // Without CF_EFFECTS the caller did not ask for a colour, and a chosen one is dropped.
    if (m_cf.Flags & CF_EFFECTS) m_cf.rgbColors = colour;
    if (m_cf.lpLogFont) *m_cf.lpLogFont = chosen;
  }
  return result;
}

int CFontDialog::GetSize() const {
  const long pixels = m_font.lfHeight < 0 ? -m_font.lfHeight : m_font.lfHeight;
  // In tenths of a point at 96 pixels per inch: a height of -16 gives 16 * 7.5 = 120, which is 12
  // points.
  return static_cast<int>(std::lround(pixels * 720.0 / 96.0));
}

int afxui::chooseFontAndColour(CFont& font, COLORREF& colour) {
  LOGFONT current;
  font.GetLogFont(&current);
  CFontDialog chooser(&current, CF_SCREENFONTS | CF_EFFECTS);
  chooser.m_cf.rgbColors = colour;
  if (chooser.DoModal() != IDOK) return 0;
  LOGFONT chosen;
  chooser.GetCurrentFont(&chosen);
  // The colour is stored only once the new font exists, so a failure here leaves the caller's
  // colour unchanged.
  if (!font.CreateFontIndirect(&chosen)) return 0;
  colour = chooser.GetColor();
  return 1;
}

// The cursor belongs to the user-interface thread; a wait cursor made on a worker shows nothing.
CWaitCursor::CWaitCursor() {
  // Remembered so that the destructor ends exactly what was begun, even if the application object
  // has changed by then.
  m_shown = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && afxui::isUiThread();
  if (m_shown) afxui::beginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
  if (m_shown) afxui::endWaitCursor();
}
