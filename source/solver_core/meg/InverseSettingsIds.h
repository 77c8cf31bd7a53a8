// The control ids of the inverse settings dialogs (MEG, EEG or ECoG, and the spectral
// pipeline's); each dialog takes them into its own scope.
#pragma once

namespace invsettings {

enum ControlId {
  IDC_BEAM_ALL = 2054,  // radio group 2054, 2057, 2058, 2060, 2059, 2062 (values 0 to 5)
  IDC_BEAM_LF_NORMAL = 2057,
  IDC_BEAM_LF_NORM_VEC = 2058,
  IDC_BEAM_LF_VECTOR = 2060,
  IDC_BEAM_LF_SVDW = 2059,
  IDC_BEAM_PROX = 2062,
  IDC_TOTAL_SNS = 2065,
  IDC_NORMAL_SNS = 2066,
  IDC_VECTOR_SNS = 2067,
  IDC_LEADFIELDS = 2068,
  IDC_ACTIVE_LF = 2069,
  IDC_INVERSE_TYPE = 2070,
  IDC_MATRIX_INVERSE = 2071,
  IDC_SVD_SELECT = 2072,
  IDC_NORMALIZE = 2073,
  IDC_KEY_SNS = 2074,
  IDC_UPDATE = 2108,
  IDC_APPLY = 2110,
  IDC_TRANSFER = 2112,
};

}  // namespace invsettings
