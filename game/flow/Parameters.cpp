/*
 * Turns the JSON text of the tuning asset into one checked record and keeps it for the whole
 * process. Load fetches the text and hands it to Parse, which expands the field list into one
 * Reader call per field, and the type of each check picks the overload that tests the value. The
 * calls follow the list's order because some array lengths depend on lists read earlier. Reader
 * never throws a bad field back at once: it remembers the first problem, and Parse looks at it
 * after the last field. Only a record that passed is cached, after which Entity hands it out by
 * reference.
 */
#include "game/flow/Parameters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/progress/SaveData.h"
#include "platform/HtmlColor.h"
#include "platform/JsonInput.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace wp {

// Empty until Load succeeds or Set is called. Entity returns a reference into this object, so such
// a reference must not be kept across Unload.
std::optional<Parameters> Parameters::_entity;

namespace {

using nlohmann::json;

constexpr int kGarmentsPerKind = 7;  // garment ids 1 to 7 occur in the level catalogue
constexpr int kClothesKinds = 3;
// Bounds startRandomLevelRange: index 99 is accepted, 100 is rejected.
constexpr int kCatalogueSize = 100;
constexpr int kFirstPremiumBackground = 7;  // backgrounds 0 to 6 are plain colours, 7 and up textures

// Held in 64 bits so that Int can form max + 1 (2147483648) without overflow.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The checks that the field list names, one a kind of value.
struct Whole {  // a whole number within min..max
    Whole(std::int64_t least, std::int64_t most) : min(least), max(most) {}
    std::int64_t min, max;
};
// The empty check types carry no data; they exist to select a Read overload.
struct Seconds {};  // a time of 0 seconds or more
struct Name {};     // a resource name, not empty
struct Html {};     // an HTML colour text such as "#FF143C"
struct Euler {};    // three numbers
// An array of at least `min` entries and at most `max`, or of at least as many as `need` says the entries
// read before it call for.
struct Count {
    explicit Count(std::size_t atLeast, std::size_t atMost = std::numeric_limits<std::size_t>::max())
        : min(atLeast), max(atMost) {}
    // With `need` set, `min` is ignored and `max` stays unlimited, so a list longer than needed is
    // accepted.
    explicit Count(std::size_t (*atLeast)(const Parameters&)) : need(atLeast) {}
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();
    std::size_t (*need)(const Parameters&) = nullptr;
};

// Every background id needs its floor: a colour below the first premium id, a texture from it on.
std::size_t PlainBackgrounds(const Parameters& p) {
    // With 10 background pictures this gives 7 plain ones and leaves 3 premium; with 5 it gives 5
    // and leaves 0.
    return std::min<std::size_t>(p.backgroundSprites.size(), kFirstPremiumBackground);
}
std::size_t PremiumBackgrounds(const Parameters& p) {
    // Cannot wrap below zero, since the plain count never exceeds the list's size.
    return p.backgroundSprites.size() - PlainBackgrounds(p);
}

// Reads members of the asset's object, keeping the first problem it meets; later reads after a problem are
// skipped so that the message names the first bad field.
class Reader {
public:
    // Keeps a reference only, so the JSON value must outlive the reader.
    explicit Reader(const json& root) : root_(root) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // One field of the list, by the kind of its check; `record` holds the fields read before it.
    void Read(const char* name, std::int32_t& out, Whole c, const Parameters&) {
        Int(name, out, c.min, c.max);
    }
    // The field's type and the check's type must both match an overload, so a list line that pairs
    // them wrongly does not compile.
    void Read(const char* name, float& out, Seconds, const Parameters&) { SecondsValue(name, out); }
    void Read(const char* name, std::string& out, Name, const Parameters&) { Text(name, out); }
    void Read(const char* name, Color& out, Html, const Parameters&) { Colour(name, out); }
    void Read(const char* name, Vector3& out, Euler, const Parameters&) { Rotation(name, out); }
    void Read(const char* name, std::vector<std::string>& out, Count c, const Parameters& record) {
        Texts(name, out, Min(c, record), c.max);
    }
    void Read(const char* name, std::vector<float>& out, Count c, const Parameters& record) {
        Floats(name, out, Min(c, record), c.max);
    }
    void Read(const char* name, std::vector<Color>& out, Count c, const Parameters& record) {
        Colours(name, out, Min(c, record), c.max);
    }

private:
    static std::size_t Min(const Count& c, const Parameters& record) {
        // Called when the field is read, not when the list is written, so the lists that `need`
        // measures must stand earlier in the field list.
        return c.need ? c.need(record) : c.min;
    }

