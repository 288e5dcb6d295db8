// Arrays: filling by index, reading back, join, sort and reverse.
var a = new Array()
for (var i = 0; i < 2000; i++) a[i] = (i * 7919) % 2003
var sum = 0
for (var round = 0; round < 20; round++)
    for (var i = 0; i < 2000; i++) sum = sum + a[i]

var joined = ""
for (var round = 0; round < 20; round++) joined = a.join(",")

var b = new Array()
for (var i = 0; i < 400; i++) b[i] = (i * 31) % 401
b.sort()
b.reverse()
document.write("arrays " + sum + " " + joined.length + " " + b[0] + " " + b.join("-").length + "\n")
