#pragma once
// Milestone pictures compared with goldens kept in tests/goldens/NAME.png.
// A missing golden is written from the picture and the test fails (look at
// it, then commit it); a mismatch writes NAME-actual.png and NAME-diff.png
// under golden_failures/ of the test's working folder and says where the
// first difference is.

#include <gtest/gtest.h>

#include <string>

#include "platform/frame.h"

::testing::AssertionResult MatchesGolden(const platform::Frame& frame, const std::string& name);
