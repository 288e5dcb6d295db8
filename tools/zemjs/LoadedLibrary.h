// tools/zemjs/LoadedLibrary.h: binds a shared library's functions when they are first
// needed instead of at start-up, so that a run that never needs them neither maps nor
// relocates the library and what it pulls in. The functions land in a record of
// pointers, one field a function; a table of rows names each field's symbol. A library
// once loaded stays for the life of the process.
#pragma once
#include <cstddef>
#include <string>

namespace zemjs_cli {

// A symbol of the library and the field of the record that receives its address.
struct SymbolRow {
    const char *name;
    size_t offset;
};

// Opens soname and fills every row's field of functions (size bytes); false, with why
// saying what is missing, when the library or one of its symbols cannot be found.
bool bindSymbols(const char *soname, const SymbolRow *rows, size_t count, void *functions, size_t size,
                 std::string &why);

template <typename Functions, size_t count>
bool bindSymbols(const char *soname, const SymbolRow (&rows)[count], Functions &functions, std::string &why) {
    static_assert(count * sizeof(void *) == sizeof(Functions), "a field of the record has no row, or a row too many");
    return bindSymbols(soname, rows, count, &functions, sizeof functions, why);
}

}  // namespace zemjs_cli
