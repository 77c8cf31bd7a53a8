// Menu templates, CMenu trees, pop-up tracking through a replaceable handler (a QMenu in the
// program) and the menu bars of dialogs.
#include "afxui/Menu.h"

#include "afxui/ResourceModule.h"

#include "afxui/Frame.h"
#include "afxui/StringTable.h"
#include "afxui/detail/WindowImpl.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

using namespace afxui::detail;

// Nodes are shared: a parent's items and the CMenu that GetSubMenu hands out point to the same
// Node, so a change made through either shows in both, and a node lives until its last holder lets
// go.
struct CMenu::Node {
  UINT id = 0;
  CString text;
  // Kept apart from items, since a menu fresh from CreatePopupMenu is a pop-up with no items yet.
  bool popup = false;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::vector<std::shared_ptr<Node>> items;
};

namespace {

// A static inside the function is built on first use, so static MenuTemplateRegistration objects
// in other source files can register before this file's own statics would be ready.
afxui::ModuleResources<afxui::MenuTemplate>& menuRegistry() {
  static afxui::ModuleResources<afxui::MenuTemplate> r;
  return r;
}

// Empty by default, which makes TrackPopupMenu fall back to showQtMenu.
afxui::PopupMenuHandler& popupHandler() {
  static afxui::PopupMenuHandler h;
  return h;
}

// Copies a template item and everything below it. The kind follows from the content: {0, "REdit",
// {...}} has items and is a pop-up, {0, "", {}} is a separator, and {0, "x", {}} is an ordinary
// item whose id is 0.
std::shared_ptr<CMenu::Node> buildNode(const afxui::MenuItem& item) {
  auto n = std::make_shared<CMenu::Node>();
  n->id = item.id;
  n->text = CString(item.text ? item.text : "");
  n->popup = !item.items.empty();
  n->separator = !n->popup && item.id == 0 && n->text.IsEmpty();
  for (const afxui::MenuItem& child : item.items) n->items.push_back(buildNode(child));
  return n;
}

// The item of a command id anywhere in the tree, or at a position of this level.
CMenu::Node* findItem(CMenu::Node* menu, UINT item, UINT flags) {
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? menu->items[item].get() : nullptr;
  for (auto& n : menu->items) {
    // Pop-ups and separators never match a command id, so looking up 0 does not stop at a
    // separator. With duplicate ids the first in depth-first order wins.
    if (!n->popup && !n->separator && n->id == item) return n.get();
    if (n->popup)
      if (CMenu::Node* found = findItem(n.get(), item, flags)) return found;
  }
  return nullptr;
}

// A real menu at the point; the handler of the program.
void addQtEntries(QMenu& menu, const std::vector<afxui::PopupMenuEntry>& entries, std::map<QAction*, UINT>& ids) {
  for (const afxui::PopupMenuEntry& e : entries) {
    if (e.separator) {
      menu.addSeparator();
      continue;
    }
    QString text = toQ(e.text);
    // Qt menus show what follows a tab as a shortcut in its own column; with a space it stays part
    // of the label.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // A pop-up without items falls through to a plain action; popupEntries gave it id 0, so it
    // appears disabled below.
    if (!e.children.empty()) {
      QMenu* sub = menu.addMenu(text);
      sub->setEnabled(e.enabled);
      addQtEntries(*sub, e.children, ids);
      continue;
    }
    QAction* a = menu.addAction(text);
    a->setEnabled(e.enabled && e.id != 0);
    // Only checked entries are checkable. A click toggles just this temporary action; the CMenu's
    // own check mark changes through CheckMenuItem.
    a->setCheckable(e.checked);
    a->setChecked(e.checked);
    ids[a] = e.id;
  }
}

UINT showQtMenu(const afxui::PopupMenuRequest& request) {
  QMenu menu;
  std::map<QAction*, UINT> ids;
  addQtEntries(menu, request.entries, ids);
  // (-1, -1) is the point WM_CONTEXTMENU carries for a keyboard request, so the menu then opens at
  // the mouse cursor.
  QPoint at = request.point.x == -1 && request.point.y == -1 ? QCursor::pos() : QPoint(request.point.x, request.point.y);
  // exec blocks until the menu closes and returns null when it was dismissed; null is not in ids,
  // which gives 0. The id is looked up while the menu still owns its actions.
  QAction* chosen = menu.exec(at);
  auto it = ids.find(chosen);
  return it == ids.end() ? 0 : it->second;
}

// The entries of a menu node, sub-menus with their own items.
std::vector<afxui::PopupMenuEntry> popupEntries(const CMenu::Node& node) {
  // The result is a copy, so changes to the CMenu while the pop-up is open affect neither what is
  // shown nor the later check of the answer.
  std::vector<afxui::PopupMenuEntry> out;
  for (const auto& n : node.items) {
    afxui::PopupMenuEntry e;
    e.id = n->popup ? 0 : n->id;
    e.text = n->text;
    e.enabled = n->enabled;
    e.checked = n->checked;
    e.separator = n->separator;
    if (n->popup) e.children = popupEntries(*n);
    out.push_back(std::move(e));
  }
  return out;
}

// Whether the command is an enabled item of the menu, inside enabled sub-menus.
bool offersCommand(const std::vector<afxui::PopupMenuEntry>& entries, UINT id) {
  for (const afxui::PopupMenuEntry& e : entries) {
    if (e.separator || !e.enabled) continue;
    // An entry with children is judged by them alone. A disabled sub-menu was skipped above, so
    // its commands count as not offered even when they are enabled themselves.
    if (e.children.empty() ? e.id == id : offersCommand(e.children, id)) return true;
  }
  return false;
}

}  // namespace

