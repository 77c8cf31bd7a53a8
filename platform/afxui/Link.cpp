// Link controls on QLabel: SysLink markup turned into rich text whose anchors name the link's
// index, and the user's clicks into NM_CLICK.
#include "afxui/Link.h"

#include "afxui/detail/WindowImpl.h"

#include <QLabel>

using namespace afxui::detail;
using afxui::Control;

namespace {

struct Anchor {
  QString id;
  QString url;
};

QString attribute(const QString& tag, const QString& name) {
  const int at = tag.indexOf(name + QLatin1Char('='), 0, Qt::CaseInsensitive);
  if (at < 0) return QString();
  int from = at + name.size() + 1;
  if (from >= tag.size()) return QString();
  const QChar quote = tag[from];
  if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
    const int end = tag.indexOf(quote, from + 1);
    return end < 0 ? tag.mid(from + 1) : tag.mid(from + 1, end - from - 1);
  }
  int end = from;
  while (end < tag.size() && !tag[end].isSpace()) ++end;
  return tag.mid(from, end - from);
}

// The rich text shown for the markup, and the links in order.
QString richText(const QString& markup, std::vector<Anchor>& anchors) {
  QString out;
  int i = 0;
  while (i < markup.size()) {
    const int open = markup.indexOf(QLatin1String("<a"), i, Qt::CaseInsensitive);
    const bool isTag = open >= 0 && open + 2 < markup.size() &&
                       (markup[open + 2] == QLatin1Char('>') || markup[open + 2].isSpace());
    const int close = isTag ? markup.indexOf(QLatin1Char('>'), open) : -1;
    const int end = close >= 0 ? markup.indexOf(QLatin1String("</a>"), close, Qt::CaseInsensitive) : -1;
    if (end < 0) {
      out += markup.mid(i).toHtmlEscaped();
      break;
    }
    out += markup.mid(i, open - i).toHtmlEscaped();
    const QString tag = markup.mid(open, close - open);
    anchors.push_back({attribute(tag, QStringLiteral("id")), attribute(tag, QStringLiteral("href"))});
    out += QStringLiteral("<a href=\"afxlink:%1\">").arg(anchors.size() - 1);
    out += markup.mid(close + 1, end - close - 1).toHtmlEscaped();
    out += QStringLiteral("</a>");
    i = end + 4;
  }
  return out;
}

void copyInto(TCHAR* out, int size, const QString& text) {
  const int n = std::min(static_cast<int>(text.size()), size - 1);
  for (int k = 0; k < n; ++k) out[k] = text[k].unicode();
  out[n] = 0;
}

void render(QLabel* label, const QString& markup) {
  std::vector<Anchor> anchors;
  label->setText(richText(markup, anchors));
  QStringList ids, urls;
  for (const Anchor& a : anchors) {
    ids << a.id;
    urls << a.url;
  }
  label->setProperty("afxLinkMarkup", markup);
  label->setProperty("afxLinkIds", ids);
  label->setProperty("afxLinkUrls", urls);
}

void click(HWND handle, int index) {
  WindowImpl* impl = implOf(handle);
  if (!impl || impl->kind != Control::Link || !impl->widget || !impl->widget->isEnabled()) return;
  const QStringList ids = impl->widget->property("afxLinkIds").toStringList();
  const QStringList urls = impl->widget->property("afxLinkUrls").toStringList();
  if (index < 0 || index >= urls.size()) return;
  NMLINK nm;
  nm.item.iLink = index;
  copyInto(nm.item.szID, MAX_LINKID_TEXT, ids[index]);
  copyInto(nm.item.szUrl, L_MAX_URL_LENGTH, urls[index]);
  notifyParent(impl, &nm.hdr, NM_CLICK);
}

}  // namespace

QWidget* afxui::detail::makeLink(const QString& markup, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  render(label, markup);
  return label;
}

void afxui::detail::setLinkText(WindowImpl* link, const CString& markup) {
  if (auto* label = qobject_cast<QLabel*>(link ? link->widget.data() : nullptr)) render(label, toQ(markup));
}

CString afxui::detail::linkText(const WindowImpl* link) {
  QWidget* w = link ? link->widget.data() : nullptr;
  return w ? fromQ(w->property("afxLinkMarkup").toString()) : CString();
}

void afxui::detail::connectLink(WindowImpl* link) {
  auto* label = qobject_cast<QLabel*>(link->widget.data());
  if (!label) return;
  const HWND h = link->handle;
  QObject::connect(label, &QLabel::linkActivated, label, [h](const QString& anchor) {
    if (anchor.startsWith(QLatin1String("afxlink:"))) click(h, anchor.mid(8).toInt());
  });
}

IMPLEMENT_DYNAMIC(CLinkCtrl, CWnd)

BOOL CLinkCtrl::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd || !parent) return FALSE;
  WindowImpl* parentImpl = implOf(parent->m_hWnd);
  if (!parentImpl) return FALSE;
  WindowImpl* c = createChildControl(parentImpl, Control::Link, CString(text ? text : u""), style, rect,
                                     static_cast<int>(id & 0xFFFF));
  return c && Attach(c->handle);
}

namespace afxui::input {

bool clickLink(CWnd& window, int id, int linkIndex) {
  WindowImpl* w = implOf(window.m_hWnd);
  if (!w) return false;
  for (WindowImpl* c : w->children) {
    if (c->id != id || c->kind != Control::Link || !c->widget || !c->widget->isEnabled()) continue;
    auto* label = qobject_cast<QLabel*>(c->widget.data());
    if (!label || linkIndex < 0 || linkIndex >= label->property("afxLinkUrls").toStringList().size()) return false;
    // What the label does when a link is clicked or chosen with the keyboard.
    emit label->linkActivated(QStringLiteral("afxlink:%1").arg(linkIndex));
    return true;
  }
  return false;
}

}  // namespace afxui::input
