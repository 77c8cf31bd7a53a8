// The professional Polhemus connection dialog.
#include "acquisition/digitiser/ph_digital_acquisition/DlgPolhemusConnectPro.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MessageMap.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Defines the tracker console: its control ids, its dialog template and the handlers behind its
// buttons. A typical handler reads the window into the members with UpdateData(TRUE), calls
// m_pdiDev, logs the device's last result and writes the members back with showData. A successful
// discovery or configuration reset runs readEverythingBack, which chains the individual "get"
// handlers to fill the fields. Reads end in showRecords, which decodes the raw bytes by the data
// list in m_pdiMDat, so that list has to describe what the device sends. Continuous output is
// asked for by one click, but the state changes when the device's started and stopped messages
// arrive.
enum : int {
  IDC_DISCOVER = 1105, IDC_WHOAMI = 1142, IDC_RESET_TRACKER = 1151, IDC_GET_BIT = 1143, IDC_CLEAR_BIT = 1144,
  IDC_INCHES = 1133, IDC_CM = 1134, IDC_GET_METRIC = 1139, IDC_STA1 = 1135, IDC_STA2 = 1136, IDC_STA3 = 1137,
  IDC_STA4 = 1138, IDC_GET_MAP = 1140, IDC_SET_MAP = 1141, IDC_R1 = 1006, IDC_R2 = 1007, IDC_R3 = 1109,
  IDC_R4 = 1111, IDC_RALL = 1113, IDC_GET_LIST = 1211, IDC_SET_LIST = 1217, IDC_POS = 1212, IDC_EULER = 1213,
  IDC_DIRCOS = 1214, IDC_QTRN = 1215, IDC_STYLUS = 1216, IDC_READ_SINGLE = 1132, IDC_CONT = 1156,
  IDC_PIPE = 1161, IDC_UDP = 1164, IDC_TXTCMD = 1220, IDC_TXTCMD_TEXT = 1221, IDC_APPEND_CR = 1219,
  IDC_USE_SOCK_LIST = 1127, IDC_CLEAR = 1102, IDC_EXIT = 1000, IDC_PEEK = 1001, IDC_LOG = 1106,
  IDC_WHOAMI_TEXT = 1240, IDC_BIT_TEXT = 1241, IDC_MAXSENSORS = 1242, IDC_TRACKERTYPE = 1243,
  IDC_STATIONCOUNT = 1244, IDC_DETECTED1 = 1245, IDC_GET_STYMODE = 1218, IDC_SET_STYMODE = 1162,
  IDC_MARKER = 1232, IDC_TRACK = 1233,
  IDC_GET_CFG = 1152, IDC_SET_CFG = 1148, IDC_RESET_CFG = 1145, IDC_SAVE_CFG = 1150, IDC_GET_RATE = 1154,
  IDC_SYNC_INT = 1229, IDC_SYNC_EXT = 1230, IDC_SYNC_VIDEO = 1231, IDC_GET_SYNC = 1228, IDC_PRESET_NONE = 1222,
  IDC_PRESET_LIGHT = 1223, IDC_PRESET_MEDIUM = 1224, IDC_PRESET_HEAVY = 1225, IDC_PRESET_CUSTOM = 1227,
  IDC_SET_PRESET = 1226, IDC_GET_ATT = 1128, IDC_GET_POS = 1129, IDC_SET_ATT = 1130, IDC_SET_POS = 1131,
  IDC_DISABLE_ATT = 1146, IDC_DISABLE_POS = 1147, IDC_GET_INC = 1167, IDC_SET_INC = 1168, IDC_GET_BORE = 1181,
  IDC_SET_BORE = 1182, IDC_CLEAR_BORE = 1203, IDC_SET_BANGLES = 1186, IDC_BORE_STA = 1187, IDC_GET_HEMI = 1175,
  IDC_SET_HEMI = 1176, IDC_GET_SRC = 1170, IDC_SET_SRC = 1171, IDC_GET_ALIGN = 1200, IDC_SET_ALIGN = 1201,
  IDC_RESET_ALIGN = 1202, IDC_GET_TIP = 1206, IDC_SET_TIP = 1207,
  // Value edits of the console.
  IDC_ATT_EDIT = 1250, IDC_POS_EDIT = 1254, IDC_INC_EDIT = 1258, IDC_BORE_EDIT = 1260, IDC_HEMI_EDIT = 1263,
  IDC_HEMI_TRACK = 1266, IDC_SRC_EDIT = 1267, IDC_ALIGN_O_EDIT = 1270, IDC_ALIGN_X_EDIT = 1273,
  IDC_ALIGN_Y_EDIT = 1276, IDC_TIP_EDIT = 1279, IDC_CFG_EDIT = 1282, IDC_RATE_EDIT = 1283,
};

// Rows of the template for the configuration calls: a label, value edits and buttons.
std::vector<afxui::DialogControl> configRows() {
  using afxui::Control;
  // The order of the rows matters for the radio buttons. DDX_Radio numbers a group from 0 in
  // template order, beginning at the row with WS_GROUP and ending before the next such row.
  // Internal, External and Video thus become 0, 1 and 2, and None to Custom become 0 to 4, and
  // those numbers go straight to SetSyncMode and SetPresetFilters. Moving a row changes the value
  // that is sent, and dropping the WS_GROUP of the button after a group lets the group run on.
  std::vector<afxui::DialogControl> c = {
      {IDC_GET_CFG, Control::PushButton, "GetCfgLabel()", 7, 153, 60, 14},
      {IDC_CFG_EDIT, Control::Edit, "", 70, 153, 100, 14, ES_AUTOHSCROLL},
      {IDC_SET_CFG, Control::PushButton, "SetCfgLabel()", 173, 153, 60, 14},
      {IDC_RESET_CFG, Control::PushButton, "ResetCfg()", 236, 153, 50, 14},
      {IDC_SAVE_CFG, Control::PushButton, "SaveStartupCfg()", 289, 153, 65, 14},
      {IDC_GET_RATE, Control::PushButton, "GetFrameRate()", 7, 171, 60, 14},
      {IDC_RATE_EDIT, Control::Edit, "", 70, 171, 40, 14, ES_READONLY},
      {IDC_SYNC_INT, Control::RadioButton, "Internal", 115, 173, 40, 10, WS_GROUP},
      {IDC_SYNC_EXT, Control::RadioButton, "External", 158, 173, 40, 10},
      {IDC_SYNC_VIDEO, Control::RadioButton, "Video", 201, 173, 35, 10},
      {IDC_GET_SYNC, Control::PushButton, "GetSyncMode()", 239, 171, 60, 14, WS_GROUP},
      {IDC_PRESET_NONE, Control::RadioButton, "None", 7, 191, 30, 10, WS_GROUP},
      {IDC_PRESET_LIGHT, Control::RadioButton, "Light", 40, 191, 30, 10},
      {IDC_PRESET_MEDIUM, Control::RadioButton, "Medium", 73, 191, 35, 10},
      {IDC_PRESET_HEAVY, Control::RadioButton, "Heavy", 111, 191, 30, 10},
      {IDC_PRESET_CUSTOM, Control::RadioButton, "Custom", 144, 191, 35, 10, WS_DISABLED, true},
      {IDC_SET_PRESET, Control::PushButton, "SetPresetFilters()", 182, 189, 70, 14, WS_GROUP},
      {IDC_GET_ATT, Control::PushButton, "GetAttFilter()", 7, 207, 55, 14},
      {IDC_SET_ATT, Control::PushButton, "SetAttFilter()", 65, 207, 55, 14},
      {IDC_DISABLE_ATT, Control::PushButton, "Disable", 327, 207, 35, 14},
      {IDC_GET_POS, Control::PushButton, "GetPosFilter()", 7, 223, 55, 14},
      {IDC_SET_POS, Control::PushButton, "SetPosFilter()", 65, 223, 55, 14},
      {IDC_DISABLE_POS, Control::PushButton, "Disable", 327, 223, 35, 14},
      {IDC_GET_INC, Control::PushButton, "GetSIncrement()", 7, 241, 65, 14},
      {IDC_INC_EDIT, Control::Edit, "", 75, 241, 40, 14, ES_AUTOHSCROLL},
      {IDC_SET_INC, Control::PushButton, "SetSIncrement()", 118, 241, 65, 14},
      {IDC_GET_BORE, Control::PushButton, "GetSBoresight()", 7, 257, 65, 14},
      {IDC_SET_BORE, Control::PushButton, "SetSBoresight()", 201, 257, 65, 14},
      {IDC_CLEAR_BORE, Control::PushButton, "ClearSBoresight()", 269, 257, 70, 14},
      {IDC_SET_BANGLES, Control::PushButton, "SetSBAngles()", 342, 257, 55, 14},
      {IDC_BORE_STA, Control::PushButton, "BoresightSta()", 342, 241, 55, 14},
      {IDC_GET_HEMI, Control::PushButton, "GetSHemisphere()", 7, 273, 65, 14},
      {IDC_HEMI_TRACK, Control::CheckBox, "Track", 269, 275, 35, 10},
      {IDC_SET_HEMI, Control::PushButton, "SetSHemisphere()", 201, 273, 65, 14},
      {IDC_GET_SRC, Control::PushButton, "GetSSourceFrame()", 7, 289, 65, 14},
      {IDC_SET_SRC, Control::PushButton, "SetSSourceFrame()", 201, 289, 65, 14},
      {IDC_GET_ALIGN, Control::PushButton, "GetSAlignment()", 7, 305, 65, 14},
      {IDC_SET_ALIGN, Control::PushButton, "SetSAlignment()", 201, 305, 65, 14},
      {IDC_RESET_ALIGN, Control::PushButton, "ResetSAlignment()", 269, 305, 70, 14},
      {IDC_GET_TIP, Control::PushButton, "GetSTipOffset()", 7, 353, 65, 14},
      {IDC_SET_TIP, Control::PushButton, "SetSTipOffset()", 201, 353, 65, 14},
  };
  // Adds a run of edits with consecutive ids on one line. They are spaced 42 units apart and are
  // 40 wide, which leaves a gap of 2: with x = 75 the three edits of a vector start at 75, 117 and
  // 159.
  auto edits = [&c](int first, int count, int x, int y) {
    for (int i = 0; i < count; ++i)
      c.push_back({first + i, Control::Edit, "", x + 42 * i, y, 40, 14, ES_AUTOHSCROLL});
  };
  // Each base id stands for a run of ids, and the enum has to leave the rest of the run free. The
  // four attitude filter edits take 1250 to 1253, so the position filter can start at 1254.
  // DoDataExchange addresses the same edits as id + 1, id + 2 and so on, so a changed count has to
  // be changed there too.
  edits(IDC_ATT_EDIT, 4, 123, 207);
  edits(IDC_POS_EDIT, 4, 123, 223);
  edits(IDC_BORE_EDIT, 3, 75, 257);
  edits(IDC_HEMI_EDIT, 3, 75, 273);
  edits(IDC_SRC_EDIT, 3, 75, 289);
  // The alignment takes three lines of edits, origin, X and Y, 16 units apart at 305, 321 and 337.
  // This is why the tip offset row comes no higher than 353.
  edits(IDC_ALIGN_O_EDIT, 3, 75, 305);
  edits(IDC_ALIGN_X_EDIT, 3, 75, 321);
  edits(IDC_ALIGN_Y_EDIT, 3, 75, 337);
  edits(IDC_TIP_EDIT, 3, 75, 353);
  return c;
}

