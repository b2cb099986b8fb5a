// The main of every test executable without windows.
#include <gtest/gtest.h>

#include "RecordingDialogs.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Questions that a test did not script get their defaults; tests that look at them
  // install their own with tScopedDialogs.
  static tavo::tRecordingDialogs dialogs;
  tavo::SetUserDialogs(&dialogs);
  return RUN_ALL_TESTS();
}
