// The dipole facade: the three modeless dipole dialogs bound to the set, and the host callbacks.
#include "source/dipole/DipoleFace.h"

#include "source/dipole/DlgDipole.h"

#include <new>

namespace {

// The cast is unchecked. It holds because showDipoleList stores nothing but a manager in
// dlgDipoleList.
CDlgDipoleManagerqv* managerOf(CDialog* d) { return static_cast<CDlgDipoleManagerqv*>(d); }

}  // namespace

// The facade owns the three dialogs. Those never opened are null, which delete accepts.
CDipoleFaceqv::~CDipoleFaceqv() {
  delete dlgDipoleEditor;
  delete dlgDipoleCoordinate;
  delete dlgDipoleList;
}

// The manager is created on the first call and reused afterwards. A null dipolePosition keeps the
// callback already in place, and a stored one is handed over only if the manager has none.
CDialog* CDipoleFaceqv::showDipoleList(CWnd* parent, int (*dipolePosition)(double, double, double, double)) {
  if (!dlgDipoleList) {
    auto* manager = new (std::nothrow) CDlgDipoleManagerqv;
    if (!manager) return nullptr;
    manager->dipoleSet = this;
    manager->Create(CDlgDipoleManagerqv::IDD, nullptr);
    dlgDipoleList = manager;
  }
  CDlgDipoleManagerqv* manager = managerOf(dlgDipoleList);
  manager->title = listTitle;
  manager->dipoleSet = this;
  manager->viewer = parent;
  if (dipolePosition) {
    manager->cbfDipoleXYZ = dipolePosition;
    cbfDipoleXYZ = dipolePosition;
  } else if (cbfDipoleXYZ && !manager->cbfDipoleXYZ) {
    manager->cbfDipoleXYZ = cbfDipoleXYZ;
  }
  if (cbfUpdateViewers && !manager->cbfUpdateViewers) manager->cbfUpdateViewers = cbfUpdateViewers;
  manager->ShowWindow(SW_SHOW);
  // Runs after the title, set and viewer are assigned, because the refresh passes them on to the
  // list and the window.
  manager->refreshDipoleList();
  parentWnd = parent;
  manager->SetFocus();
  return manager;
}

int CDipoleFaceqv::dipoleEdit(CWnd* parent) {
  if (!dlgDipoleEditor) {
    auto* editor = new (std::nothrow) CDlgDipoleEditor;
    if (!editor) return 0;
    // Needed before Create: the editor loads the current dipole while it initialises and loads
    // nothing without a set.
    editor->dipoleSet = this;
    editor->Create(CDlgDipoleEditor::IDD, nullptr);
    dlgDipoleEditor = editor;
  }
  auto* editor = static_cast<CDlgDipoleEditor*>(dlgDipoleEditor);
  editor->dipoleSet = this;
  editor->viewer = parent;
  editor->ShowWindow(SW_SHOW);
  // Reloads on each call, since a hidden editor still holds the fields of the dipole it showed
  // last.
  editor->loadCurrentDipole();
  parentWnd = parent;
  return 1;
}

int CDipoleFaceqv::setDipoleCoordinate(CWnd* parent) {
  if (!dlgDipoleCoordinate) {
    auto* coordinate = new (std::nothrow) CDlgDipoleCoordinate;
    if (!coordinate) return 0;
    coordinate->dipoleSet = this;
    coordinate->Create(CDlgDipoleCoordinate::IDD, nullptr);
    dlgDipoleCoordinate = coordinate;
  }
  auto* coordinate = static_cast<CDlgDipoleCoordinate*>(dlgDipoleCoordinate);
  coordinate->dipoleSet = this;
  coordinate->viewer = parent;
  coordinate->ShowWindow(SW_SHOW);
  coordinate->loadCoordinates();
  parentWnd = parent;
  return 1;
}

// An open manager gets the new callback at once, null included, which turns position reports off.
int CDipoleFaceqv::setCbfDipoleXYZ(int (*f)(double, double, double, double)) {
  cbfDipoleXYZ = f;
  if (dlgDipoleList) managerOf(dlgDipoleList)->cbfDipoleXYZ = f;
  return 0;
}

int CDipoleFaceqv::setCbfUpdateViewers(int (*f)(bool)) {
  cbfUpdateViewers = f;
  return 1;
}

// A hidden list is left alone because showDipoleList refills it when it is shown again.
int CDipoleFaceqv::updateDipoleList() {
  if (dlgDipoleList && dlgDipoleList->IsWindowVisible()) managerOf(dlgDipoleList)->refreshDipoleList();
  return 1;
}

// Returns 0 only if the dialog was never created; a hidden one counts as success and is not
// reloaded.
int CDipoleFaceqv::updateDipoleSettings() {
  if (!dlgDipoleCoordinate) return 0;
  if (!dlgDipoleCoordinate->IsWindowVisible()) return 1;
  static_cast<CDlgDipoleCoordinate*>(dlgDipoleCoordinate)->loadCoordinates();
  return 1;
}
