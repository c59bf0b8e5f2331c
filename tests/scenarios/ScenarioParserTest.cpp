/*
 * Checks how scenario text becomes steps: which lines ScenarioParser::Parse accepts, what it
 * stores for them, and the exact message for lines it refuses. Tests that need only the parser
 * call it directly, mostly over tables of lines. Those on the ScenarioTest fixture go through
 * Play, which parses the text, runs it on the shipped catalogue and leaves the trace in raw and
 * records; the next Play replaces both. The last test drives TraceWriter alone and pins the JSON
 * text that the fixture reads back.
 */
#include "app/scenario/ScenarioParser.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/TraceWriter.h"
#include "tests/scenarios/ScenarioHarness.h"

namespace scenariotest {
namespace {

using Kind = ScenarioStep::Kind;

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
    // A rate ahead of the first step sets the scenario's starting rate and makes no step; the
    // later "rate 120" does become a Rate step. With the seed line also left out, 24 lines give 22
    // steps.
    EXPECT_EQ(s->framesPerSecond, 30.0);
    const Kind kinds[] = {Kind::Frames, Kind::Seconds,     Kind::Rate,        Kind::Probe,
                          Kind::Probe,  Kind::Accel,       Kind::Ramp,        Kind::Shake,
                          Kind::Shake,  Kind::PointerDown, Kind::PointerMove, Kind::PointerUp,
                          Kind::Pause,  Kind::Resume,      Kind::FocusLost,   Kind::FocusGained,
                          Kind::Date,   Kind::StartNormal, Kind::StartDiy,    Kind::Topping,
                          Kind::Back,   Kind::Quit};
    // This has to be an ASSERT: the loop and the checks after it index steps by position, and a
    // shorter list would be read past its end.
    ASSERT_EQ(s->steps.size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(s->steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(s->steps[0].count, 3);
    // Line and text stay with the step because a failure found while running quotes both, as in
    // "test.txt:2: ... got 'back'".
    EXPECT_EQ(s->steps[0].line, 3);
    EXPECT_EQ(s->steps[0].text, "frames 3");
    // Durations go into amount, which holds fractions, while frame counts go into the whole-number
    // count.
    EXPECT_EQ(s->steps[1].amount, 1.5);
    // Both probe lines share one kind, and only the amount tells them apart: 0.25 is an interval
    // and 0 means off. Zero cannot be mistaken for an interval, since the shortest one accepted is
    // 0.001.
    EXPECT_EQ(s->steps[4].amount, 0.0) << "probe off";
    // A ramp fills two fields: its three readings go into vector and the seconds after "over" into
    // amount.
    EXPECT_EQ(s->steps[6].vector, (platform::Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(s->steps[6].amount, 2.0);
    EXPECT_EQ(s->steps[7].amount, 6.0) << "a plain shake is strong enough for the shake screen";
    // Pointer positions reuse the same three-part vector as the accelerometer, with z left at 0.
    EXPECT_EQ(s->steps[9].vector, (platform::Vector3{540.0f, 960.0f, 0.0f}));
    using namespace std::chrono;
    // The date stays the local wall-clock time as written, 21:30, and is not shifted to UTC. The
    // offset is kept apart in minutes, so +01:00 gives 60.
    EXPECT_EQ(s->steps[16].date,
              platform::LocalTime(local_days(year(2026) / December / 24)) + hours(21) + minutes(30));
    EXPECT_EQ(s->steps[16].utcOffset, minutes(60));
    EXPECT_EQ(s->steps[19].id, 13);
}

TEST(ScenarioParserTest, TapsPickButtonsByNameAndIndexBesideComments) {
    // The index column is 0 where the line gives none. The rows pin down what "#" means after a
    // name: followed directly by digits it picks among buttons of the same name, as in "#2", and
    // followed by a space it starts a comment. "#11 # the last background" has both, and
    // "empty#over the cup" shows that a comment needs no space before it.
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
        if (c.kind == Kind::TapName) {
            // The index of a named tap is stored in count, the field that holds the number of
            // frames for a Frames step, so it is compared only for taps by name.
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
    // The limits themselves are accepted: 1000 g either way for readings, a million pixels either
    // way for points, and 0.001 s for the probe interval.
    const Case cases[] = {
        {"accel 1000 -1000 0", true},
        {"accel 1000.5 0 0", false},
        {"accel 0 1e300 0", false},
        {"ramp 0 0 -1e39 over 1", false},
        {"shake 1000", true},
        {"shake 1e308", false},
        {"pointer down 1000000 -1000000", true},
        {"pointer move 1e300 0", false},
        {"tap -5 4e38", false},  // two numbers are a point, however far out
        {"drag 0 0 1e7 0 over 1", false},
        {"probe every 0.001", true},
        {"probe every 1e-300", false},
        {"probe every 1e300", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto scenario = ScenarioParser::Parse(c.text, "s.txt", error);
        EXPECT_EQ(scenario.has_value(), c.accepted) << c.text << ": " << error;
        if (scenario && std::string_view(c.text).starts_with("tap")) {
            EXPECT_EQ(scenario->steps[0].kind, ScenarioStep::Kind::TapName);
        }
    }
}

// One rule for every number of the file, whatever the step: plain decimal, whole for counts and
// ids, a minus sign only where the value may be negative. Each line is refused or taken whole.
TEST(ScenarioParserTest, EveryNumberOfTheFileIsAPlainDecimal) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // "-0" separates the two sign rules: accel and pointer values may be negative, so it passes
    // there, while seconds, seed and shake refuse the sign even though the value is zero. Leading
    // zeros are fine, as in "start normal 07". Date and time parts have a fixed width, so "9:00"
    // and "UTC+1:00" are refused where "10:00" and "UTC-05:30" pass.
    const Case cases[] = {
        {"frames 1000", true},
        {"frames 1e3", false},
        {"frames 60.0", false},
        {"seconds 0.5", true},
        {"seconds 1e3", false},
        {"seconds .5", false},
        {"seconds 5.", false},
        {"seconds +5", false},
        {"seconds -0", false},
        {"rate 60", true},
        {"rate 6e1", false},
        {"probe every .25", false},
        {"seed 7", true},
        {"seed 1e3", false},
        {"seed -0", false},
        {"topping 0", true},
        {"topping -0", false},
        {"topping +3", false},
        {"start normal 07", true},
        {"start diy 2.0", false},
        {"accel 0 -0 0", true},
        {"accel 0 -1e0 0", false},
        {"accel 0.5 -1 .5", false},
        {"ramp 1 0 0 over 1e0", false},
        {"shake 6.5", true},
        {"shake -0", false},
        {"shake 1e1", false},
        {"pointer down 5e2 100", false},
        {"pointer move -0 -12.5", true},
        {"drag 0 0 10 10 over .5", false},
        {"monkey 1e1", false},
        {"tap ButtonTopping(Clone) #1e1", false},
        {"ads revenue 0.001", true},
        {"ads revenue 1e-3", false},
        {"ads revenue -0", false},
        {"app-open paid 1500000 USD", true},
        {"app-open paid 15e5 USD", false},
        {"app-open paid 1500000.0 USD", false},
        {"date 2026-01-05 10:00:05 UTC-05:30", true},
        {"date 2026-1-05 10:00", false},
        {"date 2026-+1-05 10:00", false},
        {"date 2026-01-05 9:00", false},
        {"date 2026-01-05 10:-1", false},
        {"date 2026-01-05 10:00 UTC+1:00", false},
        {"date 2026-01-05 10:00 UTC++1:00", false},
        {"date 2026-01-05 10:00 UTC+15:00", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ScenarioParser::Parse(c.text, "s.txt", error).has_value(), c.accepted)
            << c.text << ": " << error;
    }
}

// Two numbers after "tap" are a point, never a button's name: one out of range is a bad point,
// reported before anything runs, not an unknown button reported when its turn comes.
TEST(ScenarioParserTest, ATapAtAPointOutOfRangeIsABadPoint) {
    // The last two rows show that the choice between point and name is looser than the number
    // rule: "1e3" and ".5" are not accepted as coordinates, yet they still make the line a point,
    // so the message is about pixels.
    for (const char* text : {"tap 1000001 5", "tap 5 -1000001", "tap 1e3 5", "tap .5 5"}) {
        std::string error;
        EXPECT_FALSE(ScenarioParser::Parse(text, "s.txt", error)) << text;
        EXPECT_EQ(error,
                  std::string("s.txt:1: expected tap <x> <y>, pixels at most a million either way, got '") +
                      text + "'");
    }
    std::string error;
    // One number is not enough to make a point, whichever side it is on: "Water 3" and "5 Water"
    // both stay names.
    const auto named = ScenarioParser::Parse("tap Water 3\ntap 5 Water", "s.txt", error);
    ASSERT_TRUE(named) << error;
    EXPECT_EQ(named->steps[0].name, "Water 3");
    EXPECT_EQ(named->steps[1].name, "5 Water");
}

// A step runs at most a day of game time, so that no frame count overflows and no typo runs for
// years; frames are counted at the rate in force on their line.
TEST(ScenarioParserTest, NoStepRunsLongerThanADayOfGameTime) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The frame limit is 86400 times the rate in force: 5184000 at 60, 864000 at 10 and 86400000
    // at 1000. The row that changes the rate after "frames 1" shows that a later rate line moves
    // the limit for the lines below it. 9223372036854775807 is the largest signed 64-bit value,
    // where careless arithmetic on the count would overflow.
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
    // Tea and topping limits come from the shipped catalogue, hence Play rather than the parser
    // alone. Each bad line follows a good one, so the empty trace checked below proves that the
    // whole scenario is judged before its first step.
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
    EXPECT_FALSE(First("end")) << "a stopped run has no end record";
}

TEST_F(ScenarioTest, QuitEndsTheTraceAndTheTeardownIsNotTraced) {
    // The ASSERT also guards records.back() below, which must not be called on an empty list.
    ASSERT_TRUE(Play("start normal 1\ntopping 2\nseconds 1\nquit"));
    EXPECT_EQ(records.back().type(), "end");
    // "seconds 1" accounts for 60 of the frames at the default rate of 60 per second, and the rest
    // of the run adds one. The value is compared as text because records keep numbers as their
    // JSON text.
    EXPECT_EQ(records.back()["frames"], "61");
    // The game is still in progress at quit, so a traced teardown would show up here.
    EXPECT_TRUE(Of("return").empty());
}

TEST(TraceWriterTest, WritesFieldsInOrderEscapedAndExact) {
    std::ostringstream out;
    TraceWriter trace(out);
    // The clock is set once and stamps both records below with frame 12 and time 0.2.
    trace.SetClock(12, 0.2);
    trace.Write("log")
        .Text("message", "say \"hi\"\n\t\\ \x01")
        .Float("level", 7.489315986633301)
        .Bool("dropped", true);
    // Pairs become an array of two-element arrays, which keeps their order, and "0007" stays a
    // quoted string with its leading zeros.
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
