// Numeric loops: nested for and while loops over arithmetic, comparison and update
// operators, at the top level and inside a function.
var total = 0
for (var i = 0; i < 300; i++)
    for (var j = 0; j < 300; j++)
        total = total + (i * j) % 7 - (j & 3)

function countdown(n) {
    var steps = 0
    while (n > 1) {
        if (n % 2 == 0) n = n / 2; else n = n * 3 + 1
        steps++
        if (steps > 1000) break
    }
    return steps
}
var longest = 0
for (var k = 1; k < 3000; k++) {
    var s = countdown(k)
    if (s > longest) longest = s
}
document.write("loops " + total + " " + longest + "\n")
