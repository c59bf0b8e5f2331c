#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/scenarios/ScenarioHarness.h"
#include "tests/scenarios/Sha256.h"

namespace scenariotest {
namespace {

std::string ReadSourceFile(const std::string& path) {
    std::ifstream file(std::string(BUBBLETEA_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The digest is checked by a different program (sha256sum) from the one that stores it, so a
// fault in this implementation shows here first rather than as a changed demo.
TEST(Sha256, MatchesTheStandardsKnownAnswers) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block, so the padding takes a second.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
}

// The demo plays every screen and most of the game, so its whole trace, byte for byte, is what
// a change that should not change behaviour (a refactoring) must leave alone.
class DemoTrace : public ScenarioTest {};

TEST_F(DemoTrace, IsTheOneWhoseDigestIsStored) {
    ASSERT_TRUE(Play(ReadSourceFile("assets/scenarios/demo.txt")));
    std::string stored = ReadSourceFile("tests/scenarios/demo-trace.digest");
    stored = stored.substr(0, stored.find_first_of(" \n"));
    EXPECT_EQ(Sha256Hex(raw), stored)
        << "The demo's trace is not the one stored in tests/scenarios/demo-trace.digest.\n"
           "If the game was not meant to change, compare `build/bubbletea-scenario "
           "assets/scenarios/demo.txt` with its output on the commit before.\n"
           "If the change is deliberate, run `bash scripts/update-demo-digest.sh` and commit the "
           "digest with it.";
}

}  // namespace
}  // namespace scenariotest
