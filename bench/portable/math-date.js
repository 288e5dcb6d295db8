// Math and Date: the Math functions in a loop, and dates made from components and read
// back field by field.
var sum = 0
for (var i = 1; i < 60000; i++) {
    var r = Math.sqrt(i) + Math.abs(Math.sin(i)) + Math.floor(i / 3) + Math.max(i % 17, 8)
    sum = sum + Math.round(r) + Math.min(Math.ceil(Math.cos(i) * 10), 5) + Math.pow(i % 4, 2)
}
var days = 0
for (var k = 0; k < 10000; k++) {
    var d = new Date(98, k % 12, 1 + k % 28)
    days = days + d.getDay() + d.getDate() + d.getMonth()
    d.setHours(k % 24)
    days = days + d.getHours() + Math.floor(d.getTime() / 86400000) % 1000
}
document.write("math-date " + sum + " " + days + "\n")
