// Arithmetic: integer loops with multiplication, remainder and comparison, and bitwise
// mixing of 32-bit values.
var sum = 0
for (var i = 0; i < 500; i++)
    for (var j = 0; j < 500; j++)
        sum = (sum + i * j % 97 - (i + j) % 13) % 1000003
var hash = 5381
var bits = 0
for (var k = 0; k < 200000; k++) {
    hash = ((hash << 5) ^ (hash >> 3) ^ k) & 16777215
    bits = bits + (hash & 255) - (hash | 3) % 7 + (~k & 15)
}
document.write("arith-int " + sum + " " + hash + " " + bits + "\n")
