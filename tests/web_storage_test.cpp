#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "file_helpers.h"
#include "platform/web/storage/storage_status.h"

namespace tavik {
namespace {

// The page's JavaScript returns its storage codes by the names of its own
// table (browser.js); the game reads them by this one. A code renumbered,
// added or renamed on one side alone fails here.
TEST(WebStorage, TheJavaScriptsCodesAreTheGamesTable) {
    const auto source = testing::read_file(TAVIK_SOURCE_DIR "/src/platform/web/browser.js");
    ASSERT_TRUE(source);
    std::smatch table;
    ASSERT_TRUE(
        std::regex_search(*source, table, std::regex(R"(\$TavikStorageStatus: \{([^}]*)\})")));
    std::map<std::string, int> javascript;
    const std::string entries = table[1];
    const std::regex entry(R"(\s*(\w+): (\d+)\s*(,|$))");
    for (std::sregex_iterator it(entries.begin(), entries.end(), entry), end; it != end; ++it)
        javascript[(*it)[1]] = std::stoi((*it)[2]);

    std::map<std::string, int> game;
    for (const StorageStatusInfo& row : storage_statuses())
        game[std::string(row.name)] = int(row.status);
    EXPECT_EQ(javascript, game);
}

// Each failure is an errno of its own, told in words of its own, which the
// game's file system says and the page shows.
TEST(WebStorage, EachFailureHasItsErrnoAndWords) {
    std::set<int> errors;
    for (const StorageStatusInfo& row : storage_statuses()) {
        SCOPED_TRACE(std::string(row.name));
        ASSERT_EQ(storage_status(int(row.status))->name, row.name);
        EXPECT_EQ(storage_errno(int(row.status)), row.error);
        if (row.status == StorageStatus::done) {
            EXPECT_EQ(row.error, 0);
            continue;
        }
        EXPECT_TRUE(errors.insert(row.error).second) << "errno shared";
        EXPECT_FALSE(row.words.empty());
        EXPECT_EQ(storage_words(row.error), row.words);
    }
    // A code the table does not have is storage the page may not use, and
    // an errno of no storage failure has no words of the storage's.
    EXPECT_FALSE(storage_status(99));
    EXPECT_EQ(storage_errno(99), EACCES);
    EXPECT_FALSE(storage_words(EPIPE));
}

}  // namespace
}  // namespace tavik
