// The handedness questionnaire: its template, data exchange and the "Calculate" scoring.
#include "ui/brain_tools/DlgEdinburghHandednessInventory.h"

namespace {

// The position of a label is its row k, which also selects the row's control ids and its element
// of m_nAnswer.
const char* const kRowLabels[CDlgEdinburghHandednessInventory::kItems] = {
    "Writing", "Drawing", "Throwing", "Scissors", "Toolthbrush",
    "Knife (no fork)", "Spoon", "Broom", "Striking Match", "Opening Box (lid)"};
// The position of a text is the answer value that the radio exchange stores and lateralityQuotient
// scores, so reordering these changes the scoring.
const char* const kAnswerTexts[5] = {"Always Left", "Left", "No Preference", "Right", "Always Right"};

afxui::DialogTemplate handednessTemplate() {
  afxui::DialogTemplate t{.id = IDD_DLG_EDINBURGH_HANDEDNESS,
                          .caption = "Edinburgh Handedness Inventory",
                          .cx = 357,
                          .cy = 278,
                          .fontName = "MS Shell Dlg",
                          .fontSize = 8,
                          .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {}};
  for (int k = 0; k < CDlgEdinburghHandednessInventory::kItems; ++k) {
    // Rows are 22 units apart, so the last one starts at 208 and stays clear of the buttons at
    // 232.
    const int y = 10 + 22 * k;
    t.controls.push_back({IDC_STATIC, afxui::Control::Text, kRowLabels[k], 7, y + 1, 68, 8});
    for (int j = 0; j < 5; ++j) {
      // Ids run on in steps of five per row: row 3, answer 2 is 4000 + 15 + 2 = 4017. WS_GROUP on
      // the first button of each row starts a new radio group, so ticking an answer clears only
      // its own row.
      t.controls.push_back({IDC_EHI_FIRST_ANSWER + 5 * k + j, afxui::Control::RadioButton, kAnswerTexts[j],
                            80 + 55 * j, y, 54, 10, j == 0 ? (WS_GROUP | WS_TABSTOP) : 0u});
    }
  }
  // WS_GROUP here also ends the radio group of the last row.
  t.controls.push_back({IDC_EHI_CALCULATE, afxui::Control::PushButton, "Calculate", 7, 232, 60, 14, WS_GROUP | WS_TABSTOP});
  t.controls.push_back({IDC_EHI_QUOTIENT, afxui::Control::Edit, "", 75, 232, 40, 14, ES_AUTOHSCROLL});
  // This text is a placeholder: the first data exchange replaces it with m_strVerdict.
  t.controls.push_back({IDC_EHI_VERDICT, afxui::Control::Text, "No Preference", 123, 235, 90, 8});
  t.controls.push_back({IDOK, afxui::Control::DefPushButton, "OK", 243, 257, 50, 14});
  t.controls.push_back({IDCANCEL, afxui::Control::PushButton, "Cancel", 300, 257, 50, 14});
  return t;
}

// Registration happens during static initialisation, before a dialog object created later looks
// its template up by id.
const afxui::DialogTemplateRegistration registerHandedness(handednessTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgEdinburghHandednessInventory, CDialog)

BEGIN_MESSAGE_MAP(CDlgEdinburghHandednessInventory, CDialog)
  ON_BN_CLICKED(IDC_EHI_CALCULATE, &CDlgEdinburghHandednessInventory::OnBnClickedCalculate)
END_MESSAGE_MAP()

CDlgEdinburghHandednessInventory::CDlgEdinburghHandednessInventory(CWnd* parent) : CDialog(IDD, parent) {
  for (int& answer : m_nAnswer) answer = 2;
}

CDlgEdinburghHandednessInventory::~CDlgEdinburghHandednessInventory() = default;

void CDlgEdinburghHandednessInventory::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // DDX_Radio is given the first button of a group and transfers the zero-based position of the
  // ticked one.
  for (int k = 0; k < kItems; ++k) DDX_Radio(pDX, IDC_EHI_FIRST_ANSWER + 5 * k, m_nAnswer[k]);
  DDX_Text(pDX, IDC_EHI_QUOTIENT, m_nQuotient);
  DDX_Text(pDX, IDC_EHI_VERDICT, m_strVerdict);
}

// Items without preference, or with a value outside 0 to 4, add to neither side and so do not
// dilute the result: a single "Left" already gives -100. Three "Left" and five "Always Right" give
// 100 x (10 - 3) / 13 = 53.8, cut to 53.
int CDlgEdinburghHandednessInventory::lateralityQuotient(const int answers[kItems]) {
  int left = 0, right = 0;
  for (int k = 0; k < kItems; ++k) {
    switch (answers[k]) {
      case 0: left += 2; break;
      case 1: left += 1; break;
      case 3: right += 1; break;
      case 4: right += 2; break;
      default: break;
    }
  }
  // Without any points the division below would be by zero.
  if (left + right == 0) return 0;
  return static_cast<int>(100.0 * (right - left) / (left + right));
}

CString CDlgEdinburghHandednessInventory::verdictOf(int quotient) {
  if (quotient < -40) return CString("Left Handed");
  if (quotient > 40) return CString("Right Handed");
  return CString("Ambidextrous");
}

void CDlgEdinburghHandednessInventory::OnBnClickedCalculate() {
  // The ticks must reach m_nAnswer before scoring. The quotient field is exchanged too, so text
  // there that is not a number fails the exchange and nothing is calculated.
  if (!UpdateData(TRUE)) return;
  m_nQuotient = lateralityQuotient(m_nAnswer);
  m_strVerdict = verdictOf(m_nQuotient);
  UpdateData(FALSE);
}
