/*
 * Parses JSON under a size and a depth limit and reports failures as values. Parse checks the
 * length first, then lets the library drive LimitedSax, which builds the value and counts open
 * containers as it goes. ReadFile gets its text through FileInput, hands it to Parse and puts the
 * path before any parse error.
 */
#include "platform/JsonInput.h"

#include "platform/FileInput.h"

namespace wp {

namespace {

using Json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the value as the library's own parser does, but stops at the first container past the depth limit,
// before anything that deep exists.
class LimitedSax : public DomParser {
public:
    LimitedSax(Json& result, std::size_t maxDepth)
        : DomParser(result, /*allow_exceptions=*/false), max_(maxDepth) {}

    // Enter runs first, so the base never creates a refused container; the false result makes
    // sax_parse stop.
    bool start_object(std::size_t elements) { return Enter() && DomParser::start_object(elements); }
    bool end_object() {
        --depth_;
        return DomParser::end_object();
    }
    bool start_array(std::size_t elements) { return Enter() && DomParser::start_array(elements); }
    bool end_array() {
        --depth_;
        return DomParser::end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        // Kept for Parse to quote, because with exceptions off sax_parse itself only returns
        // false.
        message_ = ex.what();
        return DomParser::parse_error(position, token, ex);
    }

    bool tooDeep() const { return tooDeep_; }
    const std::string& message() const { return message_; }

private:
    bool Enter() {
        // The outermost container counts as 1: with a limit of 2, "[[1]]" passes and the third '['
        // of "[[[" is refused.
        if (++depth_ <= max_)
            return true;
        tooDeep_ = true;
        return false;
    }
    std::size_t max_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
    std::string message_;
};

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string Plain(const std::string& message) {
    const auto close = message.find("] ");
    return close == std::string::npos ? message : message.substr(close + 2);
}

}  // namespace

Result<Json> JsonInput::Parse(std::string_view text, std::size_t maxDepth, std::size_t maxBytes) {
    if (text.size() > maxBytes)
        return Result<Json>::Failure("is " + std::to_string(text.size()) + " bytes, more than the " +
                                     std::to_string(maxBytes) + " allowed");
    Json result;
    LimitedSax sax(result, maxDepth);
    // Strict parsing also refuses anything but whitespace after the value, such as "{} x".
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json,
                                    /*strict=*/true);
    // Tested before `ok`, since stopping at the limit makes that false too and would be reported
    // as invalid JSON.
    if (sax.tooDeep())
        return Result<Json>::Failure("nests arrays and objects more than " + std::to_string(maxDepth) +
                                     " deep");
    if (!ok || result.is_discarded())
        return Result<Json>::Failure("is not valid JSON" + (sax.message().empty()
                                                                ? std::string()
                                                                : " (" + Plain(sax.message()) + ")"));
    return result;
}

Result<std::optional<Json>> JsonInput::ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Read = Result<std::optional<Json>>;
    const FileInput::Contents file = FileInput::Read(path, maxBytes);
    // A missing file is a success holding an empty optional, unlike a file containing `null`,
    // whose optional holds a JSON null.
    if (file.outcome == FileInput::Contents::Outcome::Missing)
        return std::optional<Json>();
    // FileInput's error already names the file, so it goes on unchanged, while Parse's needs the
    // path in front.
    if (!file.ok())
        return Read::Failure(file.error);
    Result<Json> value = Parse(file.text, kMaxDepth, maxBytes);
    if (!value)
        return Read::Failure("\"" + path.string() + "\" " + value.error());
    return std::optional<Json>(std::move(*value));
}

}  // namespace wp
