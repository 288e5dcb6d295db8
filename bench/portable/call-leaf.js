// Calls: mutual recursion of shallow depth and small leaf functions called with
// several arguments from a loop.
function isEven(n) {
    if (n == 0) return true
    return isOdd(n - 1)
}
function isOdd(n) {
    if (n == 0) return false
    return isEven(n - 1)
}
function clamp(value, low, high) {
    if (value < low) return low
    if (value > high) return high
    return value
}
function mix(a, b, c, d) { return a * 3 + b * 2 + c - d }
function area(width, height) { return width * height }
var evens = 0
for (var i = 0; i < 4000; i++)
    if (isEven(i % 30)) evens++
var sum = 0
for (var k = 0; k < 120000; k++) {
    sum = sum + clamp(k % 50, 10, 40) + mix(k % 7, k % 5, k % 3, 1) + area(k % 9, 3)
    sum = sum % 1000000
}
document.write("call-leaf " + evens + " " + sum + "\n")
