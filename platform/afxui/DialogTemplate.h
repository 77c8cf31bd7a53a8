// Dialog templates as data (what a Windows .rc file holds), their registry by resource id, and
// the conversion of dialog units to pixels from the dialog font.
//
// A dialog's .cpp registers its template once, at load time, with a registration object:
//
//   static const afxui::DialogTemplateRegistration registerSetupDialog({
//       .id = 23001, .caption = "Setup Fiducial Point", .cx = 190, .cy = 139,
//       .fontName = "MS Shell Dlg", .fontSize = 8,
//       .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
//       .controls = {
//           {IDOK, afxui::Control::DefPushButton, "OK", 37, 118, 50, 14},
//           {IDC_STATIC, afxui::Control::Text, "Position X", 7, 35, 45, 8},
//           {23003, afxui::Control::Edit, "", 59, 32, 78, 14, ES_AUTOHSCROLL},
//       }});
//
// Resource ids of dialogs must be unique in the program; registering a different template
// under an id that is taken is refused (reported on stderr; the first one stays). A dialog
// whose id collides can pass its template to the CDialog constructor instead.
#pragma once

#include <utility>
#include <vector>

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Wnd.h"

#include <vector>

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_FIXEDSYS = 0x0008;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Control styles read by the layer.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_CENTERIMAGE = 0x0200;
inline constexpr DWORD SS_NOTIFY = 0x0100;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_GROUPBOX = 0x0007;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
// Owner-drawn list boxes: the owner paints each entry on WM_DRAWITEM; a variable one also
// answers each entry's height on WM_MEASUREITEM, a fixed one the height of them all.
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_ALIGNTOP = 0x0000;
inline constexpr DWORD LVS_ALIGNLEFT = 0x0800;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD TBS_AUTOTICKS = 0x0001;
inline constexpr DWORD TBS_HORZ = 0x0000;
inline constexpr DWORD TBS_VERT = 0x0002;
inline constexpr DWORD TBS_TOP = 0x0004;  // TBS_LEFT for a vertical slider
inline constexpr DWORD TBS_BOTH = 0x0008;
inline constexpr DWORD TBS_NOTICKS = 0x0010;
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD BS_ICON = 0x0040;
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD PBS_SMOOTH = 0x0001;
inline constexpr DWORD PBS_VERTICAL = 0x0004;

namespace afxui {

// The control kinds of a template row (the statements of a Windows resource script).
enum class Control {
  PushButton,     // PUSHBUTTON
  DefPushButton,  // DEFPUSHBUTTON: pressed by Enter
  CheckBox,       // AUTOCHECKBOX (BS_AUTO3STATE in the style for three states)
  RadioButton,    // AUTORADIOBUTTON; WS_GROUP on a control starts a new group
  GroupBox,       // GROUPBOX
  Text,           // LTEXT (SS_CENTER / SS_RIGHT in the style align it)
  CenteredText,   // CTEXT
  RightText,      // RTEXT
  Edit,           // EDITTEXT (ES_MULTILINE for several lines)
  DropDown,       // COMBOBOX with CBS_DROPDOWN: editable
  DropDownList,   // COMBOBOX with CBS_DROPDOWNLIST: choose only
  ListBox,        // LISTBOX
  ListView,       // SysListView32 (shown as a report view)
  Slider,         // msctls_trackbar32
  Progress,       // msctls_progress32
  Icon,           // ICON: text holds the icon id in decimal
  RichEdit,       // "RichEdit20W": multi-line text (CRichEditCtrl in RichEdit.h)
  Spin,           // msctls_updown32: two arrow buttons (UDS_HORZ: left and right)
  ScrollBar,      // SCROLLBAR (SBS_VERT in the style for an upright bar)
  Link,           // "SysLink": text whose <a>...</a> parts are links (Link.h)
  IPAddress,      // "SysIPAddress32": four fields of 0 to 255 (IPAddress.h)
};

// One control: id, kind, text, rectangle in dialog units, extra style bits.
struct DialogControl {
  int id = 0;
  Control kind = Control::Text;
  const char* text = "";
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  bool hidden = false;  // "NOT WS_VISIBLE" of a resource script
};

struct DialogTemplate {
  UINT id = 0;
  const char* caption = "";
  int cx = 0, cy = 0;  // client size in dialog units
  const char* fontName = "MS Shell Dlg";
  int fontSize = 8;    // points
  DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  std::vector<DialogControl> controls;
  DWORD exStyle = 0;  // WS_EX_TOPMOST keeps the window above others, WS_EX_TOOLWINDOW makes a tool window
  // A registered menu template (afxui/Menu.h) shown as the window's menu bar, above the client
  // area, whose commands come to the dialog as WM_COMMAND; 0 for none. Not for child dialogs.
  UINT menu = 0;
};

// Registers a template for the life of the program (one static object per dialog), as a
// resource of the library that holds the object.
class DialogTemplateRegistration {
 public:
  explicit DialogTemplateRegistration(DialogTemplate dialogTemplate);
};

// Registers explicitly, as a resource of the calling library; false when another template of
// that library holds the id (the same template again is accepted).
bool registerDialogTemplate(DialogTemplate dialogTemplate);
bool registerDialogTemplateIn(const void* module, DialogTemplate dialogTemplate);
// The template of a resource id: that of the module `owner` (afxui/ResourceModule.h) first,
// else the first one registered with the id by any library; null when there is none.
const DialogTemplate* findDialogTemplate(UINT id, const void* owner = nullptr);
// Every registered template with its module, in registration order.
std::vector<std::pair<const void*, const DialogTemplate*>> registeredDialogTemplates();

// Dialog base units of a font: average character width and the character height in pixels,
// as Windows computes them (width of the 52 Latin letters / 52, rounded; text height).
struct DialogBaseUnits {
  int cx = 0;
  int cy = 0;
};
DialogBaseUnits dialogBaseUnits(const char* fontName, int pointSize);
// A rectangle in dialog units to pixels (x * cx / 4, y * cy / 8, rounded as MulDiv does).
CRect dialogUnitsToPixels(const CRect& units, const DialogBaseUnits& base);
// The font family that stands in for a Windows font name ("MS Shell Dlg" -> "Liberation Sans").
CString mapFontFamily(const CString& windowsName);

}  // namespace afxui
