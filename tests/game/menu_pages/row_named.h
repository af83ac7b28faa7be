// Finding a settings row by its label among a page's rows.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/menu_pages/menu_pages.h"

namespace vesk::game::test {

// The nth row (counting from 0) labelled `label`; without one, a test
// failure and an empty row.
inline const Frontend::Extra& rowNamed(const Rows& rows, const std::string& label, int nth = 0) {
  for (const Frontend::Extra& r : rows)
    if (r.label == label && nth-- == 0) return r;
  ADD_FAILURE() << "no row " << label;
  static const Frontend::Extra none;
  return none;
}

}  // namespace vesk::game::test
