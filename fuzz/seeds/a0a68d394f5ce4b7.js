function ack(m, n) { if (m == 0) return n + 1; if (n == 0) return ack(m - 1, 1); return ack(m - 1, ack(m, n - 1)) }
document.write(ack(2, 3) + " " + ack(3, 3) + "\n")
function tak(x, y, z) { if (y >= x) return z; return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y)) }
document.write(tak(18, 12, 6) + "\n")
function z0() { if (false) return 1; return 7 }
function z1() { return z0() + z0() }
document.write(z1() + "\n")
function many(a, b, c, d, e, f, g, h) { if (a > 3) return a + b + c + d + e + f + g + h; return many(a + 1, b, c, d, e, f, g, h) }
document.write(many(0, 1, 2, 3, 4, 5, 6, 7) + "\n")
function nine(a, b, c, d, e, f, g, h, i) { if (a > 3) return a + i; return nine(a + 1, b, c, d, e, f, g, h, i) }
document.write(nine(0, 1, 2, 3, 4, 5, 6, 7, 8) + "\n")
function ternary(n) { if (n < 1) return 0; return n > 5 ? ternary(n - 1) : ternary(n - 2) }
document.write(ternary(10) + "\n")
function el(n) { if (n < 2) return 1; else if (n < 3) return 2; else return el(n - 1) + el(n - 3) }
document.write(el(20) + "\n")
