// What the inverse settings dialogs share (MEG, EEG or ECoG, and the spectral pipeline's): the
// template, built for the labels and read-only edits each one has, and the data exchange of its
// controls. The dialogs keep their own ids (equal in value), defaults and handlers.
#pragma once

#include "afxui/afxui.h"

namespace invsettings {

struct TemplateVariant {
  UINT id = 0;
  const char* caption = "Inverse Settings";
  bool readOnlyVectorAndActive = true;  // the "Sensor Vector" and "Leadfield Act ID" edits
  const char* keyLabel = "Key Sensor for Match";
  const char* normalizeLabel = "Normalize Leadfield (potential) for Inversing";
};

afxui::DialogTemplate makeTemplate(const TemplateVariant& v);

template <class Dlg>
void exchange(CDataExchange* pDX, Dlg& g) {
  DDX_Control(pDX, Dlg::IDC_INVERSE_TYPE, g.m_typeList);
  DDX_Radio(pDX, Dlg::IDC_BEAM_ALL, g.m_nBeamMode);
  DDX_Text(pDX, Dlg::IDC_TOTAL_SNS, g.m_nTotalSns);
  DDX_Text(pDX, Dlg::IDC_NORMAL_SNS, g.m_nNormalSns);
  DDX_Text(pDX, Dlg::IDC_VECTOR_SNS, g.m_nVectorSns);
  DDX_Text(pDX, Dlg::IDC_LEADFIELDS, g.m_nLeadFields);
  DDX_Text(pDX, Dlg::IDC_ACTIVE_LF, g.m_nActiveLf);
  DDX_Check(pDX, Dlg::IDC_NORMALIZE, g.m_bNormalize);
  DDX_Text(pDX, Dlg::IDC_KEY_SNS, g.m_nKeySns);
}

}  // namespace invsettings
