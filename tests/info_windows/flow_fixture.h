#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRect>
#include <memory>

#include "pass/conversion_settings.h"
#include "window_flow.h"

namespace globetile::testing {

// A rectangle given in twips, as the window lays it out in pixels.
QRect PixelRect(int left, int top, int width, int height);

// A window flow over its own settings whose exit only counts, so that a test
// can press EXIT PROGRAM and go on.
class FlowTest : public ::testing::Test {
 protected:
  FlowTest();

  FlowWindow& OpenedWindow(WindowId id);
  // The named button of an open window; fails the test when there is none.
  QPushButton& Button(WindowId id, const char* name);
  void Press(WindowId id, const char* name);

  ConversionSettings settings_;
  int exits_ = 0;
  std::unique_ptr<WindowFlow> flow_;
};

}  // namespace globetile::testing
