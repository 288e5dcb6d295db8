// String building: concatenation in a loop, methods that cut and search texts, and
// numbers turned into text.
var text = ""
for (var i = 0; i < 20000; i++)
    text = text + "x" + (i % 10)

var words = "the quick brown fox jumps over the lazy dog"
var found = 0
for (var k = 0; k < 5000; k++) {
    var w = words.substring(k % 20, k % 20 + 5)
    if (words.indexOf(w) >= 0) found++
    found = found + w.toUpperCase().length - w.length
}

var html = ""
for (var n = 0; n < 5000; n++)
    html += ("item " + n).bold() + ", "
document.write("strings " + text.length + " " + found + " " + html.length + "\n")
