// Strings: texts built by concatenation and cut and searched with the String methods.
var text = ""
for (var i = 0; i < 12000; i++) text = text + "ab" + (i % 10)
var words = "the quick brown fox jumps over the lazy dog"
var found = 0
for (var k = 0; k < 16000; k++) {
    var w = words.substring(k % 20, k % 20 + 5)
    if (words.indexOf(w) >= 0) found++
    found = found + w.toUpperCase().length + words.lastIndexOf("o") - w.toLowerCase().length
    if (words.charAt(k % 40) == "o") found++
}
var line = ""
for (var n = 0; n < 6000; n++) {
    line += "<" + n + ">"
    if (line.length > 200) line = line.substring(100, line.length)
}
document.write("string-build " + text.length + " " + found + " " + line.length + "\n")
