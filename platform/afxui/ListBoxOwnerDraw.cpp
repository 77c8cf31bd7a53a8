// Owner-drawn list boxes: an item delegate on the box's Qt list asks the box's parent for the
// entry's colours (WM_CTLCOLORLISTBOX), to paint each visible entry (WM_DRAWITEM, on a memory DC
// over the entry's rectangle) and to size the entries (WM_MEASUREITEM); the parent reflects the
// last two to the box's own object, as MFC does.
#include "afxui/Controls.h"

#include "afxui/CtlColor.h"
#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/detail/GdiImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace afxui::detail;

namespace {

constexpr int kItemHeightRole = Qt::UserRole + 3;  // a variable box's measured entry height

class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(HWND list, QListWidget* widget) : QStyledItemDelegate(widget), m_list(list) {
    // Which state each row was drawn in says whether a repaint is a selection or focus change;
    // rows that moved start afresh.
    QAbstractItemModel* model = widget->model();
    auto forget = [this] {
      m_drawn.clear();
      m_images.clear();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model, &QAbstractItemModel::rowsMoved, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
    connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
      for (int row = from.row(); row <= to.row(); ++row) m_images.remove(row);
    });
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    WindowImpl* impl = implOf(m_list);
    const QRect r = option.rect;
    if (!impl || !impl->parent || r.width() <= 0 || r.height() <= 0) return;
    UINT state = 0;
    if (option.state & QStyle::State_Selected) state |= ODS_SELECTED;
    if (option.state & QStyle::State_HasFocus) state |= ODS_FOCUS;
    if (!(option.state & QStyle::State_Enabled)) state |= ODS_DISABLED;
    UINT action = ODA_DRAWENTIRE;
    const int row = index.row();
    if (auto it = m_drawn.constFind(row); it != m_drawn.constEnd()) {
      if ((*it ^ state) & ODS_SELECTED) action = ODA_SELECT;
      else if ((*it ^ state) & ODS_FOCUS) action = ODA_FOCUS;
    }
    m_drawn.insert(row, state);
    // A selection or focus change is drawn over the entry as it was last drawn, as the window
    // holds it on Windows: an owner that only toggles the focus rectangle or inverts the entry
    // keeps its text. Without that drawing the entry is drawn whole.
    const auto drawn = m_images.constFind(row);
    if (drawn == m_images.constEnd() || drawn->size() != r.size()) action = ODA_DRAWENTIRE;

