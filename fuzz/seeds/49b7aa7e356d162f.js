function f0(p0) { if (p0 < 1) return p0; return f1(p0 - 1, (p0 * p0)) }
function f1(p0, p1) { if (p0 < 3) return p0; return (p0 % (p0 ^ f2(p0 - 1, p1, p1))) }
function f2(p0, p1, p2) { if (p0 < 3) return p2; if ((0 + p2) <= 3) return (f1(p0 - 2, 2) + (2 ^ p2)); return (1 & (p0 - (p1 % p2))) }
var r = ''
for (var k = 0; k < 2; k++) r = f1(18, 5) + ',' + f2(21, 2, 4) + ',' + f2(9, 3, 7)
document.write(r)
