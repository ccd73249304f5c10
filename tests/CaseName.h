#pragma once

#include <ostream>
#include <string_view>

namespace tanglepath::test {

// Lets GoogleTest print a table's case by its name or label, instead of dumping the bytes of
// the struct. Bring it into the case's namespace with a using-declaration.
template <class Case>
requires requires(const Case& c) {
    std::string_view(c.Name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

template <class Case>
requires requires(const Case& c) {
    std::string_view(c.Label);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Label;
}

} // namespace tanglepath::test
