#include "LoadedLibrary.h"

#include <dlfcn.h>

#include <cstring>

namespace zemjs_cli {

bool bindSymbols(const char *soname, const SymbolRow *rows, size_t count, void *functions, size_t size,
                 std::string &why) {
    // Lazy, as a linked library is: binding every symbol of it and of what it pulls in
    // at once costs a page run more than a million instructions.
    void *library = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        const char *reason = dlerror();
        why = reason != nullptr ? reason : soname + std::string(": cannot be loaded");
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        void *address = dlsym(library, rows[i].name);
        if (address == nullptr || rows[i].offset + sizeof address > size) {
            why = soname + std::string(" has no ") + rows[i].name;
            dlclose(library);
            return false;
        }
        // The record's fields are typed function pointers, all the size of a data pointer.
        std::memcpy(static_cast<char *>(functions) + rows[i].offset, &address, sizeof address);
    }
    return true;
}

}  // namespace zemjs_cli