namespace afxui {

bool registerMenuTemplateIn(const void* module, MenuTemplate menuTemplate) {
  auto item = std::make_unique<MenuTemplate>(std::move(menuTemplate));
  // A true result from add means the id is taken; item must still hold the template then, as its
  // id goes into the message.
  if (!menuRegistry().add(module, item)) return true;
  std::fprintf(stderr, "[afxui] menu template %u is registered twice; the first stays\n", item->id);
  return false;
}

// Not inlined, so that the return address lies in the calling library.
__attribute__((noinline)) bool registerMenuTemplate(MenuTemplate menuTemplate) {
  return registerMenuTemplateIn(moduleOfAddress(__builtin_return_address(0)), std::move(menuTemplate));
}

MenuTemplateRegistration::MenuTemplateRegistration(MenuTemplate menuTemplate) {
  // The object's own address identifies the library, which works for an object with static
  // storage; one on the stack or heap lies in no library's image.
  registerMenuTemplateIn(moduleOfAddress(this), std::move(menuTemplate));
}

const MenuTemplate* findMenuTemplate(UINT id, const void* owner) { return menuRegistry().find(id, owner); }

PopupMenuHandler setPopupMenuHandler(PopupMenuHandler handler) {
  PopupMenuHandler old = std::move(popupHandler());
  popupHandler() = std::move(handler);
  return old;
}

}  // namespace afxui

CMenu::CMenu() = default;
// Also frees the CMenu objects GetSubMenu returned, so those pointers must not outlive this menu.
CMenu::~CMenu() = default;

// Not inlined, so that the return address lies in the calling library, whose menu comes first.
__attribute__((noinline)) BOOL CMenu::LoadMenu(UINT resourceId) {
  return loadMenuOf(resourceId, afxui::moduleOfAddress(__builtin_return_address(0)));
}

BOOL CMenu::loadMenuOf(UINT resourceId, const void* owner) {
  // A menu that already holds a tree is not replaced; DestroyMenu has to come first.
  if (m_node) return FALSE;
  const afxui::MenuTemplate* t = afxui::findMenuTemplate(resourceId, owner);
  if (!t) return FALSE;
  // The template's items hang under a nameless root, so a menu from a template and one from
  // CreatePopupMenu have the same shape.
  afxui::MenuItem root;
  root.items = t->items;
  m_node = buildNode(root);
  m_node->popup = true;
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
  if (m_node) return FALSE;
  m_node = std::make_shared<Node>();
  m_node->popup = true;
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const CString& text) {
  if (!m_node) return FALSE;
  auto n = std::make_shared<Node>();
  n->separator = (flags & MF_SEPARATOR) != 0;
  n->id = n->separator ? 0 : static_cast<UINT>(id);
  n->text = text;
  // Grayed and disabled become one state here, and GetMenuState reports both as MF_GRAYED.
  n->enabled = !(flags & (MF_GRAYED | MF_DISABLED));
  n->checked = (flags & MF_CHECKED) != 0;
  m_node->items.push_back(std::move(n));
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  if (!m_node) return FALSE;
  // Ends every pointer GetSubMenu gave out. On a sub-menu's CMenu this drops only its hold on the
  // node; the parent menu still has the items.
  m_subMenus.clear();
  m_node.reset();
  return TRUE;
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (!m_node || position < 0 || position >= static_cast<int>(m_node->items.size())) return nullptr;
  const std::shared_ptr<Node>& n = m_node->items[static_cast<size_t>(position)];
  if (!n->popup) return nullptr;
  // Compared by node, not position, so repeated calls give the same pointer even after insertions
  // have shifted the item. The unique_ptr keeps that address stable when the vector grows.
  for (auto& s : m_subMenus)
    if (s->m_node == n) return s.get();
  auto sub = std::make_unique<CMenu>();
  sub->m_node = n;
  m_subMenus.push_back(std::move(sub));
  return m_subMenus.back().get();
}

