// The one catalogue of the texts a player reads: the game's English texts are the keys, and a translation is
// a GNU gettext .po file in the resources' "locale" folder, read by our own small reader (the browser build
// has no libintl). A text without a translation reads as its English self.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace wp {

class Log;

class Catalogue {
public:
    struct Language {
        const char* code;  // the .po file's name and the settings' value: "de", "pt_BR"; "en" has no file
        const char* name;  // as its speakers write it
    };
    // Every language the game ships, English first.
    static const std::vector<Language>& Languages();

    // The translation of `text` in the current language, or `text` itself.
    const std::string& Get(const std::string& text) const;
    // Get, with the first "%d" replaced by `number` (the translation may move it).
    std::string Format(const std::string& text, long long number) const;

    // Switches to `code` (a code of Languages(); anything else means English), reading its file from
    // `localeFolder`. A missing or broken file leaves English with one log line.
    void Use(const std::string& code, const std::filesystem::path& localeFolder, Log& log);
    const std::string& language() const { return language_; }
    // Grows at every switch, so that texts on screen can be written again.
    std::uint64_t revision() const { return revision_; }

    // The shipped language a locale name ("de_DE.UTF-8", "pt_BR", "fr") stands for; nothing when none.
    static std::optional<std::string> Match(std::string_view locale);
    // The language of the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else "en".
    static std::string SystemLanguage();

    // The entries of a .po file's text: msgid to msgstr, the header and untranslated entries left out; or
    // why not, naming the line.
    static Result<std::map<std::string, std::string>> ParsePo(std::string_view text);

private:
    std::map<std::string, std::string> texts_;
    std::string language_ = "en";
    std::uint64_t revision_ = 0;
};

}  // namespace wp
