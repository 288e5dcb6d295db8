// front/NumberLiteral.h: the number a numeric literal token stands for.
#pragma once
#include <cstdint>

// Decimal and float texts through decimalToNumber, octal and hex texts as unsigned
// 32-bit integers (saturating). A null text, or a kind that is not a numeric
// literal's, gives 0.
double numberFromLiteral(int32_t kind, const char *text);
