// Arithmetic: floating-point loops, a numeric integration and a recurrence, printed as
// whole numbers so that every engine writes the same text.
var area = 0.0
var steps = 240000
var h = 1.0 / steps
for (var i = 0; i < steps; i++) {
    var x = (i + 0.5) * h
    area = area + 4.0 / (1.0 + x * x) * h
}
var y = 0.25
var acc = 0.0
for (var k = 0; k < 240000; k++) {
    y = 3.7 * y * (1.0 - y)
    acc = acc + y * 1.5 - 0.25
}
document.write("arith-float " + Math.floor(area * 1000000) + " " + Math.floor(acc) + "\n")