int CMenu::GetMenuItemCount() const { return m_node ? static_cast<int>(m_node->items.size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const {
  if (!m_node || position < 0 || position >= static_cast<int>(m_node->items.size())) return static_cast<UINT>(-1);
  const Node& n = *m_node->items[static_cast<size_t>(position)];
  return n.popup ? static_cast<UINT>(-1) : n.id;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  Node* n = findItem(m_node.get(), item, flags);
  // A missing item clears the text and returns 0, the same as an item with an empty text.
  text = n ? n->text : CString();
  return text.GetLength();
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
  // The one argument carries both lookup mode and new state: MF_BYPOSITION | MF_GRAYED (0x0401)
  // with item 2 greys the third item of this menu.
  Node* n = findItem(m_node.get(), item, enable & MF_BYPOSITION);
  if (!n) return static_cast<UINT>(-1);
  UINT previous = n->enabled ? MF_ENABLED : MF_GRAYED;
  n->enabled = !(enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
  Node* n = findItem(m_node.get(), item, check & MF_BYPOSITION);
  if (!n) return static_cast<UINT>(-1);
  UINT previous = n->checked ? MF_CHECKED : MF_UNCHECKED;
  n->checked = (check & MF_CHECKED) != 0;
  return previous;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  Node* n = findItem(m_node.get(), item, flags);
  if (!n) return static_cast<UINT>(-1);
  UINT state = 0;
  if (!n->enabled) state |= MF_GRAYED;
  if (n->checked) state |= MF_CHECKED;
  if (n->separator) state |= MF_SEPARATOR;
  if (n->popup) state |= MF_POPUP;
  return state;
}

namespace {

// Overwrites the whole state, not just the bits named: an item modified with MF_STRING alone ends
// up enabled and unchecked.
void setItem(CMenu::Node& n, UINT flags, UINT_PTR id, const CString& text) {
  n.separator = (flags & MF_SEPARATOR) != 0;
  n.id = n.separator ? 0 : static_cast<UINT>(id);
  n.text = n.separator ? CString() : text;
  n.enabled = !(flags & (MF_GRAYED | MF_DISABLED));
  n.checked = (flags & MF_CHECKED) != 0;
}

// The menu holding an item and the item's position in it (by position: this menu).
CMenu::Node* parentOf(CMenu::Node* menu, UINT item, UINT flags, size_t& index) {
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) {
    // The position is not checked against the item count; InsertMenu clamps it and RemoveMenu
    // rejects one past the end.
    index = item;
    return menu;
  }
  for (size_t i = 0; i < menu->items.size(); ++i) {
    CMenu::Node& n = *menu->items[i];
    if (!n.popup && !n.separator && n.id == item) {
      index = i;
      return menu;
    }
    if (n.popup)
      if (CMenu::Node* found = parentOf(&n, item, flags, index)) return found;
  }
  return nullptr;
}

}  // namespace

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR id, const CString& text) {
  Node* n = findItem(m_node.get(), item, flags);
  if (!n || n->popup) return FALSE;
  setItem(*n, flags, id, text);
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT item, UINT flags, UINT_PTR id, const CString& text) {
  if (!m_node) return FALSE;
  size_t index = 0;
  Node* menu = parentOf(m_node.get(), item, flags, index);
  if (!menu) {
    // An unknown command id fails, except (UINT)-1, which appends to this menu.
    if (!(flags & MF_BYPOSITION) && item != static_cast<UINT>(-1)) return FALSE;
    menu = m_node.get();
    index = menu->items.size();
  }
  auto n = std::make_shared<Node>();
  setItem(*n, flags, id, text);
  // With three items, position 7 becomes 3, the end; without the clamp the insert iterator would
  // be out of range.
  index = std::min(index, menu->items.size());
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(n));
  return TRUE;
}

