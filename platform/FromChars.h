// `std::from_chars` for floating point on every standard library the game is built with: the web build's
// library has only the integer forms, so there the number is read with `strtod` under the same rules (no
// leading space or '+', no hexadecimal, the longest valid prefix, "out of range" for overflow).
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace wp {

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION)
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    // strtod would also take these; from_chars takes none of them.
    if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v' ||
        *p == '+' || (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
        return {first, std::errc::invalid_argument};
    const std::string copy(first, last);  // strtod needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - copy.c_str());
    if (errno == ERANGE)
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace wp
