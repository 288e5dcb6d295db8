var a = 1, b = 2,
    c = a + b;
function add(x, y) { return x + y }
var d = new Object()
d.p = add(c, 10)
d.p