BOOL CMenu::RemoveMenu(UINT item, UINT flags) {
  size_t index = 0;
  Node* menu = parentOf(m_node.get(), item, flags, index);
  if (!menu || index >= menu->items.size()) return FALSE;
  const std::shared_ptr<Node> gone = menu->items[index];
  menu->items.erase(menu->items.begin() + static_cast<std::ptrdiff_t>(index));
  // Only a removal by position can take out a pop-up, and then always from this menu, so this is
  // the one place where a cached CMenu can go stale. Pointers GetSubMenu returned for it end here.
  if (menu == m_node.get()) {
    m_subMenus.erase(std::remove_if(m_subMenus.begin(), m_subMenus.end(),
                                    [&gone](const std::unique_ptr<CMenu>& s) { return s->m_node == gone; }),
                     m_subMenus.end());
  }
  return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* target, LPCRECT) {
  if (!m_node) return FALSE;
  afxui::PopupMenuRequest request;
  request.point = CPoint(x, y);
  request.flags = flags;
  request.entries = popupEntries(*m_node);
  UINT chosen = popupHandler() ? popupHandler()(request) : showQtMenu(request);
  // The handler's answer counts only if the menu really offered it, so an unknown id or that of a
  // disabled item is treated as a dismissal.
  if (chosen == 0 || !offersCommand(request.entries, chosen)) return FALSE;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // Without a live target nothing is sent, yet the result is still TRUE because a command was
  // chosen.
  if (target && target->GetSafeHwnd()) target->SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

// ---- Menu bars ------------------------------------------------------------------------------

namespace {

CFrameWnd* frameOfHandle(HWND handle) { return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(handle)); }

// Declared early because the two call each other: fillMenu connects sub-menus, and their
// connection calls fillMenu.
void fillMenu(QMenu* qmenu, CMenu* popup, HWND target);

// Refreshes the Qt menu each time it is about to open. The connection holds popup as a plain
// pointer, so the CMenu must live as long as the Qt menu can open.
void connectPopup(QMenu* qmenu, CMenu* popup, UINT index, HWND target) {
  QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [qmenu, popup, index, target] {
    if (!implOf(target)) return;
    if (CFrameWnd* f = frameOfHandle(target))
      f->OnInitMenuPopup(popup, index, FALSE);
    else
      deliver(target, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(index, 0));
    // Filled after the handlers have updated the items, so their changes show. The window is
    // looked up again because a handler may have destroyed it.
    if (implOf(target)) fillMenu(qmenu, popup, target);
  });
  // Puts the idle text back in a frame's status line after the hovered commands wrote theirs.
  QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, [target] {
    if (CFrameWnd* f = frameOfHandle(target)) f->SetMessageText(AFX_IDS_IDLEMESSAGE);
  });
}

void addCommand(QWidget* into, const QString& title, UINT id, HWND target) {
  auto* a = new QAction(title, into);
  a->setData(id);
  // The handle is captured rather than the window object, so a click after the window is gone
  // finds nothing and does nothing.
  QObject::connect(a, &QAction::triggered, [target, id] {
    if (implOf(target)) deliver(target, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  });
  QObject::connect(a, &QAction::hovered, [target, id] {
    if (CFrameWnd* f = frameOfHandle(target)) f->SetMessageText(id);
  });
  into->addAction(a);
}

QString titleOf(CMenu* menu, int i) {
  CString text;
  // By position, the lookup that finds pop-ups as well as commands.
  menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
  return toQ(text);
}

// Fills a Qt menu from a CMenu pop-up as it stands now.
void fillMenu(QMenu* qmenu, CMenu* popup, HWND target) {
  qmenu->clear();
  const int count = popup->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const UINT state = popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      qmenu->addSeparator();
      continue;
    }
    if (state & MF_POPUP) {
      // A nested sub-menu starts empty and gets its entries when it is about to open.
      QMenu* sub = qmenu->addMenu(titleOf(popup, i));
      sub->setEnabled(!(state & MF_GRAYED));
      connectPopup(sub, popup->GetSubMenu(i), static_cast<UINT>(i), target);
      continue;
    }
    addCommand(qmenu, titleOf(popup, i), popup->GetMenuItemID(i), target);
    // Relies on addCommand having appended its action last.
    QAction* a = qmenu->actions().back();
    a->setEnabled(!(state & MF_GRAYED));
    a->setCheckable((state & MF_CHECKED) != 0);
    a->setChecked((state & MF_CHECKED) != 0);
  }
}

}  // namespace

void afxui::detail::showMenuOnBar(WindowImpl* impl, QMenuBar* bar, CMenu* menu) {
  if (!impl || !bar) return;
  // Recorded before the check for a null menu, so that passing null empties the bar and makes
  // GetMenu return null too.
  impl->menuBar = bar;
  impl->menu = menu;
  bar->setNativeMenuBar(false);  // inside the window, as on Windows
  bar->clear();
  if (!menu) return;
  const HWND target = impl->handle;
  const int count = menu->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    // Pop-ups become menus and commands become direct entries of the bar; separators, whose id is
    // 0, are left out.
    if (CMenu* popup = menu->GetSubMenu(i)) {
      QMenu* q = bar->addMenu(titleOf(menu, i));
      connectPopup(q, popup, static_cast<UINT>(i), target);
      fillMenu(q, popup, target);
    } else if (const UINT id = menu->GetMenuItemID(i); id != 0 && id != static_cast<UINT>(-1)) {
      addCommand(bar, titleOf(menu, i), id, target);
    }
  }
}

CMenu* CWnd::GetMenu() const {
  WindowImpl* impl = implOf(m_hWnd);
  return impl ? impl->menu : nullptr;
}
