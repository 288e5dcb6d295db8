// api/Terminate.cpp: the C++ runtime's terminate handler, for the copy of the runtime
// linked into libzemjs.so. The engine is built without exceptions, so nothing it runs
// ever reaches terminate with an exception to describe; the runtime's own handler
// would bring its symbol demangler along (40 KB of code), and with it pages that
// every host process maps. Ending at once is what that handler does after printing.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
