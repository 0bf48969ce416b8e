#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gridlet::persistence {

/// A stored session text that is not a readable record: not JSON, not an object, or a member
/// of the wrong type.
class GameSessionDataFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The saved position of one game. A list that the stored text lacks (or holds as null) is
/// absent here, as the reading rule asks; a record made from the live game always has both.
struct GameSessionData {
    GameSessionData() = default;
    GameSessionData(std::optional<std::vector<int>> boardCells,
                    std::optional<std::vector<int>> shapesPanelIds, int holderShape, int score,
                    int bestScore)
        : BoardCells(std::move(boardCells)),
          ShapesPanelIds(std::move(shapesPanelIds)),
          HolderShape(holderShape),
          Score(score),
          BestScore(bestScore) {}

    /// One entry per board cell in row-major order: ≥ 0 filled (written as 0), < 0 empty (−1).
    std::optional<std::vector<int>> BoardCells;
    /// The shape ids of the panel's shapes in slot order, empty slots left out.
    std::optional<std::vector<int>> ShapesPanelIds;
    /// The held shape's id, −1 when the holder is empty.
    int HolderShape = 0;
    int Score = 0;
    int BestScore = 0;

    /// Compact JSON, the five members in declaration order:
    /// {"BoardCells":[0,-1,…],"ShapesPanelIds":[4,11],"HolderShape":-1,"Score":12,"BestScore":40}
    std::string Serialize() const;
    /// Members match by name ignoring case, in any order; unknown members are ignored; a
    /// missing or null list reads as absent and a missing number as 0. Throws
    /// GameSessionDataFormatError for text that is not a JSON object, or a member that is not
    /// a list of 32-bit integers or a 32-bit integer.
    static GameSessionData Deserialize(const std::string& text);

    friend bool operator==(const GameSessionData&, const GameSessionData&) = default;
};

}  // namespace gridlet::persistence
