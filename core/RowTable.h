// core/RowTable.h: the lookup table that rows keyed by a small number make, built at
// compile time: entry k holds the chosen field of the row whose key is k, and fill
// where no row has that key. A key outside the table fails the build.
#pragma once
#include <array>
#include <cstddef>

template <size_t Size, class Row, size_t Count, class Key, class Entry>
constexpr std::array<Entry, Size> tableFromRows(const Row (&rows)[Count], Key Row::*key, Entry Row::*entry,
                                                Entry fill = Entry{}) {
    std::array<Entry, Size> table{};
    for (Entry &slot : table) slot = fill;
    for (const Row &row : rows) table[size_t(row.*key)] = row.*entry;
    return table;
}
