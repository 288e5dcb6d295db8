function f0(p0) { if (p0 < 2) return (p0 - 1); if ((p0 % p0) == 2) return f0((p0 >>> -4) - 2); return ((1e+308 ^ p0) / f0(p0 - 2)) }
var r = ''
for (var k = 0; k < 3; k++) r = f0(10) + ',' + f0(13) + ',' + f0(5) + ',' + f0(2)
document.write(r)
