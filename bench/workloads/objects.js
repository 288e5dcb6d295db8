// Objects: construction by script constructors, property reads and writes, methods
// stored as properties, and for-in enumeration.
function Point(x, y) {
    this.x = x
    this.y = y
    this.length = pointLength
}
function pointLength() {
    return Math.sqrt(this.x * this.x + this.y * this.y)
}
var sum = 0
for (var i = 0; i < 20000; i++) {
    var p = new Point(i % 30, i % 40)
    p.x = p.x + 1
    sum = sum + p.length()
}

var record = new Object()
for (var k = 0; k < 50; k++) record["field" + k] = k
var names = 0
for (var round = 0; round < 200; round++)
    for (var name in record) names = names + record[name]
document.write("objects " + Math.floor(sum) + " " + names + "\n")
