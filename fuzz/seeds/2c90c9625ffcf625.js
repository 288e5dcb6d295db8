function f0(p0, p1, p2) { if (p2 < 0) return (5 > p0); if (p2 <= 4) return (p2 <= f1(1 - 2, 1 - 1, p1 - 1)); return -((p2 & -(p1))) }
function f1(p0, p1, p2) { if (p1 < 0) return p0; if (-(3) >= 3) return (5 + (p2 + 6)); return (p2 >> f0(-(p1) >> 1, -(7), (p0 - p2) - 1)) }
var r = ''
for (var k = 0; k < 3; k++) r = f0(9, 12, 1) + ',' + f1(6, 1, 9) + ',' + f1(4, 8, 2) + ',' + f0(5, 7, 9)
document.write(r)
