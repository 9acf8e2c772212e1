// Names for the cases of a parameterised suite that read in `ctest -N` and stay the same from build to build,
// so that a failing case can be named, searched for and rerun by name.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace wp::test {

// `text` as a GoogleTest name: letters and digits kept, a space becomes "_", '#', '-' and '.' become "hash",
// "minus" and "dot", any other character its code ("x7E"); texts that differ stay different. "" is "empty".
// A name longer than a line reads is cut to its start and a checksum of the whole text, so that ctest's list
// stays readable and the name still tells the case.
inline std::string CaseName(std::string_view text) {
    if (text.empty())
        return "empty";
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (c == ' ')
            out += '_';
        else if (c == '#')
            out += "hash";
        else if (c == '-')
            out += "minus";
        else if (c == '.')
            out += "dot";
        else {
            char code[8];
            std::snprintf(code, sizeof code, "x%02X", static_cast<unsigned char>(c));
            out += code;
        }
    }
    constexpr std::size_t kLongest = 64;
    if (out.size() > kLongest) {
        std::uint32_t sum = 2166136261u;  // FNV-1a over the whole text
        for (char c : text)
            sum = (sum ^ static_cast<unsigned char>(c)) * 16777619u;
        char tail[16];
        std::snprintf(tail, sizeof tail, "_%08x", static_cast<unsigned>(sum));
        out.resize(kLongest - std::strlen(tail));
        out += tail;
    }
    return out;
}

// A name generator for a suite whose case type has a PrintTo: the printed case, as a name.
struct PrintedName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(::testing::PrintToString(info.param));
    }
};

}  // namespace wp::test
