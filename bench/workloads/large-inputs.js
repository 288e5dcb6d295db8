// Operations on large inputs, each of which once took seconds in one slice: a sort
// with many equal texts, a long join, appends to one string, a call with 40000
// arguments (to one parameter and to as many), and 40000 nested with statements.
var a = new Array()
for (var i = 0; i < 20000; i++) a[i] = (i * 7919) % 2003
a.sort()
var b = new Array()
for (var i = 0; i < 200000; i++) b[i] = i
var joined = b.join(",")

var s = ""
for (var i = 0; i < 200000; i++) s += "abcdefghij"

function one(x) { return one.length }
var call = "one(0"
for (var i = 1; i < 40000; i++) call += "," + i
var passed = eval(call + ")")
var definition = "many = new Function('p0'"
for (var i = 1; i < 40000; i++) definition += ", 'p" + i + "'"
eval(definition + ", 'return p39999')")
var last = eval("many" + call.substring(3, call.length) + ")")

var o = new Object()
o.x = 7
var nested = ""
for (var i = 0; i < 40000; i++) nested += "with (o) "
var found = 0
eval(nested + "found = x")
document.write("large-inputs " + a[0] + " " + a.join("").length + " " + joined.length + " " + s.length + " " +
               passed + " " + last + " " + found + "\n")
