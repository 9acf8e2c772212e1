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
        message_ = ex.what();
        return DomParser::parse_error(position, token, ex);
    }

    bool tooDeep() const { return tooDeep_; }
    const std::string& message() const { return message_; }

private:
    bool Enter() {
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

std::optional<Json> JsonInput::Parse(std::string_view text, std::string& error, std::size_t maxDepth,
                                     std::size_t maxBytes) {
    if (text.size() > maxBytes) {
        error = "is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(maxBytes) +
                " allowed";
        return std::nullopt;
    }
    Json result;
    LimitedSax sax(result, maxDepth);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json,
                                    /*strict=*/true);
    if (sax.tooDeep()) {
        error = "nests arrays and objects more than " + std::to_string(maxDepth) + " deep";
        return std::nullopt;
    }
    if (!ok || result.is_discarded()) {
        error =
            "is not valid JSON" + (sax.message().empty() ? std::string() : " (" + Plain(sax.message()) + ")");
        return std::nullopt;
    }
    return result;
}

std::optional<Json> JsonInput::ReadFile(const std::filesystem::path& path, std::string& error, bool* missing,
                                        std::size_t maxBytes) {
    const FileInput::Result file = FileInput::Read(path, maxBytes);
    if (missing)
        *missing = file.outcome == FileInput::Result::Outcome::Missing;
    if (!file.ok()) {
        error = file.error;
        return std::nullopt;
    }
    std::string problem;
    auto value = Parse(file.text, problem, kMaxDepth, maxBytes);
    if (!value)
        error = "\"" + path.string() + "\" " + problem;
    return value;
}

}  // namespace wp