// Takes the main rows by value and appends the configuration rows after them, so the template can
// be built in a single expression. The main list closes its last radio group itself, so the
// appended rows can't join it.
std::vector<afxui::DialogControl> withConfigRows(std::vector<afxui::DialogControl> c) {
  for (auto& row : configRows()) c.push_back(row);
  return c;
}

using afxui::Control;
// Built during static initialisation, so the template is registered before the program can create
// the dialog by its IDD. The station radios have ids that are not consecutive (1006, 1007, 1109,
// 1111, 1113); the order of their rows gives the index 0 to 4, with 4 for ALL. The four detected
// boxes are disabled because they report what the device found, and they use IDC_DETECTED1 and the
// three ids after it.
const afxui::DialogTemplateRegistration registerPro({
    .id = CDlgPolhemusConnectPro::IDD,
    .caption = "Polhemus Connection (Pro)",
    .cx = 420,
    .cy = 560,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    .controls = withConfigRows({
        {IDC_DISCOVER, Control::CheckBox, "DiscoverCnx()", 7, 7, 70, 14},
        {IDC_WHOAMI, Control::PushButton, "WhoAmI()", 80, 7, 60, 14},
        {IDC_WHOAMI_TEXT, Control::Edit, "", 143, 7, 120, 14, ES_READONLY | ES_AUTOHSCROLL},
        {IDC_RESET_TRACKER, Control::PushButton, "ResetTracker()", 266, 7, 70, 14},
        {IDC_MAXSENSORS, Control::Text, "MaxSensors: ", 340, 7, 75, 8},
        {IDC_TRACKERTYPE, Control::Text, "TrackerType: ", 340, 17, 75, 8},
        {IDC_GET_BIT, Control::PushButton, "GetBITErr()", 7, 25, 60, 14},
        {IDC_CLEAR_BIT, Control::PushButton, "ClearBITErr()", 70, 25, 60, 14},
        {IDC_BIT_TEXT, Control::Edit, "", 133, 25, 200, 14, ES_READONLY | ES_AUTOHSCROLL},
        {IDC_INCHES, Control::RadioButton, "Inches", 7, 45, 40, 10, WS_GROUP},
        {IDC_CM, Control::RadioButton, "CM", 50, 45, 30, 10},
        {IDC_GET_METRIC, Control::PushButton, "GetMetric()", 83, 43, 60, 14, WS_GROUP},
        {IDC_STA1, Control::CheckBox, "1", 7, 63, 20, 10},
        {IDC_STA2, Control::CheckBox, "2", 30, 63, 20, 10},
        {IDC_STA3, Control::CheckBox, "3", 53, 63, 20, 10},
        {IDC_STA4, Control::CheckBox, "4", 76, 63, 20, 10},
        {IDC_GET_MAP, Control::PushButton, "GetStationMap()", 100, 61, 70, 14},
        {IDC_SET_MAP, Control::PushButton, "SetStationMap()", 173, 61, 70, 14},
        {IDC_STATIONCOUNT, Control::Text, "StationCount: ", 246, 63, 70, 8},
        {IDC_DETECTED1, Control::CheckBox, "1", 320, 63, 20, 10, WS_DISABLED},
        {IDC_DETECTED1 + 1, Control::CheckBox, "2", 343, 63, 20, 10, WS_DISABLED},
        {IDC_DETECTED1 + 2, Control::CheckBox, "3", 366, 63, 20, 10, WS_DISABLED},
        {IDC_DETECTED1 + 3, Control::CheckBox, "4", 389, 63, 20, 10, WS_DISABLED},
        {IDC_R1, Control::RadioButton, "1", 7, 81, 20, 10, WS_GROUP},
        {IDC_R2, Control::RadioButton, "2", 30, 81, 20, 10},
        {IDC_R3, Control::RadioButton, "3", 53, 81, 20, 10},
        {IDC_R4, Control::RadioButton, "4", 76, 81, 20, 10},
        {IDC_RALL, Control::RadioButton, "ALL", 99, 81, 30, 10},
        {IDC_MARKER, Control::RadioButton, "Marker", 135, 81, 35, 10, WS_GROUP},
        {IDC_TRACK, Control::RadioButton, "Track", 173, 81, 35, 10},
        {IDC_GET_STYMODE, Control::PushButton, "GetSStylusMode()", 211, 79, 72, 14, WS_GROUP},
        {IDC_SET_STYMODE, Control::PushButton, "SetSStylusMode()", 286, 79, 72, 14},
        {IDC_POS, Control::CheckBox, "Position", 7, 99, 45, 10, WS_GROUP},
        {IDC_EULER, Control::CheckBox, "Euler", 55, 99, 35, 10},
        {IDC_DIRCOS, Control::CheckBox, "DirCos", 93, 99, 40, 10},
        {IDC_QTRN, Control::CheckBox, "Quaternion", 136, 99, 50, 10},
        {IDC_STYLUS, Control::CheckBox, "Stylus", 189, 99, 35, 10},
        {IDC_GET_LIST, Control::PushButton, "GetSDataList()", 227, 97, 65, 14},
        {IDC_SET_LIST, Control::PushButton, "SetSDataList()", 295, 97, 65, 14},
        {IDC_READ_SINGLE, Control::PushButton, "ReadSinglePnoBuf()", 7, 117, 80, 14},
        {IDC_CONT, Control::CheckBox, "StartContPno()", 90, 117, 70, 14},
        {IDC_PIPE, Control::CheckBox, "StartPipeExport()", 163, 117, 80, 14},
        {IDC_UDP, Control::CheckBox, "StartUDPSockExport()", 246, 117, 90, 14},
        {IDC_USE_SOCK_LIST, Control::CheckBox, "Use PDIsock DataList", 339, 117, 78, 14},
        {IDC_TXTCMD_TEXT, Control::Edit, "", 7, 135, 150, 14, ES_AUTOHSCROLL},
        {IDC_APPEND_CR, Control::CheckBox, "<>", 160, 137, 25, 10},
        {IDC_TXTCMD, Control::PushButton, "TxtCmd()", 188, 135, 50, 14},
        {IDC_CLEAR, Control::PushButton, "Clear Display", 241, 135, 55, 14},
        {IDC_PEEK, Control::PushButton, "Peek Connect", 299, 135, 55, 14},
        {IDC_EXIT, Control::PushButton, "Exit", 357, 135, 55, 14},
        {IDC_LOG, Control::Edit, "", 7, 373, 406, 180,
         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL},
    })});

