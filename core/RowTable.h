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

// Whether the rows are exactly the keys 0 to count - 1, each at its own position, as
// rows are that a table indexes by their number.
template <class Row, size_t Count, class Key>
constexpr bool rowsNumberedInOrder(const Row (&rows)[Count], Key Row::*key, size_t count) {
    if (Count != count) return false;
    for (size_t i = 0; i < Count; ++i)
        if (size_t(rows[i].*key) != i) return false;
    return true;
}
