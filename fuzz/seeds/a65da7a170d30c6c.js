var a = 1, b = 2;
function add(x, y) { return x + y; }
var d = new Date(96, 1, 1);
