// Arrays: square matrices kept row after row in one array, multiplied, then the sums
// of sliding windows over the product.
var n = 64
var a = new Array()
var b = new Array()
for (var i = 0; i < n * n; i++) {
    a[i] = (i * 7) % 13
    b[i] = (i * 5) % 11
}
var c = new Array()
for (var row = 0; row < n; row++)
    for (var col = 0; col < n; col++) {
        var sum = 0
        for (var k = 0; k < n; k++) sum = sum + a[row * n + k] * b[k * n + col]
        c[row * n + col] = sum
    }
var width = 16
var best = 0
var total = 0
for (var start = 0; start + width <= n * n; start++) {
    var span = 0
    for (var w = 0; w < width; w++) span = span + c[start + w]
    total = total + span % 1000
    if (span > best) best = span
}
document.write("array-matrix " + c[0] + " " + c[n * n - 1] + " " + best + " " + total + "\n")
