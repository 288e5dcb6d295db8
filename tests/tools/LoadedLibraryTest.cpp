#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "tools/zemjs/LoadedLibrary.h"

using zemjs_cli::bindSymbols;
using zemjs_cli::SymbolRow;

namespace {

// Two functions of the mathematics library, in the order their rows are not: a row
// that fills the wrong field shows as a wrong answer.
struct MathFunctions {
    double (*squareRoot)(double);
    double (*cosine)(double);
};

}  // namespace

TEST(LoadedLibrary, BindsEveryRowToItsFieldOrSaysWhatIsMissing) {
    constexpr SymbolRow rows[] = {
        {"cos",  offsetof(MathFunctions, cosine)},
        {"sqrt", offsetof(MathFunctions, squareRoot)},
    };
    MathFunctions functions{};
    std::string why;
    ASSERT_TRUE(bindSymbols("libm.so.6", rows, functions, why)) << why;
    EXPECT_EQ(functions.squareRoot(9.0), 3.0);
    EXPECT_EQ(functions.cosine(0.0), 1.0);

    struct Failure {
        const char *soname;
        const char *symbol;
        const char *named;  // what the reason must name
    };
    const Failure failures[] = {
        {"libzemjs-absent.so.0", "cos",             "libzemjs-absent.so.0"},
        {"libm.so.6",            "zemjsNoSuchName", "libm.so.6 has no zemjsNoSuchName"},
    };
    for (const Failure &failure : failures) {
        SCOPED_TRACE(failure.named);
        const SymbolRow failing[] = {
            {"sqrt",         offsetof(MathFunctions, squareRoot)},
            {failure.symbol, offsetof(MathFunctions, cosine)},
        };
        why.clear();
        EXPECT_FALSE(bindSymbols(failure.soname, failing, functions, why));
        EXPECT_NE(why.find(failure.named), std::string::npos) << why;
    }
}
