// What the MEG and EEG forward models' settings dialogs share around their own controls: the
// life of a model's modeless dialog, the notes and buttons that follow the forward data, and
// the buttons that change the data at once.
#pragma once

#include "afx/String.h"

namespace fwdlf {

// Destroys a model's settings dialog, which must no longer reach the model.
template <class Dlg>
void destroySettingsDlg(Dlg*& dlg) {
  if (dlg == nullptr) return;
  dlg->owner = nullptr;
  dlg->DestroyWindow();
  delete dlg;
  dlg = nullptr;
}

// Shows the model's modeless settings dialog (made on first use) with show, for owner, filled
// from its settings and brought to the front. Returns 1.
template <class Dlg, class Owner>
int showSettingsDlg(Dlg*& dlg, Owner* owner, int show) {
  if (dlg == nullptr) {
    dlg = new Dlg(nullptr);
    dlg->Create(Dlg::IDD, nullptr);
  }
  dlg->owner = owner;
  dlg->ShowWindow(show);
  dlg->loadFromSettings();
  dlg->SetForegroundWindow();
  return 1;
}

// The head-shape note (sphere model 2 without a head shape) and the buttons that act on the
// forward data, which stay disabled without data and while a forward model computes into it.
template <class Dlg, class Data>
void refreshSettingsState(Dlg& dlg, int sphereModel, const Data* d) {
  CString note;
  if (sphereModel == 2 && (d == nullptr || d->getHeadShapeCount() == 0))
    note = "No head shape: Multiple uses the single sphere.";
  dlg.SetDlgItemText(Dlg::IDC_HEAD_SHAPE_NOTE, note);
  const int idle = d != nullptr && !d->isBusy();
  for (int id : {Dlg::IDC_RESTORE_COORD_NOW, Dlg::IDC_RESTORE_UNIT_NOW, Dlg::IDC_STENCIL_LEADFIELD}) {
    if (auto* w = dlg.GetDlgItem(id)) w->EnableWindow(idle);
  }
}

// step(d) on forward data that exist and are not busy.
template <class Data, class Step>
void whenIdle(Data* d, Step step) {
  if (d != nullptr && !d->isBusy()) step(*d);
}

}  // namespace fwdlf