    // The entry is painted on a DC of its own size whose origin puts the entry where rcItem
    // says, on the window's background, with the box's font selected.
    CDC dc;
    CBitmap bitmap;
    if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(r.width(), r.height(), 1, 32, nullptr)) return;
    if (action != ODA_DRAWENTIRE) BitmapAccess::data(bitmap)->image = *drawn;
    CBitmap* oldBitmap = dc.SelectObject(&bitmap);
    if (action == ODA_DRAWENTIRE) dc.FillSolidRect(0, 0, r.width(), r.height(), GetSysColor(COLOR_WINDOW));
    dc.SetBkColor(RGB(255, 255, 255));
    // The parent's colours for the entry: the DC's as its handler sets them, and the brush
    // that fills the background of an entry drawn whole.
    const auto brush = reinterpret_cast<HBRUSH>(deliver(impl->parent->handle, WM_CTLCOLORLISTBOX,
                                                        reinterpret_cast<WPARAM>(dc.m_hDC),
                                                        reinterpret_cast<LPARAM>(m_list)));
    if (COLORREF background = 0; action == ODA_DRAWENTIRE && afxui::ctlColorBrushColour(brush, background)) {
      // A brush fill, which leaves the DC's background colour as the handler set it.
      const COLORREF handlerBk = dc.GetBkColor();
      dc.FillSolidRect(0, 0, r.width(), r.height(), background);
      dc.SetBkColor(handlerBk);
    }
    dc.SetViewportOrg(-r.left(), -r.top());
    CWnd* box = wrapperOf(impl);
    CFont* font = box ? box->GetFont() : nullptr;
    CFont* oldFont = font ? dc.SelectObject(font) : nullptr;

    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(impl->id);
    draw.itemID = static_cast<UINT>(row);
    draw.itemAction = action;
    draw.itemState = state;
    draw.hwndItem = m_list;
    draw.hDC = dc.m_hDC;
    draw.rcItem = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    draw.itemData = static_cast<ULONG_PTR>(index.data(kItemDataRole).toULongLong());
    // Without an owner that draws (no object bound to the box yet) the entry still shows its
    // text, as CListBox's own drawing does.
    if (!deliver(impl->parent->handle, WM_DRAWITEM, static_cast<WPARAM>(impl->id), reinterpret_cast<LPARAM>(&draw)))
      if (auto* plain = dynamic_cast<CListBox*>(box)) plain->CListBox::DrawItem(&draw);

    if (oldFont) dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
    dc.DeleteDC();
    const QImage& image = BitmapAccess::data(bitmap)->image;
    painter->drawImage(r.topLeft(), image);
    // The drawings of the entries shown are kept; a long list scrolled through starts afresh.
    if (m_images.size() >= kKeptImages) m_images.clear();
    m_images.insert(row, image);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The entry is told the box's client width; the view itself spans every entry over the
    // client area, so the hint asks for no width (a wider one would bring a horizontal scroll
    // bar once the vertical one narrows the area).
    auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    const int fontHeight = option.fontMetrics.height();
    WindowImpl* impl = implOf(m_list);
    if (!impl || !impl->parent) return QSize(1, fontHeight);
    if (impl->style & LBS_OWNERDRAWVARIABLE) {
      const QVariant known = index.data(kItemHeightRole);
      if (known.isValid()) return QSize(1, known.toInt());
      const int height = measure(impl, index.row(), width, fontHeight, index.data(kItemDataRole).toULongLong());
      // Stored on the entry (the model is the list's own); the view asks again after a change.
      const_cast<QAbstractItemModel*>(index.model())->setData(index, height, kItemHeightRole);
      return QSize(1, height);
    }
    // A fixed box asks once for all entries, again when another object is bound to it.
    if (m_fixedHeight < 0 || m_measuredFor != impl->permanent) {
      m_measuredFor = impl->permanent;
      m_fixedHeight = measure(impl, 0, width, fontHeight, 0);
    }
    return QSize(1, m_fixedHeight);
  }

 private:
  int measure(WindowImpl* impl, int row, int width, int fontHeight, qulonglong data) const {
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_LISTBOX;
    m.CtlID = static_cast<UINT>(impl->id);
    m.itemID = static_cast<UINT>(row);
    m.itemWidth = static_cast<UINT>(std::max(0, width));
    m.itemHeight = static_cast<UINT>(std::max(1, fontHeight));
    m.itemData = static_cast<ULONG_PTR>(data);
    deliver(impl->parent->handle, WM_MEASUREITEM, static_cast<WPARAM>(impl->id), reinterpret_cast<LPARAM>(&m));
    // Win32 keeps entries between 1 and 255 pixels high.
    return static_cast<int>(std::clamp<UINT>(m.itemHeight, 1, 255));
  }

  static constexpr qsizetype kKeptImages = 512;
  HWND m_list;
  mutable QHash<int, UINT> m_drawn;
  mutable QHash<int, QImage> m_images;
  mutable int m_fixedHeight = -1;
  mutable CWnd* m_measuredFor = nullptr;
};

}  // namespace

void afxui::detail::installListOwnerDraw(WindowImpl* list) {
  auto* l = qobject_cast<QListWidget*>(list ? list->widget.data() : nullptr);
  if (!l) return;
  l->setItemDelegate(new OwnerDrawDelegate(list->handle, l));
  if (list->style & LBS_OWNERDRAWFIXED) l->setUniformItemSizes(true);
}

// ---- Reflection -------------------------------------------------------------------------------

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::reflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!lParam) return FALSE;
  WindowImpl* control = nullptr;
  if (message == WM_DRAWITEM) {
    control = implOf(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem);
  } else if (WindowImpl* self = implOf(m_hWnd)) {
    // A measured entry names only its control's id.
    const int id = static_cast<int>(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID);
    for (WindowImpl* child : self->children)
      if (child->id == id) control = child;
  }
  if (!control || !control->permanent || control->permanent == this) return FALSE;
  LRESULT result = 0;
  return control->permanent->OnChildNotify(message, wParam, lParam, &result);
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT drawItem) {
  reflectOwnerDraw(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(drawItem));
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT measureItem) {
  reflectOwnerDraw(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(measureItem));
}

// ---- CListBox ---------------------------------------------------------------------------------

BOOL CListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  } else if (message == WM_MEASUREITEM) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  } else {
    return FALSE;
  }
  if (result) *result = TRUE;
  return TRUE;
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT draw) {
  CDC* dc = draw ? CDC::FromHandle(draw->hDC) : nullptr;
  if (!dc) return;
  CRect rect(draw->rcItem);
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  const bool disabled = (draw->itemState & ODS_DISABLED) != 0;
  dc->FillSolidRect(&rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CString text;
  GetText(static_cast<int>(draw->itemID), text);
  CRect textRect = rect;
  textRect.left += 2;
  dc->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (draw->itemState & ODS_FOCUS) dc->DrawFocusRect(&rect);
}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
