// tools/zemjs/Terminate.cpp: the C++ runtime's terminate handler, for the copy of the
// runtime linked into zemjs (api/Terminate.cpp says why the library has its own).
// zemjs is built without exceptions too, and memory it is refused ends it through
// its new handler with a message of its own.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