// Indexed by the number TrackerType returns, so the order has to match the SDK's type codes. The
// last entry doubles as the name for a number outside the table.
const char16_t* const kTrackerNames[10] = {u"PI_TRK_LIBERTY", u"PI_TRK_PATRIOT", u"PI_TRK_LATUS",  u"PI_TRK_MINUTEMAN",
                                           u"PI_TRK_PALATUS", u"PI_TRK_SCOUT",   u"PI_TRK_G4",     u"PI_TRK_FASTRAK",
                                           u"PI_TRK_FT3",     u"PI_TRK_UNKNOWN"};
constexpr const char* kPipeName = "//./pipe/PDIPnOPipe";
// The loopback address: the datagrams reach programs on this computer and do not go out on the
// network.
constexpr const char* kUdpAddress = "127.0.0.1";
constexpr USHORT kUdpPort = 5123;

// Copies the bytes instead of casting the pointer, because the values in a record follow a 3-byte
// header and so need not lie on a 4-byte boundary. The bytes are taken in the host's order.
float f32(const BYTE* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgPolhemusConnectPro, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgPolhemusConnectPro, CDialogEx)
  ON_BN_CLICKED(IDC_DISCOVER, &CDlgPolhemusConnectPro::OnDiscover)
  ON_BN_CLICKED(IDC_WHOAMI, &CDlgPolhemusConnectPro::OnWhoAmI)
  ON_BN_CLICKED(IDC_RESET_TRACKER, &CDlgPolhemusConnectPro::OnResetTracker)
  ON_BN_CLICKED(IDC_GET_BIT, &CDlgPolhemusConnectPro::OnGetBITErr)
  ON_BN_CLICKED(IDC_CLEAR_BIT, &CDlgPolhemusConnectPro::OnClearBITErr)
  ON_BN_CLICKED(IDC_INCHES, &CDlgPolhemusConnectPro::OnUnits)
  ON_BN_CLICKED(IDC_CM, &CDlgPolhemusConnectPro::OnUnits)
  ON_BN_CLICKED(IDC_GET_METRIC, &CDlgPolhemusConnectPro::OnGetMetric)
  ON_BN_CLICKED(IDC_STA1, &CDlgPolhemusConnectPro::OnStationBox1)
  ON_BN_CLICKED(IDC_STA2, &CDlgPolhemusConnectPro::OnStationBox2)
  ON_BN_CLICKED(IDC_STA3, &CDlgPolhemusConnectPro::OnStationBox3)
  ON_BN_CLICKED(IDC_STA4, &CDlgPolhemusConnectPro::OnStationBox4)
  ON_BN_CLICKED(IDC_GET_MAP, &CDlgPolhemusConnectPro::OnGetStationMap)
  ON_BN_CLICKED(IDC_SET_MAP, &CDlgPolhemusConnectPro::OnSetStationMap)
  ON_BN_CLICKED(IDC_R1, &CDlgPolhemusConnectPro::OnStationRadio)
  ON_BN_CLICKED(IDC_R2, &CDlgPolhemusConnectPro::OnStationRadio)
  ON_BN_CLICKED(IDC_R3, &CDlgPolhemusConnectPro::OnStationRadio)
  ON_BN_CLICKED(IDC_R4, &CDlgPolhemusConnectPro::OnStationRadio)
  ON_BN_CLICKED(IDC_RALL, &CDlgPolhemusConnectPro::OnStationRadio)
  ON_BN_CLICKED(IDC_GET_CFG, &CDlgPolhemusConnectPro::OnGetCfgLabel)
  ON_BN_CLICKED(IDC_SET_CFG, &CDlgPolhemusConnectPro::OnSetCfgLabel)
  ON_BN_CLICKED(IDC_RESET_CFG, &CDlgPolhemusConnectPro::OnResetCfg)
  ON_BN_CLICKED(IDC_SAVE_CFG, &CDlgPolhemusConnectPro::OnSaveStartupCfg)
  ON_BN_CLICKED(IDC_GET_RATE, &CDlgPolhemusConnectPro::OnGetFrameRate)
  ON_BN_CLICKED(IDC_SYNC_INT, &CDlgPolhemusConnectPro::OnSync)
  ON_BN_CLICKED(IDC_SYNC_EXT, &CDlgPolhemusConnectPro::OnSync)
  ON_BN_CLICKED(IDC_SYNC_VIDEO, &CDlgPolhemusConnectPro::OnSync)
  ON_BN_CLICKED(IDC_GET_SYNC, &CDlgPolhemusConnectPro::OnGetSyncMode)
  ON_BN_CLICKED(IDC_PRESET_NONE, &CDlgPolhemusConnectPro::OnPreset)
  ON_BN_CLICKED(IDC_PRESET_LIGHT, &CDlgPolhemusConnectPro::OnPreset)
  ON_BN_CLICKED(IDC_PRESET_MEDIUM, &CDlgPolhemusConnectPro::OnPreset)
  ON_BN_CLICKED(IDC_PRESET_HEAVY, &CDlgPolhemusConnectPro::OnPreset)
  ON_BN_CLICKED(IDC_PRESET_CUSTOM, &CDlgPolhemusConnectPro::OnPreset)
  ON_BN_CLICKED(IDC_SET_PRESET, &CDlgPolhemusConnectPro::OnSetPresetFilters)
  ON_BN_CLICKED(IDC_GET_ATT, &CDlgPolhemusConnectPro::OnGetAttFilter)
  ON_BN_CLICKED(IDC_GET_POS, &CDlgPolhemusConnectPro::OnGetPosFilter)
  ON_BN_CLICKED(IDC_SET_ATT, &CDlgPolhemusConnectPro::OnSetAttFilter)
  ON_BN_CLICKED(IDC_SET_POS, &CDlgPolhemusConnectPro::OnSetPosFilter)
  ON_BN_CLICKED(IDC_DISABLE_ATT, &CDlgPolhemusConnectPro::OnDisableAtt)
  ON_BN_CLICKED(IDC_DISABLE_POS, &CDlgPolhemusConnectPro::OnDisablePos)
  ON_BN_CLICKED(IDC_GET_INC, &CDlgPolhemusConnectPro::OnGetSIncrement)
  ON_BN_CLICKED(IDC_SET_INC, &CDlgPolhemusConnectPro::OnSetSIncrement)
  ON_BN_CLICKED(IDC_GET_BORE, &CDlgPolhemusConnectPro::OnGetSBoresight)
  ON_BN_CLICKED(IDC_SET_BORE, &CDlgPolhemusConnectPro::OnSetSBoresight)
  ON_BN_CLICKED(IDC_CLEAR_BORE, &CDlgPolhemusConnectPro::OnClearSBoresight)
  ON_BN_CLICKED(IDC_SET_BANGLES, &CDlgPolhemusConnectPro::OnSetSBAngles)
  ON_BN_CLICKED(IDC_BORE_STA, &CDlgPolhemusConnectPro::OnBoresightSta)
  ON_BN_CLICKED(IDC_GET_HEMI, &CDlgPolhemusConnectPro::OnGetSHemisphere)
  ON_BN_CLICKED(IDC_SET_HEMI, &CDlgPolhemusConnectPro::OnSetSHemisphere)
  ON_BN_CLICKED(IDC_GET_SRC, &CDlgPolhemusConnectPro::OnGetSSourceFrame)
  ON_BN_CLICKED(IDC_SET_SRC, &CDlgPolhemusConnectPro::OnSetSSourceFrame)
  ON_BN_CLICKED(IDC_GET_ALIGN, &CDlgPolhemusConnectPro::OnGetSAlignment)
  ON_BN_CLICKED(IDC_SET_ALIGN, &CDlgPolhemusConnectPro::OnSetSAlignment)
  ON_BN_CLICKED(IDC_RESET_ALIGN, &CDlgPolhemusConnectPro::OnResetSAlignment)
  ON_BN_CLICKED(IDC_GET_TIP, &CDlgPolhemusConnectPro::OnGetSTipOffset)
  ON_BN_CLICKED(IDC_SET_TIP, &CDlgPolhemusConnectPro::OnSetSTipOffset)
  ON_BN_CLICKED(IDC_GET_STYMODE, &CDlgPolhemusConnectPro::OnGetSStylusMode)
  ON_BN_CLICKED(IDC_SET_STYMODE, &CDlgPolhemusConnectPro::OnSetSStylusMode)
  ON_BN_CLICKED(IDC_GET_LIST, &CDlgPolhemusConnectPro::OnGetSDataList)
  ON_BN_CLICKED(IDC_SET_LIST, &CDlgPolhemusConnectPro::OnSetSDataList)
  ON_BN_CLICKED(IDC_READ_SINGLE, &CDlgPolhemusConnectPro::OnReadSingle)
  ON_BN_CLICKED(IDC_CONT, &CDlgPolhemusConnectPro::OnContinuous)
  ON_BN_CLICKED(IDC_PIPE, &CDlgPolhemusConnectPro::OnPipeExport)
  ON_BN_CLICKED(IDC_UDP, &CDlgPolhemusConnectPro::OnUdpExport)
  ON_BN_CLICKED(IDC_TXTCMD, &CDlgPolhemusConnectPro::OnTxtCmd)
  ON_BN_CLICKED(IDC_CLEAR, &CDlgPolhemusConnectPro::OnClearDisplay)
  ON_BN_CLICKED(IDC_EXIT, &CDlgPolhemusConnectPro::OnExit)
  ON_BN_CLICKED(IDC_PEEK, &CDlgPolhemusConnectPro::OnPeek)
  ON_MESSAGE(WM_PI_DATA_STARTED, &CDlgPolhemusConnectPro::OnDataStarted)
  ON_MESSAGE(WM_PI_DATA_STOPPED, &CDlgPolhemusConnectPro::OnDataStopped)
  ON_MESSAGE(WM_PI_RAWDATA_ERROR, &CDlgPolhemusConnectPro::OnRawDataError)
  ON_WM_CLOSE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgPolhemusConnectPro::CDlgPolhemusConnectPro(CWnd* parent)
    : CDialogEx(IDD, parent), m_buffer(new BYTE[kBufferSize]()) {
  m_pdiDev.EmulateLibertyPno(0);  // the Fastrak's own records
  // Hands the device a buffer that this dialog owns, so the device must have stopped writing
  // before m_buffer is released.
  m_pdiDev.SetPnoBuffer(m_buffer.get(), kBufferSize);
  m_log.limit = 20480;
}

