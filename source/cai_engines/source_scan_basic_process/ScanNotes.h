// The lines the scan pipelines and their engines write into their settings and computation
// notes: the forward model and data, the scan and trial settings, the matrix-inverse and SVD
// types and the markers' trigger shift. Each line keeps its text and format exactly.
#pragma once

#include "afx/String.h"

namespace srcscan {

// "Fwd Data unit mode" and "Fwd Data coord mode" of the forward data (null: none) when these
// hold sources.
template <class ForwardData>
void appendForwardDataNote(CString& note, const ForwardData* data) {
  if (data == nullptr || data->getVoxSnsLfx() == nullptr || data->getNumSrc() <= 0) return;
  CString line;
  line.Format("Fwd Data unit mode:%d \n", data->getVoxSnsLfx()[0].unitState);
  note += line;
  line.Format("Fwd Data coord mode:%d \n", data->getVoxSnsLfx()[0].coordState);
  note += line;
}

// "Fwd ref", "Fwd mu4pi", "Fwd coil point" and "Fwd sensor type" of the pipeline's forward
// model, then the unit and coordinate modes of its forward data when these hold sources.
template <class Pipeline>
void appendForwardNote(CString& note, const Pipeline* p) {
  CString line;
  line.Format("Fwd ref:%d \n", p->forwardModel.useReferenceSensors);
  note += line;
  line.Format("Fwd mu4pi:%.18f \n", p->forwardModel.mu4PiRatio);
  note += line;
  line.Format("Fwd coil point:%d \n", p->forwardModel.integrationOrder);
  note += line;
  line.Format("Fwd sensor type:%d \n", p->forwardModel.sensorModel);
  note += line;
  appendForwardDataNote(note, p->fwdData);
}

// "Normal SrcSnsLfd for Inv", "Source scan" (two kinds) and "Multi Trail" (trial, results, sum).
void appendScanSettings(CString& text, int normalisedLeadFields, int scanKind, int scanKind2, int trial, int results,
                        int sum);
// "Mtx Inv type" (the matrix work has one method, shown for both products) and "SVD type".
void appendInverseSettings(CString& text, int inverseMethod, int svdType);
// "triggering shift" of the markers (low, high, mean), when there are markers.
template <class Markers>
void appendTriggerShift(CString& text, Markers* markers) {
  if (markers == nullptr) return;
  __int64 low = 0, high = 0, mean = 0;
  markers->getTrgPtsShft2Syn(low, high, mean);
  CString line;
  line.Format("triggering shift:%I64d %I64d:%I64d \n", low, high, mean);
  text += line;
}

// The settings note of a scan pipeline: its scan settings (appendScanSettings), its inverse
// settings and the markers' trigger shift.
template <class Markers>
CString scanSettingNote(int normalisedLeadFields, int scanKind, int scanKind2, int trial, int results, int sum,
                        int inverseMethod, int svdType, Markers* markers) {
  CString text;
  appendScanSettings(text, normalisedLeadFields, scanKind, scanKind2, trial, results, sum);
  appendInverseSettings(text, inverseMethod, svdType);
  appendTriggerShift(text, markers);
  return text;
}

}  // namespace srcscan
