// The IP address control on four line edits with a validator each.
#include "afxui/IPAddress.h"

#include "afxui/detail/WindowImpl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

using namespace afxui::detail;

namespace {

// Finds the edits by the object names that makeAddressControl gives them. The list holds all four
// or none, so callers need only test for empty before using indexes 0 to 3; a null impl or a
// missing widget gives none.
QList<QLineEdit*> fieldsOf(const WindowImpl* impl) {
  QWidget* w = impl ? impl->widget.data() : nullptr;
  if (!w) return {};
  QList<QLineEdit*> fields;
  for (int i = 0; i < 4; ++i)
    if (auto* f = w->findChild<QLineEdit*>(QStringLiteral("field%1").arg(i))) fields.append(f);
  return fields.size() == 4 ? fields : QList<QLineEdit*>{};
}

// Sets the fields without notifying the dialog for each one; one EN_CHANGE follows when any
// text changed, as for WM_SETTEXT on the control.
void setFields(WindowImpl* impl, const QStringList& texts) {
  const QList<QLineEdit*> fields = fieldsOf(impl);
  if (fields.isEmpty()) return;
  bool changed = false;
  {
    // The block ends before notifyCommand below, so the single EN_CHANGE is sent after quiet is
    // gone.
    Quiet quiet(impl);
    for (int i = 0; i < 4; ++i) {
      // Missing texts count as empty, which is how ClearAddress empties the control with an empty
      // list.
      const QString t = i < texts.size() ? texts[i] : QString();
      if (fields[i]->text() == t) continue;
      fields[i]->setText(t);
      changed = true;
    }
  }
  if (changed) notifyCommand(impl, EN_CHANGE);
}

}  // namespace

QWidget* afxui::detail::makeAddressControl(QWidget* parent) {
  auto* box = new QFrame(parent);
  box->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) layout->addWidget(new QLabel(QStringLiteral("."), box));
    auto* field = new QLineEdit(box);
    field->setObjectName(QStringLiteral("field%1").arg(i));
    field->setFrame(false);
    field->setAlignment(Qt::AlignHCenter);
    field->setMaxLength(3);
    // The validator limits typing only; setText bypasses it, so code that fills the fields must
    // pass numbers in range.
    field->setValidator(new QIntValidator(0, 255, field));
    layout->addWidget(field, 1);
  }
  box->setFocusProxy(box->findChild<QLineEdit*>(QStringLiteral("field0")));
  return box;
}

void afxui::detail::connectAddressControl(WindowImpl* impl) {
  // The lambda keeps the handle, not the impl pointer, and looks the impl up at each change.
  const HWND h = impl->handle;
  for (QLineEdit* f : fieldsOf(impl))
    QObject::connect(f, &QLineEdit::textChanged, [h] { notifyCommand(implOf(h), EN_CHANGE); });
}

CString afxui::detail::addressText(const WindowImpl* impl) {
  QStringList parts;
  // An empty field still adds its part, so 10 and 7 in the outer fields alone give "10...7".
  for (QLineEdit* f : fieldsOf(impl)) parts.append(f->text());
  return parts.isEmpty() ? CString() : fromQ(parts.join(QLatin1Char('.')));
}

void afxui::detail::setAddressText(WindowImpl* impl, const CString& text) {
  // Each part up to a dot fills one field: a number of 0 to 255, anything else leaves it empty.
  QStringList texts;
  for (const QString& part : toQ(text).split(QLatin1Char('.'))) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    texts.append(ok && v >= 0 && v <= 255 ? QString::number(v) : QString());
    // Further parts are dropped, and fields without a part become empty: "10.300.x.7" fills the
    // first field with 10 and the last with 7.
    if (texts.size() == 4) break;
  }
  setFields(impl, texts);
}

IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)

int CIPAddressCtrl::GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const {
  BYTE* out[4] = {&field0, &field1, &field2, &field3};
  const QList<QLineEdit*> fields = fieldsOf(implOf(m_hWnd));
  int filled = 0;
  for (int i = 0; i < 4; ++i) {
    *out[i] = 0;
    // Empty text is not counted, but a typed 0 is, so the result tells the two apart although both
    // read 0.
    if (fields.isEmpty() || fields[i]->text().isEmpty()) continue;
    *out[i] = static_cast<BYTE>(fields[i]->text().toInt());
    ++filled;
  }
  return filled;
}

int CIPAddressCtrl::GetAddress(DWORD& address) const {
  BYTE b[4];
  const int filled = GetAddress(b[0], b[1], b[2], b[3]);
  address = (DWORD(b[0]) << 24) | (DWORD(b[1]) << 16) | (DWORD(b[2]) << 8) | DWORD(b[3]);
  return filled;
}

void CIPAddressCtrl::SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3) {
  setFields(implOf(m_hWnd), {QString::number(field0), QString::number(field1), QString::number(field2),
                             QString::number(field3)});
}

void CIPAddressCtrl::SetAddress(DWORD address) {
  SetAddress(BYTE(address >> 24), BYTE(address >> 16), BYTE(address >> 8), BYTE(address));
}

void CIPAddressCtrl::ClearAddress() { setFields(implOf(m_hWnd), {}); }

BOOL CIPAddressCtrl::IsBlank() const {
  BYTE b[4];
  return GetAddress(b[0], b[1], b[2], b[3]) == 0;
}
