/*
 * Checks the text clockText makes of a moment: hours, minutes and seconds with two digits each.
 * The fixture sets the time zone to UTC around each test, so the expected texts hold on any
 * machine.
 */
#include "app/clock_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace ferret {
namespace {

// Runs the test body with TZ set to zone, restoring the previous value.
class ClockText : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("TZ");
    hadZone_ = previous != nullptr;
    // The text is copied because the setenv below may make the pointer from getenv invalid.
    if (hadZone_)
      previous_ = previous;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    if (hadZone_)
      setenv("TZ", previous_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool hadZone_ = false;
  std::string previous_;
};

TEST_F(ClockText, TimeOfDayOnTheTwentyFourHourClock) {
  // The last moment is 19675 full days of 86400 seconds plus 80000 seconds, which is 22:13:20.
  struct Case {
    std::time_t moment;
    const char* text;
  } cases[] = {
      {0, "00:00:00"},
      {9 * 3600 + 5 * 60 + 7, "09:05:07"},
      {23 * 3600 + 59 * 60 + 59, "23:59:59"},
      {1700000000, "22:13:20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clockText(c.moment), c.text) << c.moment;
}

TEST_F(ClockText, ChangesOncePerSecond) {
  EXPECT_EQ(clockText(1000), clockText(1000));
  EXPECT_NE(clockText(1000), clockText(1001));
  EXPECT_EQ(clockText(1000).size(), kClockTextLength);
}

}  // namespace
}  // namespace ferret
