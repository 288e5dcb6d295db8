function f0(p0, p1) { if (p0 < 3) return p0; return (((p1 + p0) ^ f0(p0 - 2, p0)) + p1) }
var r = ''
for (var k = 0; k < 2; k++) r = f0(15, 6) + ',' + f0(19, 7) + ',' + f0(21, 8)
document.write(r)
