/*
 * Checks how the data directory is chosen from a command line value, environment variables and a
 * default under HOME, and how it is then created. The environment is passed in as a function, so
 * the real variables of the process play no part, and the identity supplies the variable prefix
 * and the folder name. The creation test works on real files in a temporary directory.
 */
#include "engine/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "fixtures/TempDataDirectory.h"

using engine::storage::DataDirectory;
using support::TempDataDirectory;

namespace {

DataDirectory::Environment FakeEnvironment(std::map<std::string, std::string> variables) {
    return
        [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
            // An absent name gives nullopt while a variable set to nothing gives an empty string,
            // a difference the case about empty variables needs.
            auto it = variables.find(name);
            if (it == variables.end()) {
                return std::nullopt;
            }
            return it->second;
        };
}

// Not the game: the engine takes every name from the identity it is given.
engine::core::AppIdentity Tiles() {
    engine::core::AppIdentity identity;
    identity.environmentPrefix = "TILES";
    identity.dataFolder = "tiles";
    return identity;
}

}  // namespace

TEST(DataDirectory, ResolvesInOrderOfPrecedence) {
    struct Case {
        const char* what;
        // Empty means that no directory was given on the command line.
        std::string commandLine;
        std::map<std::string, std::string> environment;
        std::string expected;
    };
    // With all three set, a case shows which source wins; the later cases take the winner away.
    // TILES_DATA_DIR is used as it stands, while the folder name is added below XDG_DATA_HOME.
    const std::map<std::string, std::string> all = {
        {"TILES_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    const Case cases[] = {
        {"command line first", "/cli/dir", all, "/cli/dir"},
        {"then TILES_DATA_DIR", "", all, "/env/dir"},
        {"then XDG_DATA_HOME", "", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/tiles"},
        {"then HOME", "", {{"HOME", "/home/p"}}, "/home/p/.local/share/tiles"},
        {"empty variables count as unset",
         "",
         {{"TILES_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/tiles"},
        {"relative XDG_DATA_HOME is ignored",
         "",
         {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/tiles"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataDirectory::Resolve(c.commandLine, Tiles(), FakeEnvironment(c.environment)),
                  std::filesystem::path(c.expected))
            << c.what;
    }
}

TEST(DataDirectory, RelativeDirectoriesBecomeAbsolute) {
    const auto resolved = DataDirectory::Resolve("some/dir", Tiles(), FakeEnvironment({}));
    EXPECT_TRUE(resolved.is_absolute());
    EXPECT_EQ(resolved, std::filesystem::current_path() / "some/dir");
}

TEST(DataDirectory, CreatesMissingParentsAndRejectsAFileInTheWay) {
    TempDataDirectory temp;
    const auto nested = temp.Path() / "a" / "b" / "tiles";
    EXPECT_EQ(DataDirectory::ResolveAndCreate(nested.string(), Tiles(), FakeEnvironment({})),
              nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_NO_THROW(DataDirectory::Create(nested));  // already there

    const auto file = temp.Path() / "file";
    // The temporary stream closes at the end of the statement, so the file is on disk before
    // Create meets it.
    std::ofstream(file) << "x";
    try {
        DataDirectory::Create(file);
        FAIL() << "a regular file is not a data directory";
    } catch (const std::runtime_error& e) {
        // The message must name the path, so that the user can find what is in the way.
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}
