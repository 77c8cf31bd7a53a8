// The AI marker class list: its rows are painted as the mark lists paint theirs.
#include "analysis/ai_analysis/ListBoxMainClassMd.h"

namespace aimark {

IMPLEMENT_DYNAMIC(CListBoxMainClassMd, CListBoxMainClass)

}  // namespace aimark
