#include "acquisition/me_acquisition_control_exg/MfcListOpenBciElctSns.h"

const char* const CMfcListOpenBciElctSns::kColumns[kColumnCount] = {
    "Name", "Pin", "Power Down", "Gain", "Input Type", "Within BIAS", "Input2SRB2", "AllNs2SRB1", "Latency", "Read Out", "COM #"};

IMPLEMENT_DYNAMIC(CMfcListOpenBciElctSns, CListCtrl)
BEGIN_MESSAGE_MAP(CMfcListOpenBciElctSns, CListCtrl)
END_MESSAGE_MAP()
IMPLEMENT_DYNAMIC(CMfcListOpenBciElctSnsqv, CMfcListOpenBciElctSns)
BEGIN_MESSAGE_MAP(CMfcListOpenBciElctSnsqv, CMfcListOpenBciElctSns)
END_MESSAGE_MAP()

CMfcListOpenBciElctSns::~CMfcListOpenBciElctSns() = default;
COLORREF CMfcListOpenBciElctSns::OnGetCellTextColor(int, int) { return 0; }
COLORREF CMfcListOpenBciElctSns::OnGetCellBkColor(int, int) { return 0; }
CFont* CMfcListOpenBciElctSns::OnGetCellFont(int, int, DWORD) { return nullptr; }
int CMfcListOpenBciElctSns::insertElectrodeColumns() { return 0; }
int CMfcListOpenBciElctSns::insertElectrodeRow(int) { return 0; }
int CMfcListOpenBciElctSns::updateElectrodeRow(int) { return 0; }
