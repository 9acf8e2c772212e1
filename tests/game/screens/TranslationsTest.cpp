// Every text a player reads is in the catalogue, and every catalogue text has a translation in each shipped
// language that keeps its number mark.
#include <gtest/gtest.h>

#include <set>

#include "game/flow/GameSystem.h"
#include "game/scenes/SkinScene.h"
#include "game/screens/Caption.h"
#include "game/screens/CompleteCanvas.h"
#include "game/screens/CompleteText.h"
#include "game/screens/FailCanvas.h"
#include "game/services/NotificationSetter.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/FileInput.h"
#include "platform/ui/Widgets.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

// A failed read or parse is recorded with EXPECT, so the test runs on. A failed parse yields an
// empty map instead of touching the absent result, and the caller's first key lookup then fails.
std::map<std::string, std::string> ReadPo(const std::filesystem::path& path) {
    const FileInput::Contents read = FileInput::Read(path, 1 << 20);
    EXPECT_TRUE(read.ok()) << read.error;
    auto entries = Catalogue::ParsePo(read.text);
    EXPECT_TRUE(entries) << path << ": " << entries.error();
    return entries ? *entries : std::map<std::string, std::string>{};
}

// The keys of the template: its msgids, read with an empty translation filled in.
std::set<std::string> TemplateKeys(const std::filesystem::path& folder) {
    const FileInput::Contents read = FileInput::Read(folder / "wardrobe-pairs.pot", 1 << 20);
    EXPECT_TRUE(read.ok()) << read.error;
    std::string text = read.text, filled;
    // A template's msgstr is empty; give each one its key so that the reader keeps the entry.
    std::size_t at = 0;
    while ((at = text.find("\nmsgstr \"\"", at)) != std::string::npos) {
        // The pattern is 10 characters long and its replacement 11, so stepping 10 lands on the
        // new closing quote and the search never meets the same entry again.
        text.replace(at, 10, "\nmsgstr \"x\"");
        at += 10;
    }
    auto entries = Catalogue::ParsePo(text);
    EXPECT_TRUE(entries) << entries.error();
    // Stays empty when the template does not parse, so callers must not treat an empty set as
    // nothing to check.
    std::set<std::string> keys;
    if (entries)
        for (const auto& [k, v] : *entries)
            keys.insert(k);
    return keys;
}

// Walks the object and its whole subtree, depth first. It gathers keys rather than displayed text,
// so the result does not depend on the language in use, and the set folds repeated captions into
// one.
void CollectCaptions(const SceneObject& o, std::set<std::string>& out) {
    if (const auto* c = o.GetComponent<Caption>())
        out.insert(c->key);
    for (const auto& ch : o.children())
        CollectCaptions(*ch, out);
}

class TranslationsTest : public ::testing::Test {
protected:
    std::filesystem::path Locale() { return game.engine().resources.root() / "locale"; }
    test::HeadlessGame game;
};

TEST_F(TranslationsTest, EveryTextHasATranslationInEachLanguage) {
    const std::set<std::string> keys = TemplateKeys(Locale());
    // Without this floor, a template that failed to load would make the key loop below pass
    // without checking anything.
    ASSERT_GT(keys.size(), 50u);
    for (const Catalogue::Language& language : Catalogue::Languages()) {
        // No file is read for English, since the keys are themselves the English texts, such as
        // "LEVEL %d".
        if (std::string(language.code) == "en")
            continue;
        const auto entries = ReadPo(Locale() / (std::string(language.code) + ".po"));
        for (const std::string& key : keys) {
            auto it = entries.find(key);
            // This has to be an ASSERT because the next line dereferences the iterator. The first
            // missing key therefore ends the test, and later languages are not checked in that
            // run.
            ASSERT_NE(it, entries.end()) << language.code << " lacks \"" << key << "\"";
            // Compares only whether the mark occurs on both sides, not how often or where.
            EXPECT_EQ(key.find("%d") != std::string::npos, it->second.find("%d") != std::string::npos)
                << language.code << ": \"" << key << "\"";
        }
        for (const auto& [key, text] : entries)
            EXPECT_TRUE(keys.count(key))
                << language.code << " has \"" << key << "\", which the game no longer shows";
    }
}

TEST_F(TranslationsTest, EveryTextTheGameShowsIsInTheCatalogue) {
    const std::set<std::string> keys = TemplateKeys(Locale());
    // These are listed by hand because the walks below gather only the keys held by Caption
    // components.
    std::set<std::string> shown = {"LEVEL %d", "HARD LEVEL", "SKIN", "BACKGROUND"};
    for (const char* word : CompleteText::kWords)
        shown.insert(word);
    NotificationSetter reminders;
    shown.insert(reminders.titles.begin(), reminders.titles.end());
    shown.insert(reminders.messages.begin(), reminders.messages.end());

    game.Start();
    for (const auto& r : game.engine().activeScene()->roots())
        CollectCaptions(*r, shown);
    GameSystem& system = *GameSystem::instance;
    CollectCaptions(
        game.engine().Instantiate(system.completeCanvasTemplate, {}, Quaternion::Identity()).sceneObject(),
        shown);
    CollectCaptions(
        game.engine().Instantiate(system.failCanvasTemplate, {}, Quaternion::Identity()).sceneObject(),
        shown);
    // The first scene's keys must be gathered before this load, since activeScene() then returns
    // another scene.
    game.engine().LoadSceneNow(SkinScene::kName);
    for (const auto& r : game.engine().activeScene()->roots())
        CollectCaptions(*r, shown);
    ASSERT_GT(shown.size(), 40u);
    for (const std::string& text : shown)
        EXPECT_TRUE(keys.count(text)) << "\"" << text << "\" is not in the catalogue";
}

TEST_F(TranslationsTest, TheChosenLanguageIsWhatTheTableReads) {
    // Chosen before the start, so the level label is German from its first writing.
    game.engine().catalogue.Use("de", Locale(), game.engine().log);
    game.Start();
    game.Wait(0.1);
    SceneObject* label = game.engine().Find("LevelText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "STUFE 1");
    // Switched while the level runs: written again in the next frame.
    game.engine().catalogue.Use("es", Locale(), game.engine().log);
    game.Wait(0.1);
    EXPECT_EQ(label->GetComponent<Text>()->text, "NIVEL 1");
}

}  // namespace
}  // namespace wp
