// Objects: instances made by script constructors, methods called through `this`, and
// chains of objects read and written through several dots.
function vectorLength() { return this.x * this.x + this.y * this.y }
function vectorAdd(other) {
    this.x = this.x + other.x
    this.y = this.y + other.y
    return this
}
function Vector(x, y) {
    this.x = x
    this.y = y
    this.length = vectorLength
    this.add = vectorAdd
}
function Node(value, next) {
    this.value = value
    this.next = next
    this.owner = new Object()
    this.owner.count = 0
}
var total = 0
for (var i = 0; i < 60000; i++) {
    var v = new Vector(i % 10, i % 7)
    v.add(new Vector(1, 2))
    total = total + v.length()
}
var head = new Node(0, null)
head = new Node(1, head)
head = new Node(2, head)
head = new Node(3, head)
var chain = 0
for (var k = 0; k < 100000; k++) {
    head.next.next.owner.count = head.next.next.owner.count + 1
    chain = chain + head.next.next.next.value + head.next.owner.count + head.next.next.owner.count
}
document.write("object-construct " + total + " " + chain + "\n")
