/*
 * Pins down the text scenario language and the trace it produces: how lines become typed steps,
 * which values are refused and with what message, and what the trace writer prints. The plain
 * tests hand text to the parser, which returns a scenario or, on failure, nothing and a filled
 * error string. The fixture tests instead send a script through Play and then look at the error
 * and the recorded trace. Most tests walk a table of cases, so a new rule usually means a new row.
 * Messages and trace lines are compared character for character, so any rewording in the parser or
 * writer has to be matched here.
 */
#include "app/scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/TraceWriter.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace scenariotest {
namespace {

using Kind = ScenarioStep::Kind;

// Parses one script covering many step forms, then checks the kinds in order and the fields of
// selected steps. Seed and the rate before the first step set up the scenario and yield no step,
// so 24 lines give 22 steps; the later rate 120 does become a step.
TEST(ScenarioParserTest, ReadsEveryStepKind) {
    std::string error;
    const auto s = ScenarioParser::Parse(R"(seed 42
rate 30      # starting rate
frames 3
seconds 1.5
rate 120
probe every 0.25
probe off
accel 0.5 -1 0
ramp 1 0 0 over 2
shake
shake 7
pointer down 540 960
pointer move 10 20
pointer up
pause
resume
focus lost
focus gained
date 2026-12-24 21:30 UTC+01:00
start normal 7
start diy 2
topping 13
back
quit
)",
                                         "all.txt", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->seed, 42u);
    EXPECT_EQ(s->framesPerSecond, 30.0);
    const Kind kinds[] = {Kind::Frames, Kind::Seconds,     Kind::Rate,        Kind::Probe,
                          Kind::Probe,  Kind::Accel,       Kind::Ramp,        Kind::Shake,
                          Kind::Shake,  Kind::PointerDown, Kind::PointerMove, Kind::PointerUp,
                          Kind::Pause,  Kind::Resume,      Kind::FocusLost,   Kind::FocusGained,
                          Kind::Date,   Kind::StartNormal, Kind::StartDiy,    Kind::Topping,
                          Kind::Back,   Kind::Quit};
    // The size must stop the test on a mismatch, because the loop and the fixed indexes below read
    // the steps without a bounds check.
    ASSERT_EQ(s->steps.size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(s->steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(s->steps[0].count, 3);
    EXPECT_EQ(s->steps[0].line, 3);
    EXPECT_EQ(s->steps[0].text, "frames 3");
    EXPECT_EQ(s->steps[1].amount, 1.5);
    // Both probe forms share one kind, so the amount tells them apart: 0.25 for the interval, 0
    // for off.
    EXPECT_EQ(s->steps[4].amount, 0.0) << "probe off";
    EXPECT_EQ(s->steps[6].vector, (platform::Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(s->steps[6].amount, 2.0);
    EXPECT_EQ(s->steps[7].amount, 6.0) << "a plain shake is strong enough for the shake screen";
    // Pointer positions use the same vector field as accelerometer readings, with z left at 0.
    EXPECT_EQ(s->steps[9].vector, (platform::Vector3{540.0f, 960.0f, 0.0f}));
    using namespace std::chrono;
    // The date keeps the local time as written, 21:30, and the offset is stored beside it as 60
    // minutes rather than being subtracted.
    EXPECT_EQ(s->steps[16].date,
              platform::LocalTime(local_days(year(2026) / December / 24)) + hours(21) + minutes(30));
    EXPECT_EQ(s->steps[16].utcOffset, minutes(60));
    EXPECT_EQ(s->steps[19].id, 13);
}

// A hash followed by a number picks one of several buttons with the same name, while other hashes
// start a comment, even without a space before them. In the #11 row the first hash is the index
// and the second opens the comment. A number without a hash, as in Water 3, belongs to the name,
// and two bare numbers make a point.
TEST(ScenarioParserTest, TapsPickButtonsByNameAndIndexBesideComments) {
    struct Case {
        const char* line;
        Kind kind;
        const char* name;
        std::int64_t index;
    };
    for (const Case& c : {
             Case{"tap ButtonPlay", Kind::TapName, "ButtonPlay", 0},
             Case{"tap Water 3   # the fourth liquid", Kind::TapName, "Water 3", 0},
             Case{"tap ButtonTopping(Clone) #2", Kind::TapName, "ButtonTopping(Clone)", 2},
             Case{"tap ButtonBG(Clone) #11 # the last background", Kind::TapName, "ButtonBG(Clone)", 11},
             Case{"tap empty#over the cup", Kind::TapEmpty, "", 0},
             Case{"tap 540 960", Kind::TapAt, "", 0},
         }) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto s = ScenarioParser::Parse(c.line, "tap.txt", error);
        ASSERT_TRUE(s) << error;
        ASSERT_EQ(s->steps.size(), 1u);
        EXPECT_EQ(s->steps[0].kind, c.kind);
        EXPECT_EQ(s->steps[0].name, c.name);
        // The index is compared for named taps only; the table's 0 for the other kinds is just a
        // filler.
        if (c.kind == Kind::TapName) {
            EXPECT_EQ(s->steps[0].count, c.index);
        }
    }
}

// The game reads the accelerometer and the pointer in floats and adds to them (a shake's swing, a
// drag's steps): a reading or a point the parser let through as 1e300 would reach it as infinity.
// And the trace recorder writes every probe due in a frame one by one, so a tiny interval would
// stall it for hours.
TEST(ScenarioParserTest, ReadingsPointsAndProbesStayWithinWhatTheGameComputesWith) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The limits are inclusive: 1000 passes and 1000.5 fails. The -1e39 row is a valid double but
    // lies beyond the float range of about 3.4e38.
    const Case cases[] = {
        {"accel 1000 -1000 0", true},
        {"accel 1000.5 0 0", false},
        {"accel 0 1e300 0", false},
        {"ramp 0 0 -1e39 over 1", false},
        {"shake 1000", true},
        {"shake 1e308", false},
        {"pointer down 1000000 -1000000", true},
        {"pointer move 1e300 0", false},
        {"tap -5 4e38", true},  // not a point, so the name of a button
        {"drag 0 0 1e7 0 over 1", false},
        {"probe every 0.001", true},
        {"probe every 1e-300", false},
        {"probe every 1e300", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto scenario = ScenarioParser::Parse(c.text, "s.txt", error);
        EXPECT_EQ(scenario.has_value(), c.accepted) << c.text << ": " << error;
        // Only an accepted scenario may be dereferenced, so the check for a value has to come
        // first.
        if (scenario && std::string_view(c.text).starts_with("tap")) {
            EXPECT_EQ(scenario->steps[0].kind, ScenarioStep::Kind::TapName);
        }
    }
}

// A step runs at most a day of game time, so that no frame count overflows and no typo runs for
// years; frames are counted at the rate in force on their line.
TEST(ScenarioParserTest, NoStepRunsLongerThanADayOfGameTime) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The frame limit is 86400 times the current rate: 5184000 at 60, 864000 at 10 and 86400000 at
    // 1000. The row with a frame before its rate line shows that a rate change between steps moves
    // the limit as well.
    const Case cases[] = {
        {"seconds 86400", true},
        {"seconds 86400.001", false},
        {"seconds 1e300", false},
        {"frames 5184000", true},  // a day at the default 60 frames per second
        {"frames 5184001", false},
        {"frames 9223372036854775807", false},
        {"rate 10\nframes 864001", false},
        {"rate 1000\nframes 86400000", true},
        {"frames 1\nrate 1000\nframes 86400000", true},
        {"ramp 1 0 0 over 86400", true},
        {"ramp 1 0 0 over 1e9", false},
        {"drag 0 0 10 10 over 100000", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ScenarioParser::Parse(c.text, "s.txt", error).has_value(), c.accepted)
            << c.text << ": " << error;
    }
}

TEST(ScenarioParserTest, BadLinesNameFileLineAndExpectation) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"frames -1",
         "s.txt:1: expected frames <count>, at most a day of game time (5184000 frames at this "
         "rate), got 'frames -1'"},
        {"frames 1.5",
         "s.txt:1: expected frames <count>, at most a day of game time (5184000 frames at this "
         "rate), got 'frames 1.5'"},
        {"\n\nseconds x", "s.txt:3: expected seconds <seconds>, at most a day (86400), got 'seconds x'"},
        {"accel 1 2", "s.txt:1: expected accel <x> <y> <z> (in g, at most 1000), got 'accel 1 2'"},
        {"ramp 1 0 0 in 2",
         "s.txt:1: expected ramp <x> <y> <z> over <seconds>, at most 1000 g and a day (86400), got 'ramp 1 0 "
         "0 in 2'"},
        {"pointer sideways",
         "s.txt:1: expected pointer down <x> <y>, pointer move <x> <y> (pixels, at most a million) or "
         "pointer "
         "up, got 'pointer sideways'"},
        {"probe every 0.0001",
         "s.txt:1: expected probe every <seconds from 0.001 to 86400> or probe off, got 'probe every "
         "0.0001'"},
        {"start fancy 2", "s.txt:1: expected start normal <tea> or start diy <liquid>, got 'start fancy 2'"},
        {"date 2026-02-30 10:00",
         "s.txt:1: expected date <YYYY-MM-DD> <HH:MM[:SS]> [UTC+HH:MM], got "
         "'date 2026-02-30 10:00'"},
        {"rate 0", "s.txt:1: expected rate <frames per second from 1 to 1000>, got 'rate 0'"},
        {"frames 1\nseed 3", "s.txt:2: expected the seed before the first step, got 'seed 3'"},
        {"focus maybe", "s.txt:1: expected focus gained or focus lost, got 'focus maybe'"},
        {"pause now", "s.txt:1: expected pause alone on its line, got 'pause now'"},
        {"dance",
         "s.txt:1: expected a step (frames, seconds, rate, probe, accel, ramp, shake, pointer, tap, drag, "
         "pause, resume, focus, quit, date, start, topping, back, interstitial, reward video, banner, "
         "monkey, check), a service line (analytics, remote, ads, app-open, network, push) or seed, got "
         "'dance'"},
        {"remote fetch slowly",
         "s.txt:1: expected remote value <key> <text>, remote missing <key>, remote fetch "
         "success|canceled|error|throttled|pending|other-failure or remote activation "
         "fails|works, got 'remote fetch slowly'"},
        {"banner maybe", "s.txt:1: expected banner show or banner hide, got 'banner maybe'"},
        {"monkey 0", "s.txt:1: expected monkey <seconds>, at most a day (86400), got 'monkey 0'"},
        {"check everything", "s.txt:1: expected check invariants, got 'check everything'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScenarioParser::Parse(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScenarioTest, StepsTheCatalogueCannotPlayAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"frames 10\nstart normal 10", "test.txt:2: expected a tea from 0 to 9, got 'start normal 10'"},
        {"start diy 2\ntopping 20", "test.txt:2: expected a topping from 0 to 19, got 'topping 20'"},
        {"quit\nframes 1", "test.txt:2: expected nothing after quit, got 'frames 1'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Play(c.text, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(raw.empty()) << "nothing runs";
    }
}

TEST_F(ScenarioTest, BackWithoutAGameStopsTheRunAsAFailure) {
    std::string error;
    EXPECT_FALSE(Play("frames 2\nback\nframes 5", &error));
    EXPECT_EQ(error, "test.txt:2: expected a game in progress to go back from, got 'back'");
    // The missing end record is what distinguishes a stopped trace from one that ran to its
    // finish.
    EXPECT_FALSE(First("end")) << "a stopped run has no end record";
}

TEST_F(ScenarioTest, QuitEndsTheTraceAndTheTeardownIsNotTraced) {
    ASSERT_TRUE(Play("start normal 1\ntopping 2\nseconds 1\nquit"));
    EXPECT_EQ(records.back().type(), "end");
    // One second at the default rate gives 60 frames, and the trace counts one more. The field is
    // compared as text.
    EXPECT_EQ(records.back()["frames"], "61");
    // Quitting with a drink still in progress must not leave a return record behind.
    EXPECT_TRUE(Of("return").empty());
}

// Each record is complete once its statement ends, with no closing call, and both carry the frame
// and time set beforehand.
TEST(TraceWriterTest, WritesFieldsInOrderEscapedAndExact) {
    std::ostringstream out;
    TraceWriter trace(out);
    trace.SetClock(12, 0.2);
    trace.Write("log")
        .Text("message", "say \"hi\"\n\t\\ \x01")
        .Float("level", 7.489315986633301)
        .Bool("dropped", true);
    // Pairs become an array of two-element arrays, which keeps their order, and 0007 stays a
    // quoted string so its leading zeros survive.
    trace.Write("analytics").Pairs("params", {{"Mode", "Play"}, {"Type", "0007"}}).Ints("counts", {1, 0, 2});
    EXPECT_EQ(out.str(),
              "{\"frame\":12,\"time\":0.2,\"type\":\"log\",\"message\":\"say \\\"hi\\\"\\n\\t\\\\ \\u0001\","
              "\"level\":7.489315986633301,\"dropped\":true}\n"
              "{\"frame\":12,\"time\":0.2,\"type\":\"analytics\",\"params\":[[\"Mode\",\"Play\"],[\"Type\","
              "\"0007\"]],"
              "\"counts\":[1,0,2]}\n");
}

}  // namespace
}  // namespace scenariotest
