// The scan-job hooks the volumetric front ends share whose engine scans over the dialog's own
// pipeline: the job, its undoing, the progress test and the pipeline's outputs, for any engine
// with setSettings(pipeline), gridSrcScan() and m_pPipeline, and any pipeline with autoConfirm.
#pragma once

#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include "afx/MessageBox.h"
#include "afxui/Controls.h"

#include <functional>

namespace vlscan {

// The engine put on the pipeline, the pipeline told to ask no questions on the worker (it
// applies and reports them), and the job: the engine's grid scan, whose result decides the
// done title and whether the view hears of new images. Empty without engine or pipeline.
template <class Engine, class Pipeline>
std::function<int()> pipelineScanJob(Engine* engine, Pipeline* pipeline) {
  if (engine == nullptr || pipeline == nullptr) return {};
  engine->setSettings(pipeline);
  pipeline->autoConfirm = 1;
  return [engine] { return engine->gridSrcScan(); };
}

// After a scan, or a start that failed: the pipeline asks its questions again.
template <class Pipeline>
void endPipelineScan(Pipeline* pipeline) {
  if (pipeline != nullptr) pipeline->autoConfirm = 0;
}

// Progress texts are shown while the engine is attached to a pipeline.
template <class Engine>
bool engineAttached(const Engine* engine) {
  return engine != nullptr && engine->m_pPipeline != nullptr;
}

// The worker's own progress text and the dialog's stop flag, parent view and dialog into the
// pipeline: nothing the pipeline writes is read by the dialog's thread outside the messages
// it sends.
template <class Pipeline>
void attachScanOutputs(Pipeline& p, CDlgVolumScanFrame& dialog) {
  p.infText = dialog.scanInfoText();
  p.stopFlag = &dialog.stopFlag();
  p.parentWnd = CWnd::FromHandle(dialog.parentView());
  p.infDialog = &dialog;
}

// "Current" filter chosen without a filter of the pipeline's data: said, and filter back to
// "No More"; true when it was refused.
template <class Pipeline>
bool refuseMissingFilter(Pipeline* p, int& filter) {
  if (filter != 1 || p == nullptr || p->getCurrentFilter() != nullptr) return false;
  AfxMessageBox(CString("Please setup filter and process data at least once to check the reliability"), MB_OK);
  filter = 0;
  return true;
}

// A method list's choice, taken into field (and into the pipeline's field when there is one)
// when the list offers a choice; false otherwise.
template <class T>
bool takeListChoice(CComboBox& list, int& field, T* pipelineField) {
  const int selected = list.GetCurSel();
  if (list.GetCount() < 2 || selected < 0) return false;
  field = selected;
  if (pipelineField != nullptr) *pipelineField = selected;
  return true;
}

// "Setup": the dialog's settings stored, the pipeline's data checked ("Data selection error!"
// when check refuses it) and the engine put on the pipeline; true when the engine was.
template <class Engine, class Pipeline, class Check>
bool setupEngine(Engine* engine, Pipeline* pipeline, const std::function<int()>& store, Check check) {
  if (engine == nullptr || pipeline == nullptr) return false;
  store();
  if (!check(*pipeline)) {
    AfxMessageBox(CString("Data selection error!"), MB_OK);
    return false;
  }
  engine->setSettings(pipeline);
  return true;
}

// A menu command (lParam 0) outside a scan through the shared Setup and Option menus, the check
// mark of the anatomical scan updated after it; true when the command was one of theirs (the
// frame refuses every menu command during a scan).
template <class Pipeline>
bool routeSetupMenu(CDlgVolumScanFrame& dialog, WPARAM wParam, LPARAM lParam, Pipeline* p,
                    const std::function<int()>& store) {
  if (lParam != 0 || dialog.isScanning()) return false;
  if (!runSetupCommand(LOWORD(wParam), p, &dialog, store)) return false;
  updateSetupMenu(dialog.GetMenu(), p);
  return true;
}

}  // namespace vlscan