// The body of a destructor runs before the members are destroyed, so output stops while m_buffer
// and the window still exist. The window is destroyed here for the case where the console is
// deleted while still open.
CDlgPolhemusConnectPro::~CDlgPolhemusConnectPro() {
  m_pdiDev.StopContPno();
  if (GetSafeHwnd()) DestroyWindow();
}

// Creates the modeless window on the first call and again after OnClose has destroyed it;
// otherwise it shows the existing one. Returns FALSE when the window can't be created. The
// settings live in the members, so a window created anew shows the values of the earlier one.
BOOL CDlgPolhemusConnectPro::showConsole(CWnd* parent) {
  if (!GetSafeHwnd() && !Create(IDD, parent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

// Moves all fields in one direction per call: into the members for UpdateData(TRUE), out to the
// window for UpdateData(FALSE). A handler that changes a member therefore has to write it out
// before another handler reads the window, or the old content of the control comes back over it.
void CDlgPolhemusConnectPro::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOG, m_edtLog);
  DDX_Check(pDX, IDC_DISCOVER, m_bCnxReady);
  DDX_Text(pDX, IDC_WHOAMI_TEXT, m_strWhoAmI);
  DDX_Text(pDX, IDC_BIT_TEXT, m_strBITErr);
  // A radio member holds the index of the chosen button within its group, and -1 when none is
  // chosen. Here 0 is inches and 1 is centimetres; the handlers store -1 to show that a setting is
  // not known.
  DDX_Radio(pDX, IDC_INCHES, m_nUnits);
  const int staIds[4] = {IDC_STA1, IDC_STA2, IDC_STA3, IDC_STA4};
  for (int i = 0; i < 4; ++i) {
    DDX_Check(pDX, staIds[i], m_bStationMap[i]);
    // Detected station i + 1 uses the id IDC_DETECTED1 + i, so station 3 is the box with id 1247.
    DDX_Check(pDX, IDC_DETECTED1 + i, m_bDetected[i]);
  }
  DDX_Radio(pDX, IDC_R1, m_nStation);
  DDX_Radio(pDX, IDC_MARKER, m_nStylusMode);
  DDX_Text(pDX, IDC_CFG_EDIT, m_strCfgLabel);
  DDX_Text(pDX, IDC_RATE_EDIT, m_llFrameRate);
  DDX_Radio(pDX, IDC_SYNC_INT, m_nSync);
  DDX_Radio(pDX, IDC_PRESET_NONE, m_nPreset);
  // Both filters use the same layout of four edits: sensitivity, low value, high value and maximum
  // transition rate, at id to id + 3.
  for (auto [id, f] : {std::pair{IDC_ATT_EDIT, &m_attFilter}, std::pair{IDC_POS_EDIT, &m_posFilter}}) {
    DDX_Text(pDX, id, f->m_fSensitivity);
    DDX_Text(pDX, id + 1, f->m_fLowValue);
    DDX_Text(pDX, id + 2, f->m_fHighValue);
    DDX_Text(pDX, id + 3, f->m_fMaxTransRate);
  }
  DDX_Text(pDX, IDC_INC_EDIT, m_fIncrement);
  // Pairs the first edit of each run with its vector; x, y and z go to id, id + 1 and id + 2. A
  // new vector needs an entry here as well as a run of three edits in configRows.
  const std::pair<int, PDI3vec*> vecs[] = {{IDC_BORE_EDIT, &m_boresight},     {IDC_HEMI_EDIT, &m_hemisphere},
                                           {IDC_SRC_EDIT, &m_sourceFrame},    {IDC_ALIGN_O_EDIT, &m_alignOrigin},
                                           {IDC_ALIGN_X_EDIT, &m_alignX},     {IDC_ALIGN_Y_EDIT, &m_alignY},
                                           {IDC_TIP_EDIT, &m_tipOffset}};
  for (auto [id, v] : vecs) {
    DDX_Text(pDX, id, v->x);
    DDX_Text(pDX, id + 1, v->y);
    DDX_Text(pDX, id + 2, v->z);
  }
  DDX_Check(pDX, IDC_HEMI_TRACK, m_bHemiTrack);
  DDX_Check(pDX, IDC_POS, m_bPos);
  DDX_Check(pDX, IDC_EULER, m_bEuler);
  DDX_Check(pDX, IDC_DIRCOS, m_bDirCos);
  DDX_Check(pDX, IDC_QTRN, m_bQuaternion);
  DDX_Check(pDX, IDC_STYLUS, m_bStylus);
  DDX_Check(pDX, IDC_CONT, m_bContOn);
  DDX_Check(pDX, IDC_PIPE, m_bPipeExport);
  DDX_Check(pDX, IDC_UDP, m_bUdpExport);
  DDX_Check(pDX, IDC_USE_SOCK_LIST, m_bUsePdiSockList);
  DDX_Text(pDX, IDC_TXTCMD_TEXT, m_strTxtCmd);
  DDX_Check(pDX, IDC_APPEND_CR, m_bAppendCr);
  DDX_Text(pDX, IDC_MAXSENSORS, m_strMaxSensors);
  DDX_Text(pDX, IDC_TRACKERTYPE, m_strTrackerType);
  DDX_Text(pDX, IDC_STATIONCOUNT, m_strStationCount);
  // Derived from the radio when the window is read, not when it is written. Code that sets
  // m_nStation itself has to set m_bAllStations too, as readEverythingBack and OnSetSDataList do.
  if (pDX->m_bSaveAndValidate) m_bAllStations = m_nStation == 4;
}

BOOL CDlgPolhemusConnectPro::OnInitDialog() {
  // The base class runs the first data exchange, which attaches m_edtLog to its control. The two
  // calls below use that edit, so they have to come after it.
  CDialogEx::OnInitDialog();
  phInitConsole(*this, m_edtLog);
  fitLogWindow();
  return TRUE;
}

void CDlgPolhemusConnectPro::addMsg(const CString& text) { m_log.add(&m_edtLog, this, text, false); }

// Reports the result of the device's latest call, so it has to run before the next call to the
// device replaces that result.
void CDlgPolhemusConnectPro::addResult(const char* what) {
  CString line;
  line.Format("%s result: %s\r\n", what, m_pdiDev.GetLastResultStr());
  addMsg(line);
}

// The same as addResult with the station number in the line; -1 is the number used where a data
// list is set for all stations. The rule about calling it before the next device call holds here
// too.
void CDlgPolhemusConnectPro::addStationResult(const char* what, int station) {
  CString line;
  line.Format("%s( %d ) result: %s\r\n", what, station, m_pdiDev.GetLastResultStr());
  addMsg(line);
}

void CDlgPolhemusConnectPro::OnDiscover() {
  // The click has already flipped the box in the window, but the member still holds the state from
  // before the click, since the window has not been read yet. A set member together with a live
  // connection means the user wants to disconnect. If the device has lost the connection in the
  // meantime, the click starts a new discovery instead.
  if (m_bCnxReady && m_pdiDev.CnxReady()) {
    m_pdiDev.Disconnect();
    addResult("Disconnect");
    m_bCnxReady = 0;
    showData();
    return;
  }
  // Picks up what the user has typed, because showData further down writes all fields and would
  // otherwise overwrite it. The flipped connection box is read as well, but the answer of CnxReady
  // replaces it two lines on.
  UpdateData(TRUE);
  const int result = m_pdiDev.DiscoverCnx(TRUE);
  // The box follows what the device reports and not the click, so a failed discovery clears it
  // again.
  m_bCnxReady = m_pdiDev.CnxReady();
  CString line;
  if (result == PI_CNX_USB) line.Format("DiscoverCnx: USB Connection: %s\r\n", m_pdiDev.GetLastResultStr());
  else if (result == PI_CNX_SERIAL) line.Format("DiscoverCnx: Serial Connection: %s\r\n", m_pdiDev.GetLastResultStr());
  else line.Format("DiscoverCnx result: %s\r\n", m_pdiDev.GetLastResultStr());
  addMsg(line);
  showData();
  if (m_bCnxReady) readEverythingBack();
}

// Brings the console in line with the device after a discovery or a configuration reset. It first
// sets a known data list on the device, then reads the settings back through the same handlers the
// buttons use, so each step is also logged. It does not stop at a failed call.
void CDlgPolhemusConnectPro::readEverythingBack() {
  m_strMaxSensors.Format("%s %d", CString("MaxSensors: "), m_pdiDev.MaxSensors());
  const int type = m_pdiDev.TrackerType();
  // A type outside 0 to 9 uses entry 9, the unknown tracker, so the index can't leave the table: 6
  // gives PI_TRK_G4, while 12 and -1 both give PI_TRK_UNKNOWN.
  m_strTrackerType.Format("%s %s", CString("TrackerType: "), CString(kTrackerNames[type >= 0 && type < 10 ? type : 9]));
  showData();
  CPDImdat list;
  list.Empty();
  list.Append(PDI_ODATA_POS);
  list.Append(PDI_ODATA_ORI);
  list.Append(PDI_ODATA_CRLF);
  // Sent for all stations from a local list. m_pdiMDat, which showRecords decodes with, is brought
  // up to date by OnGetSDataList near the end of this method.
  m_pdiDev.SetSDataList(-1, list);
  addStationResult("SetSDataList", -1);
  OnWhoAmI();
  OnGetCfgLabel();
  OnGetBITErr();
  OnGetStationMap();
  DWORD detected = 0;
  m_pdiDev.GetDetectedStationMap(detected);
  addResult("GetDetectedStationMap");
  // Bit i stands for station i + 1, so a map of 5 (binary 0101) ticks stations 1 and 3.
  for (int i = 0; i < 4; ++i) m_bDetected[i] = (detected >> i) & 1;
  showData();
  OnGetFrameRate();
  OnGetMetric();
  OnGetAttFilter();
  OnGetPosFilter();
  // Selects station 1 for the reads that follow. The showData below has to come before them: each
  // of those handlers starts with UpdateData(TRUE), which would otherwise fetch the old radio
  // button and undo this choice.
  m_nStation = 0;
  m_bAllStations = 0;
  showData();
  OnGetSIncrement();
  OnGetSBoresight();
  OnGetSHemisphere();
  OnGetSSourceFrame();
  OnGetSAlignment();
  OnGetSTipOffset();
  OnGetSDataList();
  m_strStationCount.Format("%s %d", CString("StationCount: "), m_pdiDev.StationCount());
  showData();
}

void CDlgPolhemusConnectPro::OnWhoAmI() {
  m_pdiDev.WhoAmI(m_strWhoAmI);
  addResult("WhoAmI");
  showData();
}

void CDlgPolhemusConnectPro::OnResetTracker() {
  if (m_pdiDev.ResetTracker()) {
    // The reset's result is logged in both branches rather than after them, because Disconnect
    // would replace it. After a successful reset the connection is closed, and the user has to
    // discover the tracker again.
    addResult("ResetTracker");
    m_pdiDev.Disconnect();
    addResult("Disconnect");
    m_bCnxReady = 0;
  } else {
    addResult("ResetTracker");
  }
  showData();
}

void CDlgPolhemusConnectPro::OnGetBITErr() {
  m_pdiDev.GetBITErr(m_pdiBITErr);
  addResult("GetBITErr");
  char16_t text[200];
  m_pdiBITErr.Parse(text, 200);
  // The text is kept in a member because the window's field is filled from it; the same text goes
  // to the log.
  m_strBITErr = CString(text);
  addMsg(m_strBITErr + "\r\n");
  showData();
}

void CDlgPolhemusConnectPro::OnClearBITErr() {
  m_pdiDev.ClearBITErr();
  addResult("ClearBITErr");
}

void CDlgPolhemusConnectPro::OnUnits() {
  UpdateData(TRUE);
  // Index 1 is centimetres, so the comparison yields TRUE for metric. If the device refuses, both
  // buttons are cleared, since the units it uses are then not known here.
  if (!m_pdiDev.SetMetric(m_nUnits == 1)) m_nUnits = -1;
  addResult("SetMetric");
  showData();
}

void CDlgPolhemusConnectPro::OnGetMetric() {
  BOOL cm = FALSE;
  // A failed read leaves the radio as it was, unlike a failed SetMetric, which clears it.
  if (m_pdiDev.GetMetric(cm)) m_nUnits = cm ? 1 : 0;
  addResult("GetMetric");
  showData();
}

// Applies a click on one station box at once, without waiting for SetStationMap. Stations count
// from 1 and the array from 0, so n has to be 1 to 4.
void CDlgPolhemusConnectPro::enableStation(int n) {
  UpdateData(TRUE);
  m_pdiDev.EnableStation(n, m_bStationMap[n - 1]);
  CString what;
  what.Format("EnableStation %d", n);
  // The temporary UTF-8 string lives until the end of this full expression, which covers the call.
  // Keeping its c_str in a variable for later use would leave a dangling pointer.
  addResult(what.toUtf8().c_str());
}
void CDlgPolhemusConnectPro::OnStationBox1() { enableStation(1); }
void CDlgPolhemusConnectPro::OnStationBox2() { enableStation(2); }
void CDlgPolhemusConnectPro::OnStationBox3() { enableStation(3); }
void CDlgPolhemusConnectPro::OnStationBox4() { enableStation(4); }

void CDlgPolhemusConnectPro::OnGetStationMap() {
  // Starts at 0, so the boxes are all cleared if the call fails without filling it in. The station
  // count is refreshed here too, because it belongs to the same reading.
  DWORD map = 0;
  m_pdiDev.GetStationMap(map);
  addResult("GetStationMap");
  for (int i = 0; i < 4; ++i) m_bStationMap[i] = (map >> i) & 1;
  m_strStationCount.Format("%s %d", CString("StationCount: "), m_pdiDev.StationCount());
  showData();
}

void CDlgPolhemusConnectPro::OnSetStationMap() {
  UpdateData(TRUE);
  // Builds the map as the inverse of OnGetStationMap: boxes 1 and 4 give 1 + 8 = 9. Stations
  // without a box are sent as 0.
  DWORD map = 0;
  for (int i = 0; i < 4; ++i)
    if (m_bStationMap[i]) map |= 1u << i;
  m_pdiDev.SetStationMap(map);
  addResult("SetStationMap");
}

void CDlgPolhemusConnectPro::OnStationRadio() { UpdateData(TRUE); }

void CDlgPolhemusConnectPro::OnGetCfgLabel() {
  m_pdiDev.GetCfgLabel(m_strCfgLabel);
  // Keeps at most the first 50 characters of the label the device returns.
  m_strCfgLabel = m_strCfgLabel.Left(50);
  addResult("GetCfgLabel");
  showData();
}

void CDlgPolhemusConnectPro::OnSetCfgLabel() {
  UpdateData(TRUE);
  m_pdiDev.SetCfgLabel(m_strCfgLabel);
  addResult("SetCfgLabel");
  // Reads the label back, so the field shows what the device holds and not what was typed.
  OnGetCfgLabel();
}

void CDlgPolhemusConnectPro::OnResetCfg() {
  // The result is kept because addResult comes first, and the settings are read back only if the
  // reset succeeded.
  const BOOL ok = m_pdiDev.ResetCfg();
  addResult("ResetCfg");
  if (ok) readEverythingBack();
}

void CDlgPolhemusConnectPro::OnSaveStartupCfg() {
  m_pdiDev.SaveStartupCfg();
  addResult("SaveStartupCfg");
}

void CDlgPolhemusConnectPro::OnGetFrameRate() {
  m_pdiDev.GetFrameRate(m_llFrameRate);
  addResult("GetFrameRate");
  showData();
}

void CDlgPolhemusConnectPro::OnSync() {
  UpdateData(TRUE);
  // The radio index is the mode itself. A refused mode clears the group instead of leaving a
  // choice that is not in force.
  if (!m_pdiDev.SetSyncMode(m_nSync)) m_nSync = -1;
  addResult("SetSyncMode");
  showData();
}

void CDlgPolhemusConnectPro::OnGetSyncMode() {
  int mode = -1;
  // Accepts a mode only if the call succeeded and the value has a button, 0 to 2. Anything else
  // selects no button, so a mode of 3 is shown as -1.
  m_nSync = m_pdiDev.GetSyncMode(mode) && mode >= 0 && mode <= 2 ? mode : -1;
  addResult("GetSyncMode");
  showData();
}

void CDlgPolhemusConnectPro::OnPreset() {
  UpdateData(TRUE);
  // Index 4 is Custom, which stands for filter values entered by hand and has no preset to send,
  // so the button is disabled for it.
  GetDlgItem(IDC_SET_PRESET)->EnableWindow(m_nPreset != 4);
}

void CDlgPolhemusConnectPro::OnSetPresetFilters() {
  UpdateData(TRUE);
  // Repeats the check of OnPreset and leaves before anything is sent or logged.
  if (m_nPreset == 4) return;
  if (m_nPreset < 0 || !m_pdiDev.SetPresetFilters(m_nPreset)) m_nPreset = -1;
  addResult("SetPresetFilters()");
  showData();
  // A preset changes the values of both filters, so they are read back to show the numbers that
  // now apply. The two handlers do not change m_nPreset, so the chosen preset stays selected.
  OnGetAttFilter();
  OnGetPosFilter();
}

void CDlgPolhemusConnectPro::OnGetAttFilter() {
  m_pdiDev.GetAttFilter(m_attFilter);
  addResult("GetAttFilter");
  showData();
}

void CDlgPolhemusConnectPro::OnGetPosFilter() {
  m_pdiDev.GetPosFilter(m_posFilter);
  addResult("GetPosFilter");
  showData();
}

void CDlgPolhemusConnectPro::OnSetAttFilter() {
  // UpdateData fails when an edit does not hold a valid number, and then nothing is sent. The
  // setters that send typed numbers make this check; handlers that send no numbers from the edits
  // do not.
  if (!UpdateData(TRUE)) return;
  m_pdiDev.SetAttFilter(m_attFilter);
  addResult("SetAttFilter");
  // Values entered by hand need not match a preset, so no preset button is left selected.
  m_nPreset = -1;
  showData();
}

void CDlgPolhemusConnectPro::OnSetPosFilter() {
  if (!UpdateData(TRUE)) return;
  m_pdiDev.SetPosFilter(m_posFilter);
  addResult("SetPosFilter");
  m_nPreset = -1;
  showData();
}

// Puts 1 in the filter's low value edit, the second of the run. The device is not touched: the
// value is sent by the next SetAttFilter.
void CDlgPolhemusConnectPro::OnDisableAtt() { SetDlgItemText(IDC_ATT_EDIT + 1, CString("1")); }
void CDlgPolhemusConnectPro::OnDisablePos() { SetDlgItemText(IDC_POS_EDIT + 1, CString("1")); }

// The pattern of the per-station reads: the window is read first, so that a newly chosen station
// radio counts, then the device is asked, the result is logged with the station and the fields are
// written back. The reads take their station from getStation and the settings from setStation, so
// the two must not be swapped when a handler is copied.
void CDlgPolhemusConnectPro::OnGetSIncrement() {
  UpdateData(TRUE);
  const int station = getStation();
  m_pdiDev.GetSIncrement(station, m_fIncrement);
  addStationResult("GetSIncrement", station);
  showData();
}

void CDlgPolhemusConnectPro::OnSetSIncrement() {
  if (!UpdateData(TRUE)) return;
  const int station = setStation();
  m_pdiDev.SetSIncrement(station, m_fIncrement);
  addStationResult("SetSIncrement", station);
}

void CDlgPolhemusConnectPro::OnGetSBoresight() {
  UpdateData(TRUE);
  const int station = getStation();
  m_pdiDev.GetSBoresight(station, m_boresight);
  addStationResult("GetSBoresight", station);
  showData();
}

void CDlgPolhemusConnectPro::OnSetSBoresight() {
  if (!UpdateData(TRUE)) return;
  const int station = setStation();
  m_pdiDev.SetSBoresight(station, m_boresight);
  addStationResult("SetSBoresight", station);
}

void CDlgPolhemusConnectPro::OnClearSBoresight() {
  UpdateData(TRUE);
  const int station = setStation();
  m_pdiDev.ClearSBoresight(station);
  addStationResult("ClearSBoresight", station);
}

// Sends the same three edits as SetSBoresight, but through a different device call; there are no
// separate fields for the angles.
void CDlgPolhemusConnectPro::OnSetSBAngles() {
  if (!UpdateData(TRUE)) return;
  const int station = setStation();
  m_pdiDev.SetSBAngles(station, m_boresight);
  addStationResult("SetSBAngles", station);
}

// Takes no numbers from the edits: it passes just the station, so an invalid entry in a field does
// not stop it.
void CDlgPolhemusConnectPro::OnBoresightSta() {
  UpdateData(TRUE);
  const int station = setStation();
  m_pdiDev.BoresightSta(station);
  addStationResult("BoresightSta", station);
}

void CDlgPolhemusConnectPro::OnGetSHemisphere() {
  UpdateData(TRUE);
  const int station = getStation();
  m_pdiDev.GetSHemisphere(station, m_hemisphere);
  addStationResult("GetSHemisphere", station);
  // The hemisphere and the tracking flag come from two separate calls, and each is logged right
  // after it. The flag starts as FALSE, so the box is cleared if the second call fails without
  // setting it.
  BOOL track = FALSE;
  m_pdiDev.GetSHemiTrack(station, track);
  m_bHemiTrack = track ? 1 : 0;
  addStationResult("GetSHemiTrack", station);
  showData();
}

void CDlgPolhemusConnectPro::OnSetSHemisphere() {
  if (!UpdateData(TRUE)) return;
  const int station = setStation();
  // Tracking and a fixed hemisphere are alternatives: with the box ticked the vector in the edits
  // is not sent. If tracking is refused the box is cleared, but the vector is not sent in its
  // place; that takes another click.
  if (m_bHemiTrack) {
    if (!m_pdiDev.SetSHemiTrack(station)) m_bHemiTrack = 0;
    addStationResult("SetSHemiTrack", station);
  } else {
    m_pdiDev.SetSHemisphere(station, m_hemisphere);
    addStationResult("SetSHemisphere", station);
  }
  showData();
}

void CDlgPolhemusConnectPro::OnGetSSourceFrame() {
  UpdateData(TRUE);
  const int station = getStation();
  m_pdiDev.GetSSourceFrame(station, m_sourceFrame);
  addStationResult("GetSSourceFrame", station);
  showData();
}

void CDlgPolhemusConnectPro::OnSetSSourceFrame() {
  if (!UpdateData(TRUE)) return;
  const int station = setStation();
  m_pdiDev.SetSSourceFrame(station, m_sourceFrame);
  addStationResult("SetSSourceFrame", station);
}

void CDlgPolhemusConnectPro::OnGetSAlignment() {
  UpdateData(TRUE);
  const int station = getStation();
  m_pdiDev.GetSAlignment(station, m_alignOrigin, m_alignX, m_alignY);
  addStationResult("GetSAlignment", station);
  showData();
}

void CDlgPolhemusConnectPro::OnSetSAlignment() {
  if (!UpdateData(TRUE)) return;
  const int station = setStation();
  m_pdiDev.SetSAlignment(station, m_alignOrigin, m_alignX, m_alignY);
  addStationResult("SetSAlignment", station);
}

void CDlgPolhemusConnectPro::OnResetSAlignment() {
  UpdateData(TRUE);
  const int station = setStation();
  m_pdiDev.ResetSAlignment(station);
  addStationResult("ResetSAlignment", station);
  // Shows the alignment the device has after the reset. This reads the window again and uses
  // getStation, so it adds a second line to the log.
  OnGetSAlignment();
}

void CDlgPolhemusConnectPro::OnGetSTipOffset() {
  UpdateData(TRUE);
  const int station = getStation();
  m_pdiDev.GetSTipOffset(station, m_tipOffset);
  addStationResult("GetSTipOffset", station);
  showData();
}

void CDlgPolhemusConnectPro::OnSetSTipOffset() {
  if (!UpdateData(TRUE)) return;
  const int station = setStation();
  m_pdiDev.SetSTipOffset(station, m_tipOffset);
  addStationResult("SetSTipOffset", station);
}

void CDlgPolhemusConnectPro::OnGetSStylusMode() {
  UpdateData(TRUE);
  const int station = getStation();
  int mode = -1;
  // A failed call may have left something in mode, so it is set back to -1. The next line then
  // accepts 0 (Marker) and 1 (Track), the two modes that have a button.
  if (!m_pdiDev.GetSStylusMode(station, mode)) mode = -1;
  m_nStylusMode = mode == 0 || mode == 1 ? mode : -1;
  addStationResult("GetSStylusMode", station);
  showData();
}

void CDlgPolhemusConnectPro::OnSetSStylusMode() {
  UpdateData(TRUE);
  const int station = setStation();
  // With no button chosen the first test is true and the device is not called, so a mode of -1 is
  // never sent.
  if (m_nStylusMode < 0 || !m_pdiDev.SetSStylusMode(station, m_nStylusMode)) m_nStylusMode = -1;
  addStationResult("SetSStylusMode", station);
  showData();
}

// Rebuilds the five boxes from m_pdiMDat. They are cleared first, because the list names just the
// items that are present. Items without a box, such as the line end, are passed over.
void CDlgPolhemusConnectPro::boxesFromList() {
  m_bPos = m_bEuler = m_bDirCos = m_bQuaternion = m_bStylus = 0;
  for (int item : m_pdiMDat.items()) {
    switch (item) {
      case PDI_ODATA_POS: m_bPos = 1; break;
      case PDI_ODATA_ORI: m_bEuler = 1; break;
      case PDI_ODATA_DIRCOS: m_bDirCos = 1; break;
      case PDI_ODATA_QTRN: m_bQuaternion = 1; break;
      case PDI_ODATA_STYLUS: m_bStylus = 1; break;
      default: break;
    }
  }
  showData();
}

void CDlgPolhemusConnectPro::OnGetSDataList() {
  UpdateData(TRUE);
  const int station = getStation();
  m_pdiDev.GetSDataList(station, m_pdiMDat);
  addStationResult("GetSDataList", station);
  boxesFromList();
}

// Builds the list in a fixed order, whatever order the boxes were ticked in. Position and Euler,
// for instance, give position, orientation, line end.
void CDlgPolhemusConnectPro::OnSetSDataList() {
  UpdateData(TRUE);
  // The list goes to all stations, so the radio moves to ALL to match. The flag has to be set by
  // hand, since it is otherwise derived when the window is read.
  m_nStation = 4;
  m_bAllStations = 1;
  CPDImdat list;
  list.Empty();
  if (m_bPos) list.Append(PDI_ODATA_POS);
  if (m_bEuler) list.Append(PDI_ODATA_ORI);
  if (m_bDirCos) list.Append(PDI_ODATA_DIRCOS);
  if (m_bQuaternion) list.Append(PDI_ODATA_QTRN);
  if (m_bStylus) list.Append(PDI_ODATA_STYLUS);
  // Added whichever boxes are ticked: showRecords adds no line end of its own and prints these two
  // bytes instead, so without this item the records would run together in the log.
  list.Append(PDI_ODATA_CRLF);
  m_pdiDev.SetSDataList(-1, list);
  addStationResult("SetSDataList", -1);
  // showRecords works out the record length and the offsets from this copy, so it has to be the
  // list just sent.
  m_pdiMDat = list;
  showData();
}

// Decodes a block of consecutive binary records, one log entry each. Nothing in the bytes gives
// the length of a record; it is worked out from m_pdiMDat, so a list that differs from the
// device's would shift the values.
void CDlgPolhemusConnectPro::showRecords(const BYTE* records, DWORD size) {
  // Bytes of each item of the data list in a Fastrak record; -1 for items not shown.
  auto itemBytes = [](int item) {
    switch (item) {
      case PDI_ODATA_CRLF: case PDI_ODATA_STYLUS: return 2;
      case PDI_ODATA_POS: case PDI_ODATA_ORI: return 12;
      case PDI_ODATA_DIRCOS: return 36;
      case PDI_ODATA_QTRN: return 16;
      default: return 0;
    }
  };
  // Three header bytes come first: the record type, the station digit and the error character.
  // With position, orientation and line end, a record has 3 + 12 + 12 + 2 = 29 bytes.
  DWORD recordSize = 3;
  for (int item : m_pdiMDat.items()) recordSize += DWORD(itemBytes(item));
  DWORD p = 0;
  // Takes whole records only: with 29-byte records, 60 bytes give those at 0 and 29, and the last
  // 2 bytes are ignored. An empty block logs nothing. Since recordSize is at least 3, the loop
  // moves forward each time.
  while (p + recordSize <= size) {
    const BYTE* r = records + p;
    // The length is known just for these two record types, so with any other there is no telling
    // where the next record starts, and the rest of the block is dropped.
    if (r[0] != '0' && r[0] != 'P') break;
    CString line;
    CString err;
    // A blank means no error. The five spaces are as wide as "Err" with a space and one character,
    // so the columns stay aligned.
    if (r[2] == ' ') err = "     ";
    else err.Format("Err %c", int(r[2]));
    // The station is sent as a digit character, so subtracting '0' turns '2' into 2.
    line.Format("Sensor %d|  %s   ", int(r[1]) - '0', err);
    const BYTE* q = r + 3;
    for (int item : m_pdiMDat.items()) {
      switch (item) {
        case PDI_ODATA_CRLF:
        case PDI_ODATA_STYLUS: line.AppendFormat("%c%c", int(q[0]), int(q[1])); break;
        case PDI_ODATA_POS:
        case PDI_ODATA_ORI: line.AppendFormat("% 8.3f % 8.3f % 8.3f|  ", f32(q), f32(q + 4), f32(q + 8)); break;
        // Nine floats, printed as three rows of 12 bytes each; row 2 reads offsets 24, 28 and 32.
        case PDI_ODATA_DIRCOS:
          for (int row = 0; row < 3; ++row)
            line.AppendFormat("|% 8.3f % 8.3f % 8.3f |", f32(q + 12 * row), f32(q + 12 * row + 4), f32(q + 12 * row + 8));
          break;
        case PDI_ODATA_QTRN:
          line.AppendFormat("% 8.4f % 8.4f % 8.4f % 8.4f|  ", f32(q), f32(q + 4), f32(q + 8), f32(q + 12));
          break;
        default: break;
      }
      // Steps past the item with the same sizes that made up recordSize, so q ends where the next
      // record begins. An item type added to the switch above needs its size in itemBytes as well.
      q += itemBytes(item);
    }
    addMsg(line);
    p += recordSize;
  }
}

void CDlgPolhemusConnectPro::OnReadSingle() {
  // Switched off around the read and on again after it, whether the read succeeds or not. An early
  // return between the two calls would leave it off.
  m_pdiDev.LogASCII(0);
  BYTE* frame = nullptr;
  DWORD size = 0;
  // The device supplies the pointer and the size, and nothing here frees the frame. It is decoded
  // at once and not kept.
  if (m_pdiDev.ReadSinglePnoBuf(frame, size)) showRecords(frame, size);
  else addResult("ReadSinglePnoBuf");
  m_pdiDev.LogASCII(1);
}

void CDlgPolhemusConnectPro::OnContinuous() {
  // The window is not read here, so the member still tells whether output is running, although the
  // click has already flipped the box.
  const int running = m_bContOn;
  BOOL ok;
  if (running) {
    ok = m_pdiDev.StopContPno();
    addResult("StopContPno");
  } else {
    ok = m_pdiDev.StartContPno(GetSafeHwnd());
    addResult("StartContPno");
  }
  // The box follows the started and stopped messages.
  m_bContOn = running;
  // If the request was accepted the button stays disabled until OnDataStarted or OnDataStopped
  // enables it again, which keeps a second click from coming in between. After a failed request no
  // such message can be counted on, so the button stays usable.
  if (ok) GetDlgItem(IDC_CONT)->EnableWindow(FALSE);
  // Undoes the flip that the click made in the window, because the member was not changed.
  showData();
}

void CDlgPolhemusConnectPro::OnPipeExport() {
  UpdateData(TRUE);
  CString line;
  // After UpdateData the member holds the state the user wants: set means start, clear means
  // cancel. On failure it is put back to its old value, so the box again shows the real state. The
  // caption names the action of the next click and changes only on success.
  if (m_bPipeExport) {
    if (m_pdiDev.StartPipeExport(CString(kPipeName))) {
      line.Format("StartPipeExport( %s ) SUCCESS\r\n", kPipeName);
      SetDlgItemText(IDC_PIPE, CString("CancelPipeExport()"));
    } else {
      line.Format("StartPipeExport( %s ) FAIL\r\n", kPipeName);
      m_bPipeExport = 0;
    }
  } else if (m_pdiDev.CancelPipeExport()) {
    line = "CancelPipeExport() SUCCESS\r\n";
    SetDlgItemText(IDC_PIPE, CString("StartPipeExport()"));
  } else {
    line = "CancelPipeExport() FAIL\r\n";
    m_bPipeExport = 1;
  }
  addMsg(line);
  showData();
}

void CDlgPolhemusConnectPro::OnUdpExport() {
  UpdateData(TRUE);
  CString line;
  if (m_bUdpExport) {
    if (m_pdiDev.StartUDPExport(kUdpAddress, kUdpPort)) {
      line.Format("StartUDPExport( %s, %hd ) SUCCESS\r\n", kUdpAddress, kUdpPort);
      SetDlgItemText(IDC_UDP, CString("CancelUDPExport()"));
    } else {
      line.Format("StartUDPExport( %s, %hd ) FAIL\r\n", kUdpAddress, kUdpPort);
      m_bUdpExport = 0;
    }
    // With this box ticked, a default-constructed list replaces the current one for all stations,
    // and it is stored in m_pdiMDat first so that showRecords and the boxes follow it. This is
    // done on a start request and not on a cancel.
    if (m_bUsePdiSockList) {
      m_pdiMDat = CPDImdat();
      m_pdiDev.SetSDataList(-1, m_pdiMDat);
      addStationResult("SetSDataList", -1);
      boxesFromList();
    }
  } else if (m_pdiDev.CancelUDPExport()) {
    line = "CancelUDPExport() SUCCESS\r\n";
    SetDlgItemText(IDC_UDP, CString("StartUDPExport()"));
  } else {
    line = "CancelUDPExport() FAIL\r\n";
    m_bUdpExport = 1;
  }
  addMsg(line);
  showData();
}

void CDlgPolhemusConnectPro::OnTxtCmd() {
  UpdateData(TRUE);
  CString command = m_strTxtCmd;
  // The carriage return goes on a local copy, so the text in the edit stays as typed and can be
  // sent again.
  if (m_bAppendCr) command += u'\r';
  // Passed in as 200 and read again after the call, where it limits how much of the response is
  // shown. The log gets at most 199 characters: a length of 200 is cut to 199, and a length of 12
  // is used as it is.
  int length = 200;
  CString response;
  const BOOL ok = m_pdiDev.TxtCmdW(command, length, response);
  // Logged before the response, so the log shows the outcome first and the text after it.
  addResult("TxtCmdW");
  // The response carries its own line end.
  if (ok && length > 0) addMsg(response.Left(length < 199 ? length : 199));
}

void CDlgPolhemusConnectPro::OnClearDisplay() {
  m_log.clear(m_edtLog);
}

void CDlgPolhemusConnectPro::OnExit() {
  // Answering No skips the disconnect and leaves m_bCnxReady set; the dialog ends either way.
  if (AfxMessageBox("Close the connection?!", MB_YESNO) == IDYES) {
    m_pdiDev.Disconnect();
    addResult("Disconnect");
    m_bCnxReady = 0;
    showData();
  }
  EndDialog(IDOK);
}

// Shows the latest frame of a running output on request, so the log is not flooded by the full
// stream. Without continuous output it does nothing.
void CDlgPolhemusConnectPro::OnPeek() {
  if (!m_bContOn) return;
  DWORD count = 0;
  if (!m_pdiDev.LastHostFrameCount(count)) {
    addResult("LastHostFrameCount");
    return;
  }
  // The same count as at the last peek means no new frame has arrived, so the old one is not
  // logged twice.
  if (count == m_dwLastHostFrameCount) return;
  BYTE* frame = nullptr;
  DWORD size = 0;
  if (!m_pdiDev.LastPnoPtr(frame, size)) {
    addResult("LastPnoPtr");
    return;
  }
  showRecords(frame, size);
  // Stored after the frame has been shown, so a failed LastPnoPtr does not mark the frame as seen
  // and the next click tries it again.
  m_dwLastHostFrameCount = count;
}

// Output has really started: the box is set, the caption offers the stop, and the button that
// OnContinuous disabled works again.
LRESULT CDlgPolhemusConnectPro::OnDataStarted(WPARAM, LPARAM) {
  addMsg(CString("WM_PI_DATA_STARTED \r\n"));
  m_bContOn = 1;
  // Forgets the count of the previous run, so that a frame with the same number in this run is not
  // taken for one already shown.
  m_dwLastHostFrameCount = 0;
  SetDlgItemText(IDC_CONT, CString("StopContPno()"));
  GetDlgItem(IDC_CONT)->EnableWindow(TRUE);
  showData();
  // Stays off for as long as output runs; OnDataStopped switches it on again.
  m_pdiDev.LogASCII(0);
  return 0;
}

// The counterpart of OnDataStarted. It undoes each of its changes except the frame count, which
// the next start resets.
LRESULT CDlgPolhemusConnectPro::OnDataStopped(WPARAM, LPARAM) {
  addMsg(CString("WM_PI_DATA_STOPPED \r\n"));
  m_bContOn = 0;
  SetDlgItemText(IDC_CONT, CString("StartContPno()"));
  GetDlgItem(IDC_CONT)->EnableWindow(TRUE);
  showData();
  m_pdiDev.LogASCII(1);
  return 0;
}

LRESULT CDlgPolhemusConnectPro::OnRawDataError(WPARAM code, LPARAM deviceError) {
  CString line;
  // Builds the text from the codes in the message and not from the device's last result, because
  // the error was reported by a message and not by a call made here.
  line.Format("WM_PI_RAWDATA_ERROR: %s\r\n", CPDIdev::ResultStr(DWORD(code), DWORD(deviceError)));
  addMsg(line);
  return 0;
}

void CDlgPolhemusConnectPro::OnClose() {
  // Output would post to the window that is about to go.
  if (m_bContOn) m_pdiDev.StopContPno();
  // Cleared here because the stopped message can't be relied on to reach a window that is being
  // destroyed. Otherwise a console opened again would show output as running.
  m_bContOn = 0;
  // Destroys the window but not the object, and leaves the connection open. showConsole can create
  // the window again, and the members then fill it.
  DestroyWindow();
}

void CDlgPolhemusConnectPro::OnSize(UINT type, int cx, int cy) {
  fitLogWindow();
  CDialogEx::OnSize(type, cx, cy);
}

// Shared by OnInitDialog, for the first layout, and OnSize, for later changes of the window's
// size.
void CDlgPolhemusConnectPro::fitLogWindow() { phFitLog(*this, m_edtLog); }