    void Fail(const std::string& field, const std::string& what) {
        if (ok())
            error_ = "Parameters: " + field + " " + what;
    }

    const json* Member(const char* name) {
        // This is what turns the reads after a problem into no-ops: they get null here and leave
        // their fields at the initial value.
        if (!ok())
            return nullptr;
        auto it = root_.find(name);
        if (it == root_.end()) {
            Fail(name, "is missing");
            return nullptr;
        }
        return &*it;
    }

    void Int(const char* name, std::int32_t& out, std::int64_t min, std::int64_t max) {
        const json* v = Member(name);
        if (!v)
            return;
        // A number written with a fraction, even 3.0, is not an integer to the JSON library and is
        // rejected.
        if (!v->is_number_integer())
            return Fail(name, "must be a whole number");
        // An unsigned value above max is replaced by max + 1, so the range test below refuses it.
        // For example, 3000000000 against kInt32Max becomes 2147483648. Converted directly, a
        // value beyond the signed 64-bit range would turn negative.
        std::int64_t n = v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                             ? max + 1
                             : v->get<std::int64_t>();
        if (n < min || n > max)
            return Fail(name, "must lie in " + std::to_string(min) + ".." + std::to_string(max));
        // Loses nothing as long as the list's bounds themselves fit in 32 bits.
        out = static_cast<std::int32_t>(n);
    }

    void Float(const char* name, float& out) {
        const json* v = Member(name);
        if (v)
            out = ToFloat(name, *v);
    }

    void SecondsValue(const char* name, float& out) {
        Float(name, out);
        if (ok() && out < 0)
            Fail(name, "must be 0 seconds or more");
    }

    void Text(const char* name, std::string& out) {
        const json* v = Member(name);
        if (!v)
            return;
        // The type test must come first, because get_ref throws on a value that is not a string.
        if (!v->is_string() || v->get_ref<const std::string&>().empty())
            return Fail(name, "must be a resource name");
        out = v->get<std::string>();
    }

    void Colour(const char* name, Color& out) {
        const json* v = Member(name);
        if (v)
            out = ToColour(name, *v);
    }

    void Texts(const char* name, std::vector<std::string>& out, std::size_t minCount,
               std::size_t maxCount = std::numeric_limits<std::size_t>::max()) {
        const json* v = Array(name, minCount, maxCount);
        if (!v)
            return;
        for (const json& e : *v) {
            if (!e.is_string() || e.get_ref<const std::string&>().empty())
                return Fail(name, "must hold resource names");
            // Appends, so `out` must start empty. Entries added before a bad one stay there, but
            // Parse then discards the whole record.
            out.push_back(e.get<std::string>());
        }
    }

    void Floats(const char* name, std::vector<float>& out, std::size_t minCount,
                std::size_t maxCount = std::numeric_limits<std::size_t>::max()) {
        const json* v = Array(name, minCount, maxCount);
        if (!v)
            return;
        // Does not stop at a bad entry: ToFloat yields 0 for it and the first problem stays
        // recorded.
        for (const json& e : *v)
            out.push_back(ToFloat(name, e));
    }

    void Colours(const char* name, std::vector<Color>& out, std::size_t minCount,
                 std::size_t maxCount = std::numeric_limits<std::size_t>::max()) {
        const json* v = Array(name, minCount, maxCount);
        if (!v)
            return;
        for (const json& e : *v)
            out.push_back(ToColour(name, e));
    }

