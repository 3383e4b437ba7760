/*
 * Checks that run scripts parse into input messages sorted by tick and that command-line flags
 * fill RunOptions. Each bad script line or flag must make parsing fail and leave an error message.
 */
#include <gtest/gtest.h>

#include "app/run_options.h"

using platform::MessageKind;

TEST(RunScript, LinesBecomeMessagesSortedByTick) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("# menu\n"
                          "20 up Return\n"
                          "10 down Return   # press\n"
                          "\n"
                          "12 mouse move 100 200\n"
                          "13 mouse down left\n"
                          "14 text ab c\n"
                          "15 down 90\n",
                          &events, &error))
      << error;
  // Comment and blank lines yield nothing, and a trailing "#" comment is stripped. The six event
  // lines give nine messages because "ab c" types four characters. Sorting puts ticks in the order
  // 10, 12, 13, 14×4, 15, 20.
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].Tick, 10);
  EXPECT_EQ(events[0].Message.Kind, MessageKind::KeyDown);
  // Return arrives as key code 13.
  EXPECT_EQ(events[0].Message.Key, 13);
  EXPECT_EQ(events[1].Message.Kind, MessageKind::MouseMove);
  EXPECT_EQ(events[1].Message.X, 100);
  EXPECT_EQ(events[1].Message.Y, 200);
  EXPECT_EQ(events[2].Message.Kind, MessageKind::MouseDown);
  std::string typed;
  // Indices 3 to 6 are the four tick-14 characters, and the space is kept.
  for (int i = 3; i < 7; ++i) typed += char(events[i].Message.Char);
  EXPECT_EQ(typed, "ab c");
  // A bare number after "down" is taken as the key code itself.
  EXPECT_EQ(events[7].Message.Key, 90);
  EXPECT_EQ(events[8].Tick, 20);
  EXPECT_EQ(events[8].Message.Kind, MessageKind::KeyUp);
}

TEST(RunScript, TextIsTypedAsTheKeyboardTypesIt) {
  // Every character of the code page arrives as its byte, the euro sign too;
  // characters the code page lacks are not typed.
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseScript("5 text \u20AC\u00E9\u0153\u0100\U0001F600x\n", &events, &error)) << error;
  std::string typed;
  for (const ScriptEvent& e : events) {
    EXPECT_EQ(e.Message.Kind, MessageKind::Char);
    EXPECT_EQ(e.Message.Key, e.Message.Char);
    typed += char(e.Message.Char);
  }
  // Only four bytes survive: the euro sign, é and œ map to bytes 0x80, 0xE9 and 0x9C. Ā and the
  // emoji are dropped.
  EXPECT_EQ(typed, "\x80\xE9\x9Cx");
}

TEST(RunScript, BadLinesAreRefusedWithTheirLineNumber) {
  for (const char* bad : {"x down Return", "0 down Return", "5 down Nokey", "5 jump", "5 mouse move 1",
                          "5 mouse down middle", "5"}) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseScript(std::string("# c\n") + bad, &events, &error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(RunFlags, ParsesAndRefuses) {
  RunOptions o;
  std::string error;
  const char* ok[] = {"qorvane", "--headless", "--fast", "--frames", "3", "--seed", "7",
                      "--screenshot", "3:a.png", "--dump", "2:b.json", "--dump", "3:c.json"};
  // 13 is the argument count. Repeated --dump flags accumulate in order.
  ASSERT_TRUE(ParseRunOptions(13, const_cast<char**>(ok), &o, &error)) << error;
  EXPECT_TRUE(o.Headless && o.Fast);
  EXPECT_EQ(o.Frames, 3);
  EXPECT_EQ(*o.Seed, 7u);
  ASSERT_EQ(o.Dumps.size(), 2u);
  EXPECT_EQ(o.Dumps[1].Path, "c.json");
  // The refused cases are a missing value, a zero frame count, a dump without a tick prefix, an
  // unknown flag and an unreadable script.
  for (auto bad : std::vector<std::vector<const char*>>{
           {"q", "--frames"}, {"q", "--frames", "0"}, {"q", "--dump", "x.json"}, {"q", "--bogus"},
           {"q", "--script", "/nonexistent/script.txt"}}) {
    RunOptions r;
    EXPECT_FALSE(ParseRunOptions(int(bad.size()), const_cast<char**>(bad.data()), &r, &error));
    EXPECT_FALSE(error.empty());
  }
}
