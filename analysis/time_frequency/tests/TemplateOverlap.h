// A check of dialog templates: every control lies within the dialog and no two lie on one another (group boxes and icons frame
// others; a drop-down list counts with its closed height).
#pragma once

#include "afxui/DialogTemplate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace templatecheck {

inline void expectNoControlCoversAnother(std::initializer_list<UINT> ids) {
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    const afxui::DialogTemplate* t = afxui::findDialogTemplate(id);
    ASSERT_NE(t, nullptr);
    std::vector<afxui::DialogControl> cs;
    for (const afxui::DialogControl& c : t->controls)
      if (c.kind != afxui::Control::GroupBox && c.kind != afxui::Control::Icon && !c.hidden) cs.push_back(c);
    const auto height = [](const afxui::DialogControl& c) {
      return c.kind == afxui::Control::DropDownList ? 12 : c.cy;
    };
    // Every control lies within the dialog.
    for (const afxui::DialogControl& c : cs)
      EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= t->cx && c.y + height(c) <= t->cy)
          << "control " << c.id << " '" << c.text << "' leaves the dialog";
    for (size_t i = 0; i < cs.size(); ++i)
      for (size_t j = i + 1; j < cs.size(); ++j) {
        const afxui::DialogControl& a = cs[i];
        const afxui::DialogControl& b = cs[j];
        EXPECT_FALSE(a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + height(b) && b.y < a.y + height(a))
            << "controls " << a.id << " '" << a.text << "' and " << b.id << " '" << b.text << "'";
      }
  }
}

}  // namespace templatecheck