    void Rotation(const char* name, Vector3& out) {
        std::vector<float> xyz;
        Floats(name, xyz, 3, 3);
        // After a failure xyz may hold fewer than three numbers, so it is indexed only when all
        // went well.
        if (ok())
            out = {xyz[0], xyz[1], xyz[2]};
    }

private:
    const json* Array(const char* name, std::size_t minCount,
                      std::size_t maxCount = std::numeric_limits<std::size_t>::max()) {
        const json* v = Member(name);
        if (!v)
            return nullptr;
        if (!v->is_array()) {
            Fail(name, "must be an array");
            return nullptr;
        }
        if (v->size() < minCount || v->size() > maxCount) {
            // Equal bounds are tested first, so a rotation with 2 numbers reads "must hold exactly
            // 3 entries" and not "at least 3".
            Fail(name, minCount == maxCount   ? "must hold exactly " + std::to_string(minCount) + " entries"
                       : v->size() < minCount ? "must hold at least " + std::to_string(minCount) + " entries"
                                              : "must hold at most " + std::to_string(maxCount) + " entries");
            return nullptr;
        }
        return v;
    }

    float ToFloat(const char* name, const json& v) {
        if (!v.is_number()) {
            Fail(name, "must be a number");
            return 0;
        }
        double d = v.get<double>();
        // Tested before narrowing: 1e39 is a finite double but exceeds the largest float, about
        // 3.4e38, and converting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            Fail(name, "must be a finite number");
            return 0;
        }
        return static_cast<float>(d);
    }

    Color ToColour(const char* name, const json& v) {
        std::optional<Color> c;
        if (v.is_string())
            c = HtmlColor::Parse(v.get_ref<const std::string&>());
        // A value that is not a string and a text that does not parse both arrive here with an
        // empty `c`.
        if (!c) {
            Fail(name, "must hold HTML colour texts such as \"#FF143C\"");
            return {};
        }
        return *c;
    }

    const json& root_;
    std::string error_;
};

}  // namespace

Result<Parameters> Parameters::Parse(std::string_view text) {
    // Must stay alive until the reads are done, since `root` and the reader refer into it.
    const Result<json> parsed = JsonInput::Parse(text);
    if (!parsed)
        return Result<Parameters>::Failure("Parameters: the asset " + parsed.error());
    const json& root = *parsed;
    if (!root.is_object())
        return Result<Parameters>::Failure("Parameters: the asset must be a JSON object");
    Parameters p;
    Reader r(root);
// The field's name doubles as its JSON key. `p` is passed twice, as the target and as the record
// read so far. Members of the asset that the list does not name are ignored.
#define WP_READ_FIELD(type, name, check) r.Read(#name, p.name, check, p);
    WP_PARAMETERS_FIELDS(WP_READ_FIELD)
#undef WP_READ_FIELD
    if (!r.ok())
        return Result<Parameters>::Failure(r.error());
    return p;
}

std::optional<std::string> Parameters::Load(const Resources& resources, Log& log) {
    // A record installed by Set also counts as loaded, so the asset is not read over it.
    if (_entity)
        return std::nullopt;
    Result<std::string> text = resources.LoadText(PATH);
    // A failed read and a failed check end in the same kind of result, so one branch reports both.
    Result<Parameters> parsed =
        text ? Parse(*text) : Result<Parameters>::Failure("Parameters: " + text.error());
    if (!parsed) {
        log.Error("Parameters not found");
        log.Error(parsed.error());
        // A returned text means failure and nullopt means success. Nothing was cached, so a later
        // call tries again.
        return parsed.error();
    }
    _entity = std::move(*parsed);
    return std::nullopt;
}

const Parameters& Parameters::Entity() {
    // Static, so the reference returned before loading stays valid.
    static const Parameters kNone;
    return _entity ? *_entity : kNone;
}

bool Parameters::IsLoaded() {
    return _entity.has_value();
}

void Parameters::Set(Parameters record) {
    // Replaces a cached record in place, so references obtained earlier from Entity then show the
    // new values.
    _entity = std::move(record);
}

void Parameters::Unload() {
    // The next Load reads the asset afresh.
    _entity.reset();
}

}  // namespace wp
