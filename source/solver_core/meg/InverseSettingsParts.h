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

// The values the dialogs exchange with their controls; each dialog gives its own sensor and
// key-sensor defaults.
struct Fields {
  Fields(int sensors, int keySensors) : m_nTotalSns(sensors), m_nNormalSns(sensors), m_nKeySns(keySensors) {}

  int m_nBeamMode = 2;
  int m_nTotalSns;
  int m_nNormalSns;
  int m_nVectorSns = 0;
  int m_nLeadFields = 0;
  int m_nActiveLf = 0;
  BOOL m_bNormalize = FALSE;
  int m_nKeySns;
  CComboBox m_typeList;
};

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
