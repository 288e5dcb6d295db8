function even(n) { if (n == 0) return true; return odd(n - 1) }
function odd(n) { if (n == 0) return false; return even(n - 1) }
var c = 0
for (var i = 0; i < 300; i++) if (even(i)) c++
document.write(c + " " + even(501) + " " + odd(1001) + "\n")
function cmp(a, b) { if (a < b) return a < b; return cmp(b, a) }
document.write(cmp(3, 2) + " " + cmp(1, 2) + "\n")
function t(x) { if (x > 3) return t(x - 1) == 3; return x }
document.write(t(9) + " " + t(4) + "\n")
function neg(x) { if (x < -5) return -x; if (x > 5) return x; return neg(-x - 2) }
document.write(neg(1) + " " + (~neg(2)) + "\n")
function bits(x, y) { if (x == 0) return y; return bits(x >> 1, y ^ x | 3 & ~x) }
document.write(bits(1000, 7) + "\n")
function mod(x) { if (x % 7 == 0) return x; return mod(x + 1) % 100 }
document.write(mod(12) + " " + mod(0) + "\n")
function nanx(x) { if (x > 10) return x - x * Infinity; return nanx(x + 1) }
document.write(nanx(1) + "\n")
function deep(n) { if (n == 0) return 0; return 1 + deep(n - 1) }
document.write(deep(100) + " " + deep(900) + "\n")
