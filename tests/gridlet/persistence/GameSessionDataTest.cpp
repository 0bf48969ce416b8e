/*
 * Pins the text form of a saved game: what Serialize writes, and which texts Deserialize reads or
 * refuses. Writing is exact, down to member order and the absence of spaces. Reading is lenient
 * about case, order and unknown members, but strict about types and integer range. The helpers
 * give one 81-cell board both as a vector and as JSON, so that the two directions can be checked
 * against each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridlet/persistence/GameSessionData.h"

using gridlet::persistence::GameSessionData;
using gridlet::persistence::GameSessionDataFormatError;

namespace {

std::vector<int> TopLeftOnly() {
    std::vector<int> cells(81, -1);
    cells[0] = 0;
    return cells;
}

// Must describe the same cells as TopLeftOnly: one 0 followed by 80 times −1.
std::string TopLeftOnlyText() {
    std::string cells = "0";
    for (int i = 1; i < 81; ++i) {
        cells += ",-1";
    }
    return "[" + cells + "]";
}

}  // namespace

TEST(GameSessionRecord, IsWrittenCompactWithTheFiveMembersInOrder) {
    const GameSessionData record(TopLeftOnly(), std::vector<int>{4, 11}, -1, 12, 40);
    EXPECT_EQ(record.Serialize(),
              R"({"BoardCells":)" + TopLeftOnlyText() +
                  R"(,"ShapesPanelIds":[4,11],"HolderShape":-1,"Score":12,"BestScore":40})");
    // The exact text above fixes the format for saves that already exist; the round trip shows
    // that reading loses nothing.
    EXPECT_EQ(GameSessionData::Deserialize(record.Serialize()), record);
}

TEST(GameSessionRecord, ReadingIgnoresCaseOrderAndUnknownMembers) {
    // The unknown "theme" member holds a nested object and a list, so skipping it means skipping a
    // whole subtree.
    const GameSessionData read = GameSessionData::Deserialize(
        R"({"bestscore":40,"SCORE":12,"theme":{"leaves":[1,2]},"holdershape":7,"shapesPanelIDs":[4,11],)"
        R"("boardCells":)" +
        TopLeftOnlyText() + "}");
    EXPECT_EQ(read, GameSessionData(TopLeftOnly(), std::vector<int>{4, 11}, 7, 12, 40));
}

TEST(GameSessionRecord, AMissingListReadsAsAbsentAndAMissingNumberAsZero) {
    const GameSessionData empty = GameSessionData::Deserialize("{}");
    EXPECT_FALSE(empty.BoardCells.has_value());
    EXPECT_FALSE(empty.ShapesPanelIds.has_value());
    EXPECT_EQ(empty.HolderShape, 0) << "a missing holder reads as shape 0, not as an empty holder";
    EXPECT_EQ(empty.Score, 0);
    EXPECT_EQ(empty.BestScore, 0);

    // For a list, null counts as missing. A number is stricter: a missing Score reads as 0, but a
    // null one is refused, as the table of refusals further down shows.
    const GameSessionData nulls =
        GameSessionData::Deserialize(R"({"BoardCells":null,"ShapesPanelIds":[]})");
    EXPECT_FALSE(nulls.BoardCells.has_value());
    ASSERT_TRUE(nulls.ShapesPanelIds.has_value());
    EXPECT_TRUE(nulls.ShapesPanelIds->empty()) << "an empty list is not a missing one";
}

TEST(GameSessionRecord, OfTwoMembersThatDifferOnlyInCaseTheLaterCounts) {
    // Both orders are tried, so neither the exact spelling nor the larger value can be what
    // decides.
    EXPECT_EQ(GameSessionData::Deserialize(R"({"Score":1,"score":2})").Score, 2);
    EXPECT_EQ(GameSessionData::Deserialize(R"({"score":2,"Score":1})").Score, 1);
}

TEST(GameSessionRecord, TextThatIsNoRecordIsRefusedWithAReason) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // The order of the checks shows in the reasons. 100000 unclosed brackets are also invalid
    // JSON, yet the depth is reported, and depth counts inside an unknown member such as "x" too.
    // For numbers the written form matters: 12.0 is refused although its value is whole.
    // 2147483648 and −2147483649 lie one step outside the 32-bit range, and 18446744073709551616
    // is 2^64, too large even for an unsigned 64-bit integer.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"BoardCells":[0,)", "not valid JSON"},
        {"\xff\xfe{}", "not valid JSON"},
        // Deep nesting is refused before any tree is built, which would exhaust the stack.
        {std::string(100000, '['), "nested more than 16 levels deep"},
        {R"({"Score":1,"x":)" + std::string(90000, '[') + std::string(90000, ']') + "}",
         "nested more than 16 levels deep"},
        {"[1,2,3]", "array, not an object"},
        {"null", "null, not an object"},
        {R"({"BoardCells":"0,-1"})", "BoardCells must be a list of integers, not a string"},
        {R"({"ShapesPanelIds":[4,"11"]})",
         "ShapesPanelIds must hold 32-bit integers only, not a string"},
        {R"({"BoardCells":[0,1.5]})", "BoardCells must hold 32-bit integers only, not 1.5"},
        {R"({"BoardCells":[[0]]})", "BoardCells must hold 32-bit integers only, not a array"},
        {R"({"Score":"12"})", "Score must be a 32-bit integer, not a string"},
        {R"({"Score":12.0})", "Score must be a 32-bit integer, not 12.0"},
        {R"({"Score":null})", "Score must be a 32-bit integer, not null"},
        {R"({"BestScore":true})", "BestScore must be a 32-bit integer, not true"},
        {R"({"HolderShape":2147483648})", "HolderShape must be a 32-bit integer, not 2147483648"},
        {R"({"Score":-2147483649})", "Score must be a 32-bit integer, not -2147483649"},
        {R"({"BoardCells":[18446744073709551616]})", "BoardCells must hold 32-bit integers only"},
    };
    for (const Case& c : cases) {
        try {
            (void)GameSessionData::Deserialize(c.text);
            // Only the first 60 characters are printed, as some of the texts are over 100000
            // characters long.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 60);
        } catch (const GameSessionDataFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.text.substr(0, 60) << " -> " << e.what();
        }
    }
}

TEST(GameSessionRecord, KeepsTheWholeRangeOfIntegers) {
    // Both ends of the 32-bit range are still accepted. The board has only four cells here: its
    // length is no concern of Deserialize and is checked when a session is loaded.
    const GameSessionData read = GameSessionData::Deserialize(
        R"({"BoardCells":[-2147483648,2147483647,-7,3],"HolderShape":-1,"Score":2147483647})");
    EXPECT_EQ(*read.BoardCells, (std::vector<int>{-2147483648, 2147483647, -7, 3}));
    EXPECT_EQ(read.Score, 2147483647);
}
