// Formatting text for the page with the String methods that wrap it in HTML, and
// numbers as prices, padded into a little price list.

function money(amount) {
    var cents = Math.round(amount * 100)
    var whole = Math.floor(cents / 100)
    var rest = cents % 100
    return "$" + whole + "." + (rest < 10 ? "0" : "") + rest
}

function padLeft(text, width) {
    var padded = "" + text
    while (padded.length < width) padded = " " + padded
    return padded
}

function capitalize(word) {
    return word.substring(0, 1).toUpperCase() + word.substring(1, word.length).toLowerCase()
}

document.writeln("Today's special".bold().fontcolor("red"))
document.writeln("Prices include " + "no".italics() + " tax, " + "all".big() + " day.")
document.writeln("Order here".link("order.html") + " or read the " + "small print".small() + ".")
document.writeln("H" + "2".sub() + "O and E = mc" + "2".sup() + "; was " + "$5.00".strike())
document.writeln("Menu".anchor("menu") + " " + "NEW".blink() + " " + "code".fixed() + " " + "big".fontsize(5))

document.writeln("<PRE>")
var items = "coffee,tea,scone,muffin".split(",")
var prices = new Array(4)
prices[0] = 1.5; prices[1] = 1.25; prices[2] = 2.1; prices[3] = 1.995
var total = 0
for (var i = 0; i < 4; i++) {
    document.writeln(capitalize(items[i]) + padLeft(money(prices[i]), 14 - items[i].length))
    total += prices[i]
}
document.writeln("TOTAL" + padLeft(money(total), 9))
document.writeln("</PRE>")
