// Properties: reads and writes of named properties, names given by text, reads through
// `with`, and for-in over an object's properties.
var record = new Object()
record.alpha = 1
record.beta = 2
record.gamma = 3
record.delta = 4
var sum = 0
for (var i = 0; i < 150000; i++) {
    record.alpha = record.beta + i % 10
    record["gamma"] = record.delta + record.alpha
    sum = (sum + record.gamma + record["beta"]) % 1000000
}
var settings = new Object()
settings.width = 3
settings.height = 4
settings.depth = 5
var volume = 0
for (var k = 0; k < 60000; k++)
    with (settings) volume = volume + width * height + depth
var table = new Object()
for (var n = 0; n < 40; n++) table["key" + n] = n
var enumerated = 0
for (var round = 0; round < 1000; round++)
    for (var name in table) enumerated = enumerated + table[name]
document.write("property-with " + sum + " " + volume + " " + enumerated + "\n")
