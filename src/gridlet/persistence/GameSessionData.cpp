/*
 * Converts a game position to JSON text and back. Reading goes over the text twice: the first pass
 * drives DepthLimit, which checks syntax and nesting without storing anything, and the second
 * builds the tree once both hold. The root's members are then matched by lower-cased name and
 * converted through ReadInt or ReadList, which share TryInt as their one range check. Writing goes
 * the other way, with WriteList turning an absent list into null so that it reads back as absent.
 */
#include "gridlet/persistence/GameSessionData.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace gridlet::persistence {

namespace {

using Json = nlohmann::ordered_json;

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes in a key.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Short enough for a log line, whatever the stored text holds.
std::string Describe(const Json& value) {
    // Strings, arrays and objects can be arbitrarily long, so they are named by type only. What
    // remains, such as 1.5 or true, is short enough to print whole.
    if (value.is_string() || value.is_structured()) {
        return std::string("a ") + value.type_name();
    }
    return value.dump();
}

bool TryInt(const Json& value, int& out) {
    // This test must come first: is_number_integer() is also true for unsigned values, and reading
    // a huge one as int64 could wrap to a number that passes the range check. The parser stores
    // literals without a minus sign as unsigned, so 2147483648 is refused here, while -1 goes to
    // the signed branch.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    // Floats end here even when they are whole: 12.0 is refused, as are booleans and null.
    return false;
}

// Unlike ReadList, this has no case for null, so "Score":null throws while a record without the
// member keeps the default 0.
int ReadInt(const Json& value, const char* name) {
    int result = 0;
    if (!TryInt(value, result)) {
        throw GameSessionDataFormatError(std::string(name) + " must be a 32-bit integer, not " +
                                         Describe(value));
    }
    return result;
}

std::optional<std::vector<int>> ReadList(const Json& value, const char* name) {
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_array()) {
        throw GameSessionDataFormatError(std::string(name) + " must be a list of integers, not " +
                                         Describe(value));
    }
    std::vector<int> list;
    list.reserve(value.size());
    for (const Json& entry : value) {
        int v = 0;
        // One bad entry rejects the whole list, because dropping it would shift the entries after
        // it to other positions.
        if (!TryInt(entry, v)) {
            throw GameSessionDataFormatError(
                std::string(name) + " must hold 32-bit integers only, not " + Describe(entry));
        }
        list.push_back(v);
    }
    return list;
}

// A record is two levels deep. Anything far deeper is no record, and building its tree would
// recurse once per level in the JSON library (a stack overflow on a long enough text).
constexpr std::size_t kMaxDepth = 16;

// Checks nesting and syntax without building anything.
class DepthLimit final : public nlohmann::json_sax<Json> {
  public:
    // Returning true from a handler lets the parser go on; returning false stops it at once.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        invalid = true;
        return false;
    }

    // At most one of the two flags gets set, since setting either also stops the parse.
    bool tooDeep = false;
    bool invalid = false;

  private:
    bool Enter() {
        // Counts the level being opened: the 16th nested bracket gives 16 > 16, which is false,
        // and the 17th gives 17 > 16, which stops the parse.
        tooDeep = ++_depth > kMaxDepth;
        return !tooDeep;
    }
    bool Leave() {
        --_depth;
        return true;
    }
    std::size_t _depth = 0;
};

Json WriteList(const std::optional<std::vector<int>>& list) {
    if (!list) {
        return nullptr;
    }
    // An empty list becomes [], which stays distinct from the null of an absent one.
    return Json(*list);
}

}  // namespace

std::string GameSessionData::Serialize() const {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // members in the text.
    Json record = Json::object();
    record["BoardCells"] = WriteList(BoardCells);
    record["ShapesPanelIds"] = WriteList(ShapesPanelIds);
    record["HolderShape"] = HolderShape;
    record["Score"] = Score;
    record["BestScore"] = BestScore;
    return record.dump();
}

GameSessionData GameSessionData::Deserialize(const std::string& text) {
    DepthLimit check;
    (void)Json::sax_parse(text, &check);
    if (check.tooDeep) {
        throw GameSessionDataFormatError("the text is nested more than " +
                                         std::to_string(kMaxDepth) + " levels deep");
    }
    if (check.invalid) {
        throw GameSessionDataFormatError("the text is not valid JSON");
    }
    // The first pass has already accepted this same text, so building the tree meets no syntax
    // error and recurses at most 16 levels.
    const Json root = Json::parse(text);
    // Without this check an array or a bare number would match no member name and pass as a record
    // full of defaults.
    if (!root.is_object()) {
        throw GameSessionDataFormatError(std::string("the text is a JSON ") + root.type_name() +
                                         ", not an object");
    }
    GameSessionData data;
    // In document order: of two members that differ only in case, the later one counts.
    for (const auto& [key, value] : root.items()) {
        const std::string name = Lower(key);
        if (name == "boardcells") {
            data.BoardCells = ReadList(value, "BoardCells");
        } else if (name == "shapespanelids") {
            data.ShapesPanelIds = ReadList(value, "ShapesPanelIds");
        } else if (name == "holdershape") {
            data.HolderShape = ReadInt(value, "HolderShape");
        } else if (name == "score") {
            data.Score = ReadInt(value, "Score");
        } else if (name == "bestscore") {
            data.BestScore = ReadInt(value, "BestScore");
        }
    }
    return data;
}

}  // namespace gridlet::persistence
