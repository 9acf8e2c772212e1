// The catalogue's own reader of .po files and its choice of language from a locale.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Catalogue.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

// Of the four msgid blocks in this text two come out. The header with its empty msgid and the
// entry with an empty msgstr are both left out, which lets Get fall back to the English key.
TEST(CatalogueTest, APoFileReadsAsItsTranslatedEntries) {
    const char* po = R"(# a comment
msgid ""
msgstr ""
"Language: de\n"

#. a note for translators
#, c-format
msgid "LEVEL %d"
msgstr "STUFE %d"

msgid "Open two cards: "
"a pair stays."
msgstr ""
"Zwei Karten: "
"ein \"Paar\"\tbleibt.\\"

msgid "UNTRANSLATED"
msgstr ""
)";
    auto entries = Catalogue::ParsePo(po);
    ASSERT_TRUE(entries) << entries.error();
    EXPECT_EQ(entries->size(), 2u);
    EXPECT_EQ(entries->at("LEVEL %d"), "STUFE %d");
    EXPECT_EQ(entries->at("Open two cards: a pair stays."), "Zwei Karten: ein \"Paar\"\tbleibt.\\");
}

TEST(CatalogueTest, ABrokenPoFileIsRefusedWithItsLine) {
    // Comments and blank lines count towards the reported number: foo is the fourth line of its
    // text, though only the second that is not blank or a comment.
    const std::pair<const char*, const char*> cases[] = {
        {"msgid \"a\"\nmsgstr \"b", "line 2 is not a .po entry line"},
        {"# a comment\n\nmsgid \"a\"\nfoo\n", "line 4 is not a .po entry line"},
        {"msgstr \"b\"\n", "line 1 is not a .po entry line"},
        {"\"orphan\"\n", "line 1 is not a .po entry line"},
        {"msgid \"a\\q\"\nmsgstr \"b\"\n", "line 1 is not a .po entry line"},
    };
    for (const auto& [po, error] : cases) {
        const auto entries = Catalogue::ParsePo(po);
        EXPECT_FALSE(entries) << po;
        EXPECT_EQ(entries.error(), error) << po;
    }
}

TEST(CatalogueTest, ALocaleStandsForTheShippedLanguageNearestIt) {
    // An exact match is kept, and otherwise the region gives way: pt_PT ends at pt_BR, the
    // Portuguese that ships. A null language means that nothing matches.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"},
        {"de-AT", "de"},
        {"fr", "fr"},
        {"es_MX.utf8@euro", "es"},
        {"pt_BR", "pt_BR"},
        {"pt_PT.UTF-8", "pt_BR"},
        {"en_GB", "en"},
        {"C", nullptr},
        {"ja_JP.UTF-8", nullptr},
        {"", nullptr},
    };
    for (auto [locale, language] : cases) {
        auto m = Catalogue::Match(locale);
        if (language)
            EXPECT_EQ(m, std::string(language)) << locale;
        else
            EXPECT_FALSE(m) << locale;
    }
}

TEST(CatalogueTest, ALanguageWithoutAUsableFileLeavesEnglishAndSaysSo) {
    TempFolder dir;
    std::ofstream(dir.path() / "fr.po") << "msgid \"RESTART\"\nmsgstr \"RECOMMENCER\"\n";
    std::ofstream(dir.path() / "de.po") << "not a po file\n";
    Log log;
    Catalogue c;
    c.Use("fr", dir.path(), log);
    EXPECT_EQ(c.language(), "fr");
    EXPECT_EQ(c.Get("RESTART"), "RECOMMENCER");
    EXPECT_EQ(c.Get("QUIT"), "QUIT");
    const auto revision = c.revision();
    // All four codes run on the same catalogue, so "de" is the one that has to drop the French
    // entries. Its file exists but does not parse, "es" has no file, and the last two are not
    // shipped codes, so they add no log line.
    for (const char* code : {"de", "es", "xx", "../fr"}) {
        const std::uint64_t before = log.count();
        c.Use(code, dir.path(), log);
        EXPECT_EQ(c.language(), "en") << code;
        EXPECT_EQ(c.Get("RESTART"), "RESTART") << code;
        // A file that is not there or cannot be read is one line; a code we do not ship is not a file at all.
        EXPECT_EQ(log.count(), before + (std::string(code) == "de" || std::string(code) == "es" ? 1 : 0))
            << code;
    }
    EXPECT_GT(c.revision(), revision);
    EXPECT_EQ(c.Format("LEVEL %d", 12), "LEVEL 12");
}

}  // namespace
}  // namespace wp
