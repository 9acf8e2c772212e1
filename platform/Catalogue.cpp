/*
 * Looks up translated texts, with the English text itself as the key. Use reads one language's .po
 * file, has ParsePo turn it into a table and installs that only when the whole file parses; after
 * a failure the table is empty and Get hands back the English. SystemLanguage picks a language
 * code from the environment, with Match comparing each locale name to the Languages list.
 */
#include "platform/Catalogue.h"

#include <cstdlib>

#include "platform/FileInput.h"
#include "platform/Log.h"

namespace wp {

namespace {

constexpr std::size_t kMaxPoBytes = 1 << 20;

// The string of a quoted .po token starting at `at` ("..." with C escapes), appended to `out`.
bool Unquote(std::string_view line, std::size_t at, std::string& out) {
    // Characters are appended as they are read, so a failure can leave part of the text in out.
    // ParsePo gives up the whole file then, and the partial text goes with it.
    if (at >= line.size() || line[at] != '"')
        return false;
    for (std::size_t i = at + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            // Only blanks or a carriage return may follow the closing quote; other text after it
            // refuses the line.
            for (std::size_t j = i + 1; j < line.size(); ++j)
                if (line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
                    return false;
            return true;
        }
        if (c == '\\') {
            if (++i >= line.size())
                return false;
            switch (line[i]) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                default:
                    return false;
            }
        } else {
            out += c;
        }
    }
    // The line ended before a closing quote.
    return false;
}

}  // namespace

const std::vector<Catalogue::Language>& Catalogue::Languages() {
    static const std::vector<Language> languages = {
        {"en", "English"},
        {"fr", "Français"},
        {"de", "Deutsch"},
        {"es", "Español"},
        {"pt_BR", "Português (Brasil)"},
    };
    return languages;
}

const std::string& Catalogue::Get(const std::string& text) const {
    auto it = texts_.find(text);
    // A text without a translation comes back as the caller's own string, so the reference lives
    // no longer than that argument; do not keep it when passing a temporary. A found translation
    // lasts until the next Use clears the table.
    return it == texts_.end() ? text : it->second;
}

std::string Catalogue::Format(const std::string& text, long long number) const {
    std::string out = Get(text);
    // Only the first %d is replaced: "%d of %d" with 3 becomes "3 of %d". A text without one is
    // returned as it is.
    if (auto at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, std::to_string(number));
    return out;
}

Result<std::map<std::string, std::string>> Catalogue::ParsePo(std::string_view text) {
    std::map<std::string, std::string> entries;
    std::string id, str;
    std::string* current = nullptr;
    bool haveId = false, haveStr = false;
    auto finish = [&] {
        // An empty id is the .po header and an empty str an untranslated text, so neither enters
        // the table and Get falls back to English. When an id occurs twice, the later text wins.
        if (haveId && haveStr && !id.empty() && !str.empty())
            entries[id] = str;
        id.clear();
        str.clear();
        haveId = haveStr = false;
        current = nullptr;
    };
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        bool ok = true;
        if (line.starts_with("msgctxt ")) {
            // A context line opens a new entry, so the one before it is stored first. The context
            // is checked for form but not kept, so entries that differ only in context share one
            // key.
            finish();
            std::string ignored;
            ok = Unquote(line, 8, ignored);
        } else if (line.starts_with("msgid ")) {
            // A msgid that follows a msgstr begins the next entry; without this the new id would
            // be appended to the old one.
            if (haveStr)
                finish();
            haveId = true;
            current = &id;
            ok = Unquote(line, 6, id);
        } else if (line.starts_with("msgstr ")) {
            // A msgstr needs a msgid before it and may occur once per entry.
            ok = haveId && !haveStr;
            haveStr = true;
            current = &str;
            ok = ok && Unquote(line, 7, str);
        } else if (line.front() == '"') {
            // A bare quoted line continues the string begun last: msgid "" followed by "Hello "
            // and "world" gives the id "Hello world".
            ok = current && Unquote(line, 0, *current);
        } else {
            // Any other line fails the whole file, plural forms such as msgid_plural and msgstr[0]
            // included.
            ok = false;
        }
        if (!ok)
            return Result<std::map<std::string, std::string>>::Failure("line " + std::to_string(lineNumber) +
                                                                       " is not a .po entry line");
    }
    // The last entry has no following line to close it, so it is stored here.
    finish();
    return entries;
}

void Catalogue::Use(const std::string& code, const std::filesystem::path& localeFolder, Log& log) {
    // The revision rises on every call, even one that ends in English, because the old texts are
    // dropped in either case.
    ++revision_;
    texts_.clear();
    language_ = "en";
    bool known = false;
    for (const Language& l : Languages())
        known |= code == l.code;
    if (!known || code == "en")
        return;
    const FileInput::Contents read = FileInput::Read(localeFolder / (code + ".po"), kMaxPoBytes);
    if (!read.ok()) {
        log.Warning("Languages: " + read.error + "; the texts stay in English");
        return;
    }
    auto entries = ParsePo(read.text);
    if (!entries) {
        log.Warning("Languages: " + (localeFolder / (code + ".po")).string() + ": " + entries.error() +
                    "; the texts stay in English");
        return;
    }
    // Table and language code change together, only after a full parse, so language_ never names a
    // language whose texts failed to load.
    texts_ = std::move(*entries);
    language_ = code;
}

std::optional<std::string> Catalogue::Match(std::string_view locale) {
    // "pt_BR.UTF-8@euro" -> "pt_BR"; "de-AT" -> "de_AT".
    std::string name(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : name)
        if (c == '-')
            c = '_';
    // The exact code is tried first, then the bare language: "pt_PT" has the base "pt", which
    // equals the front part of "pt_BR", and "de_AT" comes down to "de". Swapping the loops would
    // let a list entry with the same base beat an exact match.
    const std::string base = name.substr(0, name.find('_'));
    for (const Language& l : Languages())
        if (name == l.code)
            return std::string(l.code);
    // Portugal's Portuguese reads the Brazilian texts better than English ones.
    for (const Language& l : Languages())
        if (base == std::string(l.code).substr(0, std::string(l.code).find('_')))
            return std::string(l.code);
    return std::nullopt;
}

std::string Catalogue::SystemLanguage() {
    // LANGUAGE is a list by preference; the others one locale each, in the order C reads them.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            // Unknown languages are skipped: "ja:de" settles on "de". If none of the list matches,
            // the variables below are still asked.
            const std::size_t colon = rest.find(':');
            if (auto m = Match(rest.substr(0, colon)))
                return *m;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // With LC_ALL=C and LANG=de_DE.UTF-8 the result is "en": "C" matches nothing and LANG is not
    // read.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            if (auto m = Match(value))
                return *m;
            return "en";  // the first one set decides, as C's own lookup does
        }
    return "en";
}

}  // namespace wp
